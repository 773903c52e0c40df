// The WebAssembly module's exports, built natively: each must give the
// bytes the program itself writes for the same request, since the page
// offers its output as the command line's.
#include "input_file.hpp"
#include "run_program.hpp"
#include "web/web_entry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wendle {

namespace {

std::string const long_line(70000, 'x');

// Lines batch mode reads in its own ways: comments and empty lines passed
// over but counted, CRLF, a line past the longest, FEN errors, EPD
// operations, a position without its last line end.
std::string const awkward_input =
    "# a comment\n"
    "\n"
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\r\n" +
    long_line +
    "\n"
    "8/8\n"
    "rnbqkbnr/ppp1pppp/8/3P4/8/8/PPPP1PPP/RNBQKBNR b KQkq - id \"exd5\";\n"
    "rnbqkbnr/ppppp1pp/8/8/8/6p1/PPPPPPPP/RNBQKBNR w\n"
    "4k3/8/8/8/8/8/8/4K3 w - -\n"
    "rnbqkbnr/5ppp/qqqq4/8/8/3QQ3/PPP5/R1BQKB2 b - -";

struct batch_entry_case {
  char const* what;
  int flags;
  char const* search_limit;
  char const* proof_limit;
  std::vector<std::string> options; // the program's, besides --batch FILE
};

std::vector<batch_entry_case> const batch_entry_cases{
    {"tsv", 0, "", "", {}},
    {"json", wendle_json, "", "", {"--format=json"}},
    {"tsv, search limit", 0, "1000", "", {"--search-limit=1000"}},
    {"tsv, proof games",
     wendle_prove,
     "",
     "3000",
     {"--prove", "--proof-limit=3000"}},
    {"json, proof games",
     wendle_json | wendle_prove,
     "",
     "3000",
     {"--format=json", "--prove", "--proof-limit=3000"}},
};

// Parts of two lines, so that the header, the passed-over lines and the
// end each meet a part's edge.
std::string batch_through_entry(std::string const& path,
                                batch_entry_case const& entry) {
  EXPECT_EQ(wendle_batch_open(path.c_str(), entry.flags, entry.search_limit,
                              entry.proof_limit),
            0)
      << wendle_batch_message();
  std::string output;
  for (;;) {
    std::string const part = wendle_batch_next(2);
    if (part.empty()) {
      break;
    }
    output += part;
  }
  wendle_batch_close();
  return output;
}

TEST(web_entry, batch_writes_the_programs_bytes) {
  input_file const input(awkward_input);
  for (batch_entry_case const& entry : batch_entry_cases) {
    std::vector<std::string> arguments{"--batch"};
    arguments.insert(arguments.end(), entry.options.begin(),
                     entry.options.end());
    arguments.push_back(input.path());
    program_run const program = run_program(arguments);
    EXPECT_EQ(batch_through_entry(input.path(), entry), program.out)
        << entry.what;
  }
  EXPECT_EQ(wendle_batch_bytes_read(),
            static_cast<double>(awkward_input.size()));
}

TEST(web_entry, batch_refuses_what_the_program_refuses) {
  EXPECT_EQ(wendle_batch_open("/nonexistent/file", 0, "", ""), -1);
  EXPECT_EQ(std::string(wendle_batch_message()),
            "cannot open the file: No such file or directory");
  EXPECT_EQ(wendle_batch_open("/dev/null", 0, "0", ""), -1);
  EXPECT_EQ(std::string(wendle_batch_message()),
            "--search-limit must be a positive whole number of states (at "
            "most 1000000000000), not 0");
  // Nothing is open after a refusal: the next part is the end.
  EXPECT_EQ(std::string(wendle_batch_next(10)), "");
}

struct report_case {
  char const* fen;
  int flags;
  char const* search_limit;
  char const* proof_limit;
  std::vector<std::string> options; // the program's, besides --fen FEN
};

std::vector<report_case> const report_cases{
    {"rnbqkbnr/pppppppp/8/8/8/P7/P1PPPPPP/RNBQKBNR w KQkq - 0 1",
     wendle_json,
     "",
     "",
     {"--json"}},
    {"8/8/8/8/8/P7/P7/K6k w - - 0 1", wendle_explain, "", "", {"--explain"}},
    {"KK1k4/8/8/8/8/8/PPPPPPPP/QQp5 w Q e6", 0, "", "", {}},
    {"rnbqkbnr/5ppp/qqqq4/8/8/3QQ3/PPP5/R1BQKB2 b - -",
     wendle_json,
     "1000",
     "",
     {"--json", "--search-limit", "1000"}},
    {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",
     wendle_prove,
     "",
     "",
     {"--prove"}},
    {"b3r3/q1K3k1/1nn1BNP1/rNR4n/6B1/1BQpP1Q1/qq1Pb2N/4N2r w - -",
     wendle_json | wendle_prove,
     "",
     "3000000000",
     {"--json", "--prove", "--proof-limit=3000000000"}},
    {"4k3/8/8/8/8/8/8/4K3 w - -",
     wendle_prove,
     "",
     "100",
     {"--prove", "--proof-limit", "100"}},
};

TEST(web_entry, report_writes_the_programs_bytes) {
  for (report_case const& entry : report_cases) {
    std::vector<std::string> arguments{"--fen", entry.fen};
    arguments.insert(arguments.end(), entry.options.begin(),
                     entry.options.end());
    program_run const program = run_program(arguments);
    ASSERT_EQ(program.status, 0) << entry.fen;
    EXPECT_EQ(std::string(wendle_report(entry.fen, entry.flags,
                                        entry.search_limit, entry.proof_limit)),
              program.out)
        << entry.fen;
  }
}

struct refused_report_case {
  char const* fen;
  int flags;
  char const* proof_limit;
  std::vector<std::string> options; // the program's, besides --fen FEN
};

std::vector<refused_report_case> const refused_report_cases{
    {"8/8", wendle_json, "", {"--json"}},
    {"8/8", 0, "", {}},
    {"", wendle_json, "", {"--json"}},
    {"4k3/8/8/8/8/8/8/4K3 w - -",
     wendle_json | wendle_prove,
     "1e6",
     {"--json", "--prove", "--proof-limit=1e6"}},
};

// The program's message, without its name, as an error member or line.
TEST(web_entry, report_refuses_with_the_programs_messages) {
  for (refused_report_case const& entry : refused_report_cases) {
    std::vector<std::string> arguments{"--fen", entry.fen};
    arguments.insert(arguments.end(), entry.options.begin(),
                     entry.options.end());
    program_run const program = run_program(arguments);
    ASSERT_EQ(program.status, 255) << entry.fen;
    std::string const prefix = "wendle: ";
    ASSERT_EQ(program.err.substr(0, prefix.size()), prefix);
    std::string const message = program.err.substr(
        prefix.size(), program.err.find('\n') - prefix.size());
    std::string const expected = (entry.flags & wendle_json) != 0
                                     ? "{\"error\":\"" + message + "\"}\n"
                                     : "error: " + message + "\n";
    EXPECT_EQ(std::string(
                  wendle_report(entry.fen, entry.flags, "", entry.proof_limit)),
              expected)
        << entry.fen;
  }
}

// The last position of a game the program found is its target; a move
// that is no legal move's SAN ends the replay after an error line.
TEST(web_entry, game_positions_end_on_the_target) {
  std::string const positions = wendle_game_positions("1. f3 e5 2. g4 Qh4#");
  EXPECT_EQ(
      positions,
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\t-\n"
      "rnbqkbnr/pppppppp/8/8/8/5P2/PPPPP1PP/RNBQKBNR b KQkq - 0 1\tf3\n"
      "rnbqkbnr/pppp1ppp/8/4p3/8/5P2/PPPPP1PP/RNBQKBNR w KQkq - 0 2\te5\n"
      "rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2\tg4\n"
      "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3\tQh4#\n");
  // An en-passant square only where the capture is there to make: not
  // d6, which no white pawn can take, but f6.
  EXPECT_EQ(
      std::string(wendle_game_positions("1. e4 d5 2. e5 f5")),
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\t-\n"
      "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1\te4\n"
      "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2\td5\n"
      "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2\te5\n"
      "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3\tf5\n");
  EXPECT_EQ(std::string(wendle_game_positions("1. e4 e4")),
            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\t-\n"
            "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1\te4\n"
            "error\te4\n");
}

} // namespace

} // namespace wendle
