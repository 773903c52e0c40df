// A 64-bit key of a position for the search's table: Zobrist hashing,
// one fixed random number for each man on each square, the side to move,
// each castling right and each en-passant square, exclusive-ored.
#pragma once

#include "wendle/board_position.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace wendle {

namespace position_key_detail {

// splitmix64: well-spread numbers from a counter, the same on every build.
constexpr std::uint64_t mixed(std::uint64_t counter) {
  std::uint64_t value = counter * 0x9E3779B97F4A7C15U + 0x9E3779B97F4A7C15U;
  value = (value ^ (value >> 30U)) * 0xBF58476D1CE4E5B9U;
  value = (value ^ (value >> 27U)) * 0x94D049BB133111EBU;
  return value ^ (value >> 31U);
}

// 12 sets of 64 squares, then the side, 16 castling codes, 64 squares.
inline constexpr std::size_t key_count = man_set_count * 64 + 1 + 16 + 64;

using key_table = std::array<std::uint64_t, key_count>;

constexpr key_table make_keys() {
  key_table made{};
  std::uint64_t counter = 0;
  std::generate(made.begin(), made.end(),
                [&counter] { return mixed(counter++); });
  return made;
}

inline constexpr key_table keys = make_keys();

} // namespace position_key_detail

constexpr std::uint64_t position_key(board_position const& position) {
  using position_key_detail::keys;
  std::uint64_t key = 0;
  for (std::size_t set = 0; set < man_set_count; ++set) {
    for (square_set men = position.men[set]; men != 0; men &= men - 1) {
      key ^= keys[set * 64 + static_cast<std::size_t>(std::countr_zero(men))];
    }
  }
  std::size_t const side = man_set_count * 64;
  key ^= position.side_to_move == colour::black ? keys[side] : 0;
  key ^= keys[side + 1 + position.castling];
  if (position.en_passant != no_square) {
    key ^= keys[side + 17 + static_cast<std::size_t>(position.en_passant)];
  }
  return key;
}

} // namespace wendle
