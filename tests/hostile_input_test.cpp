#include "run_program.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace wendle {

namespace {

std::vector<std::string> with_first(std::string const& first) {
  return {first, "b2", "c2", "d2", "e2", "f2", "g2", "h2"};
}

void expect_rejected(program_run const& run, std::string const& argument) {
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.out, argument + " is incorrect\n");
  EXPECT_EQ(run.err, "");
}

void expect_report(program_run const& run) {
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("Number of captures>=", 0), 0U) << run.out;
  EXPECT_EQ(run.err, "");
}

// Tries every byte value at one place of the first argument "a2"; only the
// bytes in accepted may pass.
void try_every_byte(std::size_t place, std::string_view accepted) {
  for (int byte = 1; byte <= 255; ++byte) {
    std::string argument = "a2";
    argument[place] = static_cast<char>(byte);
    SCOPED_TRACE("byte " + std::to_string(byte));
    program_run const run = run_program(with_first(argument));
    if (accepted.find(static_cast<char>(byte)) != std::string_view::npos) {
      expect_report(run);
    } else {
      expect_rejected(run, argument);
    }
  }
}

TEST(hostile_input, every_byte_as_the_file_letter) {
  try_every_byte(0, "abcdefgh");
}

TEST(hostile_input, every_byte_as_the_rank_digit) {
  try_every_byte(1, "234567");
}

TEST(hostile_input, format_directives_are_echoed_literally) {
  for (std::string const argument : {"%s%n", "%n%n%n%n", "%99999999d", "%"}) {
    SCOPED_TRACE(argument);
    expect_rejected(run_program(with_first(argument)), argument);
  }
}

TEST(hostile_input, longest_argument_the_kernel_passes) {
  // One argument string may hold at most 128 KiB, its final zero included.
  std::string const bad(128 * 1024 - 1, 'z');
  expect_rejected(run_program(with_first(bad)), bad);
  std::string const good = "a2" + std::string(128 * 1024 - 3, 'x');
  expect_report(run_program(with_first(good)));
}

TEST(hostile_input, one_mebibyte_argument) {
  std::string const bad(std::size_t{1} << 20U, '%');
  expect_rejected(run_entry_point(with_first(bad)), bad);
  std::string const good = "e4" + std::string((std::size_t{1} << 20U) - 2, 's');
  expect_report(run_entry_point(with_first(good)));
}

// The entry point gets each argument in a block of its own size, so reading
// the second character of an empty argument is a heap overflow the
// sanitized build stops on.
TEST(hostile_input, empty_and_one_character_arguments_read_in_bounds) {
  expect_rejected(run_entry_point(with_first("")), "");
  expect_rejected(run_entry_point(with_first("a")), "a");
  expect_report(run_entry_point(with_first("a2")));
}

struct lost_output_case {
  char const* what;
  output_target target;
  std::vector<std::string> arguments;
  friend void PrintTo(lost_output_case const& entry, std::ostream* out) {
    *out << entry.what;
  }
};

class lost_output_test : public ::testing::TestWithParam<lost_output_case> {};

TEST_P(lost_output_test, is_a_failure_told_on_standard_error) {
  lost_output_case const& lost = GetParam();
#ifdef WENDLE_SANITIZED
  // stdbuf preloads a library ahead of the sanitizer runtime, which the
  // runtime refuses.
  if (lost.target == output_target::dev_full_line_buffered) {
    GTEST_SKIP() << "stdbuf cannot run a sanitized program";
  }
#endif
  program_run const run = run_program(lost.arguments, lost.target);
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.err, "wendle: write error\n");
}

INSTANTIATE_TEST_SUITE_P(
    targets, lost_output_test,
    ::testing::Values(
        lost_output_case{"report_to_dev_full", output_target::dev_full,
                         with_first("a2")},
        lost_output_case{"impossible_report_to_dev_full",
                         output_target::dev_full, with_first("b2")},
        lost_output_case{"report_to_closed_output", output_target::closed,
                         with_first("a2")},
        lost_output_case{"usage_line_to_dev_full", output_target::dev_full, {}},
        lost_output_case{"argument_message_to_closed_output",
                         output_target::closed, with_first("z9")},
        // Larger than any output buffer: the failed write happens before
        // the end, and the final flush has nothing left to fail on.
        lost_output_case{"long_argument_message_to_dev_full",
                         output_target::dev_full,
                         with_first(std::string(5000, 'z'))},
        lost_output_case{"line_buffered_report_to_dev_full",
                         output_target::dev_full_line_buffered,
                         with_first("a2")},
        lost_output_case{"line_buffered_message_to_dev_full",
                         output_target::dev_full_line_buffered,
                         with_first("z9")}),
    [](::testing::TestParamInfo<lost_output_case> const& param_info) {
      return std::string(param_info.param.what);
    });

} // namespace

} // namespace wendle
