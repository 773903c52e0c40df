// The order of the placing stages (placing_order.hpp).

#include "planner/placing_order.hpp"

#include "core/attacks.hpp"
#include "planner/plan_routes.hpp"
#include "planner/stage_rules.hpp"

#include <algorithm>
#include <cstddef>

namespace wendle {

namespace {

// The order men are placed in: pawns first, the furthest advanced first
// (a pawn below another on its file cannot go first); then the pieces, by
// peeling the target: the piece that reaches most squares from its own
// square with the pawns and every piece not yet peeled in place is placed
// last of those left, and so on. A piece peeled late stands where few ways
// lead once the men round it stand (a rook on h1 behind its knight on g1
// is placed before the knight), so it is placed while the board is open.
// Kings last of all, in the home stage, so that they are never in the way
// of a route and step out of any check on the way. The ranks are each
// target man's, in bound_target order; lower goes first.
std::array<std::array<int, 16>, 2> placing_ranks(bound_target const& target) {
  std::array<std::array<int, 16>, 2> ranks{};
  square_set const pawns = target.position.of(colour::white, man_kind::pawn) |
                           target.position.of(colour::black, man_kind::pawn);
  square_set left = 0;
  for (colour const side : both_colours) {
    auto const index = static_cast<std::size_t>(index_of(side));
    for (int man = 0; man < target.counts[index]; ++man) {
      auto const& wanted = target.men[index][static_cast<std::size_t>(man)];
      if (wanted.kind == man_kind::pawn) {
        ranks[index][static_cast<std::size_t>(man)] =
            100 - relative_rank(side, board_rank(wanted.square));
      } else if (wanted.kind != man_kind::king) {
        left |= square_bit(wanted.square);
      }
    }
  }
  for (int rank = 200 + count_of(left); left != 0; --rank) {
    int most = -1;
    std::size_t side = 0;
    std::size_t man = 0;
    for (std::size_t index = 0; index < 2; ++index) {
      for (int candidate = 0; candidate < target.counts[index]; ++candidate) {
        auto const& wanted =
            target.men[index][static_cast<std::size_t>(candidate)];
        square_set const own = square_bit(wanted.square);
        if ((left & own) == 0) {
          continue;
        }
        int const reach = count_of(reachable_squares(wanted.kind, wanted.square,
                                                     pawns | (left & ~own)));
        if (reach > most) {
          most = reach;
          side = index;
          man = static_cast<std::size_t>(candidate);
        }
      }
    }
    ranks[side][man] = rank;
    left &= ~square_bit(target.men[side][man].square);
  }
  return ranks;
}

} // namespace

placing_order order_of_placing(bound_target const& target) {
  placing_order order;
  auto const ranks = placing_ranks(target);
  // A pawn that checks the king in the target gets there by the game's
  // last move (pushes_checking_pawn): the last stage places it.
  square_set const checkers = checking_pawns(target.position);
  for (colour const side : both_colours) {
    auto const index = static_cast<std::size_t>(index_of(side));
    // The target men by rank, then by their order in bound_target.
    std::array<int, 16> by_rank{};
    for (int man = 0; man < target.counts[index]; ++man) {
      by_rank[static_cast<std::size_t>(man)] = man;
    }
    auto const rank_of = [&](int man) {
      return ranks[index][static_cast<std::size_t>(man)] * 16 + man;
    };
    std::sort(by_rank.begin(), by_rank.begin() + target.counts[index],
              [&](int first, int second) {
                return rank_of(first) < rank_of(second);
              });
    for (int place = 0; place < target.counts[index]; ++place) {
      auto const& wanted = target.men[index][static_cast<std::size_t>(
          by_rank[static_cast<std::size_t>(place)])];
      if (wanted.kind != man_kind::king &&
          (checkers & square_bit(wanted.square)) == 0) {
        order.men[index][static_cast<std::size_t>(order.counts[index]++)] = {
            side, wanted};
      }
    }
  }
  return order;
}

} // namespace wendle
