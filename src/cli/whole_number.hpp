// A whole number given on the command line, within bounds: digits only, no
// sign, no blanks, so that a typo is refused rather than read as something
// else.
#pragma once

#include <cstdint>
#include <string_view>

namespace wendle {

constexpr bool read_whole_number(std::string_view text, std::int64_t lowest,
                                 std::int64_t highest, std::int64_t& value) {
  // Eighteen digits always fit in 64 bits, so the bounds are checked on
  // the number read; a longer text is past any bound the program sets.
  if (text.empty() || text.size() > 18) {
    return false;
  }
  std::int64_t read = 0;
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
  std::int64_t value = 0;
  return read_whole_number("512", 1, 512, value) && value == 512 &&
         !read_whole_number("513", 1, 512, value) &&
         !read_whole_number("0", 1, 512, value) &&
         !read_whole_number("+1", 1, 512, value) &&
         !read_whole_number("", 1, 512, value) &&
         read_whole_number("1000000000000", 1, 1000000000000, value) &&
         value == 1000000000000 &&
         !read_whole_number("1000000000001", 1, 1000000000000, value) &&
         !read_whole_number("999999999999999999", 1, 1000000000000, value) &&
         !read_whole_number("9999999999999999999", 1, 1000000000000, value);
}());

} // namespace wendle
