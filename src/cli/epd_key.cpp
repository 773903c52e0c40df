#include "cli/epd_key.hpp"

#include "wendle/read_fen.hpp"

#include <cstddef>

namespace {

constexpr bool is_blank(char character) {
  return character == ' ' || character == '\t';
}

struct epd_operation {
  std::string_view opcode;
  std::string_view operands; // trimmed, up to the semicolon
};

// Steps through operations one operation at a time.
class operation_cursor {
public:
  explicit constexpr operation_cursor(std::string_view text) : rest_(text) {}

  // The next operation; false when none is left.
  constexpr bool next(epd_operation& operation) {
    skip_blanks();
    if (rest_.empty()) {
      return false;
    }
    std::size_t end = 0;
    while (end < rest_.size() && !is_blank(rest_[end]) && rest_[end] != ';') {
      ++end;
    }
    operation.opcode = {rest_.data(), end};
    rest_.remove_prefix(end);
    skip_blanks();
    end = operands_end();
    std::size_t trimmed = end;
    while (trimmed > 0 && is_blank(rest_[trimmed - 1])) {
      --trimmed;
    }
    operation.operands = {rest_.data(), trimmed};
    rest_.remove_prefix(end < rest_.size() ? end + 1 : end);
    return true;
  }

private:
  constexpr void skip_blanks() {
    while (!rest_.empty() && is_blank(rest_.front())) {
      rest_.remove_prefix(1);
    }
  }

  // The place of the semicolon that ends the operation, outside quotes, or
  // the end of the text.
  [[nodiscard]] constexpr std::size_t operands_end() const {
    bool quoted = false;
    for (std::size_t place = 0; place < rest_.size(); ++place) {
      char const character = rest_[place];
      if (quoted && character == '\\') {
        ++place;
      } else if (character == '"') {
        quoted = !quoted;
      } else if (character == ';' && !quoted) {
        return place;
      }
    }
    return rest_.size();
  }

  std::string_view rest_;
};

// One quoted string loses its quotes; anything else is kept as it stands.
constexpr std::string_view unquoted(std::string_view operands) {
  if (operands.size() >= 2 && operands.front() == '"' &&
      operands.back() == '"') {
    return {operands.data() + 1, operands.size() - 2};
  }
  return operands;
}

constexpr int comment_number(std::string_view opcode) {
  return opcode.size() == 2 && opcode[0] == 'c' && opcode[1] >= '0' &&
                 opcode[1] <= '9'
             ? opcode[1] - '0'
             : -1;
}

} // namespace

epd_key find_epd_key(std::string_view operations) {
  operation_cursor cursor(operations);
  epd_operation operation;
  epd_key comment;
  int comment_at = 10;
  while (cursor.next(operation)) {
    if (operation.opcode == "id") {
      return {unquoted(operation.operands), true};
    }
    int const number = comment_number(operation.opcode);
    if (number >= 0 && number < comment_at) {
      comment = {unquoted(operation.operands), true};
      comment_at = number;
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
