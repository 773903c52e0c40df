// A bound of the capture search, column by column: how each pawn now on a
// file first leaves it, and what those ways cost each side in captures,
// in pawns it can lose and in promotions, summed over the files and held
// against what the two sides have left. A state fails it only when no
// choice of ways for the eight files fits every limit at once, so that no
// continuation of the state reaches the goal.
#pragma once

#include <array>
#include <cstdint>

namespace wendle {

namespace column_bound {

// What the goal asks of one file: its pawns' colours without the pawns
// that never moved (file_code form), and which promotions those block.
struct goal_column {
  std::uint8_t code = 1;
  bool white_blocked = false; // a black pawn above never moves
  bool black_blocked = false; // a white pawn below never moves
};

// What a state has left for the rest of the way, per side (0 white, 1
// black): captures to make, pawns it can lose and promotions still needed.
struct limits {
  std::array<int, 2> captures{};
  std::array<int, 2> spare_pawns{};
  std::array<int, 2> promotions{};
  // Of the promotions, those to bishops of each square colour.
  std::array<int, 2> light_bishops{};
  std::array<int, 2> dark_bishops{};
};

// One way of a file: its leavers, captured pawns, arrivals and promoters
// of each side, in the order column_bound.cpp gives.
using way = std::array<std::uint8_t, 8>;

// A combination of the files so far, for both sides: what it has spent,
// as bytes that are every one the smaller the better (their order is told
// in column_bound.cpp). Bytes stay below 128, so that one subtraction
// compares eight of them.
struct combination {
  // No initialiser: the search makes many and fills each; combination{}
  // is all zero.
  std::array<std::uint8_t, 16> bytes;

  [[nodiscard]] bool no_greater_than(combination const& other) const;
};

inline constexpr int frontier_size = 512;

// The combinations that no other one beats.
struct frontier {
  int count = 0;
  std::array<combination, frontier_size> entries;

  // Keeps the candidate unless one kept beats it, and drops those it
  // beats; false when there is no room left.
  bool add(combination const& candidate);
};

class bound {
public:
  // The goal's files; a file's fixed pawns must already be left out of
  // the codes given to fits, as they are of the goal's.
  explicit bound(std::array<goal_column, 8> const& goal);

  // Whether some choice of ways fits: -1 when none does; otherwise the
  // most captures that a fitting choice leaves unused, a measure of how
  // loosely the state is bound, or plenty when a table ran out of room, so
  // that a full table never rules a state out.
  int slack(std::array<std::uint8_t, 8> const& codes, limits const& left);
  static constexpr int plenty = 64;

private:
  // The answers given so far, by codes and limits: the same files and
  // counts come up under many states (which differ in what a piece may
  // take next) and again in each pass of the search.
  struct answer {
    std::uint64_t codes = 0; // no state has all-zero codes: never found
    std::uint64_t limits = 0;
    int slack = 0;
  };
  static constexpr int answer_bits = 12;
  answer* remembered(std::array<std::uint8_t, 8> const& codes,
                     limits const& left);
  int work_out(std::array<std::uint8_t, 8> const& codes, limits const& left);

  static constexpr int code_count = 128;
  static constexpr int pool_size = 8192;
  struct slot {
    std::int16_t first = -1; // -1 not yet worked out, -2 too many ways
    std::int16_t count = 0;
  };

  slot const& ways_of(int file, unsigned code);
  bool keep_unbeaten(int start, way const& made);
  bool arrivals_beyond(std::array<std::uint8_t, 8> const& codes,
                       std::array<std::array<int, 8>, 2>& beyond);

  std::array<goal_column, 8> goal_;
  std::array<std::array<slot, code_count>, 8> slots_{};
  std::array<way, pool_size> pool_{};
  int used_ = 0;
  std::array<frontier, 2> frontiers_{}; // the files so far and the next
  std::array<answer, std::size_t{1} << answer_bits> answers_{};
};

} // namespace column_bound

} // namespace wendle
