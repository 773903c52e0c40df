// A whole number given on the command line, within bounds: digits only, no
// sign, no blanks, so that a typo is refused rather than read as something
// else.
#pragma once

#include <string_view>

namespace wendle {

constexpr bool read_whole_number(std::string_view text, long lowest,
                                 long highest, long& value) {
  if (text.empty() || text.size() > 12) {
    return false;
  }
  long read = 0;
  for (char const digit : text) {
    if (digit < '0' || digit > '9') {
      return false;
    }
    read = read * 10 + (digit - '0');
  }
  value = read;
  return read >= lowest && read <= highest;
}

static_assert([] {
  long value = 0;
  return read_whole_number("512", 1, 512, value) && value == 512 &&
         !read_whole_number("513", 1, 512, value) &&
         !read_whole_number("0", 1, 512, value) &&
         !read_whole_number("+1", 1, 512, value) &&
         !read_whole_number("", 1, 512, value);
}());

} // namespace wendle
