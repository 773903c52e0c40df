/*
 * Gives the moves a piece needs to reach a square when pawns stand as walls. A search outward from
 * the arrival square fills a map of distances from every square, and a few maps are kept for
 * reuse, keyed by kind, arrival and walls. Routes the walls shut off get the empty-board distance
 * plus a toll.
 */
#include "proof_game/plan_routes.hpp"

#include "core/attacks.hpp"
#include "proof_game/plies_bound.hpp"

#include <bit>

namespace wendle {

namespace {

// Pawn moves that open a way shut by pawns: at least one, often two.
constexpr int opening_toll = 3;

square_set piece_reach(man_kind kind, board_square from, square_set walls) {
  switch (kind) {
  case man_kind::king:
    return king_moves[static_cast<std::size_t>(from)];
  case man_kind::knight:
    return knight_moves[static_cast<std::size_t>(from)];
  case man_kind::rook:
    return line_reach(walls, from, true, false);
  case man_kind::bishop:
    return line_reach(walls, from, false, true);
  default:
    return line_reach(walls, from, true, true);
  }
}

} // namespace

route_cache::map const&
route_cache::map_for(man_kind kind, board_square arrival, square_set walls) {
  for (map const& held : maps_) {
    if (held.arrival == arrival && held.kind == kind && held.walls == walls) {
      return held;
    }
  }
  // Slots are overwritten in turn, so a returned reference holds only until its slot comes round
  // again; moves() reads its one entry at once.
  map& made = maps_[next_];
  next_ = (next_ + 1) % slots;
  made.walls = walls;
  made.arrival = static_cast<std::int8_t>(arrival);
  made.kind = kind;
  made.moves.fill(no_route);
  made.moves[static_cast<std::size_t>(arrival)] = 0;
  square_set reached = square_bit(arrival);
  square_set frontier = reached;
  // Each round must reach a new square to go on, so the loop ends and distance fits its byte.
  for (std::uint8_t distance = 1; frontier != 0; ++distance) {
    square_set next = 0;
    for (square_set left = frontier; left != 0; left &= left - 1) {
      next |= piece_reach(kind, std::countr_zero(left), walls);
    }
    // A knight or king may step onto a wall, taking the pawn there, but
    // goes no further; the lines stop short of one.
    next &= ~reached;
    for (square_set left = next; left != 0; left &= left - 1) {
      made.moves[static_cast<std::size_t>(std::countr_zero(left))] = distance;
    }
    reached |= next;
    frontier = next & ~walls;
  }
  return made;
}

int route_cache::moves(man_kind kind, board_square from, board_square arrival,
                       square_set walls) {
  int const empty_board = piece_distance(kind, from, arrival);
  if (empty_board >= unreachable_plies || from == arrival) {
    return from == arrival ? 0 : empty_board;
  }
  std::uint8_t const found =
      map_for(kind, arrival, walls).moves[static_cast<std::size_t>(from)];
  // A shut route still counts as possible: an empty-board distance of 2 gives 2 + 3 = 5.
  return found == no_route ? empty_board + opening_toll : found;
}

} // namespace wendle
