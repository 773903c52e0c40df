// The program: reads the command line once, runs the form it names and
// returns the status main returns.
#pragma once

namespace wendle {

int run_wendle(int argc, char const* const* argv);

} // namespace wendle
