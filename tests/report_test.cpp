/*
 * Runs the built program once for each argument list and holds its exit status, standard error and
 * standard output to what a successful run must leave. The expected output is a golden file chosen
 * by the case's name, so several argument lists can share one file.
 */
#include "golden_file.hpp"
#include "run_program.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace wendle {

namespace {

// Cases that share a golden file must print the same report: "usage_example" appears with its
// eight squares forwards and backwards, so the order of arguments must not show.
struct report_case {
  std::string golden; // file under tests/golden, written by hand
  std::vector<std::string> arguments;
  friend void PrintTo(report_case const& entry, std::ostream* out) {
    *out << entry.golden;
  }
};

// clang-format off
const std::vector<report_case> report_cases{
  {"usage_example", {"a2", "b2", "b4", "b5", "b6", "c7", "d6", "e4"}},
  {"usage_example", {"e4", "d6", "c7", "b6", "b5", "b4", "b2", "a2"}},
  {"start_squares", {"a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2"}},
  {"start_squares", {"h2", "g2", "f2", "e2", "d2", "c2", "b2", "a2"}},
  {"start_squares", {"a2x", "b2", "c2", "d2", "e2", "f2", "g2", "h2"}},
  {"seventh_rank", {"a7", "b7", "c7", "d7", "e7", "f7", "g7", "h7"}},
  {"only_file_h", {"a2", "b2", "c2", "d2", "e2", "f2", "g2", "h3"}},
  {"repeated_d7", {"d7", "d7", "a2", "b2", "c2", "f2", "g2", "h2"}},
  {"eight_on_h2", {"h2", "h2", "h2", "h2", "h2", "h2", "h2", "h2"}},
  {"impossible_unpruned", {"a7", "a6", "a5", "a4", "a3", "a2", "b2", "c2"}},
  {"impossible_emptied", {"c3", "g2", "g3", "g7", "g2", "c6", "g4", "c2"}},
  {"negated_total", {"h7", "h6", "h5", "h4", "h3", "h2", "a7", "a6"}},
};
// clang-format on

class report_test : public ::testing::TestWithParam<report_case> {};

TEST_P(report_test, writes_the_whole_report_byte_for_byte) {
  report_case const& expected = GetParam();
  program_run const run = run_program(expected.arguments);
  // These are EXPECTs, so a wrong status still lets the error text and the report be compared.
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, read_golden(expected.golden + ".out"));
}

INSTANTIATE_TEST_SUITE_P(
    golden, report_test, ::testing::ValuesIn(report_cases),
    [](::testing::TestParamInfo<report_case> const& param_info) {
      // Golden names repeat but test names must be unique, so the index is appended:
      // start_squares_2, start_squares_3, start_squares_4.
      return param_info.param.golden + "_" + std::to_string(param_info.index);
    });

} // namespace

} // namespace wendle
