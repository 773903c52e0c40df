// The capture model's state and its one rule for a step: each file as its
// pawns' colours from rank 1 upward (capture_model/file_codes.hpp), each
// side's pieces as counts by class. Only a capture or a promotion changes
// either, so a capture sequence is a walk through these states. The
// capture search, the planner and the sequence report all step it here;
// the planner also follows single pawns through the steps (plan_model,
// capture_search/sequence_ranks), on lists of pawns, not on these codes.
#pragma once

#include "capture_model/file_codes.hpp"
#include "wendle/board_position.hpp"
#include "wendle/capture_sequence.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace wendle {

// A side's pieces by piece_class.
using piece_counts = std::array<std::int8_t, piece_class_count>;

constexpr std::size_t class_index(piece_class kind) {
  return static_cast<std::size_t>(kind);
}

// The start's pieces: a queen, two rooks, two knights, one bishop of each
// square colour.
inline constexpr piece_counts start_pieces{1, 2, 2, 1, 1};

static_assert(start_pieces[class_index(piece_class::dark_bishop)] == 1);

// Each file's code, file a first.
using model_files = by_file<std::uint8_t>;

struct capture_state {
  model_files files{};
  std::array<piece_counts, 2> pieces{}; // by index_of(colour)

  friend bool operator==(capture_state const&, capture_state const&) = default;
};

// The model's start: every file a white pawn below a black one.
inline constexpr capture_state start_capture_state{
    {{start_file_code, start_file_code, start_file_code, start_file_code,
      start_file_code, start_file_code, start_file_code, start_file_code}},
    {start_pieces, start_pieces}};

// A step from its files and places (0 to 7 each), in the order
// capture_step keeps them.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): that order
constexpr capture_step step_of(step_kind kind, colour side, int from,
                               int from_place, int into, int place = 0) {
  auto const byte = [](int value) { return static_cast<std::uint8_t>(value); };
  return {kind, side, byte(from), byte(from_place), byte(into), byte(place)};
}

// Every step but a plain promotion takes a man of the other side.
constexpr bool is_capture(step_kind kind) {
  return kind != step_kind::promotion;
}

// One step: a pawn that moves off a file is taken out of it; one that takes
// a pawn takes its place (the place's colour changes); one that takes a
// piece is put in at the place the step names; a promoting pawn leaves its
// file and adds a piece; a piece that takes a pawn takes it out of its
// file. The step is taken to be one the state allows, and kind to be its
// own: a caller that knows the kind names it, so that only its rule is
// compiled in there.
constexpr void apply_step_as(step_kind kind, capture_state& state,
                             capture_step const& step) {
  auto const mover = static_cast<std::size_t>(index_of(step.side));
  std::size_t const other = 1 - mover;
  std::uint8_t& from = state.files[step.from];
  std::uint8_t& into = state.files[step.to];
  auto const code = [](unsigned value) {
    return static_cast<std::uint8_t>(value);
  };
  switch (kind) {
  case step_kind::piece_takes_pawn:
    into = code(file_code::removed(step.place, into));
    break;
  case step_kind::pawn_takes_pawn:
    from = code(file_code::removed(step.from_place, from));
    into = code(file_code::recoloured(step.place, into));
    break;
  case step_kind::pawn_takes_piece:
    from = code(file_code::removed(step.from_place, from));
    into = code(
        file_code::inserted(step.place, into, static_cast<unsigned>(mover)));
    state.pieces[other][class_index(step.taken)]--;
    break;
  case step_kind::promotion_capture:
    state.pieces[other][class_index(step.taken)]--;
    [[fallthrough]];
  case step_kind::promotion:
    from = code(file_code::removed(step.from_place, from));
    state.pieces[mover][class_index(step.promoted)]++;
    break;
  }
}

constexpr void apply_step(capture_state& state, capture_step const& step) {
  apply_step_as(step.kind, state, step);
}

constexpr capture_state after_step(capture_state state,
                                   capture_step const& step) {
  apply_step(state, step);
  return state;
}

// From the start, white's e-pawn takes the black pawn on d: d is left
// with two white pawns, e with the black one.
static_assert(after_step(start_capture_state, {step_kind::pawn_takes_pawn,
                                               colour::white, 4, 0, 3, 1})
                      .files[3] == 0b100 &&
              after_step(start_capture_state, {step_kind::pawn_takes_pawn,
                                               colour::white, 4, 0, 3, 1})
                      .files[4] == 0b11);

// The state after the captures pieces make, which a sequence keeps apart
// and which come after its steps.
constexpr capture_state after_piece_captures(capture_state state,
                                             capture_sequence const& sequence) {
  for (std::size_t side = 0; side < 2; ++side) {
    for (std::size_t kind = 0; kind < piece_class_count; ++kind) {
      state.pieces[1 - side][kind] = static_cast<std::int8_t>(
          state.pieces[1 - side][kind] - sequence.by_pieces[side][kind]);
    }
  }
  return state;
}

// The class of a piece (not a king or pawn) standing on square.
constexpr piece_class class_of(man_kind kind, board_square square) {
  switch (kind) {
  case man_kind::queen:
    return piece_class::queen;
  case man_kind::rook:
    return piece_class::rook;
  case man_kind::knight:
    return piece_class::knight;
  default:
    return is_light_square(square) ? piece_class::light_bishop
                                   : piece_class::dark_bishop;
  }
}

// The kind of the men of a class.
constexpr man_kind kind_of(piece_class wanted) {
  switch (wanted) {
  case piece_class::queen:
    return man_kind::queen;
  case piece_class::rook:
    return man_kind::rook;
  case piece_class::knight:
    return man_kind::knight;
  default:
    return man_kind::bishop;
  }
}

static_assert(kind_of(class_of(man_kind::bishop, 0)) == man_kind::bishop &&
              kind_of(class_of(man_kind::knight, 0)) == man_kind::knight);

// The men of the side whose class is the one given.
square_set men_of_class(board_position const& board, colour side,
                        piece_class wanted);

// The side's pieces by class.
piece_counts pieces_by_class(board_position const& board, colour side);

// The board in the model's terms.
capture_state capture_state_of(board_position const& board);

} // namespace wendle
