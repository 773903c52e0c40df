/*
 * Runs solve_captures on a table of pawn placements and checks everything it leaves behind: the
 * return value, the capture bound and, for each pawn, its square, candidate files and group files.
 * Each table row holds the squares as given and the expected record, written as text. The
 * parameterised test builds a record from the row, lets the solver rewrite it in place, then turns
 * the sets back into letters to compare them.
 */
#include "eight_squares/solve_captures.hpp"
#include "pawn_names.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace wendle {

namespace {

using names = std::array<std::string_view, pawn_count>;

struct solver_case {
  std::string_view what;
  // Start squares in the order the solver receives them, which need not be sorted; they also make
  // up the test's name.
  names typed;
  // Totals up to 15 come back as they are and larger ones negated, so 16 gives -16. That leaves -1
  // free to mean that no assignment exists.
  int result;
  // Stays positive when the result is negated; the impossible cases expect 0.
  int capture_bound;
  // Ordered by file, then rank. Entries of candidates and groups follow this order, not that of
  // typed.
  names sorted;
  // Files left to each pawn after pruning. In the impossible cases pruning stops at the deficit,
  // so sets can be half reduced: in "impossible after a reduction" e4 still lists g although g2
  // can only have g.
  names candidates;
  // Union of the candidate sets that overlap, directly or through other pawns. In the usage
  // example e4 has candidates cdefg but group cdefgh; c to g go to the pawns before it, so it is
  // handed h, three files away.
  names groups;
  // Names the case in test listings instead of dumping its bytes.
  friend void PrintTo(solver_case const& entry, std::ostream* out) {
    *out << entry.what;
  }
};

// Expected by every case whose result is -1, where no grouping takes place.
constexpr names no_groups{"", "", "", "", "", "", "", ""};

// clang-format off
const std::vector<solver_case> solver_cases{
  {"usage example: tight pair reserves a and b, e4 is handed h",
   {"a2", "b2", "b4", "b5", "b6", "c7", "d6", "e4"}, 15, 15,
   {"a2", "b2", "b4", "b5", "b6", "c7", "d6", "e4"},
   {"a", "b", "cd", "cde", "cdef", "cdefgh", "cdefgh", "cdefg"},
   {"a", "b", "cdefgh", "cdefgh", "cdefgh", "cdefgh", "cdefgh", "cdefgh"}},
  {"reverse start squares are sorted",
   {"h2", "g2", "f2", "e2", "d2", "c2", "b2", "a2"}, 0, 0,
   {"a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2"},
   {"a", "b", "c", "d", "e", "f", "g", "h"},
   {"a", "b", "c", "d", "e", "f", "g", "h"}},
  {"one capture: g3 keeps only h",
   {"a2", "b2", "c2", "d2", "e2", "f2", "g2", "g3"}, 1, 1,
   {"a2", "b2", "c2", "d2", "e2", "f2", "g2", "g3"},
   {"a", "b", "c", "d", "e", "f", "g", "h"},
   {"a", "b", "c", "d", "e", "f", "g", "h"}},
  {"crowded seventh rank, repeated squares",
   {"d7", "d7", "d7", "d7", "e7", "e7", "e7", "e7"}, 12, 12,
   {"d7", "d7", "d7", "d7", "e7", "e7", "e7", "e7"},
   {"abcdefgh", "abcdefgh", "abcdefgh", "abcdefgh",
    "abcdefgh", "abcdefgh", "abcdefgh", "abcdefgh"},
   {"abcdefgh", "abcdefgh", "abcdefgh", "abcdefgh",
    "abcdefgh", "abcdefgh", "abcdefgh", "abcdefgh"}},
  {"total 16 is negated, bound kept positive",
   {"a2", "a5", "b5", "b7", "c2", "c6", "d6", "d7"}, -16, 16,
   {"a2", "a5", "b5", "b7", "c2", "c6", "d6", "d7"},
   {"a", "bd", "bde", "bdefg", "c", "bdefg", "bdefgh", "bdefgh"},
   {"a", "bdefgh", "bdefgh", "bdefgh", "c", "bdefgh", "bdefgh", "bdefgh"}},
  {"reductions feed each other within one sweep",
   {"h7", "h6", "h5", "h4", "h3", "h2", "a7", "a6"}, -16, 16,
   {"a6", "a7", "h2", "h3", "h4", "h5", "h6", "h7"},
   {"ab", "ab", "h", "g", "f", "e", "d", "c"},
   {"ab", "ab", "h", "g", "f", "e", "d", "c"}},
  {"group sets with holes",
   {"b4", "e2", "e3", "e5", "e6", "g2", "h5", "h6"}, 9, 9,
   {"b4", "e2", "e3", "e5", "e6", "g2", "h5", "h6"},
   {"abc", "e", "df", "bc", "abc", "g", "fh", "dfh"},
   {"abc", "e", "dfh", "abc", "abc", "g", "dfh", "dfh"}},
  {"bound below every assignment inside the candidate sets",
   {"a4", "c6", "d6", "d7", "e2", "e4", "f3", "g2"}, 5, 5,
   {"a4", "c6", "d6", "d7", "e2", "e4", "f3", "g2"},
   {"abc", "abcd", "abcdh", "abcdh", "e", "cd", "f", "g"},
   {"abcdh", "abcdh", "abcdh", "abcdh", "e", "abcdh", "f", "g"}},
  {"the last subset visited, the first pawn alone, reserves its file",
   {"f2", "f7", "f7", "f7", "f7", "f7", "f7", "f7"}, -18, 18,
   {"f2", "f7", "f7", "f7", "f7", "f7", "f7", "f7"},
   {"f", "abcdegh", "abcdegh", "abcdegh", "abcdegh", "abcdegh", "abcdegh",
    "abcdegh"},
   {"f", "abcdegh", "abcdegh", "abcdegh", "abcdegh", "abcdegh", "abcdegh",
    "abcdegh"}},
  {"impossible at the first subset: a repeated start square",
   {"a2", "a2", "c2", "d2", "e2", "f2", "g2", "h2"}, -1, 0,
   {"a2", "a2", "c2", "d2", "e2", "f2", "g2", "h2"},
   {"a", "a", "c", "d", "e", "f", "g", "h"}, no_groups},
  {"impossible at the first subset: six files for eight pawns",
   {"a7", "a6", "a5", "a4", "a3", "a2", "b2", "c2"}, -1, 0,
   {"a2", "a3", "a4", "a5", "a6", "a7", "b2", "c2"},
   {"a", "ab", "abc", "abcd", "abcde", "abcdef", "b", "c"}, no_groups},
  {"impossible at a late subset, nothing reduced",
   {"a2", "a3", "b2", "c2", "d2", "e2", "f2", "h7"}, -1, 0,
   {"a2", "a3", "b2", "c2", "d2", "e2", "f2", "h7"},
   {"a", "ab", "b", "c", "d", "e", "f", "cdefgh"}, no_groups},
  {"impossible after a reduction",
   {"a2", "c5", "e4", "f5", "g2", "g6", "h2", "h3"}, -1, 0,
   {"a2", "c5", "e4", "f5", "g2", "g6", "h2", "h3"},
   {"a", "b", "cdefg", "cdefgh", "g", "cdefgh", "h", "gh"}, no_groups},
  {"impossible with a candidate set emptied",
   {"c3", "g2", "g3", "g7", "g2", "c6", "g4", "c2"}, -1, 0,
   {"c2", "c3", "c6", "g2", "g2", "g3", "g4", "g7"},
   {"c", "bd", "a", "g", "g", "fh", "e", ""}, no_groups},
};
// clang-format on

class solver_test : public ::testing::TestWithParam<solver_case> {};

TEST_P(solver_test, leaves_the_record_as_described) {
  solver_case const& expected = GetParam();
  // Not const, because the solver sorts and fills this record.
  eight_pawns pawns = pawns_on(expected.typed);

  // Has to come before the other checks, which read what this call writes.
  EXPECT_EQ(solve_captures(pawns), expected.result);
  EXPECT_EQ(pawns.capture_bound, expected.capture_bound);
  for (int pawn = 0; pawn < pawn_count; ++pawn) {
    auto const index = static_cast<std::size_t>(pawn);
    SCOPED_TRACE("pawn " + std::to_string(pawn));
    EXPECT_EQ(square_name(pawns.squares[pawn]), expected.sorted[index]);
    EXPECT_EQ(file_letters(pawns.candidates[pawn]), expected.candidates[index]);
    EXPECT_EQ(file_letters(pawns.groups[pawn]), expected.groups[index]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    positions, solver_test, ::testing::ValuesIn(solver_cases),
    [](::testing::TestParamInfo<solver_case> const& param_info) {
      // Test names allow only letters, digits and underscores, so the squares are used rather than
      // the description with its spaces and punctuation.
      std::string name;
      for (std::string_view const square : param_info.param.typed) {
        name += square;
      }
      // The index keeps names unique even if two rows list the same squares; the first row becomes
      // a2b2b4b5b6c7d6e4_0.
      return name + "_" + std::to_string(param_info.index);
    });

} // namespace

} // namespace wendle
