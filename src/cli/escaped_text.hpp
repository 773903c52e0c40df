// Text from outside written into a TSV field or a message line: an input
// line that is not a FEN, a file name, an EPD key, an argument.
#pragma once

#include "wendle/text_buffer.hpp"

#include <cstddef>
#include <string_view>

namespace wendle {

// Valid UTF-8 passes unchanged; a backslash is written \\, a tab \t, a
// newline \n, a carriage return \r, and every other control byte, DEL and
// every byte that is not part of valid UTF-8 \xHH. The result holds no tab
// or control byte, so that cut, awk and spreadsheets split every TSV line
// the same way, and it can be turned back into the original bytes.
void put_escaped(std::string_view text, text_buffer& out);

// The most room put_escaped can need for each byte of its text.
inline constexpr std::size_t escaped_room = 4;

} // namespace wendle
