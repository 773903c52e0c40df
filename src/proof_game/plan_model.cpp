// The step rules mirror the capture search's own: a pawn that moves off a
// file is taken out of it; one that takes a pawn takes its place (the
// place's colour changes); one that takes a piece is put in at the place
// the step names; a promoting pawn leaves its file and adds a piece.

#include "proof_game/plan_model.hpp"

#include "capture_search/file_codes.hpp"

#include <cstddef>

namespace wendle {

// The square matters only for bishops, which are split by the colour they stand on. A king or pawn
// would also fall to the default and come out as a bishop, so callers must rule those out first.
piece_class class_of(man_kind kind, board_square square) {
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

square_set men_of_class(board_position const& position, colour side,
                        piece_class wanted) {
  switch (wanted) {
  case piece_class::queen:
    return position.of(side, man_kind::queen);
  case piece_class::rook:
    return position.of(side, man_kind::rook);
  case piece_class::knight:
    return position.of(side, man_kind::knight);
  case piece_class::light_bishop:
    return position.of(side, man_kind::bishop) & light_squares;
  case piece_class::dark_bishop:
    return position.of(side, man_kind::bishop) & ~light_squares;
  }
  return 0;
}

// Builds the state from the board alone. stage_goal::reached compares it for equality with a
// planned state, so after_step must encode files and counts in just this way. Kings are in no
// class and are not counted.
plan_state plan_state_of(board_position const& board) {
  plan_state state;
  state.files = file_codes_of(board);
  for (colour const side : both_colours) {
    auto& counts = state.pieces[static_cast<std::size_t>(index_of(side))];
    for (int wanted = 0; wanted < piece_class_count; ++wanted) {
      counts[static_cast<std::size_t>(wanted)] =
          static_cast<std::uint8_t>(count_of(
              men_of_class(board, side, static_cast<piece_class>(wanted))));
    }
  }
  return state;
}

plan_state after_step(plan_state state, capture_step const& step) {
  auto const mover = static_cast<std::size_t>(index_of(step.side));
  std::size_t const other = 1 - mover;
  std::uint8_t& from = state.files[step.from];
  std::uint8_t& into = state.files[step.to];
  auto const code = [](unsigned value) {
    return static_cast<std::uint8_t>(value);
  };
  // The counts are unsigned bytes: taking a class the other side no longer has would wrap 0 to
  // 255, so a step must name a man that is there.
  auto const lose = [&](piece_class taken) {
    state.pieces[other][static_cast<std::size_t>(taken)]--;
  };
  switch (step.kind) {
  case step_kind::piece_takes_pawn:
    into = code(file_code::removed(step.place, into));
    break;
  // The taker's file loses a pawn while the other keeps its number, with one pawn changing colour;
  // no piece count moves.
  case step_kind::pawn_takes_pawn:
    from = code(file_code::removed(step.from_place, from));
    into = code(file_code::recoloured(step.place, into));
    break;
  case step_kind::pawn_takes_piece:
    from = code(file_code::removed(step.from_place, from));
    into = code(
        file_code::inserted(step.place, into, static_cast<unsigned>(mover)));
    lose(step.taken);
    break;
  case step_kind::promotion_capture:
    // After the loss this shares the promotion's work. The file step.to stays as it was, since the
    // pawn becomes a piece there.
    lose(step.taken);
    [[fallthrough]];
  case step_kind::promotion:
    from = code(file_code::removed(step.from_place, from));
    state.pieces[mover][static_cast<std::size_t>(step.promoted)]++;
    break;
  }
  return state;
}

// Pawn files stay untouched. What one side's pieces take comes off the other side's counts: with
// by_pieces[0][rook] at 1, two rooks in pieces[1] become one.
plan_state after_piece_captures(plan_state state,
                                capture_sequence const& sequence) {
  for (std::size_t side = 0; side < 2; ++side) {
    for (std::size_t wanted = 0; wanted < piece_class_count; ++wanted) {
      state.pieces[1 - side][wanted] = static_cast<std::uint8_t>(
          state.pieces[1 - side][wanted] - sequence.by_pieces[side][wanted]);
    }
  }
  return state;
}

} // namespace wendle
