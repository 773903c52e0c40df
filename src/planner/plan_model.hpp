// The planner's view of the capture model (capture_model.hpp): only a
// capture or a promotion changes a board's capture_state, so the steps of
// a capture sequence are the planner's milestones, each stage of the game
// it builds ending with the one move that turns the state into the next;
// and here, where each pawn of a state goes as the steps are made.
#pragma once

#include "capture_model/capture_model.hpp"

#include <array>
#include <cstdint>

namespace wendle {

// Where each pawn of a state's files ends up once the steps are made: by
// file and place in the state, its place on the same file after the last
// step, or off_file where a step takes it, promotes it or moves it off its
// file.
using pawn_places = std::array<std::array<std::uint8_t, 8>, 8>;
inline constexpr std::uint8_t off_file = 255;
pawn_places places_after(capture_state const& state, capture_step const* steps,
                         int count);

} // namespace wendle
