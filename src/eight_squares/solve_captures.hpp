#pragma once

#include "eight_squares/eight_pawns.hpp"

namespace wendle {

// Sorts the squares, prunes and groups the candidate sets and returns the
// capture bound: -1 when no assignment of distinct origin files exists, the
// total file change when it is at most 15, and that total negated above 15.
int solve_captures(eight_pawns& pawns);

} // namespace wendle
