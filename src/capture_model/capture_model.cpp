// A board read into the capture model: its files' codes and its pieces
// counted by class.

#include "capture_model/capture_model.hpp"

#include <bit>

namespace wendle {

namespace {

// A side's pieces of one kind are few, one or two in almost every game: a
// bit at a time beats counting by halves.
constexpr std::int8_t few_of(square_set squares) {
  std::int8_t count = 0;
  for (; squares != 0; squares &= squares - 1) {
    ++count;
  }
  return count;
}

static_assert(few_of(0) == 0 && few_of(0x8100000000000081U) == 4);

} // namespace

square_set men_of_class(board_position const& board, colour side,
                        piece_class wanted) {
  switch (wanted) {
  case piece_class::queen:
    return board.of(side, man_kind::queen);
  case piece_class::rook:
    return board.of(side, man_kind::rook);
  case piece_class::knight:
    return board.of(side, man_kind::knight);
  case piece_class::light_bishop:
    return board.of(side, man_kind::bishop) & light_squares;
  case piece_class::dark_bishop:
    return board.of(side, man_kind::bishop) & ~light_squares;
  }
  return 0;
}

piece_counts pieces_by_class(board_position const& board, colour side) {
  square_set const bishops = board.of(side, man_kind::bishop);
  square_set const light = light_squares;
  return {few_of(board.of(side, man_kind::queen)),
          few_of(board.of(side, man_kind::rook)),
          few_of(board.of(side, man_kind::knight)), few_of(bishops & light),
          few_of(bishops & ~light)};
}

std::array<std::uint8_t, 8> file_codes_of(board_position const& board) {
  std::array<std::uint8_t, 8> files{1, 1, 1, 1, 1, 1, 1, 1};
  square_set const black = board.of(colour::black, man_kind::pawn);
  square_set pawns = board.of(colour::white, man_kind::pawn) | black;
  // The pawns from the highest square down, so that each file's are met
  // from the top down and its lowest pawn ends up as bit 0.
  while (pawns != 0) {
    board_square const square = 63 - std::countl_zero(pawns);
    square_set const bit = square_bit(square);
    auto& code = files[static_cast<std::size_t>(board_file(square))];
    code = static_cast<std::uint8_t>((static_cast<unsigned>(code) << 1U) |
                                     ((black & bit) != 0 ? 1U : 0U));
    pawns &= ~bit;
  }
  return files;
}

capture_state capture_state_of(board_position const& board) {
  return {model_files{file_codes_of(board)},
          {pieces_by_class(board, colour::white),
           pieces_by_class(board, colour::black)}};
}

} // namespace wendle
