#pragma once

// The forms that begin with an option (--help, --version, --fen): runs the
// one the command line names and ends the process; status 0 after its
// output, 255 after a message on standard error.
[[noreturn]] void run_options(int argc, char const* const* argv);
