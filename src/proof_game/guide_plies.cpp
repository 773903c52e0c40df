// The guide, side by side: each side's moves are the least total over a
// one-to-one matching of its men now to its target men not yet in place
// (a man already in place stays), each pair costing the fewest moves of
// the man's route round the walls; pieces the side lacks come from pawns
// that promote. Men left over are men the other side must capture: each
// capture counts a move of the capturing side on top of its routes, as a
// capture seldom lies on a route, which draws the search to make them.

#include "proof_game/guide_plies.hpp"

#include "core/attacks.hpp"
#include "core/table_index.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

namespace wendle {

namespace {

constexpr std::uint8_t no_route = 0xFF;
constexpr int most_matched = 8;
constexpr int most_candidates = 16;
constexpr int no_match = 1 << 20;

// A pawn's pairing costs its moves times this squared, plus the other
// side's moves to bring a man where the pawn first captures times this,
// plus the files it changes, so that the least matching's total tells all
// three (none of the sums reaches this).
constexpr int file_scale = 64;

// The squares a man of kind on from reaches in one move with the walls as
// the only men.
square_set steps_of(man_kind kind, board_square from, square_set walls) {
  return attacks(kind, from, walls) & ~walls;
}

// Moves of the kind's men are reversible, so the fewest moves from each
// square to arrival are found by spreading out from arrival a layer at a
// time.
void fill_routes(man_kind kind, board_square arrival, square_set walls,
                 std::array<std::uint8_t, 64>& moves) {
  moves.fill(no_route);
  moves[at(arrival)] = 0;
  square_set reached = square_bit(arrival) | walls;
  square_set frontier = square_bit(arrival);
  for (std::uint8_t layer = 1; frontier != 0; ++layer) {
    square_set next = 0;
    for (square_set left = frontier; left != 0; left &= left - 1) {
      next |= steps_of(kind, std::countr_zero(left), walls);
    }
    frontier = next & ~reached;
    reached |= frontier;
    for (square_set left = frontier; left != 0; left &= left - 1) {
      moves[at(std::countr_zero(left))] = layer;
    }
  }
}

// A pawn's moves from one square to another: a rank forward a move, a file
// aside with each capture (at most captures of them), a double step from
// its starting rank where two ranks are gained straight; a wall straight
// ahead on its file blocks a pawn that changes no file.
int pawn_route(int captures, colour side, board_square from,
               board_square arrival, square_set walls) {
  bool const white = side == colour::white;
  int const ranks = white ? board_rank(arrival) - board_rank(from)
                          : board_rank(from) - board_rank(arrival);
  int const files = board_file(from) > board_file(arrival)
                        ? board_file(from) - board_file(arrival)
                        : board_file(arrival) - board_file(from);
  if (ranks < files || files > captures) {
    return no_match;
  }
  if (files == 0 && ranks > 0) {
    square_set between = 0;
    for (int rank = 1; rank <= ranks; ++rank) {
      between |= square_bit(from + (white ? 8 : -8) * rank);
    }
    if ((between & walls) != 0) {
      return no_match;
    }
  }
  bool const double_step =
      board_rank(from) == (white ? 2 : 7) && ranks - files >= 2;
  return ranks - (double_step ? 1 : 0);
}

// What each candidate man costs to become each target man.
struct pairings {
  std::array<int, std::size_t{most_candidates} * most_matched> costs{};
  int candidates = 0;
  int targets = 0;

  int& cost(int candidate, int target) {
    return costs[at(candidate) * most_matched + at(target)];
  }
  [[nodiscard]] int cost(int candidate, int target) const {
    return costs[at(candidate) * most_matched + at(target)];
  }
};

// The least total cost of giving each target a distinct candidate. Exact
// by the subsets of targets given so far, a candidate at a time.
int least_matching(pairings const& cost) {
  int const candidates = cost.candidates;
  int const targets = cost.targets;
  constexpr std::size_t subsets = std::size_t{1} << most_matched;
  std::array<int, subsets> best{};
  std::size_t const full = (std::size_t{1} << at(targets)) - 1;
  std::fill(best.begin(), best.begin() + static_cast<long>(full) + 1, no_match);
  best[0] = 0;
  for (int candidate = 0; candidate < candidates; ++candidate) {
    // Downwards, so that each candidate is given at most once.
    for (std::size_t given = full + 1; given-- > 0;) {
      if (best[given] >= no_match) {
        continue;
      }
      for (int target = 0; target < targets; ++target) {
        std::size_t const bit = std::size_t{1} << at(target);
        int const pair = cost.cost(candidate, target);
        if ((given & bit) == 0 && pair < no_match) {
          best[given | bit] = std::min(best[given | bit], best[given] + pair);
        }
      }
    }
  }
  return best[full];
}

// The same when there are more targets than the exact matching takes:
// each target its cheapest candidate, shared or not.
int cheapest_each(pairings const& cost) {
  int total = 0;
  for (int target = 0; target < cost.targets; ++target) {
    int least = no_match;
    for (int candidate = 0; candidate < cost.candidates; ++candidate) {
      least = std::min(least, cost.cost(candidate, target));
    }
    total = std::min(no_match, total + least);
  }
  return total;
}

// A pawn of side on from that may capture captures times.
struct pawn_start {
  int captures;
  colour side;
  board_square from;
  square_set walls;
};

// The pawn's route to a promotion square, then the piece's by routes.
int promotion_route(pawn_start const& pawn,
                    std::array<std::uint8_t, 64> const& routes) {
  int const last_rank = pawn.side == colour::white ? 8 : 1;
  int best = no_match;
  for (int file = 0; file < 8; ++file) {
    board_square const corner = board_square_at(file, last_rank);
    if (routes[at(corner)] != no_route) {
      best = std::min(best, pawn_route(pawn.captures, pawn.side, pawn.from,
                                       corner, pawn.walls) +
                                routes[at(corner)]);
    }
  }
  return std::min(best, no_match);
}

// The side's men that no target man needs: of each kind (bishops by the
// colour of their squares) the side has more of than the target, all of
// them, since which ones go is not settled; of pawns, those beyond the
// target's pawns and the pieces still to come from promotions. Only such
// men can be taken without the target missing one.
square_set spare_men(board_position const& now, bound_target const& target,
                     colour side) {
  auto const index = at(index_of(side));
  auto const& wanted = target.kinds[index];
  std::array<square_set, 6> sets{now.of(side, man_kind::queen),
                                 now.of(side, man_kind::rook),
                                 now.of(side, man_kind::bishop) & light_squares,
                                 now.of(side, man_kind::bishop) &
                                     ~light_squares,
                                 now.of(side, man_kind::knight),
                                 now.of(side, man_kind::pawn)};
  square_set spare = 0;
  int promotions = 0;
  for (std::size_t slot = 0; slot < 5; ++slot) {
    int const have = count_of(sets[slot]);
    promotions += std::max(0, wanted[slot + 1] - have);
    if (have > wanted[slot + 1]) {
      spare |= sets[slot];
    }
  }
  if (count_of(sets[5]) > wanted[6] + promotions) {
    spare |= sets[5];
  }
  return spare;
}

// The other side's fewest moves, on an empty board, to bring one of its
// spare men to the square where a pawn going from from to arrival first
// captures: a pawn that changes files needs a man to take there, and
// nothing else draws one; a man the target keeps is no such victim, and
// steering it there leads the search astray.
int victim_moves(board_position const& now, square_set spare, colour side,
                 board_square from, board_square arrival) {
  colour const other = opponent_of(side);
  board_square const square = from + (side == colour::white ? 8 : -8) +
                              (board_file(arrival) > board_file(from) ? 1 : -1);
  if ((spare & square_bit(square)) != 0) {
    return 0;
  }
  int best = 7;
  for (man_kind const kind :
       {man_kind::queen, man_kind::rook, man_kind::bishop, man_kind::knight}) {
    for (square_set men = now.of(other, kind) & spare; men != 0;
         men &= men - 1) {
      best =
          std::min(best, piece_distance(kind, std::countr_zero(men), square));
    }
  }
  for (square_set men = now.of(other, man_kind::pawn) & spare; men != 0;
       men &= men - 1) {
    board_square const start = std::countr_zero(men);
    if (board_file(start) == board_file(square)) {
      best = std::min(best, pawn_route(0, other, start, square, 0));
    }
  }
  return best;
}

// The men of now that stand on a target square of a man like them.
square_set placed_men(board_position const& now, board_position const& target) {
  square_set placed = 0;
  for (colour const side : both_colours) {
    for (int kind = 0; kind < kind_count; ++kind) {
      placed |= now.of(side, kind_at(kind)) & target.of(side, kind_at(kind));
    }
  }
  return placed;
}

// The moves that clear the line from a line piece of kind on from to
// square in now: each man between steps aside, one on placed out and
// back; -1 where no line of the kind joins the two.
int clearing_moves(man_kind kind, board_square from, board_square square,
                   board_position const& now, square_set placed) {
  bool const straight = board_rank(from) == board_rank(square) ||
                        board_file(from) == board_file(square);
  bool const diagonal = !straight && (attacks(man_kind::bishop, from, 0) &
                                      square_bit(square)) != 0;
  if ((straight && kind == man_kind::bishop) ||
      (diagonal && kind == man_kind::rook) || (!straight && !diagonal)) {
    return -1;
  }
  // Each end's line towards the other, stopped by it: what they share is
  // what lies between.
  square_set const between =
      line_attacks(square_bit(square), from, straight, diagonal) &
      line_attacks(square_bit(from), square, straight, diagonal) &
      now.occupied();
  return count_of(between) + count_of(between & placed);
}

constexpr std::uint8_t rights_of(colour side) {
  return side == colour::white ? (white_kingside | white_queenside)
                               : (black_kingside | black_queenside);
}

} // namespace

guide_plies::route_maps const& guide_plies::maps_for(square_set walls) {
  auto* const held = std::find_if(
      slots_.begin(), slots_.end(),
      [walls](route_maps const& maps) { return maps.walls == walls; });
  if (held != slots_.end()) {
    return *held;
  }
  route_maps& slot = slots_[next_slot_];
  next_slot_ = (next_slot_ + 1) % map_slots;
  slot.walls = walls;
  for (colour const side : both_colours) {
    auto const index = at(index_of(side));
    for (int man = 0; man < target_->counts[index]; ++man) {
      auto const& wanted = target_->men[index][at(man)];
      if (wanted.kind != man_kind::pawn) {
        fill_routes(wanted.kind, wanted.square, walls,
                    slot.moves[index * 16 + at(man)]);
      }
    }
  }
  return slot;
}

int guide_plies::pawn_moves(board_position const& now, colour side,
                            int captures, square_set walls,
                            int& victims) const {
  colour const other = opponent_of(side);
  square_set const spare = spare_men(now, *target_, other);
  // An enemy pawn leaves its file only by capturing, and leaves the board
  // only by being taken, which needs it spare; with neither possible it
  // stands on its file for good, in the way of a pawn that goes straight.
  int const other_captures =
      count_of(now.all_of(side)) - target_->counts[at(index_of(side))];
  square_set const stuck =
      other_captures > 0 ? 0 : now.of(other, man_kind::pawn) & ~spare;
  walls |= stuck;
  square_set const wanted_pawns = target_->position.of(side, man_kind::pawn);
  square_set const pawns = now.of(side, man_kind::pawn);
  pairings cost;
  cost.candidates = count_of(pawns & ~wanted_pawns);
  for (square_set left = wanted_pawns & ~pawns; left != 0; left &= left - 1) {
    if (cost.targets == most_matched) {
      return cheapest_each(cost) / (file_scale * file_scale);
    }
    board_square const arrival = std::countr_zero(left);
    int candidate = 0;
    for (square_set from = pawns & ~wanted_pawns; from != 0; from &= from - 1) {
      board_square const square = std::countr_zero(from);
      int const route = pawn_route(captures, side, square, arrival, walls);
      int const files = board_file(square) > board_file(arrival)
                            ? board_file(square) - board_file(arrival)
                            : board_file(arrival) - board_file(square);
      int pair = no_match;
      if (route < no_match) {
        int const victim =
            files == 0 ? 0 : victim_moves(now, spare, side, square, arrival);
        pair = (route * file_scale + victim) * file_scale + files;
      }
      cost.cost(candidate++, cost.targets) = pair;
    }
    ++cost.targets;
  }
  // The matching's files changed, each a capture, must fit the captures
  // the side has to make.
  int const matched = least_matching(cost);
  if (matched >= no_match || matched % file_scale > captures) {
    return no_match;
  }
  victims = matched / file_scale % file_scale;
  return matched / (file_scale * file_scale);
}

int guide_plies::piece_moves(board_position const& now, colour side,
                             man_kind kind, int captures,
                             route_maps const& maps) const {
  auto const index = at(index_of(side));
  square_set const men = now.of(side, kind) & ~target_->position.of(side, kind);
  std::array<std::array<std::uint8_t, 64> const*, most_matched> routes{};
  pairings cost;
  for (int man = 0; man < target_->counts[index]; ++man) {
    auto const& goal = target_->men[index][at(man)];
    if (goal.kind == kind &&
        (now.of(side, kind) & square_bit(goal.square)) == 0 &&
        cost.targets < most_matched) {
      routes[at(cost.targets++)] = &maps.moves[index * 16 + at(man)];
    }
  }
  if (cost.targets == 0) {
    return 0;
  }
  for (square_set left = men; left != 0 && cost.candidates < most_candidates;
       left &= left - 1) {
    board_square const from = std::countr_zero(left);
    for (int target = 0; target < cost.targets; ++target) {
      std::uint8_t const moves = (*routes[at(target)])[at(from)];
      cost.cost(cost.candidates, target) =
          moves == no_route ? no_match : int{moves};
    }
    ++cost.candidates;
  }
  // Pawns that promote make up pieces the side lacks (bishops by the
  // colour of their squares, which the count does not tell).
  if (kind == man_kind::bishop ||
      (kind != man_kind::king && count_of(men) < cost.targets)) {
    square_set const pawns = now.of(side, man_kind::pawn) &
                             ~target_->position.of(side, man_kind::pawn);
    for (square_set left = pawns;
         left != 0 && cost.candidates < most_candidates; left &= left - 1) {
      board_square const from = std::countr_zero(left);
      for (int target = 0; target < cost.targets; ++target) {
        cost.cost(cost.candidates, target) = promotion_route(
            {captures, side, from, maps.walls}, *routes[at(target)]);
      }
      ++cost.candidates;
    }
  }
  return least_matching(cost);
}

int guide_plies::side_moves(board_position const& now, colour side,
                            route_maps const& maps, int& victims) const {
  colour const other = opponent_of(side);
  int const captures =
      count_of(now.all_of(other)) - target_->counts[at(index_of(other))];
  int total = 3 * captures;
  total += pawn_moves(now, side, captures, maps.walls, victims);
  for (man_kind const kind : {man_kind::king, man_kind::queen, man_kind::rook,
                              man_kind::bishop, man_kind::knight}) {
    if (total >= no_match) {
      return unreachable_plies;
    }
    total += piece_moves(now, side, kind, captures, maps);
  }
  if (total >= no_match) {
    return unreachable_plies;
  }
  square_set const king = now.of(side, man_kind::king);
  if ((king & target_->position.of(side, man_kind::king)) != 0) {
    total += lost_rights_moves(now, target_->position, side);
  } else if ((now.castling & rights_of(side)) != 0) {
    total = std::max(0, total - castling_saves(now, side, maps));
  }
  return total;
}

// The moves castling saves the side: the king's route from the square it
// castles to, one move, against its route from home, and the rook's step
// to the square beside it where a target rook stands there. Castling takes
// a king off only towards its own wing: counting two off for every king
// with a right left the guide at nothing for a king one step from home.
int guide_plies::castling_saves(board_position const& now, colour side,
                                route_maps const& maps) const {
  auto const index = at(index_of(side));
  int king_target = -1;
  for (int man = 0; man < target_->counts[index]; ++man) {
    if (target_->men[index][at(man)].kind == man_kind::king) {
      king_target = man;
    }
  }
  if (king_target < 0) {
    return 0;
  }
  auto const& routes = maps.moves[index * 16 + at(king_target)];
  int const home_rank = side == colour::white ? 1 : 8;
  board_square const home = board_square_at(4, home_rank);
  if (routes[at(home)] == no_route) {
    return 0;
  }
  bool const white = side == colour::white;
  auto const wing = [&](bool kingside) {
    std::uint8_t const right =
        kingside ? (white ? white_kingside : black_kingside)
                 : (white ? white_queenside : black_queenside);
    board_square const castled = board_square_at(kingside ? 6 : 2, home_rank);
    if ((now.castling & right) == 0 || routes[at(castled)] == no_route) {
      return 0;
    }
    board_square const rook_square =
        board_square_at(kingside ? 5 : 3, home_rank);
    bool const rook_served =
        (target_->position.of(side, man_kind::rook) &
         square_bit(rook_square)) != 0 &&
        (now.of(side, man_kind::rook) & square_bit(rook_square)) == 0;
    return int{routes[at(home)]} - 1 - int{routes[at(castled)]} +
           (rook_served ? 1 : 0);
  };
  return std::max({0, wing(true), wing(false)});
}

int guide_plies::blocker_moves(board_position const& now) const {
  square_set const placed = placed_men(now, target_->position);
  int total = 0;
  for (colour const side : both_colours) {
    for (man_kind const kind :
         {man_kind::queen, man_kind::rook, man_kind::bishop}) {
      square_set const wanted = target_->position.of(side, kind);
      square_set const movers = now.of(side, kind) & ~wanted;
      for (square_set left = wanted & ~now.of(side, kind); left != 0;
           left &= left - 1) {
        board_square const square = std::countr_zero(left);
        int least = -1;
        for (square_set men = movers; men != 0 && least != 0; men &= men - 1) {
          int const moves =
              clearing_moves(kind, std::countr_zero(men), square, now, placed);
          if (moves >= 0 && (least < 0 || moves < least)) {
            least = moves;
          }
        }
        total += std::max(least, 0);
      }
    }
  }
  return total;
}

int guide_plies::operator()(board_position const& now) {
  if (target_->hopeless || !counts_allow(now, *target_)) {
    return unreachable_plies;
  }
  // Pawns on target squares of their own colour's pawns stay: a pawn
  // never goes back, and one that left would need another behind it.
  square_set const walls =
      (now.of(colour::white, man_kind::pawn) &
       target_->position.of(colour::white, man_kind::pawn)) |
      (now.of(colour::black, man_kind::pawn) &
       target_->position.of(colour::black, man_kind::pawn));
  route_maps const& maps = maps_for(walls);
  // Each side's pawns tell the other side's moves to bring their victims.
  int white_victims = 0;
  int black_victims = 0;
  int const white = side_moves(now, colour::white, maps, black_victims);
  int const black = side_moves(now, colour::black, maps, white_victims);
  if (white >= unreachable_plies || black >= unreachable_plies) {
    return unreachable_plies;
  }
  return plies_for(white + white_victims, black + black_victims,
                   now.side_to_move, target_->position.side_to_move);
}

} // namespace wendle
