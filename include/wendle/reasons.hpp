// Every way a position can be proved impossible, as one set of bits in the
// order the reports list them, and the one table of their codes and
// sentences that every printer reads.
#pragma once

#include "wendle/language_check.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

namespace wendle {

enum class reason : std::uint8_t {
  kings,
  back_rank_pawn,
  opponent_in_check,
  checkers,
  castling,
  en_passant,
  promotions,
  pawn_structure,
  pawn_captures,
  capture_sequence,
  no_last_move,
  // After the older reasons, so that their bits keep their values.
  caged_man,
  promotions_in_reach,
  capture_ranks,
};

inline constexpr int reason_count = 14;
// A reason added to the enum but not counted (or the other way round)
// stops the build here; one left out of the table stops it below.
static_assert(static_cast<int>(reason::capture_ranks) + 1 == reason_count,
              "reason_count counts the reasons, capture_ranks the last");

using reason_set = std::uint16_t;
static_assert(reason_count <= 16, "a reason_set holds a bit for each reason");

constexpr reason_set reason_bit(reason which) {
  return static_cast<reason_set>(1U << static_cast<unsigned>(which));
}

struct reason_entry {
  reason which;
  std::string_view code;
  std::string_view sentence;
};

inline constexpr std::array<reason_entry, reason_count> reason_table{{
    {reason::kings, "kings", "not exactly one king of each colour"},
    {reason::back_rank_pawn, "back-rank-pawn", "a pawn on rank 1 or 8"},
    {reason::opponent_in_check, "opponent-in-check",
     "the side not to move is in check"},
    {reason::checkers, "checkers",
     "the side to move is checked by more than two men, or by two of which "
     "neither is a queen, rook or bishop"},
    {reason::castling, "castling",
     "a castling right whose king or rook is not on its home square"},
    {reason::en_passant, "en-passant", "the en-passant square does not fit"},
    {reason::promotions, "promotions",
     "a colour needs more promotions than it has pawns missing"},
    {reason::pawn_structure, "pawn-structure",
     "a colour's pawns cannot all have distinct origin files"},
    {reason::pawn_captures, "pawn-captures",
     "a colour's pawns need more captures than the other colour has men "
     "missing"},
    {reason::capture_sequence, "capture-sequence",
     "no sequence of captures and promotions turns the starting pawns and "
     "pieces into these"},
    {reason::no_last_move, "no-last-move",
     "no move of the side not to move can have led to the position"},
    {reason::caged_man, "caged-man",
     "a man stands where none of its kind and colour can have come, past the "
     "men that never moved, from a square it started or was promoted on"},
    {reason::promotions_in_reach, "promotions-in-reach",
     "a colour needs more promotions than it has pawns missing, once its men "
     "come only from squares the men that never moved leave in reach"},
    {reason::capture_ranks, "capture-ranks",
     "no sequence of captures and promotions that turns the starting pawns "
     "and pieces into these fits the pawns' ranks"},
}};

constexpr bool table_in_order() {
  for (std::size_t index = 0; index < reason_table.size(); ++index) {
    if (static_cast<std::size_t>(reason_table[index].which) != index) {
      return false;
    }
  }
  return true;
}
static_assert(table_in_order(), "the table is indexed by the reason");

constexpr reason_entry const& entry_of(reason which) {
  return reason_table[static_cast<std::size_t>(which)];
}

} // namespace wendle
