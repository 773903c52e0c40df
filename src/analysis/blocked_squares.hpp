// The blocked squares of a position: squares whose man has stood on them
// from the start of the game to the end, never moving and never taken, so
// that no other man ever entered them or passed over them. And the floods
// that ask, with those squares shut, where a man of some kind can have
// come from.
#pragma once

#include "wendle/board_position.hpp"

namespace wendle {

// The squares held all game by the man that stood on them at the start:
//   - a pawn on its start square: pawns never move back, and none but a
//     pawn of that colour can stand on its start rank, so it is the
//     square's own pawn and has never moved; it stands there now, so it
//     was never taken;
//   - a king, and a rook, with a castling right: the right says neither
//     has moved, and one that was never moved but stands there was never
//     taken;
//   - then, added until nothing more is, a queen, rook, bishop or king on
//     its start square whose every neighbour in its own way of moving (the
//     squares next to it along its lines, for a king those around it) is
//     one of these. The man there at the start could never make a first
//     move: each square it could move to or through holds, at that moment
//     and always, a man of its own colour (the blocked neighbours of a
//     start square are on its own first two ranks). No other man of that
//     kind and colour can have come there either: it would have come from
//     or through one of those neighbours, and no promotion is made on a
//     colour's own first rank. So the man there now is the first, never
//     moved and, standing there now, never taken. A knight's squares are
//     on the third rank, which no man holds from the start, so a knight is
//     never blocked.
square_set blocked_squares(board_position const& board);

// The ways men move, as far as where they can go is concerned: a king and
// a queen step to any neighbour, a rook along ranks and files, a bishop
// along diagonals, a knight by its leaps. A slide is a run of steps, each
// square passed over empty.
enum class move_shape : std::uint8_t { king, rook, bishop, knight };

// The squares of open that can be reached from the seed's squares in open
// by moves of the shape that stop on and pass over squares of open only;
// the flood stops early, with a part of that set, once it holds all of
// wanted.
square_set flood(square_set seed, square_set open, move_shape shape,
                 square_set wanted);

} // namespace wendle
