// The forced last move taken back and each earlier position analysed
// whole: the positions it must prove impossible, with the moves and the
// earlier reasons an explanation gives checked against analyses of their
// own, and those it must leave open.
#include "fen_position.hpp"
#include "last_move/find_last_moves.hpp"
#include "report/last_move_report.hpp"
#include "wendle/analyse_position.hpp"
#include "wendle/last_move.hpp"
#include "wendle/read_fen.hpp"
#include "wendle/text_buffer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace wendle {

namespace {

// With the retraction left at the cheap checks: what the rule adds.
constexpr analysis_settings cheap_retraction{.retraction_depth = 0};

struct retraction_case {
  std::string what;
  std::string fen;
  long search_limit = default_search_limit;
  friend void PrintTo(retraction_case const& entry, std::ostream* out) {
    *out << entry.what;
  }
};

class proved_test : public ::testing::TestWithParam<retraction_case> {};

// Each of these is possible but for the rule: the cheap retraction and the
// board's own capture search find no contradiction.
std::vector<retraction_case> const proved_cases{
    {"a castling right freezes the only men left to move",
     "r3k3/8/8/8/8/8/8/4K3 w q"},
    {"not in check, every move a capture, each man put back one too many",
     "r2qkbnr/ppPppppp/1pn5/8/8/8/8/4K2R b K - 0 1"},
    {"in check, each earlier position without a capture sequence",
     "1b2rn1r/3q4/Q2BP2p/2P1q2n/1bPR4/1NR3pb/B2NQ1rp/r3K1k1 w - -"},
    {"in check, an earlier position with no last move of its own",
     "2kr1r2/1n1qP1np/bBK1N1R1/2b4P/2NpR3/1pQrQ3/2q3np/4R1rN w - -"},
    {"in check, earlier positions failing pawn counts and the search (the "
     "board's own search proves it at the default limit)",
     "1B6/P6N/1bb3R1/p1nq3k/p1N1r1r1/Bp4Qn/1K4b1/RrnqrRQ1 w - -", 1000000},
    {"double check, many moves, every kind of earlier reason",
     "B1n1r3/B1p2Q1N/2b4Q/b3qRNr/2p2P1q/k3R2R/1bK2RQ1/Bn1n1b2 b - -"},
    {"two levels: each quiet move's earlier position has its own forced "
     "move, whose earlier positions all fail",
     "B1n1r3/B1p2Q1N/2b4Q/b3qRNr/2p2P1q/k2bR2R/1bK2RQ1/Bn1n4 w - -"},
    {"the board's own search stops at its limit",
     "1kQQRB2/2b2rbq/K2P4/nnB2n1r/6P1/1b2QBp1/5N2/1rRqnrN1 b - -", 20000},
};

TEST_P(proved_test, every_earlier_position_is_impossible) {
  retraction_case const& entry = GetParam();
  board_position const board = position_of(entry.fen);
  analysis_settings settings{.search_limit = entry.search_limit};
  analysis_settings cheap = cheap_retraction;
  cheap.search_limit = entry.search_limit;
  EXPECT_FALSE(analyse_position(board, cheap).impossible());

  position_analysis const analysis = analyse_position(board, settings);
  EXPECT_EQ(analysis.reasons, reason_bit(reason::no_last_move));

  // The explanation lists every move taken back (there are fewer than it
  // has room for here), each with the reasons of its earlier position,
  // which an analysis of that position alone gives too; and the verdict is
  // the one the analysis gives without an explanation.
  position_evidence evidence;
  position_explanation explanation;
  position_analysis const explained =
      analyse_position(board, settings, evidence, &explanation);
  EXPECT_EQ(explained.reasons, analysis.reasons);
  ASSERT_EQ(explanation.last_move, last_move_outcome::refuted);
  ASSERT_LE(explanation.move_count, most_listed_moves);
  std::array<retraction, most_listed_moves> moves{};
  int const count = find_last_moves(
      board,
      {.just_stepped = analysis.just_stepped(),
       .found = moves.data(),
       .room = most_listed_moves},
      [](board_position const&, board_position const&, retraction const&,
         void const*) { return true; },
      nullptr);
  ASSERT_EQ(explanation.move_count, count);
  for (int index = 0; index < count; ++index) {
    auto const slot = static_cast<std::size_t>(index);
    retraction const& move = explanation.moves[slot];
    EXPECT_EQ(move.from, moves[slot].from);
    EXPECT_EQ(move.to, moves[slot].to);
    EXPECT_EQ(move.taken, moves[slot].taken);
    reason_set const earlier = explanation.earlier[slot];
    EXPECT_NE(earlier, 0) << "move " << index;
    // The rule's own analyses of earlier positions work to a smaller limit
    // and one level shallower; an analysis with more of both proves at
    // least as much.
    EXPECT_TRUE(
        analyse_position(position_before(board, move), settings).impossible())
        << "move " << index;
  }
}

INSTANTIATE_TEST_SUITE_P(deep_retraction, proved_test,
                         ::testing::ValuesIn(proved_cases));

class left_open_test : public ::testing::TestWithParam<retraction_case> {};

// Forced last moves whose earlier positions do not all fail, and twins of
// the proved ones with what forced the move taken away.
std::vector<retraction_case> const open_cases{
    {"the start, which no move led to",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"the start with no castling rights",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1"},
    {"after 1. e4, one move named by the en-passant square",
     "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
    {"after 1. Nf3 Nf6 2. Ng1, knights' quiet moves, not forced",
     "rnbqkb1r/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 3 2"},
    {"fool's mate, in check",
     "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"},
    {"a bishop's check after 1. e4 f6 2. Bc4 d6 3. Bxg8 Rxg8 4. Qh5+",
     "rnbqkbr1/ppp1p1pp/3p1p2/7Q/4P3/8/PPPP1PPP/RNB1K1NR b KQq - 1 4"},
    {"the castling right taken away: king and rook free to have moved",
     "r2qkbnr/ppPppppp/1pn5/8/8/8/8/4K2R b - - 0 1"},
    {"black to move: white's king had the last move",
     "r3k3/8/8/8/8/8/8/4K3 b q"},
    {"a check by a pawn that can have captured a missing man",
     "k7/1P6/8/8/8/8/8/4K3 b - - 0 1"},
};

TEST_P(left_open_test, some_earlier_position_stands) {
  retraction_case const& entry = GetParam();
  position_analysis const analysis = analyse_position(position_of(entry.fen));
  EXPECT_FALSE(analysis.impossible()) << analysis.reasons;
}

INSTANTIATE_TEST_SUITE_P(deep_retraction, left_open_test,
                         ::testing::ValuesIn(open_cases));

// The rule's switches: no retraction at all, or none past the cheap
// checks, leave a proved position open; one level is enough for the
// first, the second needs two.
TEST(deep_retraction, runs_only_as_deep_as_the_settings_say) {
  board_position const board = position_of(proved_cases[2].fen);
  EXPECT_FALSE(analyse_position(board, {.last_move = false}).impossible());
  EXPECT_FALSE(analyse_position(board, cheap_retraction).impossible());
  EXPECT_TRUE(analyse_position(board, {.retraction_depth = 1})
                  .has(reason::no_last_move));
  board_position const deeper = position_of(proved_cases[6].fen);
  EXPECT_FALSE(analyse_position(deeper, {.retraction_depth = 1}).impossible());
  EXPECT_EQ(analyse_position(deeper, {.retraction_depth = 2}).reasons,
            reason_bit(reason::no_last_move));
}

// The explanation's lines: each move with its earlier reasons' codes, and
// a board with no move to take back at all said to have none.
TEST(deep_retraction, explanation_names_each_move_and_its_earlier_reasons) {
  auto explained = [](std::string const& fen) {
    position_evidence evidence;
    position_explanation explanation;
    analyse_position(position_of(fen), {}, evidence, &explanation);
    std::array<char, 8192> storage{};
    text_buffer out(storage.data(), storage.size());
    write_last_move_explanation(explanation, out);
    return std::string(out.text());
  };
  EXPECT_EQ(explained(proved_cases[1].fen),
            "\nlast moves\n"
            "  none: each move taken back leads from an impossible position\n"
            "  d6xc7 (a queen): before it, promotions\n"
            "  d6xc7 (a rook): before it, promotions\n"
            "  d6xc7 (a bishop): before it, promotions\n"
            "  d6xc7 (a knight): before it, promotions\n"
            "  d6xc7 (a pawn): before it, promotions, pawn-structure\n");
  EXPECT_EQ(explained(proved_cases[0].fen),
            "\nlast moves\n  none: no move can be taken back\n");
}

} // namespace

} // namespace wendle
