/*
 * Hands the arguments to run_wendle and returns its result as the exit status.
 */
#include "cli/run_wendle.hpp"

int main(int argc, char* argv[]) {
  return wendle::run_wendle(argc, argv);
}
