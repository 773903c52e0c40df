// The solver against facts that must hold for any eight squares, checked by
// an exhaustive matcher of pawns to origin files written independently here.
#include "core/origin_files.hpp"
#include "eight_squares/solve_captures.hpp"
#include "pawn_names.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <limits>
#include <random>
#include <utility>

namespace wendle {

namespace {

constexpr int no_assignment = std::numeric_limits<int>::max();
constexpr int sample_size = 100'000;

using pawn_squares = std::array<board_square, pawn_count>;

// Every assignment of distinct origin files, each inside its pawn's
// origin_table set: the cheapest total, and which pawn-file pairs occur in
// at least one of them.
struct assignments {
  int cheapest = no_assignment;
  std::array<file_set, pawn_count> used_files{};
};

// Pawn i takes a file at step i, so a set of taken files with i members
// stands for the first i pawns placed.
assignments enumerate_assignments(pawn_squares const& squares) {
  // The files the next pawn may take once the files in taken are gone.
  auto const open_files = [&](unsigned taken) {
    auto const pawn = static_cast<std::size_t>(std::popcount(taken));
    return static_cast<unsigned>(origin_files(squares[pawn])) & ~taken;
  };
  auto const for_each_file = [](unsigned files, auto&& visit) {
    for (unsigned file = 0; file < 8; ++file) {
      if ((files >> file & 1U) != 0) {
        visit(file, 1U << file);
      }
    }
  };

  std::array<int, 256> cost{};
  cost.fill(no_assignment);
  cost[0] = 0;
  for (unsigned taken = 0; taken < 255; ++taken) {
    if (cost[taken] == no_assignment) {
      continue;
    }
    int const home =
        board_file(squares[static_cast<std::size_t>(std::popcount(taken))]);
    for_each_file(open_files(taken), [&](unsigned file, unsigned bit) {
      int& next = cost[taken | bit];
      next =
          std::min(next, cost[taken] + std::abs(static_cast<int>(file) - home));
    });
  }

  std::array<bool, 256> completes{};
  completes[255] = true;
  for (unsigned taken = 255; taken-- > 0;) {
    for_each_file(open_files(taken), [&](unsigned /*file*/, unsigned bit) {
      completes[taken] = completes[taken] || completes[taken | bit];
    });
  }

  assignments found;
  found.cheapest = cost[255];
  for (unsigned taken = 0; taken < 255; ++taken) {
    if (cost[taken] == no_assignment) {
      continue;
    }
    auto const pawn = static_cast<std::size_t>(std::popcount(taken));
    for_each_file(open_files(taken), [&](unsigned /*file*/, unsigned bit) {
      if (completes[taken | bit]) {
        found.used_files[pawn] |= static_cast<file_set>(bit);
      }
    });
  }
  return found;
}

// Crowded files, repeated squares and impossible positions are where the
// solver has work to do, so the sample leans towards them.
pawn_squares random_position(std::mt19937& random) {
  pawn_squares squares{};
  std::uniform_int_distribution<int> kind(0, 2);
  std::uniform_int_distribution<int> any_square(board_square_at(0, 2),
                                                board_square_at(7, 7));
  std::uniform_int_distribution<int> rank(2, 7);
  switch (kind(random)) {
  case 0:
    std::generate(squares.begin(), squares.end(),
                  [&] { return any_square(random); });
    break;
  case 1: {
    std::uniform_int_distribution<int> first_file(0, 5);
    std::uniform_int_distribution<int> spread(0, 2);
    int const file = first_file(random);
    std::generate(squares.begin(), squares.end(), [&] {
      return board_square_at(file + spread(random), rank(random));
    });
    break;
  }
  default: {
    std::uniform_int_distribution<std::size_t> earlier(0, pawn_count - 1);
    for (std::size_t pawn = 0; pawn < squares.size(); ++pawn) {
      bool const repeat = pawn > 0 && random() % 3 == 0;
      squares[pawn] =
          repeat ? squares[earlier(random) % pawn] : any_square(random);
    }
    break;
  }
  }
  return squares;
}

struct solved {
  int result;
  eight_pawns record;
};

solved solve(pawn_squares const& squares) {
  eight_pawns pawns;
  std::copy(squares.begin(), squares.end(), std::begin(pawns.squares));
  int const result = solve_captures(pawns);
  return {result, pawns};
}

TEST(solver_property, holds_on_a_seeded_sample_of_positions) {
  std::mt19937 random(20261222);
  int impossible = 0;
  for (int sample = 0; sample < sample_size; ++sample) {
    pawn_squares typed = random_position(random);
    solved const first = solve(typed);
    eight_pawns const& record = first.record;
    pawn_squares sorted = typed;
    // The solver reports the pawns by file, then by rank.
    std::sort(sorted.begin(), sorted.end(),
              [](board_square one, board_square other) {
                return std::pair(board_file(one), board_rank(one)) <
                       std::pair(board_file(other), board_rank(other));
              });
    assignments const possible = enumerate_assignments(sorted);

    std::string trace = "squares";
    for (board_square const square : typed) {
      trace.push_back(' ');
      trace.append(square_name(square));
    }
    SCOPED_TRACE(trace);
    ASSERT_TRUE(std::equal(sorted.begin(), sorted.end(), record.squares));

    for (int pawn = 0; pawn < pawn_count; ++pawn) {
      // Pruning only removes files, and never one that some assignment uses.
      file_set const kept = record.candidates[pawn];
      ASSERT_EQ(kept & ~origin_files(record.squares[pawn]), 0);
      ASSERT_EQ(possible.used_files[static_cast<std::size_t>(pawn)] & ~kept, 0);
    }

    if (possible.cheapest == no_assignment) {
      ++impossible;
      ASSERT_EQ(first.result, -1);
      ASSERT_EQ(record.capture_bound, 0);
      ASSERT_TRUE(std::all_of(std::begin(record.groups),
                              std::end(record.groups),
                              [](file_set group) { return group == 0; }));
    } else {
      ASSERT_LE(record.capture_bound, possible.cheapest);
      ASSERT_EQ(first.result, record.capture_bound > 15 ? -record.capture_bound
                                                        : record.capture_bound);
      file_set every_group = 0;
      for (int pawn = 0; pawn < pawn_count; ++pawn) {
        // Exactly the files some assignment uses are left after pruning.
        ASSERT_EQ(record.candidates[pawn],
                  possible.used_files[static_cast<std::size_t>(pawn)]);
        file_set const group = record.groups[pawn];
        ASSERT_EQ(record.candidates[pawn] & ~group, 0);
        int const sharing = static_cast<int>(std::count(
            std::begin(record.groups), std::end(record.groups), group));
        ASSERT_EQ(count_of(group), sharing);
        every_group |= group;
      }
      ASSERT_EQ(every_group, all_files);
    }

    std::shuffle(typed.begin(), typed.end(), random);
    solved const again = solve(typed);
    ASSERT_EQ(again.result, first.result);
    ASSERT_TRUE(std::equal(std::begin(record.candidates),
                           std::end(record.candidates),
                           std::begin(again.record.candidates)));
    ASSERT_TRUE(std::equal(std::begin(record.groups), std::end(record.groups),
                           std::begin(again.record.groups)));
  }
  // The sample must reach both outcomes to say anything about either.
  EXPECT_GT(impossible, sample_size / 10);
  EXPECT_LT(impossible, sample_size * 9 / 10);
}

} // namespace

} // namespace wendle
