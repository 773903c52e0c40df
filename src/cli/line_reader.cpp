#include "cli/line_reader.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace wendle {

// The C library's heap, not operator new: the program stays off the C++
// runtime.
line_reader::line_reader(int descriptor)
    : data_(static_cast<char*>(std::malloc(capacity))),
      descriptor_(descriptor) {
  if (data_ == nullptr) {
    std::abort();
  }
}

line_reader::~line_reader() {
  std::free(data_);
}

// Moves what is left to the front and reads more after it; false at the end
// of the input or on an error.
bool line_reader::fill() {
  if (at_end_) {
    return false;
  }
  if (start_ != 0) {
    std::memmove(data_, data_ + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
  }
  for (;;) {
    ssize_t const got = ::read(descriptor_, data_ + end_, capacity - end_);
    if (got > 0) {
      end_ += static_cast<std::size_t>(got);
      bytes_read_ += static_cast<std::size_t>(got);
      return true;
    }
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      error_ = errno;
    }
    at_end_ = true;
    return false;
  }
}

namespace {

// A line of length bytes at begin, its carriage return dropped.
line_status take_line(char const* begin, std::size_t length, bool too_long,
                      std::string_view& line) {
  if (length > 0 && begin[length - 1] == '\r') {
    --length;
  }
  if (too_long || length > longest_line) {
    return line_status::too_long;
  }
  line = std::string_view(begin, length);
  return line_status::line;
}

} // namespace

line_status line_reader::next(std::string_view& line) {
  bool too_long = false;
  for (;;) {
    char const* const begin = data_ + start_;
    char const* const stop = data_ + end_;
    auto const* const found = static_cast<char const*>(
        std::memchr(begin, '\n', static_cast<std::size_t>(stop - begin)));
    char const* const newline = found == nullptr ? stop : found;
    if (newline != stop) {
      start_ = static_cast<std::size_t>(newline - data_) + 1;
      return take_line(begin, static_cast<std::size_t>(newline - begin),
                       too_long, line);
    }
    // No line end yet: a line that has outgrown the limit is dropped as it
    // comes, keeping a byte in case it is the carriage return before the
    // newline.
    if (end_ - start_ > longest_line + 1) {
      too_long = true;
      start_ = end_ - 1;
    }
    if (!fill()) {
      if (error_ != 0) {
        return line_status::read_error;
      }
      if (start_ == end_ && !too_long) {
        return line_status::end;
      }
      // The last line has no line end.
      char const* const last = data_ + start_;
      std::size_t const length = end_ - start_;
      start_ = end_;
      return take_line(last, length, too_long, line);
    }
  }
}

} // namespace wendle
