#include "golden_file.hpp"
#include "input_file.hpp"
#include "refused_case.hpp"
#include "run_program.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace wendle {

namespace {

// A row pairs a command line with the report it must give. Several rows may name one golden file,
// which states that those spellings are equivalent: the e4 position with its clocks or without
// them must give the same JSON.
struct golden_case {
  // The name handed to read_golden, not the expected text itself.
  std::string golden;
  // One element for each argument of the program, so a FEN with spaces in one element and the same
  // FEN split over six elements are different command lines.
  std::vector<std::string> arguments;
  // GoogleTest finds this through argument-dependent lookup and uses it to print the parameter;
  // without it a failure would show the raw bytes of the struct. Rows that share a golden file
  // print alike, so the index in the test name is what tells them apart.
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
  // Nine pawns: the promotions line names the count of pawns at fault.
  {"fen_nine_pawns.out", {"--fen", "4k3/8/8/8/P7/PPPPPPPP/8/4K3", "w", "-", "-"}},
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
  // The explanation as data: a sequence found and more last moves than
  // are listed; none possible; moves refuted; the reasons' sentences.
  {"fen_explain.json", {"--fen", "rnbqk1n1/p1p3p1/3p1p2/6N1/pP2pP2/N1PP4/R3P3/2BK1B2 w q -", "--explain", "--json"}},
  {"fen_explain_none.json", {"--json", "--explain", "--fen", "rnbqkbnr/pppp1ppp/8/8/4P3/4p3/PPPP1PPP/RNBQKBNR w KQkq - 0 1"}},
  {"fen_explain_no_last_move.json", {"--fen", "rnbq1bnr/pppp1ppp/8/8/4P3/3kp3/PPPP1PPP/RNBQKBNR b KQ - 0 1", "--explain", "--json"}},
  {"fen_explain_five_reasons.json", {"--fen", "KK1k4/8/8/8/8/8/PPPPPPPP/QQp5 w Q e6", "--explain", "--json"}},
  {"fen_no_last_move.out", {"--fen", "4k3/8/8/7B/8/4R3/8/6K1 b - - 0 1"}},
  {"fen_no_last_move.json", {"--fen", "4k3/8/8/7B/8/4R3/8/6K1 b - - 0 1", "--json"}},
  {"fen_explain_last_moves.out", {"--fen", "8/8/8/7k/4P3/8/8/3BK3 b - e3 0 1", "--explain"}},
  // No last move, judged before the search, which is then left alone.
  {"fen_explain_no_last_move.out", {"--fen", "rnbq1bnr/pppp1ppp/8/8/4P3/3kp3/PPPP1PPP/RNBQKBNR b KQ - 0 1", "--explain"}},
  // The search runs only where no cheaper reason holds, unless asked.
  {"fen_cheaper_reason.json", {"--fen", "rnbqkbnr/pppp1ppp/8/8/4P3/4p3/PPPP1PPP/RNBQKBNR w KQkq e6 0 1", "--json"}},
  {"fen_always_search.json", {"--fen", "rnbqkbnr/pppp1ppp/8/8/4P3/4p3/PPPP1PPP/RNBQKBNR w KQkq e6 0 1", "--json", "--always-search"}},
  // A bishop shut in behind pawns that never moved, and a rook shut in
  // by the king and rook a castling right holds, for the men of the
  // explanation; promotions the men need counting only what they reach.
  {"fen_explain_caged.out", {"--fen", "4k3/8/8/8/8/8/PPPPPPPP/4K1RR w K -", "--explain"}},
  {"fen_caged.json", {"--fen", "4k3/8/8/8/8/8/1P6/B3K3 w - -", "--json"}},
  {"fen_promotions_in_reach.out", {"--fen", "4k3/8/8/R7/8/8/PPPPPPP1/1NN1K1NR w K -"}},
  {"fen_explain_left_out.out", {"--fen", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "--explain", "--no-capture-search"}},
  // --fen=FEN as --format=json is written, its other fields after it.
  {"fen_after_e4.out", {"--fen=rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"}},
  {"fen_after_e4.json", {"--json", "--fen=rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR", "b", "KQkq", "e3"}},
  // EPD operations with slashes and semicolons in their strings are
  // operations still, not a second position.
  {"fen_after_e4.json", {"--fen", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 id \"8/8/8/8/8/8/8/K6k; a/b\"; c0 \"x\";", "--json"}},
  {"fen_undecided.out", {"--fen", "rnbqkbnr/5ppp/qqqq4/8/8/3QQ3/PPP5/R1BQKB2 b - - 0 1", "--search-limit=1000"}},
  // --prove: a game found (castling rights lost by castling, an
  // en-passant square made by the last move), one cut off by its limit,
  // and an impossible position, which is not searched and reads as
  // without --prove.
  {"fen_prove_castled.out", {"--fen", "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 b kq -", "--prove"}},
  {"fen_prove_en_passant.json", {"--prove", "--fen", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6", "--json"}},
  {"fen_prove_limit.out", {"--fen", "4k3/8/8/8/8/8/8/4K3 w - -", "--prove", "--proof-limit", "100"}},
  {"fen_prove_limit.out", {"--fen", "4k3/8/8/8/8/8/8/4K3 w - -", "--proof-limit=100", "--prove"}},
  {"fen_prove_impossible.json", {"--fen", "rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w", "--prove", "--json"}},
  {"fen_pawn_captures.out", {"--fen", "rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w", "--prove"}},
};
// clang-format on

class position_golden : public ::testing::TestWithParam<golden_case> {};

TEST_P(position_golden, writes_the_report_byte_for_byte) {
  golden_case const& expected = GetParam();
  program_run const run = run_program(expected.arguments);
  // The status is 0 for impossible and undecided positions too, because no golden row passes
  // --exit-status.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // The whole text is compared, line ends included, so any change in the report's wording needs
  // the golden file changed with it.
  EXPECT_EQ(run.out, read_golden(expected.golden));
}

// No name generator is given, so tests are numbered by row, as in
// reports/position_golden.writes_the_report_byte_for_byte/0. A row inserted in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(reports, position_golden,
                         ::testing::ValuesIn(golden_cases));

// Must stay above refused_cases: both are built at run time in the order they are defined, and the
// table copies this string. The last rank reads K, six empty files, k, which makes 1 + 6 + 1 = 8
// files. No side to move is given, so rows can append fields of their own.
std::string const lone_kings = "8/8/8/8/8/8/8/K6k";

// clang-format off
std::vector<refused_case> const refused_cases{
  {{"--fen"}, usage_error("--fen needs a FEN")},
  {{"--fen", "--json"}, usage_error("--fen needs a FEN")},
  {{"--fen="}, usage_error("--fen needs a FEN")},
  {{"--json"}, usage_error("no position given: use --fen FEN")},
  {{"--frobnicate"}, usage_error("unknown option --frobnicate")},
  {{"--fr\x01" "ob\x7f"}, usage_error("unknown option --fr\\x01ob\\x7f")},
  {{"--fen", lone_kings, "--fen", lone_kings}, usage_error("--fen is given twice")},
  {{"--json", "a2"}, usage_error("unexpected argument a2")},
  // A FEN's fields follow --fen together.
  {{"--fen", lone_kings, "--json", "w"}, usage_error("unexpected argument w")},
  {{"--help", "extra"}, usage_error("unexpected argument extra")},
  {{"-V", "extra"}, usage_error("unexpected argument extra")},
  {{"--json=yes", "--fen", lone_kings}, usage_error("--json takes no value")},
  // An option of the other form says whose it is.
  {{"--fen", lone_kings, "--jobs", "2"}, usage_error("--jobs is an option of --batch, not of --fen")},
  {{"--fen", lone_kings, "--format=json"}, usage_error("--format is an option of --batch, not of --fen")},
  {{"--fen", lone_kings, "--batch"}, usage_error("--fen and --batch cannot be combined")},
  {{"--fen", lone_kings, "--search-limit", "0"}, usage_error("--search-limit must be a positive whole number of states (at most 1000000000000), not 0")},
  {{"--fen", lone_kings, "--search-limit", "1e6"}, usage_error("--search-limit must be a positive whole number of states (at most 1000000000000), not 1e6")},
  {{"--fen", lone_kings, "--search-limit=1000000000001"}, usage_error("--search-limit must be a positive whole number of states (at most 1000000000000), not 1000000000001")},
  {{"--fen", lone_kings, "--search-limit"}, usage_error("--search-limit needs a value")},
  {{"--fen", lone_kings, "--prove", "--proof-limit", "0"}, usage_error("--proof-limit must be a positive whole number of positions (at most 1000000000000), not 0")},
  {{"--fen", lone_kings, "--prove", "--proof-limit=-3"}, usage_error("--proof-limit must be a positive whole number of positions (at most 1000000000000), not -3")},
  {{"--fen", lone_kings, "--prove", "--proof-limit", "1e6"}, usage_error("--proof-limit must be a positive whole number of positions (at most 1000000000000), not 1e6")},
  {{"--fen", lone_kings, "--prove", "--proof-limit=1000000000001"}, usage_error("--proof-limit must be a positive whole number of positions (at most 1000000000000), not 1000000000001")},
  {{"--fen", lone_kings, "--prove", "--proof-limit"}, usage_error("--proof-limit needs a value")},
  {{"--fen", lone_kings, "--proof-limit", "100"}, usage_error("--proof-limit sets the work of --prove, which is not given")},
  {{"--fen", lone_kings, "--prove=yes"}, usage_error("--prove takes no value")},
  {{"--fen", "-", "w"}, usage_error("--fen - reads the FEN from standard input and takes no fields after it")},
  // A second position after the first, as one argument or as fields.
  {{"--fen", lone_kings + " w - - 0 1", "8/8/8/8/8/8/8/k6K w - - 0 1"}, usage_error("--fen takes one position, and a second FEN follows the first (use --batch for several)")},
  {{"--fen", lone_kings, "w", "-", "-", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "b"}, usage_error("--fen takes one position, and a second FEN follows the first (use --batch for several)")},
  // A FEN that cannot be read is no usage error.
  {{"--fen", "8/8/8/8/8/8/8/K5k"}, "wendle: FEN placement field, rank 1: 7 files, not 8\n"},
  {{"--fen", "  "}, "wendle: FEN placement field: missing, the FEN is empty\n"},
  {{"--fen", lone_kings, "x"}, "wendle: FEN side-to-move field: not w or b\n"},
  {{"--fen", lone_kings, "w", "-", "-", "x1", "1"}, ""},
  {{"--fen", lone_kings, "w", "-", "-", "1", "-1"}, "wendle: FEN full-move clock: not a non-negative integer\n"},
};
// clang-format on

class refused_command : public ::testing::TestWithParam<refused_case> {};

// A refused command line says why on standard error and nothing else.
TEST_P(refused_command, says_why_on_standard_error) {
  refused_case const& expected = GetParam();
  program_run const run = run_program(expected.arguments);
  // An empty message marks a row that is accepted after all. It is the one whose fields after the
  // fourth are "x1" and "1": they are taken as EPD operations, while "1" and "-1" in the same
  // place are read as clocks and refused.
  if (expected.message.empty()) {
    EXPECT_EQ(run.status, 0) << "EPD operations after the fourth field";
    EXPECT_EQ(run.err, "");
    // Leaves before the checks for a refusal, which an accepted row would fail.
    return;
  }
  // Verdicts use the statuses 0, 1 and 2, so a script can tell 255 from any of them.
  EXPECT_EQ(run.status, 255);
  // A refusal must come before any part of a report is written.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, expected.message);
}

INSTANTIATE_TEST_SUITE_P(arguments, refused_command,
                         ::testing::ValuesIn(refused_cases));

// The first --help and --version runs are checked in full, and their output then serves as the
// reference for the other spellings and positions of these options.
TEST(position_command, help_and_version) {
  program_run const help = run_program({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  // Searching backwards from position 0 can match only at the very start, so this is a test for a
  // prefix; a plain find would also accept the text further in.
  EXPECT_EQ(help.out.rfind("usage: wendle SQUARE", 0), 0U) << help.out;
  EXPECT_NE(help.out.find("--fen FEN"), std::string::npos);

  program_run const version = run_program({"--version"});
  EXPECT_EQ(version.status, 0);
  // WENDLE_VERSION has to expand to a string literal, since the compiler joins it to the literals
  // on either side.
  EXPECT_EQ(version.out, "wendle " WENDLE_VERSION "\n");

  // Wherever they stand, and whatever other options are on the line.
  EXPECT_EQ(run_program({"--batch", "--help", "file.fen"}).out, help.out);
  // "8/8" is no complete FEN and gives status 255 when it is analysed, so matching output shows
  // that --version is acted on before the position is read.
  EXPECT_EQ(run_program({"--fen", "8/8", "--version"}).out, version.out);
  EXPECT_EQ(run_program({"--jobs", "two", "--help"}).out, help.out);

  // The short forms, as first argument or later.
  EXPECT_EQ(run_program({"-h"}).out, help.out);
  EXPECT_EQ(run_program({"-V"}).out, version.out);
  EXPECT_EQ(run_program({"--fen", "8/8", "-h"}).out, help.out);
  program_run const short_help = run_program({"-h"});
  EXPECT_EQ(short_help.status, 0);
  EXPECT_EQ(short_help.err, "");
}

// The FEN from standard input: one line, as batch mode reads lines
// (comments, empty lines and a CRLF line end allowed).
TEST(position_command, fen_from_standard_input) {
  // The same position as in the fen_after_e4 rows, so input from a file can be held to the golden
  // files those rows use.
  std::string const fen =
      "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
  // Three forms of one line: ended by a newline, not ended at all, and set between a comment,
  // empty lines and a CRLF.
  for (std::string const& text :
       {fen + "\n", fen, "# a comment\n\n" + fen + "\r\n\n"}) {
    input_file const input(text);
    // The output target is spelled out only because the path for standard input comes after it in
    // the parameter list.
    program_run const run =
        run_program({"--fen", "-"}, output_target::pipe, input.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, read_golden("fen_after_e4.out"));
  }
  input_file const json_input(fen + "\n");
  EXPECT_EQ(run_program({"--json", "--fen", "-"}, output_target::pipe,
                        json_input.path())
                .out,
            read_golden("fen_after_e4.json"));

  // The command line is the same for each of these rows, so a row holds the text of standard input
  // where refused_case holds arguments.
  struct refused_input {
    std::string text;
    std::string message;
  };
  // The same FEN twice is still refused: what counts is a second position, not a different one.
  std::string const two_lines = fen + "\n" + fen + "\n";
  // The longest row has 70000 characters, above the limit of 65536, and must be refused for its
  // length and not as a bad placement. Empty input and input with only comments give the same
  // message.
  for (refused_input const& refused : std::vector<refused_input>{
           {"", "wendle: --fen -: no FEN on standard input\n"},
           {"# nothing\n\n", "wendle: --fen -: no FEN on standard input\n"},
           {two_lines,
            "wendle: --fen - reads one position, and standard input holds "
            "more (use --batch for several)\n"},
           {"8/8/8/8/8/8/8/K5k\n",
            "wendle: FEN placement field, rank 1: 7 files, not 8\n"},
           {std::string(70000, '8') + "\n",
            "wendle: standard input: line longer than 65536 bytes\n"}}) {
    input_file const input(refused.text);
    program_run const run =
        run_program({"--fen", "-"}, output_target::pipe, input.path());
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, refused.message);
  }
}

// A file given where the FEN belongs gets the form that reads files.
TEST(position_command, a_file_given_as_the_fen_hints_at_batch) {
  // The file holds a readable FEN, so the refusal can only come from its path being taken as the
  // FEN. The expected "3 ranks" needs a path with exactly two slashes, such as /tmp/name; a deeper
  // directory would change the count and fail the test.
  input_file const positions("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w\n");
  program_run const run = run_program({"--fen", positions.path()});
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.out, "");
  // The name's slashes read as ranks.
  EXPECT_EQ(run.err, "wendle: FEN placement field: 3 ranks, not 8\nwendle: " +
                         positions.path() +
                         " is a file: to analyse the FENs in it, use wendle "
                         "--batch " +
                         positions.path() + "\n");
}

// The arguments leave out --exit-status, because the test runs each row both without it and with
// it.
struct verdict_status_case {
  std::vector<std::string> arguments;
  // The status expected with --exit-status: 0 for possible or legal, 1 for impossible, 2 where the
  // search gave up undecided.
  int status;
  // Prints the command line, as a row has no golden file to be named by.
  friend void PrintTo(verdict_status_case const& entry, std::ostream* out) {
    for (std::string const& argument : entry.arguments) {
      *out << argument << ' ';
    }
  }
};

// clang-format off
std::vector<verdict_status_case> const verdict_status_cases{
  {{"--fen", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"}, 0},
  {{"--fen", "rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w", "--json"}, 1},
  {{"--fen", "rnbqkbnr/pppp1ppp/8/8/4P3/4p3/PPPP1PPP/RNBQKBNR w KQkq - 0 1", "--explain"}, 1},
  {{"--fen", "rnbqkbnr/5ppp/qqqq4/8/8/3QQ3/PPP5/R1BQKB2 b - - 0 1", "--search-limit", "1000"}, 2},
  // Without the search the same position is possible.
  {{"--fen", "rnbqkbnr/5ppp/qqqq4/8/8/3QQ3/PPP5/R1BQKB2 b - - 0 1", "--no-capture-search"}, 0},
  // legal is possible proved: 0; a game does not change impossible, nor
  // possible? when the search gives up.
  {{"--fen", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", "--prove"}, 0},
  {{"--fen", "rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w", "--prove", "--json"}, 1},
  {{"--fen", "rnbqkbnr/5ppp/qqqq4/8/8/3QQ3/PPP5/R1BQKB2 b - - 0 1", "--search-limit", "1000", "--prove", "--proof-limit", "100"}, 2},
};
// clang-format on

class verdict_status : public ::testing::TestWithParam<verdict_status_case> {};

// --exit-status gives the verdict as the status, after the same report;
// without it the status is 0 whatever the verdict.
TEST_P(verdict_status, is_the_verdict_with_exit_status) {
  verdict_status_case const& expected = GetParam();
  // The reference run: its report is what the second run must repeat byte for byte, whether text,
  // JSON or an explanation.
  program_run const plain = run_program(expected.arguments);
  // The parameter is const and shared, so the option is added to a copy.
  std::vector<std::string> arguments = expected.arguments;
  arguments.emplace_back("--exit-status");
  program_run const run = run_program(arguments);
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(run.status, expected.status);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, plain.out);
}

INSTANTIATE_TEST_SUITE_P(positions, verdict_status,
                         ::testing::ValuesIn(verdict_status_cases));

// An error stays 255 with --exit-status, whatever the verdict would be.
TEST(position_command, errors_stay_255_with_exit_status) {
  EXPECT_EQ(run_program({"--fen", "8/8", "--exit-status"}).status, 255);
  // This position has the verdict impossible, which would give 1. The device refuses each write,
  // and the lost report must win over the verdict.
  program_run const lost =
      run_program({"--fen", "rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w",
                   "--exit-status"},
                  output_target::dev_full);
  EXPECT_EQ(lost.status, 255);
  EXPECT_EQ(lost.err, "wendle: write error\n");
}

// Only a first argument beginning with two dashes is an option.
TEST(position_command, other_dashes_stay_the_eight_square_form) {
  // Eight arguments, the number the old form expects, so the run gets as far as judging "-fen" as
  // a square. That form reports the error on standard output, unlike the --fen form.
  program_run const run =
      run_program({"-fen", "b2", "c2", "d2", "e2", "f2", "g2", "h2"});
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.out, "-fen is incorrect\n");
  // The first argument has no dashes, so --fen after it is no option, and two arguments where
  // eight are needed bring the usage line. Its capital W differs from the --help text and is part
  // of what is compared.
  EXPECT_EQ(run_program({"a2", "--fen"}).out,
            "usage: Wendle a2 b2 b4 b5 b6 c7 d6 e4\n");
}

TEST(position_command, lost_output_is_a_failure) {
  // Both report formats, help in its long and short form, and the version, since each of these
  // outputs can be lost.
  for (auto const& arguments : std::vector<std::vector<std::string>>{
           {"--fen", "8/8/8/8/8/8/8/K6k"},
           {"--fen", "8/8/8/8/8/8/8/K6k", "--json"},
           {"--help"},
           {"-h"},
           {"--version"}}) {
    // /dev/full opens normally and fails when data is written to it. With buffered output that may
    // show only at the flush, so a program that does not check there would end with status 0.
    program_run const run = run_program(arguments, output_target::dev_full);
    EXPECT_EQ(run.status, 255) << arguments.front();
    EXPECT_EQ(run.err, "wendle: write error\n");
  }
}

} // namespace

} // namespace wendle
