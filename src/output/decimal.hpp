// Decimal digits of an integer, written without the C library's formatting.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

using decimal_digits = std::array<char, 24>;

// The value in decimal, with a minus sign when negative, held in digits.
constexpr std::string_view to_decimal(long long value, decimal_digits& digits) {
  std::size_t first = digits.size();
  // Negated digit by digit, so that the most negative value needs no
  // positive twin.
  bool const negative = value < 0;
  do {
    long long const digit = value % 10;
    digits[--first] = static_cast<char>('0' + (negative ? -digit : digit));
    value /= 10;
  } while (value != 0);
  if (negative) {
    digits[--first] = '-';
  }
  return {digits.data() + first, digits.size() - first};
}
