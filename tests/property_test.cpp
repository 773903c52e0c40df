// The solver against facts that must hold for any eight squares, checked by
// an exhaustive matcher of pawns to origin files written independently here.
#include "analysis/solve_captures.hpp"
#include "position_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <limits>
#include <random>

namespace wendle {

namespace {

constexpr int no_assignment = std::numeric_limits<int>::max();
constexpr int sample_size = 100'000;

using pawn_squares = std::array<Square, pawn_count>;

// Every assignment of distinct origin files, each inside its pawn's
// origin_table set: the cheapest total, and which pawn-file pairs occur in
// at least one of them.
struct assignments {
  int cheapest = no_assignment;
  std::array<FileSet, pawn_count> used_files{};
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
        file_of(squares[static_cast<std::size_t>(std::popcount(taken))]);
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
        found.used_files[pawn] |= static_cast<FileSet>(bit);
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
  std::uniform_int_distribution<int> any_square(0, square_count - 1);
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
      return square_at(file + spread(random), rank(random));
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
  position_record record;
};

solved solve(pawn_squares const& squares) {
  position = position_record{};
  std::copy(squares.begin(), squares.end(), std::begin(position.squares));
  int const result = solve_captures();
  return {result, position};
}

class solver_property : public position_fixture {};

TEST_F(solver_property, holds_on_a_seeded_sample_of_positions) {
  std::mt19937 random(20261222);
  int impossible = 0;
  for (int sample = 0; sample < sample_size; ++sample) {
    pawn_squares typed = random_position(random);
    solved const first = solve(typed);
    position_record const& record = first.record;
    pawn_squares sorted = typed;
    std::sort(sorted.begin(), sorted.end());
    assignments const possible = enumerate_assignments(sorted);

    std::string trace = "squares";
    for (Square const square : typed) {
      trace.push_back(' ');
      trace.append(square_name(square));
    }
    SCOPED_TRACE(trace);
    ASSERT_TRUE(std::equal(sorted.begin(), sorted.end(), record.squares));

    for (int pawn = 0; pawn < pawn_count; ++pawn) {
      // Pruning only removes files, and never one that some assignment uses.
      FileSet const kept = record.candidates[pawn];
      ASSERT_EQ(kept & ~origin_files(record.squares[pawn]), 0);
      ASSERT_EQ(possible.used_files[static_cast<std::size_t>(pawn)] & ~kept, 0);
    }

    if (possible.cheapest == no_assignment) {
      ++impossible;
      ASSERT_EQ(first.result, -1);
      ASSERT_EQ(record.capture_bound, 0);
      ASSERT_TRUE(std::all_of(std::begin(record.groups),
                              std::end(record.groups),
                              [](FileSet group) { return group == 0; }));
    } else {
      ASSERT_LE(record.capture_bound, possible.cheapest);
      ASSERT_EQ(first.result, record.capture_bound > 15 ? -record.capture_bound
                                                        : record.capture_bound);
      FileSet every_group = 0;
      for (int pawn = 0; pawn < pawn_count; ++pawn) {
        // Exactly the files some assignment uses are left after pruning.
        ASSERT_EQ(record.candidates[pawn],
                  possible.used_files[static_cast<std::size_t>(pawn)]);
        FileSet const group = record.groups[pawn];
        ASSERT_EQ(record.candidates[pawn] & ~group, 0);
        int const sharing = static_cast<int>(std::count(
            std::begin(record.groups), std::end(record.groups), group));
        ASSERT_EQ(set_size(group), sharing);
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
