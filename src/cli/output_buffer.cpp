/*
 * Gathers small pieces in memory and passes them to write_all when the next one does not fit or
 * flush is called. The first failed write sets failed_ for good, and later text is then discarded.
 */
#include "cli/output_buffer.hpp"

#include "wendle/decimal.hpp"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace wendle {

bool write_all(int descriptor, std::string_view text) {
  while (!text.empty()) {
    ssize_t const written = ::write(descriptor, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void output_buffer::put(std::string_view text) {
  // used_ never exceeds the capacity, so the subtraction cannot wrap. With 4000 bytes held, 96
  // more fit and 97 force a flush.
  if (text.size() > data_.size() - used_) {
    flush();
    if (text.size() >= data_.size()) {
      // Too large to gather: straight through, after what came before it.
      if (!failed_ && !write_all(descriptor_, text)) {
        failed_ = true;
      }
      return;
    }
  }
  std::copy(text.begin(), text.end(), data_.begin() + used_);
  used_ += text.size();
}

void output_buffer::put_number(long long value) {
  decimal_digits digits{};
  put(to_decimal(value, digits));
}

bool output_buffer::flush() {
  if (!failed_ && used_ != 0 &&
      !write_all(descriptor_, std::string_view(data_.data(), used_))) {
    failed_ = true;
  }
  // Emptied even after a failure, so that put finds room again and never stores past the end of
  // data_.
  used_ = 0;
  return !failed_;
}

} // namespace wendle
