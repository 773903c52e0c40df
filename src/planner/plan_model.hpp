// The planner's view of a board in the capture model's terms: each file's
// pawns as their colours from rank 1 upward, and each side's pieces by
// class. Only a capture or a promotion changes it, so the steps of a
// capture sequence are the planner's milestones: each stage of the game
// it builds ends with the one move that turns this state into the next.
#pragma once

#include "capture_model/capture_model.hpp"

#include <array>
#include <cstdint>

namespace wendle {

// The planner's names for the model's own.
using plan_state = capture_state;

inline plan_state plan_state_of(board_position const& board) {
  return capture_state_of(board);
}

// Where each pawn of a state's files ends up once the steps are made: by
// file and place in the state, its place on the same file after the last
// step, or off_file where a step takes it, promotes it or moves it off its
// file.
using pawn_places = std::array<std::array<std::uint8_t, 8>, 8>;
inline constexpr std::uint8_t off_file = 255;
pawn_places places_after(plan_state const& state, capture_step const* steps,
                         int count);

} // namespace wendle
