// The moves the side not to move can have made last: every move that leads
// to the position, taken back, whose earlier position leaves the side to
// move now (the side not to move then) out of check.
#pragma once

#include "wendle/language_check.hpp"

#include "wendle/board_position.hpp"

#include <cstdint>

namespace wendle {

enum class retraction_kind : std::uint8_t {
  move,
  capture,
  en_passant,
  promotion,
  promotion_capture,
  castling,
};

struct retraction {
  retraction_kind kind = retraction_kind::move;
  man_kind moved = man_kind::pawn;   // what stood on from before the move
  man_kind arrived = man_kind::pawn; // what stands on to now
  man_kind taken = man_kind::pawn;   // for captures: what it took
  board_square from = no_square;     // for castling, the king's squares
  board_square to = no_square;
  board_square taken_on = no_square; // to, or the pawn's square en passant
};

// The position before the move, with the side that made it to move, no
// castling rights and no en-passant square.
board_position position_before(board_position const& board,
                               retraction const& move);

// For a board with one king a side and no pawn on rank 1 or 8. The pawn on
// just_stepped (no_square for none) has just made its double step, which is
// then the only move taken back.
struct last_move_request {
  board_square just_stepped = no_square;
  retraction* found = nullptr; // receives up to room of them when not null
  int room = 0;
};

// How many moves can have been made last, counting each kind of man a
// capture can have taken apart; with no room asked for, stops at the first.
int find_last_moves(board_position const& board, last_move_request request);

} // namespace wendle
