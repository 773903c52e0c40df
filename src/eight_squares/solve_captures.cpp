#include "eight_squares/solve_captures.hpp"

#include "core/origin_files.hpp"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace wendle {

namespace {

constexpr int all_pawns = (1 << pawn_count) - 1;
constexpr int largest_bound = 15;

// The square read down the files instead of along the ranks, a1 = 0,
// a2 = 1 ... h8 = 63: ascending order is by file, then by rank, the order
// the pawns are reported in. Swapping the two three-bit halves of a board
// square gives it, and swapping them again undoes it.
constexpr int file_major(board_square square) {
  return (square & 7) << 3 | square >> 3;
}

static_assert(file_major(board_square_at(1, 2)) == 9 &&
              file_major(board_square_at(0, 8)) == 7 &&
              file_major(file_major(45)) == 45);

// Seven bubble passes over the file-major keys; pass p leaves the p-th
// smallest at index p.
void sort_squares(board_square (&squares)[pawn_count]) {
  int keys[pawn_count] = {};
  for (int pawn = 0; pawn < pawn_count; ++pawn) {
    keys[pawn] = file_major(squares[pawn]);
  }
  for (int pass = 0; pass < 7; ++pass) {
    for (int left = 6; left >= pass; --left) {
      if (keys[left] > keys[left + 1]) {
        int const moved = keys[left];
        keys[left] = keys[left + 1];
        keys[left + 1] = moved;
      }
    }
  }
  for (int pawn = 0; pawn < pawn_count; ++pawn) {
    squares[pawn] = file_major(keys[pawn]);
  }
}

// During pruning the candidate sets travel packed, byte k for pawn k, so
// that the union of a subset is a mask and three folds instead of a loop
// over its pawns; the 255 subsets of each sweep are most of the solver.
using packed_sets = std::uint64_t;

static_assert(pawn_count <= 8, "one byte a pawn");

constexpr packed_sets every_byte = 0x0101010101010101U;

// Byte k is 0xFF where pawn k is in the subset.
constexpr keyed_array<packed_sets, 256, int> make_subset_bytes() {
  keyed_array<packed_sets, 256, int> masks{};
  for (std::size_t subset = 0; subset < masks.size(); ++subset) {
    for (unsigned pawn = 0; pawn < 8; ++pawn) {
      if ((subset >> pawn & 1U) != 0) {
        masks[subset] |= packed_sets{0xFF} << (8 * pawn);
      }
    }
  }
  return masks;
}

constexpr keyed_array<packed_sets, 256, int> subset_bytes = make_subset_bytes();

static_assert(subset_bytes[0x81] == 0xFF000000000000FFU);

packed_sets pack_candidates(eight_pawns const& pawns) {
  packed_sets sets = 0;
  for (int pawn = 0; pawn < pawn_count; ++pawn) {
    sets |= packed_sets{pawns.candidates[pawn]} << (8 * pawn);
  }
  return sets;
}

void unpack_candidates(packed_sets sets, eight_pawns& pawns) {
  for (int pawn = 0; pawn < pawn_count; ++pawn) {
    pawns.candidates[pawn] = static_cast<file_set>(sets >> (8 * pawn) & 0xFFU);
  }
}

file_set union_of(packed_sets sets, int subset) {
  packed_sets files = sets & subset_bytes[subset];
  files |= files >> 32U;
  files |= files >> 16U;
  files |= files >> 8U;
  return static_cast<file_set>(files & 0xFFU);
}

// A subset of the eight pawns, bit k for pawn k, is eight bits like a file
// set and counted by the same table.
constexpr int pawns_in(int subset) {
  return count_of(static_cast<file_set>(subset));
}

// Sweeps the subsets from all pawns down to pawn 0 alone; each reduction
// counts at once for the subsets after it. One sweep reaches the fixed
// point: over every multiset of eight squares a second sweep never changes
// a set nor finds a deficit (tools/solver_census.cpp proves it). Returns
// false at the first subset with more pawns than files.
bool prune_candidates(packed_sets& sets) {
  for (int subset = all_pawns; subset > 0; --subset) {
    file_set const files = union_of(sets, subset);
    int const pawns = pawns_in(subset);
    int const file_total = count_of(files);
    if (pawns > file_total) {
      return false;
    }
    if (pawns == file_total) {
      // A tight subset needs every file of its union, so no pawn outside
      // it can have started on one of them.
      sets &=
          ~(every_byte * static_cast<unsigned>(files) & ~subset_bytes[subset]);
    }
  }
  return true;
}

// One forward pass from each head gathers the pawns linked to it by
// overlapping candidate sets; after pruning that is the whole group.
void group_pawns(eight_pawns& pawns) {
  pawns.groups[pawn_count - 1] = pawns.candidates[pawn_count - 1];
  int marked = 0;
  for (int head = 0; head < pawn_count - 1; ++head) {
    if ((marked & (1 << head)) != 0) {
      continue;
    }
    file_set group = pawns.candidates[head];
    for (int other = head + 1; other < pawn_count; ++other) {
      if ((pawns.candidates[other] & group) != 0) {
        group |= pawns.candidates[other];
      }
    }
    for (int member = head; member < pawn_count; ++member) {
      if ((pawns.candidates[member] & group) != 0) {
        pawns.groups[member] = group;
        marked |= 1 << member;
      }
    }
  }
}

// In square order each pawn takes the lowest free file of its group set.
int assigned_file_change(eight_pawns const& pawns) {
  file_set free_files = all_files;
  int total = 0;
  for (int pawn = 0; pawn < pawn_count; ++pawn) {
    file_set const open = pawns.groups[pawn] & free_files;
    // A group set holds as many files as its group has pawns, and only
    // those pawns draw on it.
    assert(open != 0);
    int const file = lowest_file(open);
    free_files = static_cast<file_set>(free_files & ~file_bit(file));
    int const home = board_file(pawns.squares[pawn]);
    total += file > home ? file - home : home - file;
  }
  return total;
}

} // namespace

// Never inlined, even across files, so that bench/solver_cost.sh can count
// the solver's instructions apart from the rest of the run.
[[gnu::noinline]] int solve_captures(eight_pawns& pawns) {
  sort_squares(pawns.squares);
  for (int pawn = 0; pawn < pawn_count; ++pawn) {
    pawns.candidates[pawn] = origin_files(pawns.squares[pawn]);
    // Left empty, with the bound at 0, when no assignment exists.
    pawns.groups[pawn] = 0;
  }
  pawns.capture_bound = 0;
  packed_sets sets = pack_candidates(pawns);
  bool const possible = prune_candidates(sets);
  unpack_candidates(sets, pawns);
  if (!possible) {
    return -1;
  }
  group_pawns(pawns);
  pawns.capture_bound = assigned_file_change(pawns);
  // More than 15 captures is itself impossible: black has only 15 pieces
  // besides the king.
  return pawns.capture_bound > largest_bound ? -pawns.capture_bound
                                             : pawns.capture_bound;
}

} // namespace wendle
