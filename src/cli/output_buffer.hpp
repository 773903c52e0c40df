// Text bound for one file descriptor, gathered in a fixed buffer and handed
// to write(2) whole: a report of a few hundred bytes costs one system call
// and none of the C library's stream machinery.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace wendle {

class output_buffer {
public:
  explicit constexpr output_buffer(int descriptor) noexcept
      : descriptor_(descriptor) {}

  void put(char character) {
    if (used_ == data_.size()) {
      flush();
    }
    data_[used_++] = character;
  }

  void put(std::string_view text);

  // Decimal, with a minus sign for a negative value.
  void put_number(long long value);

  // Writes what is held; false once any write of this buffer has failed.
  // After a failure what follows is dropped, as a closed stream drops it.
  bool flush();

  [[nodiscard]] bool failed() const { return failed_; }

private:
  static constexpr std::size_t capacity = 4096;

  std::array<char, capacity> data_{};
  std::size_t used_ = 0;
  int descriptor_;
  bool failed_ = false;
};

// Writes all of text to the descriptor, through short writes and
// interruptions; false when the descriptor refuses it.
bool write_all(int descriptor, std::string_view text);

} // namespace wendle
