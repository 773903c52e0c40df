// A move in sixteen bits: the square it leaves, the square it goes to and
// its kind, enough with the position to play it.
#pragma once

#include "wendle/board_position.hpp"

#include <cstdint>

namespace wendle {

// The kind's bit 2 says that a man is taken, bit 3 that a pawn promotes;
// a promotion's two low bits name the new piece.
enum class move_kind : std::uint8_t {
  quiet = 0,
  double_step = 1,
  kingside_castling = 2,
  queenside_castling = 3,
  capture = 4,
  en_passant = 5,
  promotion = 8,            // + 0 queen, 1 rook, 2 bishop, 3 knight
  capturing_promotion = 12, // the same
};

// For castling, from and to are the king's squares.
struct chess_move {
  std::uint16_t bits;

  static constexpr chess_move of(board_square from, board_square arrival,
                                 move_kind kind) {
    return {static_cast<std::uint16_t>(static_cast<unsigned>(from) |
                                       (static_cast<unsigned>(arrival) << 6U) |
                                       (static_cast<unsigned>(kind) << 12U))};
  }
  // The piece is a queen, rook, bishop or knight.
  static constexpr chess_move promotion(board_square from, board_square arrival,
                                        man_kind piece, bool capture) {
    auto const base =
        capture ? move_kind::capturing_promotion : move_kind::promotion;
    return of(from, arrival,
              static_cast<move_kind>(static_cast<unsigned>(base) +
                                     static_cast<unsigned>(piece) - 1U));
  }

  [[nodiscard]] constexpr board_square from() const {
    return static_cast<board_square>(bits & 63U);
  }
  [[nodiscard]] constexpr board_square to() const {
    return static_cast<board_square>((bits >> 6U) & 63U);
  }
  [[nodiscard]] constexpr move_kind kind() const {
    return static_cast<move_kind>(bits >> 12U);
  }
  [[nodiscard]] constexpr bool is_capture() const {
    return ((bits >> 12U) & 4U) != 0;
  }
  [[nodiscard]] constexpr bool is_promotion() const {
    return ((bits >> 12U) & 8U) != 0;
  }
  [[nodiscard]] constexpr bool is_castling() const {
    return kind() == move_kind::kingside_castling ||
           kind() == move_kind::queenside_castling;
  }
  // For a promotion: the new piece.
  [[nodiscard]] constexpr man_kind promoted_to() const {
    return static_cast<man_kind>(1U + ((bits >> 12U) & 3U));
  }

  friend constexpr bool operator==(chess_move, chess_move) = default;
};

static_assert(static_cast<unsigned>(man_kind::queen) == 1 &&
              static_cast<unsigned>(man_kind::knight) == 4);
static_assert(chess_move::promotion(52, 61, man_kind::knight, true)
                  .promoted_to() == man_kind::knight);
static_assert(
    chess_move::promotion(52, 61, man_kind::knight, true).is_capture());
static_assert(!chess_move::of(12, 28, move_kind::double_step).is_capture());
static_assert(chess_move::of(12, 28, move_kind::double_step).to() == 28);

} // namespace wendle
