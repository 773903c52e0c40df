// Best-first: a heap of waiting moves by score, each move kept with the
// expanded position it is played from, so that only expanded positions
// are stored whole. A position is expanded at most once (the keys of the
// expanded ones are kept), so a line to any expanded position passes no
// position twice: the game found holds no repetition at all. A move that
// would bring the plies without a capture or a pawn move to 150 is not
// kept, so the game keeps that rule too. Either way the caller checks the
// game against the rules before handing it out.

#include "proof_game/best_first.hpp"

#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "moves/play_move.hpp"
#include "proof_game/best_first_store.hpp"
#include "proof_game/position_key.hpp"

namespace wendle {

namespace {

class best_first {
public:
  best_first(best_first_run const& run, bound_target const& target,
             guide_plies& guide, long& nodes)
      : run_(run), store_(*run.memory), target_(target), guide_(guide),
        nodes_(nodes) {}

  int search(chess_move* line);

private:
  // Pushes the moves of the expanded position at index; the index of the
  // position that is the target, or -1.
  int expand(int index);

  best_first_run run_;
  best_first_store store_;
  bound_target const& target_;
  guide_plies& guide_;
  long& nodes_;
  chess_move found_move_{0};
};

int best_first::expand(int index) {
  best_first_store::expanded const& from = store_.at(index);
  move_list moves;
  generate_legal_moves(from.position, moves);
  int const ply = from.ply + 1;
  for (chess_move const move : moves) {
    if (nodes_ >= run_.stop_at) {
      return -1;
    }
    board_position const after = position_after(from.position, move);
    if (reaches_target(after, target_.position)) {
      found_move_ = move;
      return index;
    }
    // A position expanded already has had its moves put in the heap, and
    // is not expanded twice: a second line to it adds nothing.
    if (store_.seen(position_key(after))) {
      continue;
    }
    ++nodes_;
    int const quiet = resets_quiet(from.position, move) ? 0 : from.quiet + 1;
    if (ply >= run_.most_plies || quiet >= quiet_limit ||
        store_.waiting_full()) {
      continue;
    }
    int const estimate = guide_(after);
    if (estimate >= unreachable_plies) {
      continue;
    }
    store_.wait(ply + run_.weight * estimate, index, move);
  }
  return -2;
}

int best_first::search(chess_move* line) {
  store_.start({standard_start(), -1, 0, 0, 0});
  for (int index = 0;;) {
    int const found = expand(index);
    if (found >= 0) {
      return store_.write_line(found, found_move_, line);
    }
    if (found == -1 || !store_.next_expanded(index)) {
      return -1;
    }
  }
}

} // namespace

int best_first_game(best_first_run const& run, bound_target const& target,
                    guide_plies& guide, long& nodes, chess_move* line) {
  best_first search(run, target, guide, nodes);
  return search.search(line);
}

} // namespace wendle
