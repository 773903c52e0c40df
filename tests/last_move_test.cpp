// The moves taken back, square by square, where castling rights decide
// which of them the side that moved last can have made; and the analysis's
// own way of judging them, against judging each earlier position whole.
#include "analysis/judged_last_moves.hpp"
#include "random_game.hpp"
#include "wendle/last_move.hpp"
#include "wendle/proof_game.hpp"
#include "wendle/read_fen.hpp"
#include "wendle/text_buffer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace wendle {

namespace {

std::string square_name(board_square square) {
  return {static_cast<char>('a' + board_file(square)),
          static_cast<char>('0' + board_rank(square))};
}

// "f8h8 g8h8": the squares each move went from and to (the king's for
// castling), each pair once however many men a capture can have taken,
// sorted.
std::string moves_taken_back(std::string const& fen) {
  fen_reading const reading = read_fen(fen);
  EXPECT_TRUE(reading.ok()) << fen;
  constexpr int room = 4096;
  std::vector<retraction> found(room);
  int const count =
      find_last_moves(reading.position, {.found = found.data(), .room = room});
  EXPECT_LE(count, room) << fen;
  found.resize(static_cast<std::size_t>(std::min(count, room)));
  std::vector<std::string> pairs(found.size());
  std::transform(found.begin(), found.end(), pairs.begin(),
                 [](retraction const& move) {
                   return square_name(move.from) + square_name(move.to);
                 });
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  std::string listed;
  for (std::string const& pair : pairs) {
    listed += (listed.empty() ? "" : " ") + pair;
  }
  return listed;
}

struct last_move_case {
  std::string what;
  std::string fen;
  std::string moves;
  friend void PrintTo(last_move_case const& entry, std::ostream* out) {
    *out << entry.what;
  }
};

// clang-format off
std::vector<last_move_case> const castling_cases{
  {"black's kingside right: no king move, the rook of h8 has not moved", "r3k2r/p6p/8/8/8/8/8/4K3 w k -", "b8a8 c8a8 d8a8"},
  {"black's queenside right: no king move, the rook of a8 has not moved", "r3k2r/p6p/8/8/8/8/8/4K3 w q -", "f8h8 g8h8"},
  {"both black rights: no black man but the pawns can have moved", "r3k2r/p6p/8/8/8/8/8/4K3 w kq -", ""},
  {"no right: the king and both rooks", "r3k2r/p6p/8/8/8/8/8/4K3 w - -", "b8a8 c8a8 d7e8 d8a8 d8e8 e7e8 f7e8 f8e8 f8h8 g8h8"},
  {"white's rights say nothing of black's moves", "r3k2r/p6p/8/8/8/8/8/R3K2R w KQ -", "b8a8 c8a8 d7e8 d8a8 d8e8 e7e8 f7e8 f8e8 f8h8 g8h8"},
  {"a check opened by the king, the right kept", "2Nqk2r/2p1p3/8/8/8/8/8/3K4 w k -", ""},
  {"a check opened by the king, no right", "2Nqk2r/2p1p3/8/8/8/8/8/3K4 w - -", "d7e8"},
  {"a rook's check from a1 with the kingside right alone", "k7/8/8/8/8/8/8/R3K2R b K -", "b1a1 c1a1 d1a1"},
  {"the same check with the queenside right", "k7/8/8/8/8/8/8/R3K2R b Q -", ""},
  // Just after castling the king is off its home square, so no right of
  // its colour fits the board; these show only that castling counts as a
  // move of the king and of the rook.
  {"castling with no right", "3k4/8/8/8/8/8/8/2KR4 b - -", "d2c1 e1c1 e1d1 f1d1 g1d1 h1d1"},
  {"castling with the other wing's right", "3k4/8/8/8/8/8/8/2KR4 b K -", "d2c1 f1d1 g1d1"},
};
// clang-format on

class castling_rights_test : public ::testing::TestWithParam<last_move_case> {};

TEST_P(castling_rights_test, takes_back_exactly_the_moves_they_allow) {
  last_move_case const& expected = GetParam();
  EXPECT_EQ(moves_taken_back(expected.fen), expected.moves) << expected.what;
}

INSTANTIATE_TEST_SUITE_P(last_moves, castling_rights_test,
                         ::testing::ValuesIn(castling_cases));

std::string fen_of(board_position const& position) {
  std::array<char, 128> storage{};
  text_buffer out(storage.data(), storage.size());
  write_fen_fields(position, out, en_passant_field::as_held);
  return std::string(out.text());
}

// Every move taken back, once with each earlier position analysed whole and
// once with only the checks the move can change run again; on a board
// whose analysis finds no reason the two lists must be the same, move for
// move. Returns whether the board was such a one.
bool same_moves_both_ways(board_position const& board) {
  position_analysis const analysis =
      analyse_position(board, {.capture_search = false, .last_move = false});
  if (analysis.impossible()) {
    return false;
  }
  constexpr int room = 4096;
  std::vector<retraction> whole(room);
  std::vector<retraction> changed(room);
  last_move_request request{.just_stepped = analysis.just_stepped(),
                            .found = whole.data(),
                            .room = room};
  int const count = find_last_moves(board, request);
  request.found = changed.data();
  EXPECT_EQ(find_last_moves(board, request, analysis), count) << fen_of(board);
  for (int index = 0; index < std::min(count, room); ++index) {
    auto const place = static_cast<std::size_t>(index);
    retraction const& one = whole[place];
    retraction const& other = changed[place];
    EXPECT_TRUE(one.kind == other.kind && one.moved == other.moved &&
                one.arrived == other.arrived && one.taken == other.taken &&
                one.from == other.from && one.to == other.to &&
                one.taken_on == other.taken_on)
        << "move " << index << " of " << fen_of(board);
  }
  return true;
}

// Seeded random games: checks, captures, promotions and double steps that
// the en-passant square names, on boards a game reaches.
TEST(judged_last_moves, are_those_of_whole_analyses_along_random_games) {
  random_draws draws{5551212};
  for (int game = 0; game < 100; ++game) {
    for (board_position const& board : random_game(draws, 200)) {
      EXPECT_TRUE(same_moves_both_ways(board)) << fen_of(board);
    }
  }
}

// The uniform sample's random boards, many promoted pieces and crowded
// files among them, put each count the checks read near its limit: the
// lines whose own analysis finds no reason.
TEST(judged_last_moves, are_those_of_whole_analyses_on_random_boards) {
  std::ifstream sample(WENDLE_UNIFORM_SAMPLE);
  ASSERT_TRUE(sample) << WENDLE_UNIFORM_SAMPLE;
  int judged = 0;
  for (std::string line; std::getline(sample, line);) {
    fen_reading const reading = read_fen(line.substr(0, line.find('\t')));
    ASSERT_TRUE(reading.ok()) << line;
    judged += same_moves_both_ways(reading.position) ? 1 : 0;
  }
  EXPECT_GT(judged, 0);
}

} // namespace

} // namespace wendle
