#pragma once

#include <string>
#include <vector>

namespace wendle {

// What one run of the built program left behind.
struct program_run {
  std::string out;
  std::string err;
  int status = -1; // exit status as a shell sees it, 0 ... 255
};

// Where the program's standard output goes: a pipe the test reads, a full
// device, nowhere (closed), or a full device with the output line-buffered.
enum class output_target { pipe, dev_full, closed, dev_full_line_buffered };

// Runs the built wendle with these arguments (the program's name is added),
// standard input read from the file named. limits, when not empty, are
// the arguments of the shell's ulimit ("-s 512 -v 200000"), set for the
// program alone through /bin/sh.
program_run run_program(std::vector<std::string> const& arguments,
                        output_target target = output_target::pipe,
                        std::string const& input = "/dev/null",
                        std::string const& limits = {});

// Runs the program's entry point in a forked copy of the test process, for
// arguments too long for the kernel to pass to a new program.
program_run run_entry_point(std::vector<std::string> const& arguments);

} // namespace wendle
