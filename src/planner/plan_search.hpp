// A best-first search from any position of a game toward a goal the
// caller describes: the planner's tool for each stage of the game it
// builds. The proof-game search's best-first search (best_first_search.hpp)
// from a given position, toward a partial goal, with the goal's say over
// which moves may be made, every move looked at counted as work, and the
// position nearest the goal kept for the caller to go on from.
#pragma once

#include "moves/chess_move.hpp"
#include "wendle/proof_game.hpp"

#include <cstdint>

namespace wendle {

struct plan_run {
  proof_game_table* memory;
  std::int64_t stop_at; // the work done at which the search gives up
  int first_ply;        // the plies of the game before the start
  int most_plies;       // no game gets longer
  int quiet; // plies since the last capture or pawn move, at the start
  int weight;
  // Which order the search takes equal scores in (best_first_run's).
  std::uint64_t order = 0;
};

// Moves from start to the goal, put in line[first_ply] on; the game's
// plies in all returned (first_ply at the least), -1 where the work or the
// memory runs out or no move is left to try. The moves repeat no position of
// the search and bring no run without a capture or a pawn move to 150 plies.
//
// Where closest is given and the goal is not reached, it gets the plies of
// the line (written to line as above) to the position put on the heap
// with the least estimate, and that estimate: the caller may go on from
// there.
//
// Goal: one of the stage goals (plan_stages.hpp), with its estimate of
// the plies left, whether a move reaches it, and which moves may be made
// on the way.
struct plan_closest {
  int plies = -1;
  int estimate = 0;
};
template <class Goal>
int plan_search(plan_run const& run, board_position const& start, Goal& goal,
                std::int64_t& nodes, chess_move* line,
                plan_closest* closest = nullptr);

} // namespace wendle
