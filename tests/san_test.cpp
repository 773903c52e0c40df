// SAN of moves, checked by hand: each rule of the notation on a position
// that needs it. tests/real_play/chess_js_moves.sh compares every move of
// random games with chess.js as well.
#include "generated_moves.hpp"
#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "notation/san.hpp"
#include "wendle/read_fen.hpp"
#include "wendle/text_buffer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace wendle {

namespace {

// One row of the table below: a position, a move in it and the exact text expected. The test looks
// the move up among the legal ones, so a row needs a move that is legal in its position.
struct san_case {
  std::string what;
  // The rows give the first four FEN fields only, without the move counters.
  std::string fen;
  std::string move; // in coordinates
  // Compared whole, so a check or mate mark belongs to it: Ra8 without its + would fail.
  std::string san;
  // GoogleTest finds this by argument-dependent lookup and names a failing row by its description
  // instead of dumping the struct.
  friend void PrintTo(san_case const& entry, std::ostream* out) {
    *out << entry.what;
  }
};

// clang-format off
std::vector<san_case> const san_cases{
  {"a pawn's step", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "e2e4", "e4"},
  {"a knight's move", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "g1f3", "Nf3"},
  {"a pawn's capture names its file", "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6", "e4d5", "exd5"},
  {"en passant is written as a capture", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", "exd6"},
  {"a piece's capture", "4k3/8/8/3p4/8/8/8/3QK3 w - -", "d1d5", "Qxd5"},
  {"kingside castling", "4k3/8/8/8/8/8/8/R3K2R w KQ -", "e1g1", "O-O"},
  {"queenside castling", "4k3/8/8/8/8/8/8/R3K2R w KQ -", "e1c1", "O-O-O"},
  {"castling that gives check", "5k2/8/8/8/8/8/8/4K2R w K -", "e1g1", "O-O+"},
  {"two knights to one square: the file", "4k3/8/8/8/8/8/8/1N2KN2 w - -", "b1d2", "Nbd2"},
  {"two knights on one file: the rank", "4k3/8/8/N7/8/8/8/N3K3 w - -", "a1b3", "N1b3"},
  {"three queens: file and rank", "4k3/8/8/8/8/Q7/8/Q1Q1K3 w - -", "a1b2", "Qa1b2"},
  {"the file although the ranks differ too", "4k3/8/8/8/8/2R5/8/4K2R w - -", "h1h3", "Rhh3"},
  {"a pinned rival needs no telling apart", "4r2k/8/8/8/8/8/4N3/1N2K3 w - -", "b1c3", "Nc3"},
  {"a rival of another kind needs none either", "4k3/8/8/8/8/8/8/1NB1K3 w - -", "b1d2", "Nd2"},
  {"a promotion", "8/P7/8/8/8/8/8/1k5K w - -", "a7a8q", "a8=Q"},
  {"an underpromotion", "8/P7/8/8/8/8/8/1k5K w - -", "a7a8n", "a8=N"},
  {"a capturing promotion with check", "1n2k3/P7/8/8/8/8/8/4K3 w - -", "a7b8q", "axb8=Q+"},
  {"black promotes on rank 1", "4k3/8/8/8/8/8/3p4/7K b - -", "d2d1r", "d1=R+"},
  {"a check", "4k3/8/8/8/8/8/8/R3K3 w - -", "a1a8", "Ra8+"},
  {"a mate", "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq -", "h5f7", "Qxf7#"},
  {"a mate by a promotion", "7k/4P3/7K/8/8/8/8/8 w - -", "e7e8q", "e8=Q#"},
  {"a stalemate is no mate", "7k/8/6K1/8/8/8/8/5Q2 w - -", "f1f7", "Qf7"},
  {"a king's capture", "4k3/8/8/8/8/8/3r4/4K3 w - -", "e1d2", "Kxd2"},
};
// clang-format on

class san_test : public ::testing::TestWithParam<san_case> {};

TEST_P(san_test, moves_are_written_as_the_notation_says) {
  san_case const& entry = GetParam();
  fen_reading const reading = read_fen(entry.fen);
  ASSERT_TRUE(reading.ok()) << entry.fen;
  move_list moves;
  generate_legal_moves(reading.position, moves);
  for (chess_move const move : moves) {
    // Matching on text keeps promotions apart: a7a8q and a7a8n share their squares and differ only
    // in the last letter.
    if (coordinates_of(move) != entry.move) {
      continue;
    }
    // SAN takes seven characters at most, as in axb8=Q+, so sixteen leave room.
    std::array<char, 16> storage{};
    text_buffer out(storage.data(), storage.size());
    // The position passed is the one before the move, where the rival pieces still stand: N1b3
    // needs the knight on a5 to be seen.
    write_san(reading.position, move, out);
    EXPECT_EQ(out.text(), entry.san);
    return;
  }
  // Reached only when no legal move matched, so a mistyped row fails instead of passing with
  // nothing compared.
  ADD_FAILURE() << entry.move << " is not a legal move of " << entry.fen;
}

// Each row becomes a test of its own, numbered by its place in the table.
INSTANTIATE_TEST_SUITE_P(san, san_test, ::testing::ValuesIn(san_cases));

} // namespace

} // namespace wendle
