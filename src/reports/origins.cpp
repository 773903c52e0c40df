#include "reports/origins.hpp"

#include "analysis/position.hpp"
#include "output/standard_output.hpp"

namespace wendle {

namespace {

// One character per file, a to h: its letter when in the set, "." if not.
void print_file_set(FileSet files) {
  for (int file = 0; file < 8; ++file) {
    standard_output.put((files & (1 << file)) != 0 ? file_letter(file) : '.');
  }
}

} // namespace

void print_origins() {
  for (int pawn = 0; pawn < pawn_count; ++pawn) {
    Square const square = position.squares[pawn];
    standard_output.put('P');
    standard_output.put(file_letter(file_of(square)));
    standard_output.put(static_cast<char>('0' + rank_of(square)));
    standard_output.put(": ");
    print_file_set(position.candidates[pawn]);
    standard_output.put("  ");
    print_file_set(position.groups[pawn]);
    standard_output.put('\n');
  }
  standard_output.put('\n');
}

} // namespace wendle
