#include "verdict/pawn_origins.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdlib>

namespace {

constexpr std::size_t at(int index) {
  return static_cast<std::size_t>(index);
}

// The files a pawn can reach back to; black pawns run the other way, so a
// black pawn on rank r reaches as far as a white one on rank 9 - r.
FileSet reach_of(board_square square, colour side) {
  int const rank = board_rank(square);
  int const white_rank = side == colour::white ? rank : 9 - rank;
  return origin_files(square_at(board_file(square), white_rank));
}

// Files are at most eight, so a matching is a file-to-pawn table and the
// search runs over file sets.
struct matching {
  std::array<int, 8> pawn_on_file{-1, -1, -1, -1, -1, -1, -1, -1};
  std::array<int, 8> file_of_pawn{};
};

// Finds a path from pawn through files and their holders to a free file,
// breadth first, and shifts every holder on it one file along; false when
// no such path exists.
bool augment(std::array<std::uint8_t, 8> const& sets, int pawn,
             matching& match) {
  std::array<int, 8> came_from{}; // the pawn that reached each file
  FileSet seen = 0;
  std::array<int, 9> queue{pawn};
  std::size_t head = 0;
  std::size_t tail = 1;
  while (head < tail) {
    int const current = queue[head++];
    for (FileSet open = sets[at(current)] & ~seen; open != 0;
         open &= open - 1) {
      int file = std::countr_zero(static_cast<unsigned>(open));
      seen |= 1 << file;
      came_from[at(file)] = current;
      if (match.pawn_on_file[at(file)] >= 0) {
        queue[tail++] = match.pawn_on_file[at(file)];
        continue;
      }
      // A free file: walk back, each pawn on the path taking the file
      // that led to it.
      for (;;) {
        int const mover = came_from[at(file)];
        int const left = mover == pawn ? -1 : match.file_of_pawn[at(mover)];
        match.pawn_on_file[at(file)] = mover;
        match.file_of_pawn[at(mover)] = file;
        if (left < 0) {
          return true;
        }
        file = left;
      }
    }
  }
  return false;
}

// A pawn can take file f in some assignment exactly when f is its file in
// this one, or f's holder can move on along a chain of holders that ends at
// a free file or at the pawn's own file (which the pawn then gives up).
void keep_assignable_files(std::array<std::uint8_t, 8>& sets, int count,
                           matching const& match) {
  FileSet free_files = all_files;
  for (int pawn = 0; pawn < count; ++pawn) {
    free_files &= ~(1 << match.file_of_pawn[at(pawn)]);
  }
  // reach[f]: the files f's holder can be pushed on to, step after step.
  std::array<FileSet, 8> reach{};
  for (int file = 0; file < 8; ++file) {
    int const holder = match.pawn_on_file[at(file)];
    reach[at(file)] = (1 << file) | (holder < 0 ? 0 : sets[at(holder)]);
  }
  for (int round = 0; round < 3; ++round) { // 2^3 steps cover eight files
    std::array<FileSet, 8> further = reach;
    for (int file = 0; file < 8; ++file) {
      for (FileSet via = reach[at(file)]; via != 0; via &= via - 1) {
        further[at(file)] |=
            reach[at(std::countr_zero(static_cast<unsigned>(via)))];
      }
    }
    reach = further;
  }
  std::array<std::uint8_t, 8> kept{};
  for (int pawn = 0; pawn < count; ++pawn) {
    FileSet const own = 1 << match.file_of_pawn[at(pawn)];
    for (FileSet open = sets[at(pawn)]; open != 0; open &= open - 1) {
      int const file = std::countr_zero(static_cast<unsigned>(open));
      if ((reach[at(file)] & (free_files | own)) != 0) {
        kept[at(pawn)] = static_cast<std::uint8_t>(kept[at(pawn)] | 1 << file);
      }
    }
  }
  sets = kept;
}

// The least total file change, by dynamic programming over the set of files
// handed out to the pawns so far; pawns with one file left cost nothing to
// search.
int fewest_captures(std::array<std::uint8_t, 8> const& sets,
                    std::array<std::int8_t, 8> const& home_files, int count) {
  int total = 0;
  std::array<int, 8> open_pawns{};
  int open_count = 0;
  FileSet fixed = 0;
  for (int pawn = 0; pawn < count; ++pawn) {
    if (set_size(sets[at(pawn)]) == 1) {
      int const file = std::countr_zero(static_cast<unsigned>(sets[at(pawn)]));
      total += std::abs(file - home_files[at(pawn)]);
      fixed |= 1 << file;
    } else {
      open_pawns[at(open_count++)] = pawn;
    }
  }
  if (open_count == 0) {
    return total;
  }
  constexpr std::uint8_t unreached = 0xFF;
  std::array<std::uint8_t, 256> best{};
  best.fill(unreached);
  std::array<std::uint8_t, 256> frontier{};
  std::array<std::uint8_t, 256> next{};
  std::size_t frontier_size = 1;
  frontier[0] = static_cast<std::uint8_t>(fixed);
  best[at(fixed)] = 0;
  for (int step = 0; step < open_count; ++step) {
    int const pawn = open_pawns[at(step)];
    std::size_t next_size = 0;
    for (std::size_t entry = 0; entry < frontier_size; ++entry) {
      int const used = frontier[entry];
      int const cost = best[at(used)];
      for (FileSet open = sets[at(pawn)] & ~used; open != 0; open &= open - 1) {
        int const file = std::countr_zero(static_cast<unsigned>(open));
        int const taken = used | 1 << file;
        int const with = cost + std::abs(file - home_files[at(pawn)]);
        if (best[at(taken)] == unreached) {
          next[next_size++] = static_cast<std::uint8_t>(taken);
          best[at(taken)] = static_cast<std::uint8_t>(with);
        } else if (with < best[at(taken)]) {
          best[at(taken)] = static_cast<std::uint8_t>(with);
        }
      }
    }
    frontier.swap(next);
    frontier_size = next_size;
  }
  int least = unreached;
  for (std::size_t entry = 0; entry < frontier_size; ++entry) {
    least = std::min<int>(least, best[at(frontier[entry])]);
  }
  return total + least;
}

} // namespace

pawn_origins find_pawn_origins(square_set pawns, colour side,
                               board_square pinned) {
  pawn_origins origins;
  for (int file = 0; file < 8; ++file) {
    for (int rank = 2; rank <= 7; ++rank) {
      board_square const square = board_square_at(file, rank);
      if ((pawns & square_bit(square)) == 0) {
        continue;
      }
      FileSet const files =
          square == pinned ? 1 << file : reach_of(square, side);
      origins.squares[at(origins.count)] = static_cast<std::int8_t>(square);
      origins.files[at(origins.count)] = static_cast<std::uint8_t>(files);
      ++origins.count;
    }
  }
  if (origins.count > 8) {
    return origins;
  }
  std::array<std::uint8_t, 8> sets{};
  std::array<std::int8_t, 8> home_files{};
  for (int pawn = 0; pawn < origins.count; ++pawn) {
    sets[at(pawn)] = origins.files[at(pawn)];
    home_files[at(pawn)] =
        static_cast<std::int8_t>(board_file(origins.squares[at(pawn)]));
  }
  matching match;
  for (int pawn = 0; pawn < origins.count; ++pawn) {
    if (!augment(sets, pawn, match)) {
      return origins;
    }
  }
  keep_assignable_files(sets, origins.count, match);
  origins.assignable = true;
  origins.captures = fewest_captures(sets, home_files, origins.count);
  std::copy(sets.begin(), sets.begin() + origins.count, origins.files.begin());
  return origins;
}
