// The last move fixed beforehand (last_move_plan.hpp).
//
// Why a game it hands out reaches the target: the game to the position
// before the move comes from plan_before, which ends on that position; the
// move is then one of that position's legal moves, chosen to be the move
// taken back, and the position after it is checked to be the target
// (placement, side to move, castling rights, en-passant square). The whole
// game is checked once more against the rules that end a game. A choice
// that fails any check is no game, so the choice of move bears on which
// games are found, never on what a game found proves.

#include "planner/last_move_plan.hpp"

#include "capture_search/sequence_filter.hpp"
#include "capture_search/sequence_ranks.hpp"
#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "moves/play_move.hpp"
#include "proof_game/game_rules.hpp"
#include "wendle/capture_search.hpp"
#include "wendle/last_move.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace wendle {

namespace {

// Room for the moves taken back; a target with more is left to the plan
// as it stands, as it has a quiet move among them all but surely.
constexpr int most_retractions = 256;

// The moves tried at the most, and the work the capture search may take
// to find a sequence for the position before one: a position whose
// sequence takes longer is passed over for the next move.
constexpr int most_last_move_tries = 4;
constexpr std::int64_t before_sequence_limit = 50000;

struct retractions {
  std::array<retraction, most_retractions> moves{};
  int count = 0;
};

// The moves taken back from the target, or none where they do not fit.
// A target with an en-passant square has only its double step, which the
// home stage makes.
retractions taken_back(board_position const& target) {
  retractions found;
  if (target.en_passant != no_square) {
    return found;
  }
  int const count = find_last_moves(
      target, {no_square, found.moves.data(), most_retractions});
  found.count = count <= most_retractions ? count : 0;
  return found;
}

bool quiet_piece_move(retraction const& move) {
  return move.kind == retraction_kind::castling ||
         (move.kind == retraction_kind::move && move.moved != man_kind::pawn);
}

bool pawn_push(retraction const& move) {
  return move.kind == retraction_kind::move && move.moved == man_kind::pawn;
}

// The position before a move taken back, with the target's castling rights
// (no move restores one, and a capture or pawn move moves neither king nor
// rook of a right the target holds). En passant is left out: the position
// before it would need its own double step last.
bool before_move(board_position const& target, retraction const& move,
                 board_position& before) {
  if (move.kind == retraction_kind::en_passant) {
    return false;
  }
  before = position_before(target, move);
  before.castling = target.castling;
  return true;
}

// The move of position that the retraction takes back, where it is legal
// there.
bool legal_move_of(board_position const& position, retraction const& taken,
                   chess_move& found) {
  move_list moves;
  generate_legal_moves(position, moves);
  bool const promotes = taken.kind == retraction_kind::promotion ||
                        taken.kind == retraction_kind::promotion_capture;
  auto const* const match =
      std::find_if(moves.begin(), moves.end(), [&](chess_move move) {
        return move.from() == taken.from && move.to() == taken.to &&
               move.is_promotion() == promotes &&
               (!promotes || move.promoted_to() == taken.arrived);
      });
  if (match == moves.end()) {
    return false;
  }
  found = *match;
  return true;
}

bool has_fitting_sequence(board_position const& before,
                          capture_search_table* table, std::int64_t& nodes) {
  capture_sequence sequence;
  capture_search_request search;
  search.found = &sequence;
  search.table = table;
  search.limit = before_sequence_limit;
  std::int64_t spent = 0;
  bool const found = find_accepted_sequence(
      before, search,
      [](capture_sequence const& candidate, void const* board) {
        return ranks_fit(candidate, *static_cast<board_position const*>(board));
      },
      &before, spent);
  nodes += spent;
  return found;
}

} // namespace

last_move_need needed_last_move(board_position const& target) {
  retractions const found = taken_back(target);
  auto const* const first = found.moves.begin();
  auto const* const last = first + found.count;
  if (found.count == 0 || std::any_of(first, last, quiet_piece_move)) {
    return last_move_need::any_move;
  }
  return std::any_of(first, last, pawn_push)
             ? last_move_need::pawn_move_or_capture
             : last_move_need::capture_or_promotion;
}

int plan_through_last_move(plan_request const& request,
                           bound_target const& target, std::int64_t& nodes,
                           chess_move* line, game_planner plan_before) {
  retractions const found = taken_back(target.position);
  if (request.most_plies < 1) {
    return -1;
  }
  // The moves by the bound from the start to the position before each,
  // ties by the order they were taken back in: the nearer that position,
  // the less its plan has to do.
  struct candidate {
    int bound;
    int index;
  };
  std::array<candidate, most_retractions> order{};
  int candidates = 0;
  for (int index = 0; index < found.count; ++index) {
    board_position before;
    if (!before_move(target.position,
                     found.moves[static_cast<std::size_t>(index)], before)) {
      continue;
    }
    bound_target const earlier = make_bound_target(before);
    int const bound = earlier.hopeless ? unreachable_plies
                                       : plies_bound(standard_start(), earlier);
    if (bound < request.most_plies) {
      order[static_cast<std::size_t>(candidates++)] = {bound, index};
    }
  }
  std::sort(order.begin(), order.begin() + candidates,
            [](candidate const& first, candidate const& second) {
              return first.bound != second.bound ? first.bound < second.bound
                                                 : first.index < second.index;
            });
  int tries = 0;
  for (int place = 0; place < candidates && tries < most_last_move_tries &&
                      nodes < request.stop_at;
       ++place) {
    retraction const& taken = found.moves[static_cast<std::size_t>(
        order[static_cast<std::size_t>(place)].index)];
    board_position before;
    before_move(target.position, taken, before);
    if (!has_fitting_sequence(before, request.search_table, nodes)) {
      continue;
    }
    ++tries;
    std::int64_t const stop = tries == most_last_move_tries
                                  ? request.stop_at
                                  : nodes + (request.stop_at - nodes) / 2;
    bound_target const earlier = make_bound_target(before);
    int const plies = plan_before(
        {request.memory, stop, request.most_plies - 1, request.search_table},
        earlier, nodes, line);
    if (plies < 0) {
      continue;
    }
    board_position reached = standard_start();
    for (int ply = 0; ply < plies; ++ply) {
      reached = position_after(reached, line[ply]);
    }
    chess_move last{0};
    if (!legal_move_of(reached, taken, last)) {
      continue;
    }
    line[plies] = last;
    if (reaches_target(position_after(reached, last), target.position) &&
        keeps_game_rules(line, plies + 1)) {
      return plies + 1;
    }
  }
  return -1;
}

} // namespace wendle
