// Decimal digits of an integer, written without the C library's formatting.
#pragma once

#include "wendle/language_check.hpp"

#include <array>
#include <cstddef>
#include <string_view>

namespace wendle {

using decimal_digits = std::array<char, 24>;

// The value in decimal, with a minus sign when negative, held in digits.
constexpr std::string_view to_decimal(long long value, decimal_digits& digits) {
  std::size_t first = digits.size();
  // Counts and line numbers are small and never negative; 32-bit division
  // by ten is a cheaper multiplication than 64-bit.
  if (value >= 0 && value <= 0xFFFFFFFF) {
    auto small = static_cast<unsigned>(value);
    do {
      digits[--first] = static_cast<char>('0' + small % 10U);
      small /= 10U;
    } while (small != 0);
    return {digits.data() + first, digits.size() - first};
  }
  // Negated digit by digit, so that the most negative value needs no
  // positive twin.
  bool const negative = value < 0;
  do {
    long long const last_digit = value % 10;
    digits[--first] =
        static_cast<char>('0' + (negative ? -last_digit : last_digit));
    value /= 10;
  } while (value != 0);
  if (negative) {
    digits[--first] = '-';
  }
  return {digits.data() + first, digits.size() - first};
}

} // namespace wendle
