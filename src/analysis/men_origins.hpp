// Where each man can have come from, with the blocked squares shut: its
// kind's start squares, or a square on the far rank where a pawn of its
// colour can have been promoted to it. A man no such square can have led
// to, or men of a kind more than their start squares can have given and
// their promotions made up, cannot be there; and the men that only a
// promotion can have given may need more promotions than the colour has
// pawns missing.
#pragma once

#include "wendle/board_position.hpp"

namespace wendle {

struct origin_findings {
  // The colour's men for which no origin is left (white's and black's);
  // when one is not empty the position is impossible.
  by_colour<square_set> caged{};
  // The fewest promotions that give the colour's men origins, where none
  // is caged; the position is impossible where this is more than the
  // colour's pawns missing.
  by_colour<int> promotions{};
};

// Whether every man can be seen, without the blocked squares, to have a
// start square of its own in reach (see none_in_pockets in the .cpp):
// then find_men_origins finds nothing, whatever the blocked squares are.
// A few dozen instructions, where the blocked squares and the origins take
// some hundreds; most boards pass. beyond_start tells whether either
// colour has more men of some kind than the start has (bishops by square
// colour), which the caller may know already.
bool origins_clear(board_position const& board, bool beyond_start);

// Whether either colour has more men of some kind than the start has.
bool beyond_the_start(board_position const& board);

// The origins of every man not on a blocked square, given the board's
// blocked squares (blocked_squares).
origin_findings find_men_origins(board_position const& board,
                                 square_set blocked);

} // namespace wendle
