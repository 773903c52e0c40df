/*
 * Tests read_fen from both sides: strings it must refuse with an exact message, and strings it
 * must accept with absent fields filled in. Two tables drive two parameterized tests, which turn
 * each reading back into text through a helper and compare it with the text in the table. A last
 * test goes past the text to the piece sets, rights and squares of the position itself. The tests
 * share only constants, so they may run in any order.
 */
#include "wendle/json_report.hpp"
#include "wendle/read_fen.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <string>
#include <vector>

namespace wendle {

namespace {

std::string message_of(fen_reading const& reading) {
  std::array<char, 256> storage{};
  text_buffer out(storage.data(), storage.size());
  describe_fen_error(reading.error, out);
  return std::string(out.text());
}

// Prints the fields as the reader kept them, not rebuilt from the position, so their spelling
// survives: castling letters given as qkQK come back as qkQK.
std::string fields_of(fen_reading const& reading) {
  std::array<char, 256> storage{};
  text_buffer out(storage.data(), storage.size());
  write_fen_fields(reading.fields, out);
  return std::string(out.text());
}

// Placement alone, so that a case can append just the fields it is about; by itself it is a FEN
// whose other fields take their defaults.
constexpr char const* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

// Ranks are named as on the board, from 8 down to 1: in 8/8/8/8//8/8/8 the empty fifth group is
// rank 4, and ppppppppp in third place is rank 6.
struct malformed_case {
  std::string fen;
  std::string message;
  // googletest finds this by argument-dependent lookup and shows the FEN of a failing case in
  // place of the raw bytes of the struct.
  friend void PrintTo(malformed_case const& entry, std::ostream* out) {
    *out << entry.fen;
  }
};

// clang-format off
std::vector<malformed_case> const malformed_cases{
  {"", "placement field: missing, the FEN is empty"},
  {"   ", "placement field: missing, the FEN is empty"},
  {"8/8/8/8/8/8/8", "placement field: 7 ranks, not 8"},
  {"8/8/8/8/8/8/8/8/8", "placement field: 9 ranks, not 8"},
  {"8", "placement field: 1 rank, not 8"},
  {"8/8/8/8/8/8/8/7", "placement field, rank 1: 7 files, not 8"},
  {"8/8/ppppppppp/8/8/8/8/8", "placement field, rank 6: 9 files, not 8"},
  {"8/8/8/8//8/8/8", "placement field, rank 4: 0 files, not 8"},
  {"8/8/8/8/8/8/8/9", "placement field, rank 1: '9' is not a piece letter (KQRBNPkqrbnp) or a digit 1-8"},
  {"8/8/8/8/8/8/8/0K6k", "placement field, rank 1: '0' is not a piece letter (KQRBNPkqrbnp) or a digit 1-8"},
  {"x7/8/8/8/8/8/8/8", "placement field, rank 8: 'x' is not a piece letter (KQRBNPkqrbnp) or a digit 1-8"},
  {"8/8/8/8/8/8/8/K6k\r", "placement field, rank 1: byte 0x0d is not a piece letter (KQRBNPkqrbnp) or a digit 1-8"},
  {std::string(start) + " x", "side-to-move field: not w or b"},
  {std::string(start) + " W", "side-to-move field: not w or b"},
  {std::string(start) + " white", "side-to-move field: not w or b"},
  {std::string(start) + " w KK", "castling field: not - or distinct letters from KQkq"},
  {std::string(start) + " w KQkqK", "castling field: not - or distinct letters from KQkq"},
  {std::string(start) + " w HAha", "castling field: not - or distinct letters from KQkq"},
  {std::string(start) + " w K-", "castling field: not - or distinct letters from KQkq"},
  {std::string(start) + " w - e4", "en-passant field: not - or a square on rank 3 or 6"},
  {std::string(start) + " w - i3", "en-passant field: not - or a square on rank 3 or 6"},
  {std::string(start) + " w - e3x", "en-passant field: not - or a square on rank 3 or 6"},
  {std::string(start) + " w - E3", "en-passant field: not - or a square on rank 3 or 6"},
  {std::string(start) + " w KQkq - -1 1", "half-move clock: not a non-negative integer"},
  {std::string(start) + " w KQkq - 5x 1", "half-move clock: not a non-negative integer"},
  {std::string(start) + " w KQkq - +5 1", "half-move clock: not a non-negative integer"},
  {std::string(start) + " w KQkq - 0 -1", "full-move clock: not a non-negative integer"},
  {std::string(start) + " w KQkq - 0 1.5", "full-move clock: not a non-negative integer"},
};
// clang-format on

class malformed_fen : public ::testing::TestWithParam<malformed_case> {};

TEST_P(malformed_fen, is_refused_with_the_place_of_the_fault) {
  malformed_case const& expected = GetParam();
  fen_reading const reading = read_fen(expected.fen);
  EXPECT_FALSE(reading.ok());
  EXPECT_EQ(message_of(reading), expected.message);
}

INSTANTIATE_TEST_SUITE_P(fields, malformed_fen,
                         ::testing::ValuesIn(malformed_cases));

// The text after the en-passant field may be clocks, operations such as bm e4; or one clock and
// then operations, and none of it shows in fields. Digits side by side add up: 44 fills a rank as
// 8 does, and is kept as 44.
struct accepted_case {
  std::string fen;
  std::string fields; // the first four, defaults filled in
  friend void PrintTo(accepted_case const& entry, std::ostream* out) {
    *out << entry.fen;
  }
};

// clang-format off
std::vector<accepted_case> const accepted_cases{
  {start, std::string(start) + " w - -"},
  {std::string(start) + " b", std::string(start) + " b - -"},
  {std::string(start) + " w KQkq", std::string(start) + " w KQkq -"},
  {std::string(start) + " w qkQK e3", std::string(start) + " w qkQK e3"},
  {std::string(start) + " w KQkq - 0 1", std::string(start) + " w KQkq -"},
  {std::string(start) + " w KQkq - 12", std::string(start) + " w KQkq -"},
  {std::string(start) + " w KQkq - 0 1 bm e4;", std::string(start) + " w KQkq -"},
  {std::string(start) + " w KQkq - bm e4; id \"x\";", std::string(start) + " w KQkq -"},
  {std::string(start) + " w KQkq - c0 -; c1 *;", std::string(start) + " w KQkq -"},
  {std::string(start) + " w KQkq - 7 c0 x;", std::string(start) + " w KQkq -"},
  {"  " + std::string(start) + "\tw  -\t- ", std::string(start) + " w - -"},
  {"44/8/8/8/8/8/8/K6k", "44/8/8/8/8/8/8/K6k w - -"},
  {"8/8/8/8/8/8/8/8", "8/8/8/8/8/8/8/8 w - -"},
};
// clang-format on

class accepted_fen : public ::testing::TestWithParam<accepted_case> {};

TEST_P(accepted_fen, is_read_with_defaults_filled_in) {
  accepted_case const& expected = GetParam();
  fen_reading const reading = read_fen(expected.fen);
  // Fatal, since the fields of a refused reading are not worth comparing; the reader's own message
  // tells why it was refused.
  ASSERT_TRUE(reading.ok()) << message_of(reading);
  EXPECT_EQ(fields_of(reading), expected.fields);
}

INSTANTIATE_TEST_SUITE_P(fields, accepted_fen,
                         ::testing::ValuesIn(accepted_cases));

TEST(fen_reader, places_every_man_on_its_square) {
  // White's pawns on b7 and e5 and Black's on d5 and g2 would land on other squares if files or
  // ranks were read in reverse.
  fen_reading const reading =
      read_fen("r3k2r/1P6/8/3pP3/8/8/6p1/R3K2R b KQkq e3");
  ASSERT_TRUE(reading.ok());
  board_position const& board = reading.position;
  // Files count from 0 and ranks from 1, so a8 is (0, 8) and h8 is (7, 8). The whole set is
  // compared, so a rook too many fails as surely as one missing.
  EXPECT_EQ(board.of(colour::black, man_kind::rook),
            square_bit(board_square_at(0, 8)) |
                square_bit(board_square_at(7, 8)));
  EXPECT_EQ(board.of(colour::white, man_kind::pawn),
            square_bit(board_square_at(1, 7)) |
                square_bit(board_square_at(4, 5)));
  EXPECT_EQ(board.of(colour::black, man_kind::pawn),
            square_bit(board_square_at(3, 5)) |
                square_bit(board_square_at(6, 2)));
  EXPECT_EQ(board.of(colour::white, man_kind::king),
            square_bit(board_square_at(4, 1)));
  EXPECT_EQ(board.side_to_move, colour::black);
  EXPECT_EQ(board.castling, white_kingside | white_queenside | black_kingside |
                                black_queenside);
  // No white pawn stands on e4 here: the square comes from the field as written and is not matched
  // against the board.
  EXPECT_EQ(board.en_passant, board_square_at(4, 3));
}

} // namespace

} // namespace wendle
