// The fewest moves of a piece between two squares with the pawns as walls,
// for the planner's stage estimates: a piece shut in behind its pawns is
// further from where it is wanted than the empty board says. Worked out by
// a breadth-first pass from the arrival square (a piece's moves can be
// played backward) and kept for the next positions, whose pawns mostly
// stand where they stood.
#pragma once

#include "wendle/board_position.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace wendle {

// The fewest moves for one of the pieces of the kind on the squares from to
// reach arrival, the board's walls impassable, each man of its in_way that
// a route passes over or lands on counted as one move more (the move that takes
// it out of the way); unreachable_plies where walls shut every one of them out.
// Worked out afresh each time (the men in the way change with every move) by a
// shortest-path pass from the pieces, which stops at arrival.
struct route_board {
  square_set walls;
  square_set in_way;
};
int blocked_route_moves(man_kind kind, square_set from, board_square arrival,
                        route_board const& board);

// The squares a piece of the kind (not a pawn) can reach from from in any
// number of moves, never passing or landing on walls.
square_set reachable_squares(man_kind kind, board_square from,
                             square_set walls);

class route_cache {
public:
  // The fewest moves of a piece of the kind (not a pawn) from from to
  // arrival, passing no square of walls (arrival and from may be walls);
  // where the walls shut it out, the empty board's count and a toll for
  // the pawn moves that open the way; unreachable_plies for a bishop's
  // other colour.
  int moves(man_kind kind, board_square from, board_square arrival,
            square_set walls);

private:
  static constexpr std::uint8_t no_route = 255;
  struct map {
    square_set walls = 0;
    std::int8_t arrival = -1;
    man_kind kind = man_kind::king;
    std::array<std::uint8_t, 64> moves{};
  };
  static constexpr std::size_t slots = 24;

  map const& map_for(man_kind kind, board_square arrival, square_set walls);

  std::array<map, slots> maps_{};
  std::size_t next_ = 0;
};

} // namespace wendle
