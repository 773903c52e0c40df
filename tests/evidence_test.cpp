// What the analysis hands the reports beside its verdict: the colours at
// fault, the form of a check, the double step an en-passant square asks
// for, what the capture search did and, for an explanation, the last moves.
// The reports print these and nothing else, so a fact missing or wrong here
// is a report that says something false.
#include "wendle/analyse_position.hpp"
#include "wendle/read_fen.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace wendle {

namespace {

struct analysed {
  position_analysis analysis;
  position_evidence evidence;
  position_explanation explanation;
};

analysed analyse(std::string const& fen, analysis_settings const& settings) {
  fen_reading const reading = read_fen(fen);
  EXPECT_TRUE(reading.ok()) << fen;
  analysed out;
  out.analysis = analyse_position(reading.position, settings, out.evidence,
                                  &out.explanation);
  return out;
}

std::string codes_of(reason_set reasons) {
  std::string codes;
  for (reason_entry const& entry : reason_table) {
    if ((reasons & reason_bit(entry.which)) != 0) {
      codes += codes.empty() ? "" : ",";
      codes += entry.code;
    }
  }
  return codes;
}

std::string square_name(board_square square) {
  if (square == no_square) {
    return "-";
  }
  return {static_cast<char>('a' + board_file(square)),
          static_cast<char>('0' + board_rank(square))};
}

struct colour_case {
  std::string fen;
  std::string white; // the codes white is at fault for
  std::string black;
  bool white_too_many = false; // pawn-structure for more than eight pawns
  bool black_too_many = false;
  int white_missing = 0; // pawns gone, where promotions holds
  int black_missing = 0;
  friend void PrintTo(colour_case const& entry, std::ostream* out) {
    *out << entry.fen;
  }
};

class colour_test : public ::testing::TestWithParam<colour_case> {};

TEST_P(colour_test, names_the_colours_at_fault) {
  colour_case const& expected = GetParam();
  analysed const found = analyse(expected.fen, {});
  colour_evidence const& white = found.evidence.colours[0];
  colour_evidence const& black = found.evidence.colours[1];
  EXPECT_EQ(codes_of(white.reasons), expected.white);
  EXPECT_EQ(codes_of(black.reasons), expected.black);
  EXPECT_EQ(white.too_many_pawns, expected.white_too_many);
  EXPECT_EQ(black.too_many_pawns, expected.black_too_many);
  EXPECT_EQ(white.pawns_missing, expected.white_missing);
  EXPECT_EQ(black.pawns_missing, expected.black_missing);
}

INSTANTIATE_TEST_SUITE_P(
    positions, colour_test,
    ::testing::Values(
        colour_case{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", "", ""},
        // Three pawns on two files, reaching back to a and b only.
        colour_case{"4k3/8/8/8/8/P7/PP6/4K3 w", "pawn-structure", ""},
        // Ten black pawns: one too many whatever their files; no piece
        // beyond the start needs a promotion, yet eight pawns left no
        // pawn to spare for one.
        colour_case{"4k3/pppppppp/p7/8/8/8/PPPPPPPP/4K2p w - -", "",
                    "promotions,pawn-structure", false, true, 0, -2},
        colour_case{"rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w", "",
                    "pawn-captures"},
        // A second queen each beside eight pawns: both at fault.
        colour_case{"q2qk3/pppppppp/8/8/8/8/PPPPPPPP/Q2QK3 w - -", "promotions",
                    "promotions"},
        // A third knight and a second light-squared bishop: two
        // promotions, which two pawns gone allow and one does not.
        colour_case{"4k3/8/8/8/8/3B4/PPPPPP2/NNN1KB2 w - -", "", ""},
        colour_case{"4k3/8/8/8/8/8/PPPPPPP1/NNNB1BK1 w - -", "promotions", "",
                    false, false, 1}));

struct check_case {
  std::string fen;
  check_fault fault;
  friend void PrintTo(check_case const& entry, std::ostream* out) {
    *out << entry.fen;
  }
};

class check_test : public ::testing::TestWithParam<check_case> {};

TEST_P(check_test, tells_which_form_of_the_rule_fails) {
  check_case const& expected = GetParam();
  analysed const found = analyse(expected.fen, {});
  EXPECT_EQ(found.evidence.checks, expected.fault);
  EXPECT_EQ(found.analysis.has(reason::checkers),
            expected.fault != check_fault::none);
}

INSTANTIATE_TEST_SUITE_P(
    positions, check_test,
    ::testing::Values(
        check_case{"4r2k/8/8/b7/8/3n4/8/4K3 w - -", check_fault::more_than_two},
        // A knight and a pawn: neither can have been uncovered.
        check_case{"4k3/5P2/3N4/8/8/8/8/4K3 b - -",
                   check_fault::two_without_line_piece},
        // A knight and a rook: the rook's check can have been uncovered.
        check_case{"4k3/8/8/8/8/3n4/8/4K2r w", check_fault::none}));

struct step_case {
  std::string fen;
  colour side;
  std::string target, pawn, start; // square names
  bool fits;
  friend void PrintTo(step_case const& entry, std::ostream* out) {
    *out << entry.fen;
  }
};

class step_test : public ::testing::TestWithParam<step_case> {};

TEST_P(step_test, gives_the_double_step_the_square_asks_for) {
  step_case const& expected = GetParam();
  analysed const found = analyse(expected.fen, {});
  double_step const& step = found.evidence.en_passant;
  EXPECT_EQ(step.side, expected.side);
  EXPECT_EQ(square_name(step.target), expected.target);
  EXPECT_EQ(square_name(step.pawn), expected.pawn);
  EXPECT_EQ(square_name(step.start), expected.start);
  EXPECT_EQ(found.analysis.has(reason::en_passant), !expected.fits);
}

INSTANTIATE_TEST_SUITE_P(
    positions, step_test,
    ::testing::Values(step_case{"4k3/8/8/8/8/8/8/4K3 b - e3", colour::white,
                                "e3", "e4", "e2", false},
                      step_case{"4k3/8/8/8/8/8/8/4K3 w - e6", colour::black,
                                "e6", "e5", "e7", false},
                      step_case{"4k3/8/8/8/4P3/8/8/4K3 b - e3", colour::white,
                                "e3", "e4", "e2", true},
                      step_case{"4k3/8/8/8/8/8/8/4K3 b - -", colour::white, "-",
                                "-", "-", true}));

struct search_case {
  std::string what;
  std::string fen;
  analysis_settings settings;
  search_outcome outcome;
  int captures;
  friend void PrintTo(search_case const& entry, std::ostream* out) {
    *out << entry.what;
  }
};

class search_test : public ::testing::TestWithParam<search_case> {};

TEST_P(search_test, says_what_the_capture_search_did) {
  search_case const& expected = GetParam();
  analysed const found = analyse(expected.fen, expected.settings);
  EXPECT_EQ(found.evidence.search, expected.outcome);
  EXPECT_EQ(found.evidence.captures, expected.captures);
  EXPECT_EQ(found.analysis.has(reason::capture_sequence),
            expected.outcome == search_outcome::none);
  EXPECT_EQ(found.analysis.left_open(reason::capture_sequence),
            expected.outcome == search_outcome::undecided);
}

constexpr analysis_settings no_search{.capture_search = false};
constexpr analysis_settings always_search{.search_always = true};

std::string const pawn_on_e3 =
    "rnbqkbnr/pppp1ppp/8/8/4P3/4p3/PPPP1PPP/RNBQKBNR w KQkq";
std::string const king_on_d3 =
    "rnbq1bnr/pppp1ppp/8/8/4P3/3kp3/PPPP1PPP/RNBQKBNR b KQ - 0 1";
std::string const queens =
    "rnbqkbnr/5ppp/qqqq4/8/8/3QQ3/PPP5/R1BQKB2 b - - 0 1";

INSTANTIATE_TEST_SUITE_P(
    positions, search_test,
    ::testing::Values(
        search_case{"start",
                    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w",
                    {},
                    search_outcome::found,
                    0},
        // Black's e-pawn on e3 and white's on e4, nothing taken.
        search_case{"swapped", pawn_on_e3 + " -", {}, search_outcome::none, 0},
        search_case{"left out", pawn_on_e3 + " -", no_search,
                    search_outcome::left_out, 0},
        // A square that does not fit settles it before any search...
        search_case{"cheaper reason",
                    pawn_on_e3 + " e6",
                    {},
                    search_outcome::settled,
                    0},
        // ...unless the search is asked for everywhere.
        search_case{"always", pawn_on_e3 + " e6", always_search,
                    search_outcome::none, 0},
        // Left out, but no move can have led here.
        search_case{"no last move", "4k3/8/8/7B/8/4R3/8/6K1 b - - 0 1",
                    no_search, search_outcome::settled, 28},
        // Black in check from the c2 pawn, which never moved, and the e
        // pawns swapped: the last move, judged first, settles it...
        search_case{
            "no last move first", king_on_d3, {}, search_outcome::settled, 0},
        // ...and the search, asked for everywhere, finds none as well.
        search_case{"no last move, always", king_on_d3, always_search,
                    search_outcome::none, 0},
        // 10 white men and 15 black: 7 captured.
        search_case{"limit",
                    queens,
                    {.search_limit = 1000},
                    search_outcome::undecided,
                    7}));

struct last_move_case {
  std::string what;
  std::string fen;
  analysis_settings settings;
  last_move_outcome outcome;
  std::string moves; // from and to of each, "-" for none listed
  friend void PrintTo(last_move_case const& entry, std::ostream* out) {
    *out << entry.what;
  }
};

class last_move_test : public ::testing::TestWithParam<last_move_case> {};

std::string listed_moves(position_explanation const& explanation) {
  std::string moves;
  for (int index = 0; index < explanation.move_count; ++index) {
    retraction const& move = explanation.moves[static_cast<std::size_t>(index)];
    moves += moves.empty() ? "" : " ";
    moves += square_name(move.from) + square_name(move.to);
  }
  return moves.empty() ? "-" : moves;
}

TEST_P(last_move_test, lists_the_moves_the_verdict_looked_at) {
  last_move_case const& expected = GetParam();
  analysed const found = analyse(expected.fen, expected.settings);
  EXPECT_EQ(found.explanation.last_move, expected.outcome);
  EXPECT_EQ(listed_moves(found.explanation), expected.moves);
  EXPECT_EQ(found.analysis.has(reason::no_last_move),
            expected.outcome == last_move_outcome::none);
}

constexpr analysis_settings no_retraction{.last_move = false};

INSTANTIATE_TEST_SUITE_P(
    positions, last_move_test,
    ::testing::Values(
        // The en-passant square names the move.
        last_move_case{"double step",
                       "8/8/8/7k/4P3/8/8/3BK3 b - e3 0 1",
                       {},
                       last_move_outcome::listed,
                       "e2e4"},
        // Not in check and no en-passant square: the verdict takes nothing
        // back, the explanation lists the knights' four moves.
        last_move_case{"start, black to move",
                       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -",
                       {},
                       last_move_outcome::listed,
                       "a3b1 c3b1 f3g1 h3g1"},
        // Black in check from the rook and the bishop at once, which no
        // white move gives.
        last_move_case{"no move",
                       "4k3/8/8/7B/8/4R3/8/6K1 b - - 0 1",
                       {},
                       last_move_outcome::none,
                       "-"},
        last_move_case{"not taken back", "4k3/8/8/7B/8/4R3/8/6K1 b - - 0 1",
                       no_retraction, last_move_outcome::listed, "-"},
        last_move_case{"impossible already",
                       "4k3/8/8/8/8/8/8/4K3 b - e3",
                       {},
                       last_move_outcome::settled,
                       "-"},
        // The moves are looked for before the search, which then proves
        // the position impossible: none is listed.
        last_move_case{"impossible by the search",
                       pawn_on_e3 + " -",
                       {},
                       last_move_outcome::settled,
                       "-"}));

// A lone queen can have come from most of its lines, taking almost anything
// on the way: more moves than are listed, and the count goes on past them.
TEST(last_move, counts_past_the_listed_moves) {
  analysed const found = analyse("4k3/8/8/8/3Q4/8/8/4K3 b - -", {});
  EXPECT_EQ(found.explanation.last_move, last_move_outcome::listed);
  EXPECT_GT(found.explanation.move_count, most_listed_moves);
  for (retraction const& move : found.explanation.moves) {
    EXPECT_TRUE(move.to == board_square_at(3, 4) ||
                move.to == board_square_at(4, 1))
        << square_name(move.from) << square_name(move.to);
  }
}

} // namespace

} // namespace wendle
