#include "golden_file.hpp"
#include "refused_case.hpp"
#include "run_program.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct golden_case {
  std::string golden;
  std::vector<std::string> arguments;
  friend void PrintTo(golden_case const& entry, std::ostream* out) {
    *out << entry.golden;
  }
};

// The same position as one argument or as its fields apart reads the same.
// clang-format off
std::vector<golden_case> const golden_cases{
  {"fen_after_e4.out", {"--fen", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"}},
  {"fen_after_e4.out", {"--fen", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR", "b", "KQkq", "e3", "0", "1"}},
  {"fen_after_e4.json", {"--fen", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "--json"}},
  {"fen_after_e4.json", {"--json", "--fen", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR", "b", "KQkq", "e3"}},
  {"fen_five_reasons.out", {"--fen", "KK1k4/8/8/8/8/8/PPPPPPPP/QQp5 w Q e6"}},
  {"fen_five_reasons.json", {"--fen", "KK1k4/8/8/8/8/8/PPPPPPPP/QQp5", "w", "Q", "e6", "--json"}},
  {"fen_no_assignment.out", {"--fen", "4k3/8/8/8/8/P7/PP6/4K3", "w"}},
  {"fen_no_assignment.json", {"--fen", "4k3/8/8/8/8/P7/PP6/4K3", "w", "--json"}},
  {"fen_pawn_captures.out", {"--fen", "rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w"}},
  {"fen_crossed_pawns.out", {"--fen", "r1bqkbnr/pp3ppp/2n5/2ppp3/8/1PP5/P2PPPPP/RNBQKBNR w KQkq - 0 5"}},
  {"fen_three_checkers.out", {"--fen", "4r2k/8/8/b7/8/3n4/8/4K3 w - - bm Kd2;"}},
  {"fen_capture_sequence.out", {"--fen", "rnbqkbnr/pppp1ppp/8/8/4P3/4p3/PPPP1PPP/RNBQKBNR w KQkq - 0 1"}},
  {"fen_capture_sequence.json", {"--fen", "rnbqkbnr/pppp1ppp/8/8/4P3/4p3/PPPP1PPP/RNBQKBNR w KQkq - 0 1", "--json"}},
  {"fen_undecided.out", {"--fen", "rnbqkbnr/5ppp/qqqq4/8/8/3QQ3/PPP5/R1BQKB2 b - - 0 1", "--search-limit", "1000"}},
  {"fen_undecided.json", {"--search-limit", "1000", "--json", "--fen", "rnbqkbnr/5ppp/qqqq4/8/8/3QQ3/PPP5/R1BQKB2 b - - 0 1"}},
  {"fen_explain.out", {"--fen", "rnbqk1n1/p1p3p1/3p1p2/6N1/pP2pP2/N1PP4/R3P3/2BK1B2 w q -", "--explain"}},
  {"fen_explain_none.out", {"--explain", "--fen", "rnbqkbnr/pppp1ppp/8/8/4P3/4p3/PPPP1PPP/RNBQKBNR w KQkq - 0 1"}},
  {"fen_no_last_move.out", {"--fen", "4k3/8/8/7B/8/4R3/8/6K1 b - - 0 1"}},
  {"fen_no_last_move.json", {"--fen", "4k3/8/8/7B/8/4R3/8/6K1 b - - 0 1", "--json"}},
  {"fen_explain_last_moves.out", {"--fen", "8/8/8/7k/4P3/8/8/3BK3 b - e3 0 1", "--explain"}},
  // The search runs only where no cheaper reason holds, unless asked.
  {"fen_cheaper_reason.json", {"--fen", "rnbqkbnr/pppp1ppp/8/8/4P3/4p3/PPPP1PPP/RNBQKBNR w KQkq e6 0 1", "--json"}},
  {"fen_always_search.json", {"--fen", "rnbqkbnr/pppp1ppp/8/8/4P3/4p3/PPPP1PPP/RNBQKBNR w KQkq e6 0 1", "--json", "--always-search"}},
  {"fen_explain_left_out.out", {"--fen", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "--explain", "--no-capture-search"}},
};
// clang-format on

class position_golden : public ::testing::TestWithParam<golden_case> {};

TEST_P(position_golden, writes_the_report_byte_for_byte) {
  golden_case const& expected = GetParam();
  program_run const run = run_program(expected.arguments);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, read_golden(expected.golden));
}

INSTANTIATE_TEST_SUITE_P(reports, position_golden,
                         ::testing::ValuesIn(golden_cases));

// clang-format off
std::vector<refused_case> const refused_cases{
  {{"--fen"}, "wendle: --fen needs a FEN\n"},
  {{"--fen", "--json"}, "wendle: --fen needs a FEN\n"},
  {{"--json"}, "wendle: no position given: use --fen FEN\n"},
  {{"--frobnicate"}, "wendle: unknown option --frobnicate\n"},
  {{"--fen", "8/8/8/8/8/8/8/K6k", "--fen", "8/8/8/8/8/8/8/K6k"}, "wendle: --fen is given twice\n"},
  {{"--json", "a2"}, "wendle: unexpected argument a2\n"},
  {{"--fen", "8/8/8/8/8/8/8/K5k"}, "wendle: FEN placement field, rank 1: 7 files, not 8\n"},
  {{"--fen", "  "}, "wendle: FEN placement field: missing, the FEN is empty\n"},
  {{"--fen", "8/8/8/8/8/8/8/K6k", "x"}, "wendle: FEN side-to-move field: not w or b\n"},
  {{"--fen", "8/8/8/8/8/8/8/K6k", "w", "-", "-", "x1", "1"}, ""},
  {{"--fen", "8/8/8/8/8/8/8/K6k", "w", "-", "-", "1", "-1"}, "wendle: FEN full-move clock: not a non-negative integer\n"},
  {{"--fen", "8/8/8/8/8/8/8/K6k", "--json", "--explain"}, "wendle: --explain writes text and cannot be combined with --json\n"},
  {{"--fen", "8/8/8/8/8/8/8/K6k", "--search-limit", "0"}, "wendle: --search-limit needs a whole number of states, not 0\n"},
  {{"--fen", "8/8/8/8/8/8/8/K6k", "--search-limit", "1e6"}, "wendle: --search-limit needs a whole number of states, not 1e6\n"},
  {{"--fen", "8/8/8/8/8/8/8/K6k", "--search-limit"}, "wendle: --search-limit needs a whole number of states, not \n"},
};
// clang-format on

class refused_command : public ::testing::TestWithParam<refused_case> {};

// A refused command line says why on standard error and nothing else.
TEST_P(refused_command, says_why_on_standard_error) {
  refused_case const& expected = GetParam();
  program_run const run = run_program(expected.arguments);
  if (expected.message.empty()) {
    EXPECT_EQ(run.status, 0) << "EPD operations after the fourth field";
    EXPECT_EQ(run.err, "");
    return;
  }
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, expected.message);
}

INSTANTIATE_TEST_SUITE_P(arguments, refused_command,
                         ::testing::ValuesIn(refused_cases));

TEST(position_command, help_and_version) {
  program_run const help = run_program({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("usage: wendle SQUARE", 0), 0U) << help.out;
  EXPECT_NE(help.out.find("--fen FEN"), std::string::npos);

  program_run const version = run_program({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "wendle " WENDLE_VERSION "\n");

  // Wherever they stand, and whatever else is on the line.
  EXPECT_EQ(run_program({"--batch", "--help"}).out, help.out);
  EXPECT_EQ(run_program({"--fen", "8/8", "--version"}).out, version.out);
}

// Only a first argument beginning with two dashes is an option.
TEST(position_command, other_dashes_stay_the_eight_square_form) {
  program_run const run =
      run_program({"-fen", "b2", "c2", "d2", "e2", "f2", "g2", "h2"});
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.out, "-fen is incorrect\n");
  EXPECT_EQ(run_program({"a2", "--fen"}).out,
            "usage: Wendle a2 b2 b4 b5 b6 c7 d6 e4\n");
}

TEST(position_command, lost_output_is_a_failure) {
  for (auto const& arguments : std::vector<std::vector<std::string>>{
           {"--fen", "8/8/8/8/8/8/8/K6k"},
           {"--fen", "8/8/8/8/8/8/8/K6k", "--json"},
           {"--help"},
           {"--version"}}) {
    program_run const run = run_program(arguments, output_target::dev_full);
    EXPECT_EQ(run.status, 255) << arguments.front();
    EXPECT_EQ(run.err, "wendle: write error\n");
  }
}

} // namespace
