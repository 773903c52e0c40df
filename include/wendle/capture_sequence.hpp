// The capture model's words: the classes of pieces it counts, the steps
// of a capture sequence and the sequence itself, and each file of a board
// as the model keeps it. The capture search (capture_search.hpp) looks
// for such a sequence; the explanation of a position prints one.
#pragma once

#include "wendle/language_check.hpp"

#include "wendle/board_position.hpp"

#include <array>
#include <cstdint>

namespace wendle {

// The kinds the model counts: bishops by the colour of their squares.
enum class piece_class : std::uint8_t {
  queen,
  rook,
  knight,
  light_bishop,
  dark_bishop,
};

inline constexpr int piece_class_count = 5;

enum class step_kind : std::uint8_t {
  pawn_takes_pawn,   // into the taken pawn's place
  pawn_takes_piece,  // into the next file at some place
  piece_takes_pawn,  // the pawn leaves its file
  promotion_capture, // from the last pawn of a file onto the next file
  promotion,         // on the pawn's own file
};

// One step of a sequence. Files are 0 (a) to 7 (h); a place counts pawns
// of a file from rank 1 upward.
struct capture_step {
  step_kind kind = step_kind::promotion;
  colour side = colour::white; // the side that moves
  std::uint8_t from = 0;       // the file of the moving pawn
  std::uint8_t from_place = 0; // its place there
  std::uint8_t to = 0;         // the file the step ends on
  std::uint8_t place = 0;      // the moving pawn's place there, or the
                               // taken pawn's
  piece_class taken = piece_class::queen;    // for captures of pieces
  piece_class promoted = piece_class::queen; // for promotions

  friend constexpr bool operator==(capture_step const&,
                                   capture_step const&) = default;
};

// Longest sequence: 30 captures and 16 promotions.
inline constexpr int most_capture_steps = 46;

struct capture_sequence {
  int count = 0;
  std::array<capture_step, most_capture_steps> steps{};
  // Pieces taken by pieces, which come last: by_pieces[side][class] is how
  // many of the other side's men of that class side takes so.
  std::array<std::array<std::uint8_t, piece_class_count>, 2> by_pieces{};
};

// Why the ranks of a sequence's pawns do not fit, for a report: the pawn
// (by its colour and start file) that would have to stand on a rank at
// least least and at most most (least > most), in white's count, before
// step (counted from 0) or just after it, or in the position where step is
// the sequence's count. ranks_fail is false where no such pawn was found.
struct rank_conflict {
  bool ranks_fail = false;
  colour side = colour::white;
  int start_file = 0;
  int step = 0;
  bool after_step = false;
  std::int8_t least = 0;
  std::int8_t most = 0;
};

// The model's starting state and the board's own, each file as its pawns'
// colours from rank 1 upward: bit place set for black, one more bit above
// the last pawn. The start's files hold a white pawn below a black one.
inline constexpr std::uint8_t start_file_code = 0b110;
std::array<std::uint8_t, 8> file_codes_of(board_position const& board);

} // namespace wendle
