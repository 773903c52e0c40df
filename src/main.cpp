/*
 * Passes the command line to run_wendle; returning from it gives exit status 0.
 */
#include "run_wendle.hpp"

int main(int argc, char* argv[]) {
  run_wendle(argc, argv);
}
