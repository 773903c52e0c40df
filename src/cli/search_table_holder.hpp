// The capture search's table of failed states for one thread, on the heap
// (9 MB, far too much for a worker's stack), made once and handed to every
// search the thread makes.
#pragma once

#include "wendle/capture_search.hpp"

namespace wendle {

// Null where memory ran out: the searches then run without a table, which
// costs them work and may leave undecided, at the limit, a search that
// would decide with one; no verdict differs otherwise. Null too where no
// search will run (wanted false), so that such runs take nothing.
class search_table_holder {
public:
  explicit search_table_holder(bool wanted = true);
  ~search_table_holder();
  search_table_holder(search_table_holder const&) = delete;
  search_table_holder& operator=(search_table_holder const&) = delete;
  search_table_holder(search_table_holder&&) = delete;
  search_table_holder& operator=(search_table_holder&&) = delete;
  [[nodiscard]] capture_search_table* table() const { return table_; }

private:
  capture_search_table* table_ = nullptr;
};

} // namespace wendle
