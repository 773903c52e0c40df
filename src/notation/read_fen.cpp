#include "wendle/read_fen.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace wendle {

namespace {

constexpr bool is_blank(char character) {
  return character == ' ' || character == '\t';
}

// Hands out the blank-separated fields of a text one at a time.
class field_cursor {
public:
  explicit constexpr field_cursor(std::string_view text) : rest_(text) {}

  // The next field, or an empty view when none is left.
  constexpr std::string_view next() {
    skip_blanks();
    std::size_t end = 0;
    while (end < rest_.size() && !is_blank(rest_[end])) {
      ++end;
    }
    std::string_view const field(rest_.data(), end);
    rest_.remove_prefix(end);
    return field;
  }

  // The same for a long field: the C library's memchr scans many bytes a
  // step, and a tab is rare.
  std::string_view next_long() {
    skip_blanks();
    char const* const begin = rest_.data();
    std::size_t length = rest_.size();
    if (void const* const blank = std::memchr(begin, ' ', length)) {
      length =
          static_cast<std::size_t>(static_cast<char const*>(blank) - begin);
    }
    if (void const* const tab = std::memchr(begin, '\t', length)) {
      length = static_cast<std::size_t>(static_cast<char const*>(tab) - begin);
    }
    rest_.remove_prefix(length);
    return {begin, length};
  }

private:
  constexpr void skip_blanks() {
    while (!rest_.empty() && is_blank(rest_.front())) {
      rest_.remove_prefix(1);
    }
  }

  std::string_view rest_;
};

struct man_letter {
  char letter;
  colour side;
  man_kind kind;
};

constexpr std::array<man_letter, 12> man_letters{{
    {'K', colour::white, man_kind::king},
    {'Q', colour::white, man_kind::queen},
    {'R', colour::white, man_kind::rook},
    {'B', colour::white, man_kind::bishop},
    {'N', colour::white, man_kind::knight},
    {'P', colour::white, man_kind::pawn},
    {'k', colour::black, man_kind::king},
    {'q', colour::black, man_kind::queen},
    {'r', colour::black, man_kind::rook},
    {'b', colour::black, man_kind::bishop},
    {'n', colour::black, man_kind::knight},
    {'p', colour::black, man_kind::pawn},
}};

// What each byte stands for in the placement field: how many files it
// covers (0 for a rank's end or a byte not allowed) and the set it puts a
// man in, one past the position's twelve for a digit, which puts none.
struct placement_byte {
  std::uint8_t files;
  std::uint8_t set;
};

constexpr std::size_t no_set = man_set_count;

constexpr std::array<placement_byte, 256> make_placement_table() {
  std::array<placement_byte, 256> table{};
  std::fill(table.begin(), table.end(), placement_byte{0, no_set});
  for (man_letter const& man : man_letters) {
    table[static_cast<unsigned char>(man.letter)] = {
        1, static_cast<std::uint8_t>(man_index(man.side, man.kind))};
  }
  for (std::uint8_t digit = 1; digit <= 8; ++digit) {
    table[std::size_t{'0'} + digit] = {digit, no_set};
  }
  return table;
}

constexpr std::array<placement_byte, 256> placement_table =
    make_placement_table();

static_assert(placement_table['K'].files == 1 &&
              placement_table['p'].set == 11 &&
              placement_table['8'].files == 8 &&
              placement_table['8'].set == no_set &&
              placement_table['0'].files == 0 &&
              placement_table['9'].files == 0 &&
              placement_table['/'].files == 0);

// The number of ranks is judged before anything in them, so a fault
// inside a rank is reported only when there are eight.
fen_error rank_count_fault(std::string_view field) {
  auto const ranks =
      static_cast<int>(std::count(field.begin(), field.end(), '/')) + 1;
  return ranks == 8 ? fen_error{} : fen_error{fen_fault::rank_count, 0, ranks};
}

fen_error read_placement(std::string_view field, board_position& position) {
  if (field.empty()) {
    return {fen_fault::empty};
  }
  int rank = 8;
  int file = 0;
  // The square each man lands on walks a rank bit by bit; a rank's end
  // starts the next one down. A rank too wide walks off its own, but then
  // the field is refused and the position never used. Digits put their
  // bit in a thirteenth set that is thrown away, so that men and digits
  // take the same steps.
  std::array<square_set, no_set + 1> sets{};
  square_set rank_start = square_bit(board_square_at(0, 8));
  square_set square = rank_start;
  fen_error fault{};
  for (char const character : field) {
    placement_byte const meaning =
        placement_table[static_cast<unsigned char>(character)];
    if (meaning.files != 0) {
      sets[meaning.set] |= square;
      square <<= meaning.files;
      file += meaning.files;
    } else if (character == '/' && file == 8) {
      --rank;
      file = 0;
      rank_start >>= 8U;
      square = rank_start;
    } else {
      fault = character == '/'
                  ? fen_error{fen_fault::rank_width, rank, file}
                  : fen_error{fen_fault::piece_character, rank, 0, character};
      break;
    }
  }
  if (fault.fault == fen_fault::none && file != 8) {
    fault = {fen_fault::rank_width, rank, file};
  }
  if (fault.fault == fen_fault::none && rank == 1) {
    std::copy(sets.begin(), sets.begin() + no_set, position.men.begin());
    return {};
  }
  fen_error const count = rank_count_fault(field);
  return count.fault != fen_fault::none ? count : fault;
}

constexpr std::uint8_t castling_bit(char letter) {
  switch (letter) {
  case 'K':
    return white_kingside;
  case 'Q':
    return white_queenside;
  case 'k':
    return black_kingside;
  case 'q':
    return black_queenside;
  default:
    return 0;
  }
}

// Whether a field is the one character: two loads, where a comparison of
// views is a call of its own unless the link inlines it.
constexpr bool is_just(std::string_view field, char wanted) {
  return field.size() == 1 && field[0] == wanted;
}

static_assert(is_just("-", '-') && !is_just("--", '-') && !is_just("", '-'));

bool read_castling(std::string_view field, std::uint8_t& rights) {
  if (is_just(field, '-')) {
    return true;
  }
  if (field.empty() || field.size() > 4) {
    return false;
  }
  for (char const letter : field) {
    std::uint8_t const bit = castling_bit(letter);
    if (bit == 0 || (rights & bit) != 0) {
      return false;
    }
    rights = static_cast<std::uint8_t>(rights | bit);
  }
  return true;
}

bool read_en_passant(std::string_view field, board_square& square) {
  if (is_just(field, '-')) {
    return true;
  }
  if (field.size() != 2 || field[0] < 'a' || field[0] > 'h' ||
      (field[1] != '3' && field[1] != '6')) {
    return false;
  }
  square = board_square_at(field[0] - 'a', field[1] - '0');
  return true;
}

constexpr bool is_number(std::string_view field) {
  return !field.empty() &&
         std::all_of(field.begin(), field.end(), [](char character) {
           return character >= '0' && character <= '9';
         });
}

// A field meant as a clock, good or bad; EPD operations begin with a letter.
constexpr bool looks_like_a_clock(std::string_view field) {
  return !field.empty() && ((field[0] >= '0' && field[0] <= '9') ||
                            field[0] == '-' || field[0] == '+');
}

static_assert(is_number("0") && is_number("120") && !is_number("-1") &&
              !is_number("5x") && !is_number(""));
static_assert(looks_like_a_clock("-3") && !looks_like_a_clock("bm"));

} // namespace

fen_reading read_fen(std::string_view text) {
  fen_reading reading;
  field_cursor fields(text);
  reading.fields.placement = fields.next_long();
  reading.error = read_placement(reading.fields.placement, reading.position);
  if (!reading.ok()) {
    return reading;
  }

  std::string_view const side = fields.next();
  if (!side.empty()) {
    if (!is_just(side, 'w') && !is_just(side, 'b')) {
      reading.error = {fen_fault::side_to_move};
      return reading;
    }
    reading.fields.side_to_move = side;
  }
  reading.position.side_to_move =
      is_just(reading.fields.side_to_move, 'b') ? colour::black : colour::white;

  std::string_view const castling = fields.next();
  if (!castling.empty()) {
    if (!read_castling(castling, reading.position.castling)) {
      reading.error = {fen_fault::castling};
      return reading;
    }
    reading.fields.castling = castling;
  }

  std::string_view const en_passant = fields.next();
  if (!en_passant.empty()) {
    if (!read_en_passant(en_passant, reading.position.en_passant)) {
      reading.error = {fen_fault::en_passant};
      return reading;
    }
    reading.fields.en_passant = en_passant;
  }

  std::string_view const half_move = fields.next();
  if (!looks_like_a_clock(half_move)) {
    return reading;
  }
  if (!is_number(half_move)) {
    reading.error = {fen_fault::half_move_clock};
    return reading;
  }
  std::string_view const full_move = fields.next();
  if (looks_like_a_clock(full_move) && !is_number(full_move)) {
    reading.error = {fen_fault::full_move_clock};
  }
  return reading;
}

std::string_view epd_operations(std::string_view text,
                                fen_fields const& fields) {
  // The en-passant field is text's own only where it was given; without
  // it there is nothing after it.
  char const* const field = fields.en_passant.data();
  char const* const end = text.data() + text.size();
  if (field < text.data() || field >= end) {
    return {};
  }
  std::string_view rest(field + fields.en_passant.size(),
                        static_cast<std::size_t>(end - field) -
                            fields.en_passant.size());
  auto const skip_blanks = [&rest] {
    while (!rest.empty() && is_blank(rest.front())) {
      rest.remove_prefix(1);
    }
  };
  // The operations run from the first field that is not a clock, as
  // read_fen reads them, to the end of the text. Not field_cursor, which
  // the reader's own loop keeps inlined while it has one caller.
  for (int clock = 0; clock < 2; ++clock) {
    skip_blanks();
    std::size_t length = 0;
    while (length < rest.size() && !is_blank(rest[length])) {
      ++length;
    }
    if (!looks_like_a_clock(std::string_view(rest.data(), length))) {
      return rest;
    }
    rest.remove_prefix(length);
  }
  skip_blanks();
  return rest;
}

void describe_fen_error(fen_error const& error, text_buffer& out) {
  auto const put_rank = [&out](int rank) {
    out.put("placement field, rank ");
    out.put_number(rank);
    out.put(": ");
  };
  switch (error.fault) {
  case fen_fault::none:
    out.put("no error");
    break;
  case fen_fault::empty:
    out.put("placement field: missing, the FEN is empty");
    break;
  case fen_fault::rank_count:
    out.put("placement field: ");
    out.put_number(error.count);
    out.put(error.count == 1 ? " rank, not 8" : " ranks, not 8");
    break;
  case fen_fault::piece_character: {
    put_rank(error.rank);
    auto const byte = static_cast<unsigned char>(error.found);
    if (byte > ' ' && byte < 127) {
      out.put('\'');
      out.put(error.found);
      out.put('\'');
    } else {
      // Control and non-ASCII bytes by value, so that the message stays
      // one printable line.
      constexpr std::string_view hex = "0123456789abcdef";
      out.put("byte 0x");
      out.put(hex[byte >> 4U]);
      out.put(hex[byte & 15U]);
    }
    out.put(" is not a piece letter (KQRBNPkqrbnp) or a digit 1-8");
    break;
  }
  case fen_fault::rank_width:
    put_rank(error.rank);
    out.put_number(error.count);
    out.put(error.count == 1 ? " file, not 8" : " files, not 8");
    break;
  case fen_fault::side_to_move:
    out.put("side-to-move field: not w or b");
    break;
  case fen_fault::castling:
    out.put("castling field: not - or distinct letters from KQkq");
    break;
  case fen_fault::en_passant:
    out.put("en-passant field: not - or a square on rank 3 or 6");
    break;
  case fen_fault::half_move_clock:
    out.put("half-move clock: not a non-negative integer");
    break;
  case fen_fault::full_move_clock:
    out.put("full-move clock: not a non-negative integer");
    break;
  }
}

} // namespace wendle
