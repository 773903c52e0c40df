// The planner's view of a board in the capture model's terms: each file's
// pawns as their colours from rank 1 upward, and each side's pieces by
// class. Only a capture or a promotion changes it, so the steps of a
// capture sequence are the planner's milestones: each stage of the game
// it builds ends with the one move that turns this state into the next.
#pragma once

#include "wendle/board_position.hpp"
#include "wendle/capture_search.hpp"

#include <array>
#include <cstdint>

namespace wendle {

struct plan_state {
  std::array<std::uint8_t, 8> files{};
  std::array<std::array<std::uint8_t, piece_class_count>, 2> pieces{};

  friend bool operator==(plan_state const&, plan_state const&) = default;
};

// The class of a piece (not a king or pawn) standing on square.
piece_class class_of(man_kind kind, board_square square);

// The men of the side whose class is the one given.
square_set men_of_class(board_position const& position, colour side,
                        piece_class wanted);

plan_state plan_state_of(board_position const& board);

// The state after one step of a capture sequence.
plan_state after_step(plan_state state, capture_step const& step);

// The state after the captures pieces make, which the sequence keeps apart
// and which come after its steps.
plan_state after_piece_captures(plan_state state,
                                capture_sequence const& sequence);

// Where each pawn of a state's files ends up once the steps are made: by
// file and place in the state, its place on the same file after the last
// step, or off_file where a step takes it, promotes it or moves it off its
// file.
using pawn_places = std::array<std::array<std::uint8_t, 8>, 8>;
inline constexpr std::uint8_t off_file = 255;
pawn_places places_after(plan_state const& state, capture_step const* steps,
                         int count);

} // namespace wendle
