/*
 * Builds failure lines in a fixed stack buffer, sends them to standard error and gives the caller
 * failure_status to return. refuse and refuse_usage share write_line, and refuse_file escapes the
 * name before it calls refuse.
 */
#include "cli/messages.hpp"

#include "cli/escaped_text.hpp"
#include "cli/output_buffer.hpp"
#include "wendle/text_buffer.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace wendle {

namespace {

constexpr std::string_view help_pointer =
    "Try 'wendle --help' for more information.\n";

void write_line(std::initializer_list<std::string_view> parts,
                std::string_view after) {
  std::array<char, 1024> storage{};
  // The text's room is short by the newline and after, so the copies below stay inside storage:
  // with the 42 bytes of help_pointer, 981 of the 1024 are left.
  text_buffer message(storage.data(), storage.size() - 1 - after.size());
  message.put("wendle: ");
  for (std::string_view const part : parts) {
    message.put(part);
  }
  // The line end and what follows it are kept however long the line.
  std::size_t used = message.size();
  storage[used++] = '\n';
  std::copy(after.begin(), after.end(), storage.begin() + used);
  used += after.size();
  static_cast<void>(write_all(2, std::string_view(storage.data(), used)));
}

} // namespace

int refuse(std::initializer_list<std::string_view> parts) {
  write_line(parts, "");
  return failure_status;
}

int refuse_file(file_failure what, std::string_view name, int error) {
  // Smaller than write_line's buffer, so that the longest escaped name still leaves room for the
  // reason: at most 8 + 12 + 768 + 2 = 790 bytes come before it.
  std::array<char, 768> storage{};
  text_buffer escaped(storage.data(), storage.size());
  put_escaped(name, escaped);
  return refuse({what == file_failure::open ? "cannot open " : "cannot read ",
                 escaped.text(), ": ", std::strerror(error)});
}

int refuse_usage(std::string_view message) {
  write_line({message}, help_pointer);
  return failure_status;
}

int fail_to_write() {
  // Past this line there is nowhere left to report a failure.
  static_cast<void>(write_all(2, "wendle: write error\n"));
  return failure_status;
}

} // namespace wendle
