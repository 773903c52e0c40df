#include "wendle/analyse_position.hpp"
#include "wendle/read_fen.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace {

position_analysis analysed(std::string const& fen) {
  fen_reading const reading = read_fen(fen);
  EXPECT_TRUE(reading.ok()) << fen;
  return analyse_position(reading.position);
}

std::string codes_of(position_analysis const& analysis) {
  std::string codes;
  for (reason_entry const& entry : reason_table) {
    if (analysis.has(entry.which)) {
      if (!codes.empty()) {
        codes += ',';
      }
      codes += entry.code;
    }
  }
  return codes;
}

struct verdict_case {
  std::string what;
  std::string fen;
  std::string reasons; // comma-separated codes, empty when possible
  friend void PrintTo(verdict_case const& entry, std::ostream* out) {
    *out << entry.what;
  }
};

// Each reason alone with a possible twin beside it, then reasons together.
// clang-format off
std::vector<verdict_case> const verdict_cases{
  {"start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", ""},
  {"no black king", "8/8/8/8/8/8/8/K7 w", "kings"},
  {"two white kings", "KK6/8/8/8/8/8/8/7k w", "kings"},
  {"white pawn on rank 8", "P3k3/8/8/8/8/8/8/4K3 w", "back-rank-pawn"},
  {"black pawn on rank 1", "4k3/8/8/8/8/8/8/p3K3 w", "back-rank-pawn"},
  {"pawns on ranks 2 and 7 are fine", "4k3/P7/8/8/8/8/p7/4K3 w", ""},
  {"the side not to move is in check", "4k3/4R3/8/8/8/8/8/4K3 w", "opponent-in-check"},
  {"the side to move is in check", "4k3/4R3/8/8/8/8/8/4K3 b", ""},
  {"kings side by side", "8/8/8/3kK3/8/8/8/8 w", "opponent-in-check"},
  {"three checkers", "4r2k/8/8/b7/8/3n4/8/4K3 w", "checkers"},
  {"knight and pawn check together", "7k/8/8/8/8/3n4/3p4/4K3 w", "checkers"},
  {"knight and rook check together", "4r2k/8/8/8/8/3n4/8/4K3 w", ""},
  {"a check blocked is no check", "4r2k/8/8/b7/1P6/3n4/4P3/4K3 w", ""},
  {"white kingside right without the rook", "4k3/8/8/8/8/8/8/4K3 w K", "castling"},
  {"white kingside right with king and rook", "4k3/8/8/8/8/8/8/4K2R w K", ""},
  {"black queenside right with king and rook", "r3k3/8/8/8/8/8/8/4K3 w q", ""},
  {"black queenside right, king on d8", "r2k4/8/8/8/8/8/8/4K3 w q", "castling"},
  {"en passant on rank 3 with white to move", "4k3/8/8/8/4P3/8/8/4K3 w - e3", "en-passant"},
  {"en passant on rank 3 with black to move", "4k3/8/8/8/4P3/8/8/4K3 b - e3", ""},
  {"en passant with the start square taken", "4k3/8/8/8/4P3/8/4P3/4K3 b - e3", "en-passant"},
  {"en passant with no pawn that stepped", "4k3/8/8/8/8/8/8/4K3 b - e3", "en-passant"},
  {"en passant on rank 6", "4k3/8/8/3p4/8/8/8/4K3 w - d6", ""},
  {"en passant on rank 6, target taken", "4k3/8/3n4/3p4/8/8/8/4K3 w - d6", "en-passant"},
  {"a second queen with no pawn missing", "4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 w", "promotions"},
  {"a second queen with a pawn missing", "4k3/8/8/8/8/8/PPPPPPP1/QQ2K3 w", ""},
  {"two dark-squared bishops, no pawn missing", "4k3/8/8/8/8/4B3/PPPPPPPP/2B1K3 w", "promotions"},
  {"a light and a dark bishop", "4k3/8/8/8/8/3B4/PPPPPPPP/2B1K3 w", ""},
  {"three black knights, seven pawns", "nnn1k3/ppppppp1/8/8/8/8/8/4K3 w", ""},
  {"three black rooks, eight pawns", "rrr1k3/pppppppp/8/8/8/8/8/4K3 w", "promotions"},
  {"three pawns for two files", "4k3/8/8/8/8/P7/PP6/4K3 w", "pawn-structure"},
  {"nine pawns", "4k3/8/8/8/8/P7/PPPPPPPP/4K3 w", "promotions,pawn-structure"},
  {"a capture with black complete",
   "rnbqkbnr/pppppppp/8/8/8/6P1/PPPPPPP1/RNBQKBNR w", "pawn-captures"},
  {"a capture with a black knight missing",
   "r1bqkbnr/pppppppp/8/8/8/6P1/PPPPPPP1/RNBQKBNR w", ""},
  {"doubled black pawns with white complete",
   "rnbqkbnr/pppppp1p/6p1/8/8/8/PPPPPPPP/RNBQKBNR w", ""},
  {"black pawns that crossed with white complete",
   "rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w", "pawn-captures"},
  {"everything at once", "KK1k4/8/8/8/8/8/PPPPPPPP/QQp5 w Q e6",
   "kings,back-rank-pawn,castling,en-passant,promotions"},
  {"checks are not judged without one king each", "4k3/4R3/8/8/8/8/8/K3K3 w", "kings"},
};
// clang-format on

class verdict_test : public ::testing::TestWithParam<verdict_case> {};

TEST_P(verdict_test, finds_exactly_its_reasons) {
  verdict_case const& expected = GetParam();
  EXPECT_EQ(codes_of(analysed(expected.fen)), expected.reasons)
      << expected.what;
}

INSTANTIATE_TEST_SUITE_P(positions, verdict_test,
                         ::testing::ValuesIn(verdict_cases));

TEST(analysis, counts_men_and_missing_men) {
  position_analysis const analysis =
      analysed("r1bqkbnr/pppp1ppp/8/8/8/8/PPPPPPP1/RNBQKBN1 w");
  colour_figures const& white = analysis.of(colour::white);
  colour_figures const& black = analysis.of(colour::black);
  EXPECT_EQ(white.pawns, 7);
  EXPECT_EQ(white.men, 14);
  EXPECT_EQ(white.opponent_missing, 2);
  EXPECT_EQ(black.pawns, 7);
  EXPECT_EQ(black.men, 14);
  EXPECT_EQ(black.opponent_missing, 2);
}

// The eight-square bound is 5 here, but every assignment costs 7.
TEST(analysis, pawn_captures_are_the_exact_least_file_change) {
  position_analysis const analysis =
      analysed("4k3/3P4/2PP4/8/P3P3/5P2/4P1P1/4K3 w");
  EXPECT_TRUE(analysis.of(colour::white).origins.assignable);
  EXPECT_EQ(analysis.of(colour::white).origins.captures, 7);
}

TEST(analysis, the_double_stepped_pawn_keeps_its_own_file) {
  origin_listing const pinned = list_origins(
      analysed("4k3/8/8/8/3P4/8/8/4K3 b - d3").of(colour::white).origins);
  ASSERT_EQ(pinned.count, 1);
  EXPECT_EQ(pinned.files[0], 1 << 3);
  origin_listing const free = list_origins(
      analysed("4k3/8/8/8/3P4/8/8/4K3 b - -").of(colour::white).origins);
  EXPECT_EQ(free.files[0], 0x3E); // b to f
  // A square that does not fit pins nothing.
  origin_listing const unfit = list_origins(
      analysed("4k3/8/8/8/3P4/8/8/4K3 w - d3").of(colour::white).origins);
  EXPECT_EQ(unfit.files[0], 0x3E);
}

} // namespace
