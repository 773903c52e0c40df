// The page's requests read as the command lines they stand for, by the
// command line's own reader: the same options, limits and messages.
#pragma once

#include "cli/command_line.hpp"
#include "wendle/text_buffer.hpp"

#include <array>
#include <cstddef>
#include <string_view>

namespace wendle {

// The words of a command line, the program's name first, in the order
// they are put; each one a zero-terminated copy, as argv holds them.
class web_arguments {
public:
  void add(std::string_view word);
  // The two words of an option and its value, when the value is not empty
  // (an empty limit is the default: the option is left out).
  void add_value(std::string_view option, char const* value);
  // Reads the words into the command, with the module's table for the
  // capture search; false with the message on an error.
  bool read(command& into, text_buffer& message) const;

private:
  static constexpr std::size_t most_words = 16;
  static constexpr std::size_t room = fen_room + 512;
  std::array<char const*, most_words> words_{};
  std::array<char, room> storage_{};
  std::size_t count_ = 0;
  std::size_t used_ = 0;
};

} // namespace wendle
