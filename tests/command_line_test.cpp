/*
 * Runs the program with a given argument list and checks its exit status, its output and that its
 * error stream stays empty. A table supplies the argument lists with the expected text and status,
 * and one parameterised test runs once for each row. A separate test compares two complete runs,
 * since the table looks no further than the first line of a successful one.
 */
#include "run_program.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace wendle {

namespace {

struct command_line_case {
  std::string what;
  std::vector<std::string> arguments;
  std::string first_line; // the whole output when the run fails
  int status;
  // Names the case in test listings instead of dumping its bytes.
  friend void PrintTo(command_line_case const& entry, std::ostream* out) {
    *out << entry.what;
  }
};

// Stays above the table: rows copy this string while the file's globals are initialised, which
// happens in order of definition.
std::string const usage = "usage: Wendle a2 b2 b4 b5 b6 c7 d6 e4\n";

// Some rows pin down which complaint wins. Nine empty arguments expect the usage text, so the
// count is judged before any square; with x2 and y2 both bad, only x2 is named.
const std::vector<command_line_case> command_line_cases{
    {"no argument", {}, usage, 255},
    {"seven squares", {"a2", "b2", "c2", "d2", "e2", "f2", "g2"}, usage, 255},
    {"nine squares",
     {"a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2", "h3"},
     usage,
     255},
    {"nine arguments, all bad",
     {"", "", "", "", "", "", "", "", ""},
     usage,
     255},
    {"file past h",
     {"i2", "b2", "c2", "d2", "e2", "f2", "g2", "h2"},
     "i2 is incorrect\n",
     255},
    {"capital letter",
     {"A2", "b2", "c2", "d2", "e2", "f2", "g2", "h2"},
     "A2 is incorrect\n",
     255},
    {"rank 1",
     {"a1", "b2", "c2", "d2", "e2", "f2", "g2", "h2"},
     "a1 is incorrect\n",
     255},
    {"rank 8",
     {"a8", "b2", "c2", "d2", "e2", "f2", "g2", "h2"},
     "a8 is incorrect\n",
     255},
    {"rank 0",
     {"a0", "b2", "c2", "d2", "e2", "f2", "g2", "h2"},
     "a0 is incorrect\n",
     255},
    {"one character",
     {"a", "b2", "c2", "d2", "e2", "f2", "g2", "h2"},
     "a is incorrect\n",
     255},
    {"empty argument",
     {"", "b2", "c2", "d2", "e2", "f2", "g2", "h2"},
     " is incorrect\n",
     255},
    {"last argument bad after seven good",
     {"a2", "b2", "c2", "d2", "e2", "f2", "g2", "h9"},
     "h9 is incorrect\n",
     255},
    {"only the first bad argument is named",
     {"a2", "x2", "y2", "d2", "e2", "f2", "g2", "h2"},
     "x2 is incorrect\n",
     255},
    {"format directives are echoed literally",
     {"a2", "%s%n%d", "c2", "d2", "e2", "f2", "g2", "h2"},
     "%s%n%d is incorrect\n",
     255},
    {"characters after the second are ignored",
     {"a2x", "b2", "c2", "d2", "e2", "f2", "g2", "h2"},
     "Number of captures>=0\n",
     0},
    {"start squares",
     {"a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2"},
     "Number of captures>=0\n",
     0},
    {"usage example",
     {"a2", "b2", "b4", "b5", "b6", "c7", "d6", "e4"},
     "Number of captures>=15\n",
     0},
    {"impossible position is no failure",
     {"a7", "a6", "a5", "a4", "a3", "a2", "b2", "c2"},
     "Number of captures>=-1\n",
     0},
    {"negated total",
     {"h7", "h6", "h5", "h4", "h3", "h2", "a7", "a6"},
     "Number of captures>=-16\n",
     0},
    {"repeated square",
     {"d7", "d7", "a2", "b2", "c2", "f2", "g2", "h2"},
     "Number of captures>=1\n",
     0},
};

class command_line_test : public ::testing::TestWithParam<command_line_case> {};

TEST_P(command_line_test, writes_its_line_and_status) {
  command_line_case const& expected = GetParam();
  program_run const run = run_program(expected.arguments);
  EXPECT_EQ(run.status, expected.status);
  // Holds for failing rows too, as their messages are expected on standard output.
  EXPECT_EQ(run.err, "");
  if (expected.status == 0) {
    // The newline is kept in the comparison. Without one, find gives npos, adding 1 wraps to 0,
    // and the empty substring fails against the expected line.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), expected.first_line);
  } else {
    EXPECT_EQ(run.out, expected.first_line);
  }
}

INSTANTIATE_TEST_SUITE_P(
    arguments, command_line_test, ::testing::ValuesIn(command_line_cases),
    [](::testing::TestParamInfo<command_line_case> const& param_info) {
      // GoogleTest accepts only letters, digits and underscores here and needs unique names, so
      // "rank 1" becomes "rank_1". Two descriptions differing only in punctuation would collide.
      std::string name;
      for (char const letter : param_info.param.what) {
        // The cast matters because isalnum is undefined for negative char values.
        name += std::isalnum(static_cast<unsigned char>(letter)) != 0 ? letter
                                                                      : '_';
      }
      return name;
    });

TEST(command_line, argument_order_does_not_change_the_output) {
  program_run const forward =
      run_program({"a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2"});
  program_run const backward =
      run_program({"h2", "g2", "f2", "e2", "d2", "c2", "b2", "a2"});
  // Without this check, two runs failing with the same message would pass as equal.
  EXPECT_EQ(forward.status, 0);
  EXPECT_EQ(forward.out, backward.out);
}

} // namespace

} // namespace wendle
