// A state of the capture search: the model's files and pieces, the captures
// each side has still to make, and where a piece may take a pawn next;
// with the step that leads from one state to the next and the key the
// search's table keeps a state under.
#pragma once

#include "capture_model/capture_model.hpp"

#include "wendle/capture_search.hpp"

#include <array>
#include <cstdint>
#include <numeric>

namespace wendle {

enum class outcome : std::uint8_t { found, failed, stopped };

struct search_state : capture_state {
  // Captures each side has still to make: the other side's men now less
  // its men in the goal.
  std::array<int, 2> budget{};
  // When a piece takes a pawn does not matter, as long as it is after the
  // pawn's last arrival on its file: the pawn's presence never makes a step
  // possible, it only blocks promotions and fills its file. So a piece
  // takes a pawn only at the start, in order of file and place (opening is
  // the least file * 8 + place it may take next, -1 once any other step
  // has been made), or straight after the pawn has landed where it is.
  std::int8_t opening = 0;
  std::int8_t landed_file = -1; // where the last step put a pawn
  std::int8_t landed_place = 0;

  // The model's equality would leave out the fields above.
  friend bool operator==(search_state const&, search_state const&) = delete;
};

// The state a step of the kind leads to in the model, with the capture it
// makes counted against the mover's budget; what it allows next is
// follow_up's.
constexpr search_state stepped(search_state state, capture_step const& step,
                               step_kind kind) {
  apply_step_as(kind, state, step);
  if (is_capture(kind)) {
    state.budget[static_cast<std::size_t>(index_of(step.side))]--;
  }
  return state;
}

// The state a step leads to, with what it allows next: where a piece may
// take a pawn.
constexpr search_state follow_up(search_state const& state,
                                 capture_step const& step, search_state child) {
  child.landed_file = -1;
  if (step.kind == step_kind::piece_takes_pawn) {
    child.opening = state.opening < 0
                        ? std::int8_t{-1}
                        : static_cast<std::int8_t>(step.to * 8 + step.place);
    return child;
  }
  child.opening = -1;
  if (step.kind == step_kind::pawn_takes_pawn ||
      step.kind == step_kind::pawn_takes_piece) {
    child.landed_file = static_cast<std::int8_t>(step.to);
    child.landed_place = static_cast<std::int8_t>(step.place);
  }
  return child;
}

// A state as the search's table keeps it (failed_states). No initialisers:
// the table is made by its caller, once a thread, and an entry is read
// only under the stamp of the search that wrote it.
using memo_entry = capture_search_table::state;

constexpr std::uint64_t pack_files(std::array<std::uint8_t, 8> const& files) {
  return std::accumulate(files.begin(), files.end(), std::uint64_t{0},
                         [](std::uint64_t packed, std::uint8_t code) {
                           return (packed << 8U) | code;
                         });
}

constexpr std::uint64_t pack_pieces(std::array<piece_counts, 2> const& pieces) {
  auto const add = [](std::uint64_t packed, std::int8_t count) {
    return (packed << 5U) | static_cast<std::uint8_t>(count);
  };
  std::uint64_t const white = std::accumulate(
      pieces[0].begin(), pieces[0].end(), std::uint64_t{0}, add);
  return std::accumulate(pieces[1].begin(), pieces[1].end(), white, add);
}

// The key holds what decides which steps follow: files, pieces, and where
// a piece may take a pawn next (the low following_bits).
inline constexpr std::uint64_t following_bits = (std::uint64_t{1} << 14U) - 1U;
inline constexpr std::uint64_t ruled_out_mark = std::uint64_t{1} << 63U;

constexpr memo_entry key_of(search_state const& state) {
  std::uint64_t const landed =
      state.landed_file < 0
          ? 0U
          : static_cast<std::uint64_t>(64 + state.landed_file * 8 +
                                       state.landed_place);
  return {pack_files(state.files),
          (pack_pieces(state.pieces) << 14U) |
              (static_cast<std::uint64_t>(state.opening + 1) << 7U) | landed};
}

// A state the bounds rule out is kept under its files and pieces alone,
// marked so (no file code uses a byte's top bit): the bounds read nothing
// else, and the same child comes up from many parents.
constexpr memo_entry ruled_out_key(memo_entry const& key) {
  return {key.files | ruled_out_mark, key.pieces & ~following_bits};
}

} // namespace wendle
