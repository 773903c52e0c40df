// The rules on counts of men and checks that the analysis of a position
// judges and that taking a move back judges again on the position before:
// one statement of each, so that the two cannot drift apart.
#pragma once

#include "wendle/board_position.hpp"

namespace wendle {

// How many of a kind a side starts with; a bishop is counted with those of
// its square colour, which it never leaves. Each piece beyond these came
// from a promotion.
constexpr int usual_count(man_kind kind) {
  return kind == man_kind::rook || kind == man_kind::knight ? 2 : 1;
}

static_assert(usual_count(man_kind::queen) == 1 &&
              usual_count(man_kind::rook) == 2 &&
              usual_count(man_kind::bishop) == 1);

// A colour needs no more promotions than it has pawns missing (which also
// keeps its pawns to eight).
constexpr bool promotions_fit(int promotions, int pawns) {
  return promotions <= 8 - pawns;
}

// A side can be in check from two men at once only where one of them was
// uncovered, and only a line piece can be; never from more than two.
// count is the number of checkers, which the caller has counted already.
constexpr bool checkers_fit(square_set checkers, int count,
                            square_set line_pieces) {
  return count < 2 || (count == 2 && (checkers & line_pieces) != 0);
}

static_assert(checkers_fit(0x1, 1, 0) && checkers_fit(0x3, 2, 0x2) &&
              !checkers_fit(0x3, 2, 0) && !checkers_fit(0x7, 3, 0x7));

} // namespace wendle
