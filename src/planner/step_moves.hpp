// The moves of both sides that a step's one capture or promotion needs
// before it, as the step and piece-capture stages estimate them: a pawn's
// pushes to where it takes or promotes, and the shortest route (round the
// pawns) of the man it takes to the square it takes on, or of the piece
// that takes a pawn to that pawn. Men in the way are not counted but by a
// small toll, so the estimates are no bounds; the stages' searches only
// look for some game, and every game is checked move by move before it
// is handed out. unreachable_plies where a count sees no way.
#pragma once

#include "planner/pawn_files.hpp"
#include "planner/plan_model.hpp"
#include "planner/plan_routes.hpp"
#include "wendle/board_position.hpp"
#include "wendle/capture_search.hpp"

namespace wendle {

// The fewest moves of the nearest of the side's pieces or king to square.
int nearest_piece(route_cache& routes, board_position const& board, colour side,
                  board_square square);

// The fewest moves for a piece of side to take a man of the other side of
// class taken: the nearest pair.
int nearest_capture(route_cache& routes, board_position const& board,
                    colour side, piece_class taken);

// Where a pawn takes onto another file after some pushes, for a step that
// takes a piece.
struct pawn_taking {
  board_position const& board;
  pawn_places const& limits;
  int landing; // the furthest rank it may take on, in its side's count
  colour side;
  board_square square;
  file_place into;

  // The square taken on after the pushes, and the moves of its own and
  // the file's pawns that it costs: -1 where that square is ruled out,
  // last where no square after it can be either.
  struct square_cost {
    board_square arrival;
    int moves;
    bool last;
  };
  [[nodiscard]] square_cost after(int pushes) const;

private:
  // The pushes that leave exactly the place's number of the file's pawns
  // below arrival and none on it, or -1 where none do.
  [[nodiscard]] int fit_pushes(board_square arrival) const;
};

// A pawn takes a man of the other side of class taken: the least over the
// squares it may take on.
int pawn_capture_moves(route_cache& routes, pawn_taking const& taking,
                       piece_class taken);

// The pawn at taker, of side, takes the pawn at victim, on a rank no
// further than landing (in side's count).
struct pawn_pair {
  board_square taker;
  board_square victim;
  int landing = 8; // the furthest rank the taker may take on, in its count
};
int pawn_pawn_moves(board_position const& board, colour side,
                    pawn_pair const& pair);

// The pawn of side on square promotes, on its own file or, taking a man of
// class taken, on the file into.
int promotion_moves(route_cache& routes, board_position const& board,
                    colour side, board_square square, int into,
                    piece_class taken, bool capture);

// Whether the pawns of a later step that takes a pawn can still meet, as
// they stand now: the pawns at the step's places, which the steps before it
// may shift, so this is a guess.
bool pawns_can_meet(board_position const& board, capture_step const& step);

} // namespace wendle
