// The pawns' limits (pawn_limits.hpp), from the target's pawns file by
// file.

#include "planner/pawn_limits.hpp"

#include "capture_model/file_codes.hpp"
#include "planner/pawn_files.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace wendle {

pawn_places pawn_limits(capture_state const& state,
                        board_position const& target, capture_step const* steps,
                        int count) {
  pawn_places const places = places_after(state, steps, count);
  pawn_places limits{};
  for (int file = 0; file < 8; ++file) {
    auto const index = static_cast<std::size_t>(file);
    // The target's pawns of the file, from rank 1 upward.
    std::array<board_square, 8> held{};
    int count_held = 0;
    for (square_set pawns = pawns_on_file(target, file);
         pawns != 0 && count_held < 8; pawns &= pawns - 1) {
      held[static_cast<std::size_t>(count_held++)] = std::countr_zero(pawns);
    }
    limits[index].fill(8);
    unsigned const code = state.files[index];
    for (int place = 0; place < file_code::length(code); ++place) {
      int const final = places[index][static_cast<std::size_t>(place)];
      colour const owner = file_code::colour_at(code, place) != 0
                               ? colour::black
                               : colour::white;
      // A sequence that leads to the target leaves the pawn where the
      // target holds one of its colour; anything else is left free.
      if (final != off_file && final < count_held &&
          (target.of(owner, man_kind::pawn) &
           square_bit(held[static_cast<std::size_t>(final)])) != 0) {
        limits[index][static_cast<std::size_t>(place)] =
            static_cast<std::uint8_t>(relative_rank(
                owner, board_rank(held[static_cast<std::size_t>(final)])));
      }
    }
  }
  return limits;
}

int furthest_rank(board_position const& target, colour side, int file) {
  int furthest = 4;
  bool held = false;
  for (square_set pawns =
           pawns_on_file(target, file) & target.of(side, man_kind::pawn);
       pawns != 0; pawns &= pawns - 1) {
    int const rank = relative_rank(side, board_rank(std::countr_zero(pawns)));
    furthest = held ? std::max(furthest, rank) : rank;
    held = true;
  }
  return furthest;
}

} // namespace wendle
