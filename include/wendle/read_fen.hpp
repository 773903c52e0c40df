// Strict reading of a FEN or EPD record, field by field, into a position.
#pragma once

#include "wendle/language_check.hpp"

#include "wendle/board_position.hpp"
#include "wendle/text_buffer.hpp"

#include <cstdint>
#include <string_view>

namespace wendle {

enum class fen_fault : std::uint8_t {
  none,
  empty,
  rank_count,
  piece_character,
  rank_width,
  side_to_move,
  castling,
  en_passant,
  half_move_clock,
  full_move_clock,
};

// What was wrong and where: the rank (8 down to 1) of a placement fault,
// the count of ranks or files found, and the offending character.
struct fen_error {
  fen_fault fault = fen_fault::none;
  int rank = 0;
  int count = 0;
  char found = 0;
};

// The first four fields as they were given, defaults filled in; they point
// into the text that was read.
struct fen_fields {
  std::string_view placement;
  std::string_view side_to_move = "w";
  std::string_view castling = "-";
  std::string_view en_passant = "-";
};

struct fen_reading {
  board_position position;
  fen_fields fields;
  fen_error error;

  [[nodiscard]] bool ok() const { return error.fault == fen_fault::none; }
};

// Fields are separated by blanks or tabs. The placement field is required;
// side to move, castling and en passant default to w, - and -; two clocks
// may follow, and anything after the fourth field that is not a clock is
// taken as EPD operations and ignored.
fen_reading read_fen(std::string_view text);

// The EPD operations of a text read_fen has read without error: what
// follows the fields and the clocks, from its first byte to the end of the
// text; empty for a plain FEN.
std::string_view epd_operations(std::string_view text,
                                fen_fields const& fields);

// The first four fields as they were read, single-spaced.
void write_fen_fields(fen_fields const& fields, text_buffer& out);

// The error in words, without the program's name: "placement field, rank
// 3: 9 files, not 8".
void describe_fen_error(fen_error const& error, text_buffer& out);

} // namespace wendle
