#include "analysis/solve_captures.hpp"

#include "analysis/position.hpp"

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace wendle {

namespace {

constexpr int all_pawns = (1 << pawn_count) - 1;
constexpr int largest_bound = 15;

constexpr int lowest_member(int set) {
  return std::countr_zero(static_cast<unsigned>(set));
}

// Seven bubble passes; pass p leaves the p-th smallest square at index p.
void sort_squares() {
  Square* const squares = position.squares;
  for (int pass = 0; pass < 7; ++pass) {
    for (int left = 6; left >= pass; --left) {
      if (squares[left] > squares[left + 1]) {
        Square const moved = squares[left];
        squares[left] = squares[left + 1];
        squares[left + 1] = moved;
      }
    }
  }
}

// During pruning the candidate sets travel packed, byte k for pawn k, so
// that the union of a subset is a mask and three folds instead of a loop
// over its pawns; the 255 subsets of each sweep are most of the solver.
using packed_sets = std::uint64_t;

static_assert(pawn_count <= 8, "one byte a pawn");

constexpr packed_sets every_byte = 0x0101010101010101U;

// Byte k is 0xFF where pawn k is in the subset.
constexpr std::array<packed_sets, 256> make_subset_bytes() {
  std::array<packed_sets, 256> masks{};
  for (std::size_t subset = 0; subset < masks.size(); ++subset) {
    for (unsigned pawn = 0; pawn < 8; ++pawn) {
      if ((subset >> pawn & 1U) != 0) {
        masks[subset] |= packed_sets{0xFF} << (8 * pawn);
      }
    }
  }
  return masks;
}

constexpr std::array<packed_sets, 256> subset_bytes = make_subset_bytes();

static_assert(subset_bytes[0x81] == 0xFF000000000000FFU);

packed_sets pack_candidates() {
  packed_sets sets = 0;
  for (int pawn = 0; pawn < pawn_count; ++pawn) {
    sets |= packed_sets{static_cast<unsigned>(position.candidates[pawn])}
            << (8 * pawn);
  }
  return sets;
}

void unpack_candidates(packed_sets sets) {
  for (int pawn = 0; pawn < pawn_count; ++pawn) {
    position.candidates[pawn] =
        static_cast<FileSet>(sets >> (8 * pawn) & 0xFFU);
  }
}

FileSet union_of(packed_sets sets, int subset) {
  packed_sets files = sets & subset_bytes[static_cast<std::size_t>(subset)];
  files |= files >> 32U;
  files |= files >> 16U;
  files |= files >> 8U;
  return static_cast<FileSet>(files & 0xFFU);
}

// Sweeps the subsets from all pawns down to pawn 0 alone; each reduction
// counts at once for the subsets after it. One sweep reaches the fixed
// point: over every multiset of eight squares a second sweep never changes
// a set nor finds a deficit (tools/solver_census.cpp proves it). Returns
// false at the first subset with more pawns than files.
bool prune_candidates(packed_sets& sets) {
  for (int subset = all_pawns; subset > 0; --subset) {
    FileSet const files = union_of(sets, subset);
    int const pawns = set_size(subset);
    int const file_total = set_size(files);
    if (pawns > file_total) {
      return false;
    }
    if (pawns == file_total) {
      // A tight subset needs every file of its union, so no pawn outside
      // it can have started on one of them.
      sets &= ~(every_byte * static_cast<unsigned>(files) &
                ~subset_bytes[static_cast<std::size_t>(subset)]);
    }
  }
  return true;
}

// One forward pass from each head gathers the pawns linked to it by
// overlapping candidate sets; after pruning that is the whole group.
void group_pawns() {
  position.groups[pawn_count - 1] = position.candidates[pawn_count - 1];
  int marked = 0;
  for (int head = 0; head < pawn_count - 1; ++head) {
    if ((marked & (1 << head)) != 0) {
      continue;
    }
    FileSet group = position.candidates[head];
    for (int other = head + 1; other < pawn_count; ++other) {
      if ((position.candidates[other] & group) != 0) {
        group |= position.candidates[other];
      }
    }
    for (int member = head; member < pawn_count; ++member) {
      if ((position.candidates[member] & group) != 0) {
        position.groups[member] = group;
        marked |= 1 << member;
      }
    }
  }
}

// In square order each pawn takes the lowest free file of its group set.
void assign_files() {
  position.capture_bound = 0;
  FileSet free_files = all_files;
  int total = 0;
  for (int pawn = 0; pawn < pawn_count; ++pawn) {
    FileSet const open = position.groups[pawn] & free_files;
    // A group set holds as many files as its group has pawns, and only
    // those pawns draw on it.
    assert(open != 0);
    int const file = lowest_member(open);
    free_files &= ~(1 << file);
    int const home = file_of(position.squares[pawn]);
    total += file > home ? file - home : home - file;
  }
  position.capture_bound = total;
}

} // namespace

// Never inlined, even across files, so that bench/solver_cost.sh can count
// the solver's instructions apart from the rest of the run.
[[gnu::noinline]] int solve_captures() {
  sort_squares();
  for (int pawn = 0; pawn < pawn_count; ++pawn) {
    position.candidates[pawn] = origin_files(position.squares[pawn]);
  }
  packed_sets sets = pack_candidates();
  bool const possible = prune_candidates(sets);
  unpack_candidates(sets);
  if (!possible) {
    return -1;
  }
  group_pawns();
  assign_files();
  // More than 15 captures is itself impossible: black has only 15 pieces
  // besides the king.
  return position.capture_bound > largest_bound ? -position.capture_bound
                                                : position.capture_bound;
}

} // namespace wendle
