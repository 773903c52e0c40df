// Where each pawn of a capture_state goes as a capture sequence's steps
// are made: the pawns followed one by one, where the model's file codes
// keep only their colours. The stages that keep pawns short of the ranks
// later steps need read it.
#pragma once

#include "capture_model/capture_model.hpp"
#include "capture_search/sequence_ranks.hpp"

#include <array>
#include <cstdint>

namespace wendle {

// Where each pawn of a state's files ends up once the steps are made: by
// file and place in the state, its place on the same file after the last
// step, or off_file where a step takes it, promotes it or moves it off its
// file.
inline constexpr std::uint8_t off_file = 255;
pawn_places places_after(capture_state const& state, capture_step const* steps,
                         int count);

} // namespace wendle
