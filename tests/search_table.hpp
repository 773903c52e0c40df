// The capture search's table for a test's thread, as the front ends keep
// one a thread: the searches a test makes are given the same table the
// program's would be.
#pragma once

#include "wendle/capture_search.hpp"

#include <vector>

namespace wendle {

inline capture_search_table* test_search_table() {
  // Value-initialised, so next_stamp is 0 as a new table's must be.
  thread_local std::vector<capture_search_table> table(1);
  return table.data();
}

} // namespace wendle
