#include "reports/origins.hpp"

#include "analysis/position.hpp"

#include <cstdio>

namespace {

// One character per file, a to h: its letter when in the set, "." if not.
void print_file_set(FileSet files) {
  for (int file = 0; file < 8; ++file) {
    std::putchar((files & (1 << file)) != 0 ? file_letter(file) : '.');
  }
}

} // namespace

void print_origins() {
  for (int pawn = 0; pawn < pawn_count; ++pawn) {
    Square const square = position.squares[pawn];
    std::printf("P%c%d: ", file_letter(file_of(square)), rank_of(square));
    print_file_set(position.candidates[pawn]);
    std::putchar(' ');
    std::putchar(' ');
    print_file_set(position.groups[pawn]);
    std::putchar('\n');
  }
  std::putchar('\n');
}
