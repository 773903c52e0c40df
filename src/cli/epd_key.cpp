#include "cli/epd_key.hpp"

#include "wendle/read_fen.hpp"

#include <cstddef>

namespace wendle {

namespace {

constexpr bool is_blank(char character) {
  return character == ' ' || character == '\t';
}

constexpr std::size_t skip_blanks(std::string_view text, std::size_t place) {
  while (place < text.size() && is_blank(text[place])) {
    ++place;
  }
  return place;
}

// The end of the operands that start at place: the semicolon that ends
// the operation, outside quotes, or the end of the text.
constexpr std::size_t operands_end(std::string_view text, std::size_t place) {
  bool quoted = false;
  for (; place < text.size(); ++place) {
    char const character = text[place];
    if (quoted && character == '\\') {
      ++place;
    } else if (character == '"') {
      quoted = !quoted;
    } else if (character == ';' && !quoted) {
      return place;
    }
  }
  return text.size();
}

// One quoted string loses its quotes; anything else is kept as it stands.
constexpr std::string_view unquoted(std::string_view operands) {
  if (operands.size() >= 2 && operands.front() == '"' &&
      operands.back() == '"') {
    return {operands.data() + 1, operands.size() - 2};
  }
  return operands;
}

} // namespace

// One pass over the bytes: batch mode looks for a key on every JSON line.
epd_key find_epd_key(std::string_view operations) {
  epd_key comment;
  int comment_at = 10;
  std::size_t place = skip_blanks(operations, 0);
  while (place < operations.size()) {
    std::size_t const opcode = place;
    while (place < operations.size() && !is_blank(operations[place]) &&
           operations[place] != ';') {
      ++place;
    }
    std::size_t const opcode_length = place - opcode;
    std::size_t const first = skip_blanks(operations, place);
    std::size_t const end = operands_end(operations, first);
    std::size_t last = end;
    while (last > first && is_blank(operations[last - 1])) {
      --last;
    }
    std::string_view const operands(operations.data() + first, last - first);
    place = skip_blanks(operations, end < operations.size() ? end + 1 : end);
    if (opcode_length != 2) {
      continue;
    }
    char const letter = operations[opcode];
    char const digit = operations[opcode + 1];
    if (letter == 'i' && digit == 'd') {
      return {unquoted(operands), true};
    }
    if (letter == 'c' && digit >= '0' && digit - '0' < comment_at) {
      comment_at = digit - '0';
      comment = {unquoted(operands), true};
    }
  }
  return comment;
}

bool holds_a_placement(std::string_view operations) {
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t place = 0; place <= operations.size(); ++place) {
    bool const at_end = place == operations.size();
    char const character = at_end ? ' ' : operations[place];
    if (quoted) {
      if (character == '\\') {
        ++place;
      } else if (character == '"') {
        quoted = false;
        start = place + 1;
      }
      continue;
    }
    if (character == '"') {
      quoted = true;
    } else if (is_blank(character) || character == ';') {
      std::string_view const token(operations.data() + start, place - start);
      // A placement field has eight ranks; a token without a slash is
      // none, and the FEN reader need not look.
      if (token.find('/') != std::string_view::npos && read_fen(token).ok()) {
        return true;
      }
      start = place + 1;
    }
  }
  return false;
}

} // namespace wendle
