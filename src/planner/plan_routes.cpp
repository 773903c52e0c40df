#include "planner/plan_routes.hpp"

#include "core/attacks.hpp"
#include "proof_game/plies_bound.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

namespace wendle {

namespace {

// Pawn moves that open a way shut by pawns: at least one, often two.
constexpr int opening_toll = 3;

// A knight or king may step onto a wall, taking the pawn there; a line
// piece stops short of one.
square_set piece_reach(man_kind kind, board_square from, square_set walls) {
  square_set const reach = attacks(kind, from, walls);
  return kind == man_kind::king || kind == man_kind::knight ? reach
                                                            : reach & ~walls;
}

// The straight and diagonal steps of a line piece, in board squares, with
// the file step to tell a step off the board's edge.
struct line_step {
  int squares;
  int files;
};
constexpr std::array<line_step, 8> line_steps{
    {{8, 0}, {-8, 0}, {1, 1}, {-1, -1}, {9, 1}, {7, -1}, {-7, 1}, {-9, -1}}};

} // namespace

namespace {

// The shortest-path pass of blocked_route_moves, by a queue of buckets by
// cost: costs stay small (a route of a few moves and a few men in the way),
// so buckets do for a heap.
class blocked_routes {
public:
  blocked_routes(man_kind kind, route_board const& board)
      : kind_(kind), board_(board) {
    cost_.fill(no_cost);
  }

  int run(square_set from, board_square arrival);

private:
  static constexpr int most_cost = 48;
  static constexpr std::uint8_t no_cost = 255;

  // A square and the cost it is reached at.
  struct step_from {
    board_square square;
    int cost;
  };
  void reach(board_square square, int value);
  // The squares one move of the piece from the square leads to, at their
  // costs.
  void leaps(step_from from);
  void lines(step_from from);

  man_kind kind_;
  route_board board_;
  std::array<std::uint8_t, 64> cost_{};
  std::array<square_set, most_cost + 1> bucket_{};
};

void blocked_routes::reach(board_square square, int value) {
  auto const index = static_cast<std::size_t>(square);
  if (value <= most_cost && value < cost_[index]) {
    cost_[index] = static_cast<std::uint8_t>(value);
    bucket_[static_cast<std::size_t>(value)] |= square_bit(square);
  }
}

void blocked_routes::leaps(step_from from) {
  auto const& table = kind_ == man_kind::knight ? knight_moves : king_moves;
  for (square_set left =
           table[static_cast<std::size_t>(from.square)] & ~board_.walls;
       left != 0; left &= left - 1) {
    board_square const next = std::countr_zero(left);
    reach(next,
          from.cost + 1 + ((board_.in_way & square_bit(next)) != 0 ? 1 : 0));
  }
}

void blocked_routes::lines(step_from from) {
  bool const straight = kind_ == man_kind::rook || kind_ == man_kind::queen;
  bool const diagonal = kind_ == man_kind::bishop || kind_ == man_kind::queen;
  for (std::size_t ray = 0; ray < line_steps.size(); ++ray) {
    if (ray < 4 ? !straight : !diagonal) {
      continue;
    }
    // Each man in the way passed so far adds its move.
    int extra = 0;
    for (board_square next = from.square;;) {
      int const file = board_file(next) + line_steps[ray].files;
      next += line_steps[ray].squares;
      if (file < 0 || file > 7 || next < 0 || next > 63 ||
          (board_.walls & square_bit(next)) != 0) {
        break;
      }
      extra += (board_.in_way & square_bit(next)) != 0 ? 1 : 0;
      reach(next, from.cost + 1 + extra);
    }
  }
}

int blocked_routes::run(square_set from, board_square arrival) {
  for (square_set left = from; left != 0; left &= left - 1) {
    cost_[static_cast<std::size_t>(std::countr_zero(left))] = 0;
  }
  bucket_[0] = from;
  for (int value = 0; value <= most_cost; ++value) {
    square_set& now = bucket_[static_cast<std::size_t>(value)];
    while (now != 0) {
      board_square const square = std::countr_zero(now);
      now &= now - 1;
      if (square == arrival) {
        return value;
      }
      // A square reached more cheaply since was looked at then.
      if (cost_[static_cast<std::size_t>(square)] != value) {
        continue;
      }
      if (kind_ == man_kind::knight || kind_ == man_kind::king) {
        leaps({square, value});
      } else {
        lines({square, value});
      }
    }
  }
  return unreachable_plies;
}

} // namespace

square_set reachable_squares(man_kind kind, board_square from,
                             square_set walls) {
  square_set reached = square_bit(from);
  for (square_set frontier = reached; frontier != 0;) {
    square_set next = 0;
    for (square_set left = frontier; left != 0; left &= left - 1) {
      next |= piece_reach(kind, std::countr_zero(left), walls);
    }
    frontier = next & ~walls & ~reached;
    reached |= frontier;
  }
  return reached;
}

int blocked_route_moves(man_kind kind, square_set from, board_square arrival,
                        route_board const& board) {
  blocked_routes search(kind, board);
  return search.run(from, arrival);
}

route_cache::map const&
route_cache::map_for(man_kind kind, board_square arrival, square_set walls) {
  auto const* const held =
      std::find_if(maps_.begin(), maps_.end(), [&](map const& candidate) {
        return candidate.arrival == arrival && candidate.kind == kind &&
               candidate.walls == walls;
      });
  if (held != maps_.end()) {
    return *held;
  }
  map& made = maps_[next_];
  next_ = (next_ + 1) % slots;
  made.walls = walls;
  made.arrival = static_cast<std::int8_t>(arrival);
  made.kind = kind;
  made.moves.fill(no_route);
  made.moves[static_cast<std::size_t>(arrival)] = 0;
  square_set reached = square_bit(arrival);
  square_set frontier = reached;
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
  return found == no_route ? empty_board + opening_toll : found;
}

} // namespace wendle
