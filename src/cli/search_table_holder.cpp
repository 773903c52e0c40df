// The capture search's table for one thread, taken from the heap.

#include "cli/search_table_holder.hpp"

#include <cstdlib>

namespace wendle {

// malloc, not operator new, keeps the program off the C++ runtime. Only
// next_stamp is set: at 0 the first search clears the stamps, and no state
// is read whose stamp is not the search's own, so the states need no
// clearing, and the pages a thread never uses are never touched.
search_table_holder::search_table_holder(bool wanted)
    : table_(wanted ? static_cast<capture_search_table*>(
                          std::malloc(sizeof(capture_search_table)))
                    : nullptr) {
  if (table_ != nullptr) {
    table_->next_stamp = 0;
  }
}

search_table_holder::~search_table_holder() {
  std::free(table_);
}

} // namespace wendle
