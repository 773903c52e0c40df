/*
 * Both exits put one line on descriptor 2 and then end the process through std::exit with
 * failure_status.
 */
#include "output/failure_exit.hpp"

#include "output/output_buffer.hpp"
#include "wendle/text_buffer.hpp"

#include <array>
#include <cstdlib>

void refuse(std::initializer_list<std::string_view> parts) {
  std::array<char, 1024> storage{};
  // One byte is held back, so that a message filling all 1023 characters still leaves
  // storage[1023] for the newline.
  text_buffer message(storage.data(), storage.size() - 1);
  message.put("wendle: ");
  for (std::string_view const part : parts) {
    message.put(part);
  }
  std::string_view const text = message.text();
  storage[text.size()] = '\n';
  static_cast<void>(write_all(2, {storage.data(), text.size() + 1}));
  std::exit(failure_status);
}

void fail_to_write() {
  // Past this line there is nowhere left to report a failure.
  static_cast<void>(write_all(2, "wendle: write error\n"));
  std::exit(failure_status);
}
