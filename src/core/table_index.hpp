// The index of a table's entry for a count, a file or a square held as the
// int the vocabulary counts in: for the tables whose type is not one of the
// keyed ones (by_colour, by_file, by_square and the like), such as the
// public records' arrays. Never negative where it indexes.
#pragma once

#include <cstddef>

namespace wendle {

constexpr std::size_t at(int index) {
  return static_cast<std::size_t>(index);
}

} // namespace wendle
