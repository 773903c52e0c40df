// The move generator's moves and positions in the terms of the plain
// generator of mailbox_moves.hpp, so that the two can be compared.
#pragma once

#include "mailbox_moves.hpp"
#include "moves/chess_move.hpp"
#include "moves/legal_moves.hpp"
#include "wendle/board_position.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace wendle {

// "e2e4", "e7e8q"; castling as the king's move.
inline std::string coordinates_of(chess_move move) {
  // Files count from 0 and ranks from 1, hence the bases 'a' and '0': file 4, rank 3 gives e3.
  std::string text{static_cast<char>('a' + board_file(move.from())),
                   static_cast<char>('0' + board_rank(move.from())),
                   static_cast<char>('a' + board_file(move.to())),
                   static_cast<char>('0' + board_rank(move.to()))};
  if (move.is_promotion()) {
    // Indexed by man_kind, so the order must be that of the enumeration. The letters stay lower
    // case for both colours, as in d2d1q.
    constexpr std::array<char, 6> letters{'k', 'q', 'r', 'b', 'n', 'p'};
    text += letters[static_cast<std::size_t>(move.promoted_to())];
  }
  return text;
}

// The legal moves in coordinates, sorted.
inline std::vector<std::string> generated_moves(board_position const& board) {
  move_list moves;
  generate_legal_moves(board, moves);
  std::vector<std::string> names;
  std::transform(moves.begin(), moves.end(), std::back_inserter(names),
                 [](chess_move move) { return coordinates_of(move); });
  // The two generators need not list moves in the same order; sorting lets their lists be compared
  // as they stand.
  std::sort(names.begin(), names.end());
  return names;
}

inline std::vector<std::string> mailbox_moves(mailbox_board const& board) {
  std::vector<mailbox_move> const moves = mailbox_legal_moves(board);
  std::vector<std::string> names;
  // Picks the overload of coordinates_of for mailbox_move; its spelling must match the one above,
  // or equal moves would compare unequal.
  std::transform(moves.begin(), moves.end(), std::back_inserter(names),
                 [](mailbox_move const& move) { return coordinates_of(move); });
  std::sort(names.begin(), names.end());
  return names;
}

inline mailbox_board mailbox_of(board_position const& position) {
  constexpr std::array<char, 6> letters{'k', 'q', 'r', 'b', 'n', 'p'};
  mailbox_board board;
  // The loops below write occupied squares only, so the empty ones are set first.
  board.squares.fill('.');
  for (colour const side : both_colours) {
    for (int kind = 0; kind < kind_count; ++kind) {
      square_set const men = position.of(side, static_cast<man_kind>(kind));
      char const letter = letters[static_cast<std::size_t>(kind)];
      for (board_square square = 0; square < 64; ++square) {
        if ((men & square_bit(square)) != 0) {
          // Case carries the colour: 'q' - 'a' + 'A' is 'Q'.
          board.squares[static_cast<std::size_t>(square)] =
              side == colour::white ? static_cast<char>(letter - 'a' + 'A')
                                    : letter;
        }
      }
    }
  }
  board.white_to_move = position.side_to_move == colour::white;
  // Letters are appended below, so whatever the default holds must go first.
  board.castling.clear();
  // The letter at index n stands for bit n of castling: a value of 5 has bits 0 and 2 set and
  // gives Kk.
  constexpr std::array<char, 4> rights{'K', 'Q', 'k', 'q'};
  for (std::size_t right = 0; right < rights.size(); ++right) {
    if ((position.castling & (1U << right)) != 0) {
      board.castling += rights[right];
    }
  }
  // FEN writes the absence of rights as a dash.
  if (board.castling.empty()) {
    board.castling = "-";
  }
  board.en_passant = position.en_passant;
  return board;
}

} // namespace wendle
