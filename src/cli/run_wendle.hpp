// The program: reads the command line once, runs the form it names and
// returns the status main returns; the work runs on a thread whose stack
// the program sizes (cli/thread_stack.hpp).
#pragma once

namespace wendle {

int run_wendle(int argc, char const* const* argv);

// python -m wendle ARG...: argv as the module was given it. Without --fen
// or --batch it is the batch form's, as wendle --batch ARG... reads it;
// --help there prints the module's own usage lines.
int run_wendle_module(int argc, char const* const* argv);

} // namespace wendle
