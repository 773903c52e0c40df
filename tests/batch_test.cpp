#include "golden_file.hpp"
#include "input_file.hpp"
#include "refused_case.hpp"
#include "run_program.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace wendle {

namespace {

std::string const start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";
std::string const header =
    "#line\tfen\tverdict\treasons\twhite_pawn_captures\tblack_pawn_captures\n";

// A capture, an impossible position, one the search does not settle within
// its limit, an error line and a double step.
std::string const prove_input =
    "rnbqkbnr/ppp1pppp/8/3P4/8/8/PPPP1PPP/RNBQKBNR b KQkq - id \"exd5\";\n"
    "rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w\n"
    "4k3/8/8/8/8/8/8/4K3 w - -\n"
    "8/8\n"
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3\n";

// Open lines of uniformly random positions whose games come from the
// planner and the best-first rounds, where many moves wait with equal
// scores: a game that hung on the library's heap or sort, or on the
// thread a line ran on, would differ between builds or --jobs values.
std::string const open_lines =
    "b3r3/q1K3k1/1nn1BNP1/rNR4n/6B1/1BQpP1Q1/qq1Pb2N/4N2r w - -\n"
    "q3qN2/4BR1B/pNQ5/4R1q1/N1qP1r1r/r1p4N/2qb1N2/bbk1K1R1 w - -\n"
    "1b2kBqn/1R6/b4n1N/2n4n/2B1Pn1r/5QPn/1B3N1n/KbrN2QN b - -\n"
    "1R2B2K/qn2PN1P/Qp1p1rrb/8/6Rn/2Rr2NQ/kNP1Q1r1/3R2q1 b - -\n"
    "N1KB4/1N5r/bbQ3RR/4qP1R/Pp2p1r1/1P5r/k1r1NrrR/5r1B b - -\n"
    "1RrN1R2/3k1B2/1nN3P1/q2B1b1K/n1NRp1pp/1P2rN1r/7b/1n2Rb2 b - -\n";

struct batch_case {
  std::string what;
  std::string input;
  std::vector<std::string> options; // besides --batch and the file
  std::string output;
  int status;
  friend void PrintTo(batch_case const& entry, std::ostream* out) {
    *out << entry.what;
  }
};

// clang-format off
std::vector<batch_case> const batch_cases{
  {"good, broken and malformed lines",
   start + " w KQkq - 0 1\n"
   "rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w\n"
   "4k3/8/8/8/8/P7/PP6/4K3 w\n"
   "8/8/8/8/8/8/8/K5k\n",
   {},
   header +
   "1\t" + start + " w KQkq -\tpossible\t-\t0\t0\n"
   "2\trnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w - -\timpossible\tpawn-captures\t0\t1\n"
   "3\t4k3/8/8/8/8/P7/PP6/4K3 w - -\timpossible\tpawn-structure\t-\t0\n"
   "4\t8/8/8/8/8/8/8/K5k\terror\tFEN placement field, rank 1: 7 files, not 8\t-\t-\n",
   1},
  {"the same as JSON lines",
   "4k3/8/8/8/8/P7/PP6/4K3 w\n8/8/8/8/8/8/8/K5k\n",
   {"--format=json"},
   "{\"line\":1,\"fen\":\"4k3/8/8/8/8/P7/PP6/4K3 w - -\",\"impossible\":true,\"reasons\":[\"pawn-structure\"],"
   "\"white\":{\"pawns\":3,\"men\":4,\"opponent_missing\":15,\"pawn_captures\":null,\"promotions\":0,\"origins\":{\"a2\":\"a\",\"a3\":\"ab\",\"b2\":\"b\"}},"
   "\"black\":{\"pawns\":0,\"men\":1,\"opponent_missing\":12,\"pawn_captures\":0,\"promotions\":0,\"origins\":{}}}\n"
   "{\"line\":2,\"error\":\"FEN placement field, rank 1: 7 files, not 8\"}\n",
   1},
  {"comments and empty lines keep their numbers",
   "# a comment\n\n" + start + "\n#\n" + start + " b\n",
   {},
   header +
   "3\t" + start + " w - -\tpossible\t-\t0\t0\n"
   "5\t" + start + " b - -\tpossible\t-\t0\t0\n",
   0},
  {"no newline at the end, CRLF line ends",
   start + "\r\n" + start + " b\r\n8/8/8/8/8/8/8/K6k",
   {},
   header +
   "1\t" + start + " w - -\tpossible\t-\t0\t0\n"
   "2\t" + start + " b - -\tpossible\t-\t0\t0\n"
   "3\t8/8/8/8/8/8/8/K6k w - -\tpossible\t-\t0\t0\n",
   0},
  {"a line longer than 64 KiB is an error of its own",
   std::string(65537, 'x') + "\n" + start + "\n",
   {},
   header +
   "1\t\terror\tline longer than 65536 bytes\t-\t-\n"
   "2\t" + start + " w - -\tpossible\t-\t0\t0\n",
   1},
  {"a line of 64 KiB is read",
   std::string(65536, 'x') + "\n",
   {"--format=json"},
   "{\"line\":1,\"error\":\"FEN placement field: 1 rank, not 8\"}\n",
   1},
  {"a last line longer than 64 KiB without a newline",
   start + "\n" + std::string(200000, '/'),
   {"--format", "json"},
   "{\"line\":1,\"fen\":\"" + start + " w - -\",\"impossible\":false,\"reasons\":[],"
   "\"white\":{\"pawns\":8,\"men\":16,\"opponent_missing\":0,\"pawn_captures\":0,\"promotions\":0,\"origins\":{\"a2\":\"a\",\"b2\":\"b\",\"c2\":\"c\",\"d2\":\"d\",\"e2\":\"e\",\"f2\":\"f\",\"g2\":\"g\",\"h2\":\"h\"}},"
   "\"black\":{\"pawns\":8,\"men\":16,\"opponent_missing\":0,\"pawn_captures\":0,\"promotions\":0,\"origins\":{\"a7\":\"a\",\"b7\":\"b\",\"c7\":\"c\",\"d7\":\"d\",\"e7\":\"e\",\"f7\":\"f\",\"g7\":\"g\",\"h7\":\"h\"}}}\n"
   "{\"line\":2,\"error\":\"line longer than 65536 bytes\"}\n",
   1},
  {"control bytes, DEL and bytes that are not UTF-8 are escaped in TSV, UTF-8 is kept",
   "8/8\x01/8\tq\x7f\\\xe9t\xc3\xa9\xe2\x82\xac\xc3\n",
   {},
   header + "1\t8/8\\x01/8\\tq\\x7f\\\\\\xe9t\xc3\xa9\xe2\x82\xac\\xc3\terror\tFEN placement field: 3 ranks, not 8\t-\t-\n",
   1},
  {"quotes and control bytes are escaped in JSON",
   "8/8/8/8/8/8/8/\"\x02\n",
   {"--format=json"},
   "{\"line\":1,\"error\":\"FEN placement field, rank 1: '\\\"' is not a piece letter (KQRBNPkqrbnp) or a digit 1-8\"}\n",
   1},
  {"a search that stops at its limit says possible?, and the search can be left out",
   "rnbqkbnr/5ppp/qqqq4/8/8/3QQ3/PPP5/R1BQKB2 b\n"
   "rnbqkbnr/pppp1ppp/8/8/4P3/4p3/PPPP1PPP/RNBQKBNR w\n",
   {"--search-limit=1000"},
   header +
   "1\trnbqkbnr/5ppp/qqqq4/8/8/3QQ3/PPP5/R1BQKB2 b - -\tpossible?\t-\t0\t0\n"
   "2\trnbqkbnr/pppp1ppp/8/8/4P3/4p3/PPPP1PPP/RNBQKBNR w - -\timpossible\tcapture-sequence\t0\t0\n",
   0},
  {"without the search",
   "rnbqkbnr/5ppp/qqqq4/8/8/3QQ3/PPP5/R1BQKB2 b\n"
   "rnbqkbnr/pppp1ppp/8/8/4P3/4p3/PPPP1PPP/RNBQKBNR w\n",
   {"--no-capture-search"},
   header +
   "1\trnbqkbnr/5ppp/qqqq4/8/8/3QQ3/PPP5/R1BQKB2 b - -\tpossible\t-\t0\t0\n"
   "2\trnbqkbnr/pppp1ppp/8/8/4P3/4p3/PPPP1PPP/RNBQKBNR w - -\tpossible\t-\t0\t0\n",
   0},
  {"EPD id, or the lowest comment, is the key: a TSV column when asked",
   start + " w KQkq - id \"start; \\\"quoted\\\"\"; c0 \"comment\";\n" +
   start + " w KQkq - 0 1 c1 \"second\"; c0 \"first\";\n" +
   start + " w KQkq - bm e4;\n"
   "8/8 id \"bad\";\n" +
   start + " w KQkq - id \"caf\xc3\xa9\tbar\";\n",
   {"--keys"},
   "#line\tfen\tverdict\treasons\twhite_pawn_captures\tblack_pawn_captures\tkey\n"
   "1\t" + start + " w KQkq -\tpossible\t-\t0\t0\tstart; \\\\\"quoted\\\\\"\n"
   "2\t" + start + " w KQkq -\tpossible\t-\t0\t0\tfirst\n"
   "3\t" + start + " w KQkq -\tpossible\t-\t0\t0\t-\n"
   "4\t8/8 id \"bad\";\terror\tFEN placement field: 2 ranks, not 8\t-\t-\t-\n"
   "5\t" + start + " w KQkq -\tpossible\t-\t0\t0\tcaf\xc3\xa9\\tbar\n",
   1},
  {"the key in JSON when asked, with what JSON escapes escaped",
   start + " w KQkq - id \"a\x01\xff\xc3\xa9\";\n" + start + " b\n",
   {"--format=json", "--keys"},
   "{\"line\":1,\"key\":\"a\\u0001\\ufffd\xc3\xa9\",\"fen\":\"" + start + " w KQkq -\",\"impossible\":false,\"reasons\":[],"
   "\"white\":{\"pawns\":8,\"men\":16,\"opponent_missing\":0,\"pawn_captures\":0,\"promotions\":0,\"origins\":{\"a2\":\"a\",\"b2\":\"b\",\"c2\":\"c\",\"d2\":\"d\",\"e2\":\"e\",\"f2\":\"f\",\"g2\":\"g\",\"h2\":\"h\"}},"
   "\"black\":{\"pawns\":8,\"men\":16,\"opponent_missing\":0,\"pawn_captures\":0,\"promotions\":0,\"origins\":{\"a7\":\"a\",\"b7\":\"b\",\"c7\":\"c\",\"d7\":\"d\",\"e7\":\"e\",\"f7\":\"f\",\"g7\":\"g\",\"h7\":\"h\"}}}\n"
   "{\"line\":2,\"fen\":\"" + start + " b - -\",\"impossible\":false,\"reasons\":[],"
   "\"white\":{\"pawns\":8,\"men\":16,\"opponent_missing\":0,\"pawn_captures\":0,\"promotions\":0,\"origins\":{\"a2\":\"a\",\"b2\":\"b\",\"c2\":\"c\",\"d2\":\"d\",\"e2\":\"e\",\"f2\":\"f\",\"g2\":\"g\",\"h2\":\"h\"}},"
   "\"black\":{\"pawns\":8,\"men\":16,\"opponent_missing\":0,\"pawn_captures\":0,\"promotions\":0,\"origins\":{\"a7\":\"a\",\"b7\":\"b\",\"c7\":\"c\",\"d7\":\"d\",\"e7\":\"e\",\"f7\":\"f\",\"g7\":\"g\",\"h7\":\"h\"}}}\n",
   0},
  {"without --keys no key is looked for",
   start + " w KQkq - id \"x\";\n",
   {"--format=json"},
   "{\"line\":1,\"fen\":\"" + start + " w KQkq -\",\"impossible\":false,\"reasons\":[],"
   "\"white\":{\"pawns\":8,\"men\":16,\"opponent_missing\":0,\"pawn_captures\":0,\"promotions\":0,\"origins\":{\"a2\":\"a\",\"b2\":\"b\",\"c2\":\"c\",\"d2\":\"d\",\"e2\":\"e\",\"f2\":\"f\",\"g2\":\"g\",\"h2\":\"h\"}},"
   "\"black\":{\"pawns\":8,\"men\":16,\"opponent_missing\":0,\"pawn_captures\":0,\"promotions\":0,\"origins\":{\"a7\":\"a\",\"b7\":\"b\",\"c7\":\"c\",\"d7\":\"d\",\"e7\":\"e\",\"f7\":\"f\",\"g7\":\"g\",\"h7\":\"h\"}}}\n",
   0},
  {"--prove: legal with the game as the last column, - where none is found "
   "(the limit, an impossible position, an error line)",
   prove_input, {"--prove", "--proof-limit", "1000", "--keys"},
   read_golden("batch_prove_keys.tsv"), 1},
  {"--prove in JSON: the legal and proof_game members",
   prove_input, {"--format=json", "--prove", "--proof-limit=1000"},
   read_golden("batch_prove.jsonl"), 1},
  {"--prove on open lines: the same games on any build and at any --jobs",
   open_lines, {"--format=json", "--prove", "--proof-limit=500000"},
   read_golden("batch_prove_open.jsonl"), 0},
  {"--prove on an empty input: the header with its column",
   "", {"--prove"}, "#line\tfen\tverdict\treasons\twhite_pawn_captures\tblack_pawn_captures\tproof_game\n", 0},
  {"an empty input gives the header alone", "", {}, header, 0},
  {"an empty input in JSON gives nothing", "", {"--format=json"}, "", 0},
};
// clang-format on

class batch_test : public ::testing::TestWithParam<batch_case> {};

TEST_P(batch_test, writes_a_line_per_input_line) {
  batch_case const& expected = GetParam();
  input_file const input(expected.input);
  for (std::string const jobs : {"1", "4"}) {
    std::vector<std::string> arguments{"--batch", "--jobs", jobs};
    arguments.insert(arguments.end(), expected.options.begin(),
                     expected.options.end());
    arguments.push_back(input.path());
    program_run const run = run_program(arguments);
    EXPECT_EQ(run.out, expected.output) << "--jobs " << jobs;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, expected.status);
  }
  // The same from standard input, with no file named.
  std::vector<std::string> arguments{"--batch"};
  arguments.insert(arguments.end(), expected.options.begin(),
                   expected.options.end());
  program_run const piped =
      run_program(arguments, output_target::pipe, input.path());
  EXPECT_EQ(piped.out, expected.output) << "standard input";
  EXPECT_EQ(piped.status, expected.status);
}

INSTANTIATE_TEST_SUITE_P(inputs, batch_test, ::testing::ValuesIn(batch_cases));

TEST(batch, several_files_and_standard_input) {
  input_file const first(start + "\n8/8\n");
  input_file const second("# nothing\n" + start + " b\n");
  program_run const tsv =
      run_program({"--batch", first.path(), "-", second.path()},
                  output_target::pipe, first.path());
  EXPECT_EQ(tsv.status, 1);
  // The file column comes last, so that the first six stay in place.
  EXPECT_EQ(tsv.out,
            "#line\tfen\tverdict\treasons\twhite_pawn_captures\tblack_pawn_"
            "captures\tfile\n"
            "1\t" +
                start + " w - -\tpossible\t-\t0\t0\t" + first.path() +
                "\n"
                "2\t8/8\terror\tFEN placement field: 2 ranks, not 8\t-\t-\t" +
                first.path() + "\n1\t" + start +
                " w - -\tpossible\t-\t0\t0\t-\n"
                "2\t8/8\terror\tFEN placement field: 2 ranks, not 8\t-\t-\t-\n"
                "2\t" +
                start + " b - -\tpossible\t-\t0\t0\t" + second.path() + "\n");
  program_run const json =
      run_program({"--batch", "--format=json", first.path(), second.path()});
  std::string const error_line =
      "{\"file\":\"" + first.path() +
      "\",\"line\":2,\"error\":\"FEN placement field: 2 ranks, not 8\"}\n";
  EXPECT_NE(json.out.find(error_line), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("{\"file\":\"" + second.path() + "\",\"line\":2,"),
            std::string::npos);
}

// A file name is escaped as any text from outside is: \xHH in TSV, U+FFFD
// in JSON for a byte that is not UTF-8, and control bytes in both.
TEST(batch, file_names_stay_valid_utf8) {
  input_file const odd(start + "\n", "wendle-\xff\x01\xc3\xa9-");
  input_file const plain(start + " b\n");
  std::string const& name = odd.path();
  std::string const tsv_name =
      "/tmp/wendle-\\xff\\x01\xc3\xa9-" + name.substr(name.size() - 6);
  std::string const json_name =
      "/tmp/wendle-\\ufffd\\u0001\xc3\xa9-" + name.substr(name.size() - 6);
  program_run const tsv = run_program({"--batch", odd.path(), plain.path()});
  EXPECT_NE(tsv.out.find("\t0\t0\t" + tsv_name + "\n"), std::string::npos)
      << tsv.out;
  program_run const json =
      run_program({"--batch", "--format=json", odd.path(), plain.path()});
  EXPECT_EQ(json.out.rfind("{\"file\":\"" + json_name + "\",\"line\":1,", 0),
            0U)
      << json.out;
}

// clang-format off
std::vector<refused_case> const refused_cases{
  {{"--batch", "/no/such/file"}, "wendle: cannot open /no/such/file: No such file or directory\n"},
  {{"--batch", "-", "/no/such/file"}, "wendle: cannot open /no/such/file: No such file or directory\n"},
  // A directory opens, and would fail only at its first read.
  {{"--batch", "/tmp"}, "wendle: cannot read /tmp: Is a directory\n"},
  {{"--batch", "/dev/null", "/tmp/"}, "wendle: cannot read /tmp/: Is a directory\n"},
  {{"--batch", "--format=json", "/dev/null", "/no/such\x01" "file\xff"}, "wendle: cannot open /no/such\\x01file\\xff: No such file or directory\n"},
  {{"--batch", "--jobs", "0"}, usage_error("--jobs needs a whole number from 1 to 512, not 0")},
  {{"--batch", "--jobs=513"}, usage_error("--jobs needs a whole number from 1 to 512, not 513")},
  {{"--batch", "--jobs", "two"}, usage_error("--jobs needs a whole number from 1 to 512, not two")},
  {{"--batch", "--jobs"}, usage_error("--jobs needs a value")},
  {{"--batch", "--format=xml"}, usage_error("--format is tsv or json, not xml")},
  {{"--batch", "--search-limit=-5"}, usage_error("--search-limit must be a positive whole number of states (at most 1000000000000), not -5")},
  {{"--batch", "--formats"}, usage_error("unknown option --formats")},
  {{"--batch", "--prove", "--proof-limit", "0"}, usage_error("--proof-limit must be a positive whole number of positions (at most 1000000000000), not 0")},
  {{"--batch", "--proof-limit=5"}, usage_error("--proof-limit sets the work of --prove, which is not given")},
  {{"--batch", "-j", "2"}, usage_error("unknown option -j")},
  {{"--batch", "--progress=yes"}, usage_error("--progress takes no value")},
  // Options of the other form say whose they are.
  {{"--batch", "--fen"}, usage_error("--fen and --batch cannot be combined")},
  {{"--batch", "--json"}, usage_error("--json is an option of --fen, not of --batch (use --format=json)")},
  {{"--batch", "--explain", "/dev/null"}, usage_error("--explain in --batch adds a member to each JSON line, and needs --format=json")},
  {{"--jobs", "2", "file.fen"}, usage_error("--jobs is an option of --batch")},
};
// clang-format on

class batch_refused : public ::testing::TestWithParam<refused_case> {};

TEST_P(batch_refused, says_why_on_standard_error_and_writes_nothing) {
  refused_case const& expected = GetParam();
  program_run const run = run_program(expected.arguments);
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, expected.message);
}

INSTANTIATE_TEST_SUITE_P(arguments, batch_refused,
                         ::testing::ValuesIn(refused_cases));

// Many chunks' worth of lines, good and bad mixed, so that threads finish
// out of order and the writer must put them back in order.
std::string mixed_lines(int count) {
  std::vector<std::string> const kinds{
      start + " w KQkq - 0 1",
      "rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w",
      "4k3/8/8/8/8/P7/PP6/4K3 w",
      "8/8/8/8/8/8/8/K5k",
      "# comment",
      "",
      "r1bqkbnr/pp3ppp/2n5/2ppp3/8/1PP5/P2PPPPP/RNBQKBNR w KQkq -",
      "KK1k4/8/8/8/8/8/PPPPPPPP/QQp5 w Q e6"};
  std::string text;
  for (int line = 0; line < count; ++line) {
    text += kinds[static_cast<std::size_t>(line * 7 % 13) % kinds.size()];
    text += '\n';
  }
  return text;
}

TEST(batch, output_is_the_same_on_any_number_of_threads) {
  input_file const input(mixed_lines(30000));
  for (std::string const format : {"--format=tsv", "--format=json"}) {
    program_run const alone =
        run_program({"--batch", "--jobs", "1", format, input.path()});
    program_run const many =
        run_program({"--batch", "--jobs", "8", format, input.path()});
    EXPECT_EQ(alone.status, 1);
    EXPECT_EQ(many.status, 1);
    EXPECT_TRUE(alone.out == many.out) << format;
    EXPECT_GT(alone.out.size(), 30000U);
  }
}

// Positions of the shared uniform sample on which the capture search
// works long: each runs to the limit the tests below set (20,000 states,
// some tens of milliseconds), a thousand times the cost of an opening
// position. (The search leaves most of them open at its default limit
// too.)
std::vector<std::string> const costly_positions{
    "1bR2k1r/1N3qN1/1Rpbp2r/2bR1NR1/1Pn1b3/1K6/1bp4P/1nN1B2N b - -",
    "2QKR2R/1PN1rQ2/1bb4P/Pq4pb/5q1n/1p1kNR1p/1B3NR1/6Br b - -",
    "N2bBB2/b7/1n2B1R1/k1q4Q/4PR1b/b1R1pPnr/K1Br4/n2r1r1Q w - -",
    "2qnBRN1/1N2Q3/1NPB4/2B1rp2/1pN1pk2/p1pB4/Nn1BqbK1/1b6 b - -",
    "1R2b2q/7R/kr2n1B1/P2r4/p1KPr1Bb/1PBpRR2/B1r1nR2/2q3N1 b - -",
    "b1qr2q1/B2Qb3/3B4/rb2Q1P1/2n2Kp1/3Nn1pb/qPn1kn1Q/4N2R w - -",
    "BR1n1Bb1/2R4q/K1nrQ3/NN2b3/3P3Q/1rB3r1/2pp1nkq/1rRQ2b1 b - -",
    "2n3KR/2R1N1b1/3p4/2Np1PP1/1nBp1n2/1Q2p1n1/rN2Q1kB/r1bQ3b b - -"};

// An input whose lines differ in cost by a thousand times, built line by
// line: a chunk is 1,024 lines that reach the analysis (comments and empty
// lines do not) or 256 KiB of them.
struct mixed_cost_input {
  std::string text;
  int costly = 0; // lines that run the search to its limit
  int analysed = 0;

  void add(std::string const& line) {
    text += line;
    text += '\n';
    if (!line.empty() && !line.starts_with('#')) {
      ++analysed;
    }
  }
  void add_costly(int count) {
    for (int index = 0; index < count; ++index) {
      add(costly_positions[static_cast<std::size_t>(costly) %
                           costly_positions.size()]);
      ++costly;
    }
  }
  // Cheap lines up to the given count of analysed ones: possible,
  // impossible and broken positions, comments and empty lines.
  void add_cheap_to(int until) {
    std::vector<std::string> const kinds{
        start + " w KQkq - 0 1",
        "8/8/8/8/8/8/8/K5k",
        "# comment",
        "",
        "rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w",
        "r1bqkbnr/pp3ppp/2n5/2ppp3/8/1PP5/P2PPPPP/RNBQKBNR w KQkq -"};
    for (std::size_t index = 0; analysed < until; ++index) {
      add(kinds[index % kinds.size()]);
    }
  }
};

mixed_cost_input costly_runs_across_chunks() {
  mixed_cost_input input;
  input.add_costly(5); // the first lines of the first chunk
  input.add_cheap_to(1020);
  input.add_costly(8); // across the first chunk's end
  input.add_cheap_to(1500);
  for (int index = 0; index < 3; ++index) {
    input.add_costly(1);
    input.add_cheap_to(input.analysed + 97);
  }
  // Five error lines of 60,000 bytes fill a chunk's 256 KiB before its
  // 1,024 lines, and echo their input in TSV.
  for (int index = 0; index < 5; ++index) {
    input.add(std::string(60000, 'x'));
    input.add_costly(1);
  }
  input.add_cheap_to(3100);
  input.add_costly(6); // the last lines of the last chunk
  return input;
}

// A small file of costly lines alone, one chunk: fewer lines than some of
// the thread counts, more than others.
mixed_cost_input costly_lines_alone() {
  mixed_cost_input input;
  input.add_costly(20);
  input.add("8/8/8/8/8/8/8/K5k");
  input.add_costly(20);
  return input;
}

// However threads share out lines of very different cost, the output is
// that of one thread, byte for byte.
TEST(batch, output_is_the_same_on_any_number_of_threads_when_costs_differ) {
  for (mixed_cost_input const& made :
       {costly_runs_across_chunks(), costly_lines_alone()}) {
    input_file const input(made.text);
    for (std::string const format : {"--format=tsv", "--format=json"}) {
      std::vector<std::string> const options{"--batch", "--search-limit=20000",
                                             format, input.path()};
      auto run_on = [&](std::string const& jobs) {
        std::vector<std::string> arguments{"--jobs", jobs};
        arguments.insert(arguments.begin(), options.begin(), options.end());
        return run_program(arguments);
      };
      program_run const alone = run_on("1");
      ASSERT_EQ(alone.status, 1) << alone.err;
      // The single thread's output is what the input asks for: a line per
      // analysed line, and the search stopped on every costly one.
      int lines = 0;
      int stopped = 0;
      std::istringstream stream(alone.out);
      for (std::string line; std::getline(stream, line);) {
        lines += line.starts_with('#') ? 0 : 1;
        stopped += line.find(format == "--format=tsv"
                                 ? "\tpossible?\t"
                                 : "\"undecided\":[\"capture-sequence\"]") !=
                           std::string::npos
                       ? 1
                       : 0;
      }
      EXPECT_EQ(lines, made.analysed) << format;
      EXPECT_EQ(stopped, made.costly) << format;
      for (std::string const jobs : {"2", "3", "8", "64"}) {
        program_run const many = run_on(jobs);
        EXPECT_EQ(many.status, alone.status) << format << " --jobs " << jobs;
        EXPECT_EQ(many.err, "");
        EXPECT_TRUE(many.out == alone.out) << format << " --jobs " << jobs;
      }
    }
  }
}

// What the verdict columns say, line by line, without the line numbers.
std::vector<std::string> verdicts_of(std::string const& tsv) {
  std::vector<std::string> verdicts;
  std::istringstream lines(tsv);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with('#')) {
      verdicts.push_back(line.substr(line.find('\t')));
    }
  }
  return verdicts;
}

// Cluster tools split a stream into parts, run a batch on each and join
// the outputs; the verdicts must be those of one run.
TEST(batch, split_runs_join_to_the_same_verdicts) {
  std::string const text = mixed_lines(5000);
  std::size_t const cut_one = text.find('\n', 1000) + 1;
  std::size_t const cut_two = text.find('\n', 30000) + 1;
  input_file const whole(text);
  input_file const part_one(text.substr(0, cut_one));
  input_file const part_two(text.substr(cut_one, cut_two - cut_one));
  input_file const part_three(text.substr(cut_two));
  std::string joined;
  for (input_file const* part : {&part_one, &part_two, &part_three}) {
    joined += run_program({"--batch", part->path()}).out;
  }
  EXPECT_EQ(verdicts_of(joined),
            verdicts_of(run_program({"--batch", whole.path()}).out));
}

TEST(batch, lost_output_is_a_failure) {
  input_file const input(mixed_lines(3000));
  for (std::string const jobs : {"1", "4"}) {
    program_run const run = run_program(
        {"--batch", "--jobs", jobs, input.path()}, output_target::dev_full);
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.err, "wendle: write error\n");
  }
}

// --exit-status: a batch's status is the greatest of its lines', with a
// line that is not a FEN above every verdict, at any --jobs.
struct status_case {
  std::string what;
  std::string input;
  std::vector<std::string> options;
  int status;
  friend void PrintTo(status_case const& entry, std::ostream* out) {
    *out << entry.what;
  }
};

std::string const possible_line = start + " w KQkq -\n";
std::string const impossible_line =
    "rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w\n";
std::string const undecided_line =
    "rnbqkbnr/5ppp/qqqq4/8/8/3QQ3/PPP5/R1BQKB2 b - - 0 1\n";
std::string const legal_line =
    "rnbqkbnr/ppp1pppp/8/3P4/8/8/PPPP1PPP/RNBQKBNR b KQkq -\n";

// clang-format off
std::vector<status_case> const status_cases{
  {"possible_only", possible_line + possible_line, {}, 0},
  {"nothing_to_read", "# a comment\n\n", {}, 0},
  {"impossible_after_possible", possible_line + impossible_line, {}, 1},
  {"impossible_as_json", impossible_line + possible_line, {"--format=json"}, 1},
  {"undecided_above_impossible", impossible_line + undecided_line + possible_line, {"--search-limit", "1000"}, 2},
  {"not_a_fen_above_all", undecided_line + "8/8\n" + impossible_line, {"--search-limit", "1000"}, 3},
  {"too_long_is_not_a_fen", possible_line + std::string(70000, 'x') + "\n", {}, 3},
  {"legal_is_possible", legal_line + possible_line, {"--prove", "--proof-limit", "100000"}, 0},
};
// clang-format on

class batch_status : public ::testing::TestWithParam<status_case> {};

TEST_P(batch_status, is_the_worst_lines_with_exit_status) {
  status_case const& entry = GetParam();
  input_file const input(entry.input);
  for (std::string const jobs : {"1", "4"}) {
    std::vector<std::string> arguments{"--batch", "--exit-status", "--jobs",
                                       jobs};
    arguments.insert(arguments.end(), entry.options.begin(),
                     entry.options.end());
    arguments.push_back(input.path());
    program_run const run = run_program(arguments);
    EXPECT_EQ(run.status, entry.status) << "--jobs " << jobs;
    // The output is the one without --exit-status.
    arguments.erase(arguments.begin() + 1);
    program_run const plain = run_program(arguments);
    EXPECT_EQ(run.out, plain.out);
    EXPECT_EQ(plain.status, entry.status == 3 ? 1 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    lines, batch_status, ::testing::ValuesIn(status_cases),
    [](::testing::TestParamInfo<status_case> const& run_info) {
      return run_info.param.what;
    });

// Progress goes only to a terminal; a pipe gets nothing but errors.
TEST(batch, progress_is_shown_only_on_a_terminal) {
  input_file const input(mixed_lines(100));
  program_run const run = run_program({"--batch", "--progress", input.path()});
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 1);
}

// A FIFO's writer, in a child process: opens each FIFO in turn, writes the
// text to it in blocks of 4 KiB, as dd does, and closes it.
class fifo_writer {
public:
  fifo_writer(std::vector<std::string> const& fifos, std::string const& text)
      : pid_(fork()) {
    if (pid_ == 0) {
      for (std::string const& fifo : fifos) {
        int const descriptor = open(fifo.c_str(), O_WRONLY);
        for (std::size_t done = 0; descriptor >= 0 && done < text.size();) {
          ssize_t const wrote =
              write(descriptor, text.data() + done,
                    std::min<std::size_t>(4096, text.size() - done));
          if (wrote <= 0) {
            _exit(1);
          }
          done += static_cast<std::size_t>(wrote);
        }
        close(descriptor);
      }
      _exit(0);
    }
  }
  fifo_writer(fifo_writer const&) = delete;
  fifo_writer& operator=(fifo_writer const&) = delete;
  fifo_writer(fifo_writer&&) = delete;
  fifo_writer& operator=(fifo_writer&&) = delete;
  ~fifo_writer() { static_cast<void>(finish()); }

  // The writer's status: 0 when it wrote everything.
  int finish() {
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) {
      pid_ = 0;
      last_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return last_;
  }

private:
  pid_t pid_;
  int last_ = -1;
};

class fifo_path {
public:
  explicit fifo_path(std::string const& name)
      : path_("/tmp/wendle-fifo-" + std::to_string(getpid()) + "-" + name) {
    static_cast<void>(std::remove(path_.c_str()));
    EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0);
  }
  fifo_path(fifo_path const&) = delete;
  fifo_path& operator=(fifo_path const&) = delete;
  fifo_path(fifo_path&&) = delete;
  fifo_path& operator=(fifo_path&&) = delete;
  ~fifo_path() { static_cast<void>(std::remove(path_.c_str())); }
  [[nodiscard]] std::string const& path() const { return path_; }

private:
  std::string path_;
};

// A FIFO is opened once: a check that opened and closed it first killed
// its writer or lost what it wrote, and the run still ended in success.
// Two FIFOs fed by one writer in turn: the second is opened only once the
// first is read, or the writer, blocked on the first, never opens it.
TEST(batch, fifos_are_read_whole) {
  std::string const text = mixed_lines(20000);
  input_file const whole(text);
  program_run const expected = run_program({"--batch", whole.path()});
  fifo_path const first("first");
  fifo_path const second("second");
  {
    fifo_writer writer({first.path()}, text);
    program_run const run = run_program({"--batch", first.path()});
    EXPECT_EQ(writer.finish(), 0);
    EXPECT_EQ(run.status, expected.status);
    EXPECT_TRUE(run.out == expected.out) << run.out.size() << " bytes";
  }
  {
    fifo_writer writer({first.path(), second.path()}, text);
    program_run const run =
        run_program({"--batch", "--format=json", first.path(), second.path()});
    EXPECT_EQ(writer.finish(), 0);
    EXPECT_EQ(run.status, expected.status);
    EXPECT_EQ(
        std::count(run.out.begin(), run.out.end(), '\n'),
        2 * (std::count(expected.out.begin(), expected.out.end(), '\n') - 1));
  }
}

} // namespace

} // namespace wendle
