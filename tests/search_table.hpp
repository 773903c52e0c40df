// The capture search's table for a test's thread, as the front ends keep
// one a thread: the searches a test makes are given the same table the
// program's would be.
#pragma once

#include "wendle/capture_search.hpp"

#include <memory>

namespace wendle {

inline capture_search_table* test_search_table() {
  // Value-initialised: all zero, as a table must be before its first use.
  thread_local std::unique_ptr<capture_search_table> const table =
      std::make_unique<capture_search_table>();
  return table.get();
}

} // namespace wendle
