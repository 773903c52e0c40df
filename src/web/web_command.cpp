// The words of the page's requests gathered as argv, and read as one.
#include "web/web_command.hpp"

#include "cli/search_table_holder.hpp"

#include <algorithm>

namespace wendle {

namespace {

// The module's table for the capture search: the page runs one request at
// a time, on one thread, so one table serves them all; made on the first
// request, not for every position.
capture_search_table* module_search_table() {
  static search_table_holder const holder;
  return holder.table();
}

} // namespace

void web_arguments::add(std::string_view word) {
  // A word that does not fit is cut, which the reader then refuses or
  // reads as the shorter text: a FEN longer than the room is refused by
  // the reader's own limit well before this one.
  if (count_ == words_.size() || used_ >= storage_.size()) {
    return;
  }
  std::size_t const length =
      std::min(word.size(), storage_.size() - used_ - std::size_t{1});
  char* const start = storage_.data() + used_;
  std::copy_n(word.data(), length, start);
  start[length] = '\0';
  used_ += length + 1;
  words_[count_++] = start;
}

void web_arguments::add_value(std::string_view option, char const* value) {
  if (value == nullptr || *value == '\0') {
    return;
  }
  add(option);
  add(value);
}

bool web_arguments::read(command& into, text_buffer& message) const {
  if (!read_command_line(static_cast<int>(count_), words_.data(), into,
                         message)) {
    return false;
  }
  into.analysis.table = module_search_table();
  return true;
}

} // namespace wendle
