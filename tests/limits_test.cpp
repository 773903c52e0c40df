// The program under small resource limits: a small stack (ulimit -s) must
// not end it with SIGSEGV, since its work runs on threads whose stacks it
// sizes itself; memory it cannot have (ulimit -v) is a message and status
// 255, never a crash and never a search quietly weakened.
#include "input_file.hpp"
#include "run_program.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace wendle {

namespace {

// Uniformly random positions that the capture search and the memory of
// recent searches work on, and one the proof-game search works on long
// before it gives up.
std::string const searched_lines =
    "8/1nNkR2B/1pb1r1q1/q1R1qRbN/2K1Rbn1/BP2q3/RP5b/3B2RN b - - 0 1\n"
    "3n3r/r1n1r1n1/1Q1K1N1n/1q2p2P/3BR1pb/Q1Nk1P1b/2r1R1B1/2Q4b w - -\n"
    "b3r3/q1K3k1/1nn1BNP1/rNR4n/6B1/1BQpP1Q1/qq1Pb2N/4N2r w - -\n"
    "q3qN2/4BR1B/pNQ5/4R1q1/N1qP1r1r/r1p4N/2qb1N2/bbk1K1R1 w - -\n";
std::string const long_proof =
    "3n3r/r1n1r1n1/1Q1K1N1n/1q2p2P/3BR1pb/Q1Nk1P1b/2r1R1B1/2Q4b w - -";

struct limited_case {
  std::string what;
  std::vector<std::string> arguments; // FILE stands for the lines' file
  std::string limits;
  friend void PrintTo(limited_case const& entry, std::ostream* out) {
    *out << entry.what;
  }
};

// clang-format off
std::vector<limited_case> const small_stacks{
  {"fen", {"--fen", "8/1nNkR2B/1pb1r1q1/q1R1qRbN/2K1Rbn1/BP2q3/RP5b/3B2RN b - - 0 1"}, "-s 512"},
  {"batch_one_job", {"--batch", "--jobs", "1", "FILE"}, "-s 512"},
  {"batch_four_jobs", {"--batch", "--jobs", "4", "FILE"}, "-s 512"},
  {"prove", {"--fen", long_proof, "--prove", "--proof-limit", "100000"}, "-s 1024"},
  {"batch_prove", {"--batch", "--jobs", "2", "--prove", "--proof-limit", "20000", "FILE"}, "-s 1024"},
};
// clang-format on

std::vector<std::string> with_file(std::vector<std::string> arguments,
                                   std::string const& path) {
  for (std::string& argument : arguments) {
    if (argument == "FILE") {
      argument = path;
    }
  }
  return arguments;
}

class small_stack : public ::testing::TestWithParam<limited_case> {};

// The same output as with the stack the test runs with, and status 0.
TEST_P(small_stack, gives_the_output_of_a_large_one) {
  limited_case const& entry = GetParam();
  input_file const lines(searched_lines);
  std::vector<std::string> const arguments =
      with_file(entry.arguments, lines.path());
  program_run const plain = run_program(arguments);
  ASSERT_EQ(plain.status, 0) << plain.err;
  program_run const limited =
      run_program(arguments, output_target::pipe, "/dev/null", entry.limits);
  EXPECT_EQ(limited.status, 0) << limited.err;
  EXPECT_EQ(limited.err, "");
  EXPECT_EQ(limited.out, plain.out);
}

INSTANTIATE_TEST_SUITE_P(
    runs, small_stack, ::testing::ValuesIn(small_stacks),
    [](::testing::TestParamInfo<limited_case> const& run_info) {
      return run_info.param.what;
    });

struct lacking_case {
  std::string what;
  std::vector<std::string> arguments;
  std::string input; // standard input's text
  std::string err;
  friend void PrintTo(lacking_case const& entry, std::ostream* out) {
    *out << entry.what;
  }
};

// 20,000 KiB of address space: the program runs, but holds no proof-game
// table (some 22 MB) and no copy of a huge line.
// clang-format off
std::vector<lacking_case> const lacking_memory{
  {"fen_prove", {"--fen", long_proof, "--prove"}, "", "wendle: --prove: no memory for the proof-game table of 21 MiB\n"},
  {"batch_prove", {"--batch", "--jobs", "4", "--prove"}, searched_lines, "wendle: --prove: no memory for 4 proof-game tables of 21 MiB\n"},
  {"fen_input_of_one_huge_line", {"--fen", "-"}, std::string(std::size_t{40} << 20U, 'x'), "wendle: standard input: line longer than 65536 bytes\n"},
};
// clang-format on

class lacking_memory_test : public ::testing::TestWithParam<lacking_case> {};

TEST_P(lacking_memory_test, is_a_message_and_status_255) {
#ifdef WENDLE_SANITIZED
  GTEST_SKIP() << "a sanitizer's shadow memory needs more address space";
#endif
  lacking_case const& entry = GetParam();
  input_file const input(entry.input);
  program_run const run = run_program(entry.arguments, output_target::pipe,
                                      input.path(), "-v 20000");
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.err, entry.err);
  EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    runs, lacking_memory_test, ::testing::ValuesIn(lacking_memory),
    [](::testing::TestParamInfo<lacking_case> const& run_info) {
      return run_info.param.what;
    });

} // namespace

} // namespace wendle
