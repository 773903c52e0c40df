// The name an EPD record gives itself, so that batch results can be
// matched back to their input lines.
#pragma once

#include <string_view>

namespace wendle {

struct epd_key {
  std::string_view text; // its quotes taken off
  bool present = false;
};

// The operand of the record's id operation, or where it has none, of its
// lowest-numbered comment (c0 to c9); operations is what follows the FEN's
// fields (epd_operations). An operation is an opcode, its operands
// and a semicolon; an operand in double quotes may hold blanks and
// semicolons, and a backslash in it keeps the next byte from ending it.
epd_key find_epd_key(std::string_view operations);

// Whether the operations hold a token, outside quotes, that is itself a
// FEN placement field: a second position, not an operation.
bool holds_a_placement(std::string_view operations);

} // namespace wendle
