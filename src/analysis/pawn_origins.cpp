#include "wendle/pawn_origins.hpp"

#include "core/origin_files.hpp"
#include "core/table_index.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdlib>

namespace wendle {

namespace {

// A table of one entry for each of up to eight pawns, in listing order.
template <typename value> using by_pawn = keyed_array<value, 8, int>;

// The files a pawn can reach back to; black pawns run the other way, so a
// black pawn on rank r reaches as far as a white one on rank 9 - r.
// reach[colour][square] for the pawn squares, ranks 2 to 7.
constexpr by_colour<by_square<std::uint8_t>> make_reach_table() {
  by_colour<by_square<std::uint8_t>> table{};
  for (board_square square = 8; square < 56; ++square) {
    int const rank = board_rank(square);
    for (colour const side : both_colours) {
      int const white_rank = side == colour::white ? rank : 9 - rank;
      table[side][square] = static_cast<std::uint8_t>(
          origin_files(board_square_at(board_file(square), white_rank)));
    }
  }
  return table;
}

constexpr by_colour<by_square<std::uint8_t>> reach_table = make_reach_table();

static_assert(reach_table[colour::white][board_square_at(4, 2)] == 0x10);
static_assert(reach_table[colour::black][board_square_at(4, 7)] == 0x10);
static_assert(reach_table[colour::black][board_square_at(4, 5)] == 0x7C);

// Files are at most eight, so a matching is a file-to-pawn table and the
// search runs over file sets.
struct matching {
  by_file<int> pawn_on_file{-1, -1, -1, -1, -1, -1, -1, -1};
  by_pawn<int> file_of_pawn{};
};

// Finds a path from pawn through files and their holders to a free file,
// breadth first, and shifts every holder on it one file along; false when
// no such path exists.
bool augment(by_pawn<std::uint8_t> const& sets, int pawn, matching& match) {
  by_file<int> came_from{}; // the pawn that reached each file
  file_set seen = 0;
  std::array<int, 9> queue{pawn};
  std::size_t head = 0;
  std::size_t tail = 1;
  while (head < tail) {
    int const current = queue[head++];
    for (file_set open = sets[current] & ~seen; open != 0; open &= open - 1) {
      int file = lowest_file(open);
      seen |= file_bit(file);
      came_from[file] = current;
      if (match.pawn_on_file[file] >= 0) {
        queue[tail++] = match.pawn_on_file[file];
        continue;
      }
      // A free file: walk back, each pawn on the path taking the file
      // that led to it.
      for (;;) {
        int const mover = came_from[file];
        int const left = mover == pawn ? -1 : match.file_of_pawn[mover];
        match.pawn_on_file[file] = mover;
        match.file_of_pawn[mover] = file;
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
void keep_assignable_files(by_pawn<std::uint8_t>& sets, int count,
                           matching const& match) {
  file_set free_files = all_files;
  // Files whose holder has a choice; every other file leads nowhere but to
  // itself, and its holder keeps its one file.
  file_set open_files = 0;
  for (int pawn = 0; pawn < count; ++pawn) {
    int const file = match.file_of_pawn[pawn];
    free_files = static_cast<file_set>(free_files & ~file_bit(file));
    open_files |= count_of(sets[pawn]) > 1 ? file_bit(file) : file_set{0};
  }
  if (open_files == 0) {
    return;
  }
  // reach[f]: the files f's holder can be pushed on to, step after step,
  // grown until a round adds nothing (a chain of eight files at most).
  by_file<file_set> reach{};
  for (int file = 0; file < 8; ++file) {
    int const holder = match.pawn_on_file[file];
    reach[file] = has_file(open_files, file) ? sets[holder] : file_bit(file);
  }
  for (bool grown = true; grown;) {
    grown = false;
    for (file_set from = open_files; from != 0; from &= from - 1) {
      int const file = lowest_file(from);
      file_set further = reach[file];
      for (auto via =
               static_cast<file_set>(further & open_files & ~file_bit(file));
           via != 0; via &= via - 1) {
        further |= reach[lowest_file(via)];
      }
      grown = grown || further != reach[file];
      reach[file] = further;
    }
  }
  for (int pawn = 0; pawn < count; ++pawn) {
    if (count_of(sets[pawn]) == 1) {
      continue;
    }
    file_set const own = file_bit(match.file_of_pawn[pawn]);
    file_set kept = 0;
    for (file_set open = sets[pawn]; open != 0; open &= open - 1) {
      int const file = lowest_file(open);
      if ((reach[file] & (free_files | own)) != 0) {
        kept |= file_bit(file);
      }
    }
    sets[pawn] = static_cast<std::uint8_t>(kept);
  }
}

// The least total file change, by dynamic programming over the set of files
// handed out to the pawns so far; pawns with one file left cost nothing to
// search.
int fewest_captures(by_pawn<std::uint8_t> const& sets,
                    by_pawn<std::int8_t> const& home_files, int count) {
  int total = 0;
  by_pawn<int> open_pawns{};
  int open_count = 0;
  file_set fixed = 0;
  for (int pawn = 0; pawn < count; ++pawn) {
    if (count_of(sets[pawn]) == 1) {
      int const file = lowest_file(sets[pawn]);
      total += std::abs(file - home_files[pawn]);
      fixed |= file_bit(file);
    } else {
      open_pawns[open_count++] = pawn;
    }
  }
  if (open_count == 0) {
    return total;
  }
  // best[m] is valid only once m is in a frontier; file sets of one size
  // are reached at one step only, so no entry is ever reused.
  keyed_array<std::uint8_t, 256, int> best{};
  keyed_array<std::array<std::uint8_t, 256>, 2, int> frontiers{};
  keyed_array<std::uint64_t, 4, int> reached{};
  auto const mark = [&reached](int set) {
    std::uint64_t& word = reached[set >> 6];
    std::uint64_t const bit = std::uint64_t{1}
                              << (static_cast<unsigned>(set) & 63U);
    bool const fresh = (word & bit) == 0;
    word |= bit;
    return fresh;
  };
  std::size_t frontier_size = 1;
  frontiers[0][0] = static_cast<std::uint8_t>(fixed);
  best[fixed] = 0;
  for (int step = 0; step < open_count; ++step) {
    auto const& frontier = frontiers[step & 1];
    auto& next = frontiers[(step + 1) & 1];
    int const pawn = open_pawns[step];
    std::size_t next_size = 0;
    for (std::size_t entry = 0; entry < frontier_size; ++entry) {
      int const used = frontier[entry];
      int const cost = best[used];
      for (auto open = static_cast<file_set>(sets[pawn] & ~used); open != 0;
           open &= open - 1) {
        int const file = lowest_file(open);
        int const taken = used | 1 << file;
        int const with = cost + std::abs(file - home_files[pawn]);
        if (mark(taken)) {
          next[next_size++] = static_cast<std::uint8_t>(taken);
          best[taken] = static_cast<std::uint8_t>(with);
        } else if (with < best[taken]) {
          best[taken] = static_cast<std::uint8_t>(with);
        }
      }
    }
    frontier_size = next_size;
  }
  auto const& last = frontiers[open_count & 1];
  int least = 0xFF;
  for (std::size_t entry = 0; entry < frontier_size; ++entry) {
    least = std::min<int>(least, best[last[entry]]);
  }
  return total + least;
}

constexpr square_set pawn_ranks = 0x00FFFFFFFFFFFF00U; // ranks 2 to 7

// The files that hold at least one of the squares.
constexpr file_set files_of(square_set squares) {
  squares |= squares >> 32U;
  squares |= squares >> 16U;
  squares |= squares >> 8U;
  return static_cast<file_set>(squares & 0xFFU);
}

static_assert(files_of(0x0000100000001000U) == 0x10);

// Each pawn with its reach, in file-then-rank order.
void list_pawns(pawn_origins const& origins, origin_listing& listing) {
  constexpr square_set file_a = 0x0001010101010100U; // a2 to a7
  auto const& reach = reach_table[origins.side];
  for (int file = 0; file < 8; ++file) {
    for (square_set column =
             origins.pawns & (file_a << static_cast<unsigned>(file));
         column != 0; column &= column - 1) {
      board_square const square = std::countr_zero(column);
      listing.squares[at(listing.count)] = static_cast<std::int8_t>(square);
      listing.reach[at(listing.count)] = static_cast<std::uint8_t>(
          square == origins.just_stepped ? 1 << file : reach[square]);
      ++listing.count;
    }
  }
}

// A matching of up to eight pawns: by their own files when no two share
// one, by augmenting paths otherwise; false when there is none.
bool match_pawns(origin_listing const& listing, bool stacked,
                 by_pawn<std::uint8_t>& sets, matching& match) {
  std::copy(listing.reach.begin(), listing.reach.begin() + listing.count,
            sets.begin());
  for (int pawn = 0; pawn < listing.count; ++pawn) {
    if (stacked) {
      if (!augment(sets, pawn, match)) {
        return false;
      }
    } else {
      int const home = board_file(listing.squares[at(pawn)]);
      match.pawn_on_file[home] = pawn;
      match.file_of_pawn[pawn] = home;
    }
  }
  return true;
}

} // namespace

pawn_origins find_pawn_origins(square_set pawns, colour side,
                               board_square just_stepped) {
  pawn_origins origins{pawns & pawn_ranks, side, just_stepped};
  origins.count = count_of(origins.pawns);
  // Pawns on files of their own may each keep theirs: no capture at all.
  if (origins.count == count_of(files_of(origins.pawns))) {
    origins.assignable = true;
    return origins;
  }
  if (origins.count > 8) {
    return origins;
  }
  origin_listing listing;
  list_pawns(origins, listing);
  by_pawn<std::uint8_t> sets{};
  matching match;
  if (!match_pawns(listing, true, sets, match)) {
    return origins;
  }
  by_pawn<std::int8_t> home_files{};
  for (int pawn = 0; pawn < listing.count; ++pawn) {
    home_files[pawn] =
        static_cast<std::int8_t>(board_file(listing.squares[at(pawn)]));
  }
  // Narrowed first, so that the search has fewer files to try.
  keep_assignable_files(sets, listing.count, match);
  origins.assignable = true;
  origins.captures = fewest_captures(sets, home_files, listing.count);
  return origins;
}

// As the verdict's own above, but every pawn is listed and narrowed to the
// files some assignment gives it, also where no two share a file: there a
// pawn still loses the files that others must keep. Pawns on files of their
// own cost no capture; stacked ones take the same steps as above.
pawn_origins find_pawn_origins(square_set pawns, colour side,
                               board_square just_stepped,
                               origin_listing& listing) {
  pawn_origins origins{pawns & pawn_ranks, side, just_stepped};
  origins.count = count_of(origins.pawns);
  listing.count = 0;
  list_pawns(origins, listing);
  listing.files = listing.reach;
  bool const stacked = origins.count != count_of(files_of(origins.pawns));
  if (origins.count > 8) {
    return origins;
  }
  by_pawn<std::uint8_t> sets{};
  matching match;
  if (!match_pawns(listing, stacked, sets, match)) {
    return origins;
  }
  keep_assignable_files(sets, listing.count, match);
  std::copy(sets.begin(), sets.begin() + listing.count, listing.files.begin());
  origins.assignable = true;
  if (stacked) {
    by_pawn<std::int8_t> home_files{};
    for (int pawn = 0; pawn < listing.count; ++pawn) {
      home_files[pawn] =
          static_cast<std::int8_t>(board_file(listing.squares[at(pawn)]));
    }
    origins.captures = fewest_captures(sets, home_files, listing.count);
  }
  return origins;
}

origin_listing list_origins(pawn_origins const& origins) {
  origin_listing listing;
  find_pawn_origins(origins.pawns, origins.side, origins.just_stepped, listing);
  return listing;
}

} // namespace wendle
