// Where text from outside (a file name, an EPD comment, a line that is not
// a FEN) is written out, it must stay valid UTF-8: a reader that decodes
// strictly refuses the whole line for one stray byte.
#pragma once

#include <cstddef>
#include <string_view>

namespace wendle {

// The length (1 to 4) of the well-formed UTF-8 sequence that text begins
// with, or 0 when its first bytes are none: a stray continuation byte, an
// overlong form, a surrogate, a code point past U+10FFFF, a sequence cut
// short. The ranges are those of the Unicode standard's table of
// well-formed byte sequences.
constexpr std::size_t utf8_sequence_length(std::string_view text) {
  if (text.empty()) {
    return 0;
  }
  auto const byte = [text](std::size_t place) {
    return static_cast<unsigned char>(text[place]);
  };
  unsigned const lead = byte(0);
  if (lead < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  // The allowed range of the second byte depends on the lead; every later
  // byte is 0x80 to 0xbf.
  unsigned low = 0x80;
  unsigned high = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    low = lead == 0xe0 ? 0xa0 : 0x80;
    high = lead == 0xed ? 0x9f : 0xbf;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    low = lead == 0xf0 ? 0x90 : 0x80;
    high = lead == 0xf4 ? 0x8f : 0xbf;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) {
    return 0;
  }
  for (std::size_t place = 2; place < length; ++place) {
    if (byte(place) < 0x80 || byte(place) > 0xbf) {
      return 0;
    }
  }
  return length;
}

static_assert(utf8_sequence_length("a") == 1 &&
              utf8_sequence_length("\xc3\xa9") == 2 &&         // é
              utf8_sequence_length("\xe2\x82\xac") == 3 &&     // €
              utf8_sequence_length("\xf0\x9f\x98\x80") == 4 && // U+1F600
              utf8_sequence_length("\xc3") == 0 &&             // cut short
              utf8_sequence_length("\x80") == 0 &&             // continuation
              utf8_sequence_length("\xc0\xaf") == 0 &&         // overlong
              utf8_sequence_length("\xe0\x80\xaf") == 0 &&     // overlong
              utf8_sequence_length("\xed\xa0\x80") == 0 &&     // surrogate
              utf8_sequence_length("\xf4\x90\x80\x80") == 0 && // past U+10FFFF
              utf8_sequence_length("\xe9t") == 0);             // Latin-1 é

} // namespace wendle
