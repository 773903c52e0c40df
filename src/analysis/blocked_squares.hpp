// The blocked squares of a position: squares whose man has stood on them
// from the start of the game to the end, never moving and never taken, so
// that no other man ever entered them or passed over them. And the
// regions they leave, which say where a man of some kind can have come
// from.
#pragma once

#include "wendle/board_position.hpp"

namespace wendle {

// The squares held all game by the man that stood on them at the start:
//   - a pawn on its start square: a pawn only ever moves forward, and
//     none stands behind its start rank, so it is the square's own pawn
//     and has never moved; it stands there now, so it was never taken;
//   - a king, and a rook, with a castling right: the right says neither
//     has moved, and one that was never moved but stands there was never
//     taken;
//   - then a bishop, and after the bishops a queen, on its start square
//     whose every neighbour in its own way of moving (the squares next to
//     it along its lines) is one of these. The man there at the start could
//     never make a first move: each square it could move to or through holds,
//     at that moment and always, a man of its own colour (the blocked
//     neighbours of a start square are on its own first two ranks). No other
//     man of that kind and colour can have come there either: it would have
//     come from or through one of those neighbours, and no promotion is made on
//     a colour's own first rank. So the man there now is the first, never moved
//     and, standing there now, never taken. A knight's squares are on the third
//     rank, which no man holds from the start, so a knight is never blocked;
//     nor, by this rule, a rook or a king (the .cpp says why).
square_set blocked_squares(board_position const& board);

// The ways men move, as far as where they can go is concerned: a king and
// a queen step to any neighbour, a rook along ranks and files, a bishop
// along diagonals, a knight by its leaps. A slide is a run of steps, each
// square passed over empty, so where a slider can go through open squares
// is where steps through them lead.
enum class move_shape : std::uint8_t { king, rook, bishop, knight };

// The squares of ranks 1 and 8, not blocked, from which no moves of the
// shape lead, through squares not blocked, to ranks 2 to 7. Blocked
// squares are all on ranks 1, 2, 7 and 8, so ranks 3 to 6 are open; those
// squares are joined by moves of every shape (for bishops, those of each
// square colour), and every open square of ranks 2 and 7 steps onto them
// (a knight leaps onto them from anywhere), so the open squares of ranks 2
// to 7 lie in one region (one a square colour, for bishops) that a man of
// the shape can cross, and the other open squares of the board are those
// that step into it, straight or, for kings, queens and rooks, along
// their back rank first. The rest are the pockets: a man in one stays in
// it, and one outside never enters it.
// Of the squares among, those in pockets.
square_set back_rank_pockets(square_set blocked, move_shape shape,
                             square_set among);

// Squares asked about for each shape but the knight's.
struct shaped_squares {
  square_set kings; // kings and queens
  square_set rooks;
  square_set bishops;
};

// Whether none of the squares is in a pocket of its shape: as
// back_rank_pockets three times, for less work.
bool clear_of_pockets(square_set blocked, shaped_squares const& asked);

// The squares a man of the shape on one of the seeds' open squares can
// reach, and so can have come from, by moves that stop on and pass over
// open squares only; pockets are back_rank_pockets(blocked, shape, all).
// From outside the pockets that is every open square outside them (of the
// seed's square colour, for a bishop), as above. From inside one, the
// squares of its pocket joined to it along the rank: any other step
// leaves the back rank, onto a square that would join it to the rest; and
// for a bishop, whose steps all leave the rank, the square alone.
square_set region_of(square_set blocked, move_shape shape, square_set pockets,
                     square_set seeds);

} // namespace wendle
