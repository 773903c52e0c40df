// The eight-square report fits the room the front end gives it: a report
// cut short would still be written, and end as a success.
#include "eight_squares/pawn_report.hpp"
#include "eight_squares/solve_captures.hpp"
#include "pawn_names.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace wendle {

namespace {

struct long_report {
  std::string_view what;
  std::array<std::string_view, pawn_count> squares;
  std::size_t fen_length; // the FEN line, its line end left out
};

// clang-format off
const std::vector<long_report> long_reports{
  {"a three-character bound", {"h7", "h6", "h5", "h4", "h3", "h2", "a7", "a6"}, 25},
  {"the longest FEN field: two ranks of 1P1P4, four of 1P6",
   {"b7", "d7", "b6", "d6", "b5", "b4", "b3", "b2"}, 33},
  {"no assignment: empty group sets", {"a2", "a2", "c2", "d2", "e2", "f2", "g2", "h2"}, 24},
};
// clang-format on

TEST(pawn_report, fits_its_room_whole) {
  for (long_report const& entry : long_reports) {
    SCOPED_TRACE(entry.what);
    eight_pawns pawns = pawns_on(entry.squares);
    int const bound = solve_captures(pawns);
    std::array<char, pawn_report_room> storage{};
    text_buffer report(storage.data(), storage.size());
    write_pawn_report(pawns, bound, report);

    ASSERT_FALSE(report.overflowed());
    std::string_view const text = report.text();
    // The bound, eight diagram rows, the FEN field, an empty line, eight
    // origin lines and an empty line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 20);
    EXPECT_TRUE(text.starts_with(
        "Number of captures>=" + std::to_string(bound) + "\n"));
    EXPECT_TRUE(text.ends_with("\n\n"));
    // Past the bound's line and the diagram's eight rows of nine.
    std::size_t const fen_start = text.find('\n') + 1 + std::size_t{72};
    std::string_view const fen =
        text.substr(fen_start, text.find('\n', fen_start) - fen_start);
    EXPECT_EQ(fen.size(), entry.fen_length) << fen;
    EXPECT_TRUE(fen.starts_with("8/") && fen.ends_with("/K6k")) << fen;
  }
}

} // namespace

} // namespace wendle
