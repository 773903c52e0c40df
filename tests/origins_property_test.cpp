// find_pawn_origins, with and without its listing, against a brute-force
// enumeration of every assignment of distinct origin files, on random pawn sets
// of every size 0 to 8, both colours, with and without a pawn that an
// en-passant square says has just stepped two squares.
#include "wendle/pawn_origins.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <vector>

namespace wendle {

namespace {

struct brute_force {
  std::vector<int> files;   // each pawn's home file
  std::vector<int> reaches; // each pawn's set of possible origin files
  std::vector<int> used;    // union of files over complete assignments
  std::vector<int> chosen;
  int least = 1 << 20;
  bool any = false;

  void search(std::size_t pawn, int taken, int cost) {
    if (pawn == files.size()) {
      any = true;
      least = std::min(least, cost);
      for (std::size_t each = 0; each < files.size(); ++each) {
        used[each] |= 1 << chosen[each];
      }
      return;
    }
    for (int file = 0; file < 8; ++file) {
      if ((reaches[pawn] >> file & 1) != 0 && (taken >> file & 1) == 0) {
        chosen[pawn] = file;
        search(pawn + 1, taken | 1 << file,
               cost + std::abs(file - files[pawn]));
      }
    }
  }
};

int reach_of(board_square square, colour side, board_square just_stepped) {
  int const file = board_file(square);
  if (square == just_stepped) {
    return 1 << file;
  }
  int const rank = board_rank(square);
  int const steps = side == colour::white ? rank - 2 : 7 - rank;
  int set = 0;
  for (int origin = 0; origin < 8; ++origin) {
    set |= std::abs(origin - file) <= steps ? 1 << origin : 0;
  }
  return set;
}

TEST(origins_property, agree_with_every_assignment_enumerated) {
  std::mt19937 random(20261222U);
  int assignable = 0;
  int stepped_cases = 0;
  for (int sample = 0; sample < 40000; ++sample) {
    int const count = sample % 9;
    colour const side = (sample / 9) % 2 == 0 ? colour::white : colour::black;
    // Half the samples crowd the pawns onto two to four files (twelve
    // squares at least, room for eight), where assignments
    // are scarce and most interesting.
    int const first_file = static_cast<int>(random() % 8);
    int const width = sample % 4 < 2 ? 8 : 2 + static_cast<int>(random() % 3);
    square_set pawns = 0;
    while (std::popcount(pawns) < count) {
      int const file =
          (first_file + static_cast<int>(random() % 8) % width) % 8;
      int const rank = 2 + static_cast<int>(random() % 6);
      pawns |= square_bit(board_square_at(file, rank));
    }
    board_square just_stepped = no_square;
    int const step_rank = side == colour::white ? 4 : 5;
    if (sample % 3 == 0) {
      for (board_square square = 0; square < 64; ++square) {
        if ((pawns & square_bit(square)) != 0 &&
            board_rank(square) == step_rank) {
          just_stepped = square;
          ++stepped_cases;
          break;
        }
      }
    }

    brute_force expected;
    for (int file = 0; file < 8; ++file) {
      for (int rank = 2; rank <= 7; ++rank) {
        board_square const square = board_square_at(file, rank);
        if ((pawns & square_bit(square)) != 0) {
          expected.files.push_back(file);
          expected.reaches.push_back(reach_of(square, side, just_stepped));
        }
      }
    }
    expected.used.assign(expected.files.size(), 0);
    expected.chosen.assign(expected.files.size(), 0);
    expected.search(0, 0, 0);

    pawn_origins const found = find_pawn_origins(pawns, side, just_stepped);
    origin_listing const listing = list_origins(found);
    // The reports' listing comes from the form that lists as it judges: it
    // must judge as the verdict's own.
    origin_listing listed;
    pawn_origins const judged =
        find_pawn_origins(pawns, side, just_stepped, listed);
    ASSERT_EQ(found.count, count);
    ASSERT_EQ(listing.count, count);
    ASSERT_EQ(listed.count, count);
    ASSERT_EQ(found.assignable, expected.any) << "sample " << sample;
    ASSERT_EQ(judged.assignable, expected.any) << "sample " << sample;
    if (expected.any) {
      ++assignable;
      ASSERT_EQ(found.captures, expected.least) << "sample " << sample;
      ASSERT_EQ(judged.captures, expected.least) << "sample " << sample;
    }
    for (std::size_t pawn = 0; pawn < expected.files.size(); ++pawn) {
      ASSERT_EQ(listing.reach[pawn], expected.reaches[pawn]);
      ASSERT_EQ(listing.files[pawn],
                expected.any ? expected.used[pawn] : expected.reaches[pawn])
          << "sample " << sample << ", pawn " << pawn;
    }
  }
  // The samples must cover both outcomes and the pin for the test to mean
  // anything.
  EXPECT_GT(assignable, 10000);
  EXPECT_LT(assignable, 39000);
  EXPECT_GT(stepped_cases, 2000);
}

} // namespace

} // namespace wendle
