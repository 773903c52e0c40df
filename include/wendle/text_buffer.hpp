// Text gathered in memory the caller owns, for reports that are formatted
// first and written later (one position's report, a batch of lines).
#pragma once

#include "wendle/language_check.hpp"

#include "wendle/decimal.hpp"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace wendle {

class text_buffer {
public:
  constexpr text_buffer(char* storage, std::size_t capacity)
      : data_(storage), capacity_(capacity) {}

  constexpr void put(char character) {
    if (size_ < capacity_) {
      data_[size_++] = character;
    } else {
      overflowed_ = true;
    }
  }

  constexpr void put(std::string_view text) {
    if (text.size() <= capacity_ - size_) {
      std::copy(text.begin(), text.end(), data_ + size_);
      size_ += text.size();
      return;
    }
    for (char const character : text) {
      put(character);
    }
  }

  constexpr void put_number(long long value) {
    decimal_digits digits{};
    put(to_decimal(value, digits));
  }

  [[nodiscard]] constexpr std::string_view text() const {
    return {data_, size_};
  }
  [[nodiscard]] constexpr std::size_t size() const { return size_; }
  // True when text was cut off for want of room; callers size the storage
  // so that this never happens.
  [[nodiscard]] constexpr bool overflowed() const { return overflowed_; }
  constexpr void clear() {
    size_ = 0;
    overflowed_ = false;
  }

private:
  char* data_;
  std::size_t capacity_;
  std::size_t size_ = 0;
  bool overflowed_ = false;
};

} // namespace wendle
