/*
 * Walks the text once, by single bytes or whole UTF-8 sequences, and appends each to the caller's
 * buffer unchanged or as an escape.
 */
#include "cli/escaped_text.hpp"

#include "core/utf8_sequence.hpp"

namespace wendle {

namespace {

void put_hex_escape(unsigned char byte, text_buffer& out) {
  constexpr std::string_view hex = "0123456789abcdef";
  out.put("\\x");
  out.put(hex[byte >> 4U]);
  out.put(hex[byte & 15U]);
}

} // namespace

void put_escaped(std::string_view text, text_buffer& out) {
  std::size_t place = 0;
  while (place < text.size()) {
    char const character = text[place];
    // Unsigned, so that bytes from 0x80 up fail the control test below and index hex within 0 to
    // 15.
    auto const byte = static_cast<unsigned char>(character);
    std::size_t length = 1;
    if (character == '\\') {
      out.put("\\\\");
    } else if (character == '\t') {
      out.put("\\t");
    } else if (character == '\n') {
      out.put("\\n");
    } else if (character == '\r') {
      out.put("\\r");
    } else if (byte < 0x20 || byte == 0x7f) {
      put_hex_escape(byte, out);
    } else if (byte < 0x80) {
      out.put(character);
    } else {
      length = utf8_sequence_length(
          std::string_view(text.data() + place, text.size() - place));
      // Only this byte is escaped and the walk resumes at the next one: a stray 0xff becomes \xff,
      // and valid text right after it still passes unchanged.
      if (length == 0) {
        put_hex_escape(byte, out);
        length = 1;
      } else {
        out.put(std::string_view(text.data() + place, length));
      }
    }
    place += length;
  }
}

} // namespace wendle
