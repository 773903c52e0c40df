// Lines of a file descriptor, read in large blocks. A line is at most
// longest_line bytes (its newline and a carriage return before it not
// counted); a longer one is passed over to its end and reported as too long,
// so that it never spills into the next line.
#pragma once

#include <cstddef>
#include <string_view>

namespace wendle {

inline constexpr std::size_t longest_line = std::size_t{64} * 1024;

enum class line_status { line, too_long, end, read_error };

// Batch mode passes over empty lines and comments (# first), which still
// count in the numbering; a line too long is reported, whatever it holds.
constexpr bool passed_over(line_status got, std::string_view line) {
  return got == line_status::line && (line.empty() || line.front() == '#');
}

class line_reader {
public:
  explicit line_reader(int descriptor);
  line_reader(line_reader const&) = delete;
  line_reader& operator=(line_reader const&) = delete;
  line_reader(line_reader&&) = delete;
  line_reader& operator=(line_reader&&) = delete;
  ~line_reader();

  // The next line without its line end; valid until the next call.
  line_status next(std::string_view& line);

  // The errno of a read_error.
  [[nodiscard]] int error() const { return error_; }

  // The bytes read from the descriptor so far.
  [[nodiscard]] std::size_t bytes_read() const { return bytes_read_; }

  // The bytes of the lines given out so far, their line ends included:
  // those read less those still waiting in the block.
  [[nodiscard]] std::size_t bytes_taken() const {
    return bytes_read_ - (end_ - start_);
  }

private:
  static constexpr std::size_t capacity = std::size_t{1024} * 1024;
  static_assert(capacity > 2 * longest_line);

  bool fill();

  char* data_;
  std::size_t start_ = 0;
  std::size_t end_ = 0;
  std::size_t bytes_read_ = 0;
  int descriptor_;
  int error_ = 0;
  bool at_end_ = false;
};

} // namespace wendle
