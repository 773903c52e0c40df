#include "analysis/changed_checks.hpp"

#include "analysis/blocked_men.hpp"
#include "core/attacks.hpp"
#include "core/count_rules.hpp"

#include <bit>

namespace wendle {

// Of the analysis's checks, these read nothing a move taken back changes,
// so on the earlier position they give what they gave on the board, which
// passed them all:
// - kings: a move neither makes nor takes a king;
// - back-rank pawns: a pawn taken back starts on rank 2 to 7 (a move to
//   rank 2 or 7 of its own start rank is never taken back, a promotion
//   starts a rank short of the last), and a pawn it took stood on rank 2
//   to 7 too (none is put back on rank 1 or 8, en passant takes on rank 4
//   or 5);
// - castling and en passant: the earlier position has neither.
// The others are run again where the move changes what they read.

namespace {

// The side's men of the kind on the board that a promotion would be needed
// for, were one more of them on square: all of that kind, or for bishops
// those on squares of the square's colour.
int alike(board_position const& board, colour side, man_kind kind,
          board_square square) {
  square_set men = board.of(side, kind);
  if (kind == man_kind::bishop) {
    men &= is_light_square(square) ? light_squares : ~light_squares;
  }
  return count_of(men);
}

// The pawn-structure and pawn-captures checks on a colour's pawns.
bool pawns_fit(pawn_origins const& origins, int opponent_missing) {
  return origins.assignable && origins.captures <= opponent_missing;
}

// The checkers check on the side that made the move, to move before it.
//
// Only a king's move (castling too) can bring it in. On the board the
// side that moved is not in check. Before any other move its king stands
// where it stands now; a man of the other side attacks it then only if it
// is the man put back (on the square moved to, or en passant on the
// square beside it), or a line piece whose line the move opened, and the
// only square the move empties is the one it went to. The man put back on
// that square closes the line through it, so: one checker at most, or en
// passant two, one of them a line piece.
bool mover_checkers_fit(board_position const& before, colour mover) {
  colour const waiting = opponent_of(mover);
  board_square const king = std::countr_zero(before.of(mover, man_kind::king));
  square_set const checkers =
      attackers_of(before, king, waiting) & ~before.of(waiting, man_kind::king);
  square_set const line_pieces = before.of(waiting, man_kind::queen) |
                                 before.of(waiting, man_kind::rook) |
                                 before.of(waiting, man_kind::bishop);
  return checkers_fit(checkers, count_of(checkers), line_pieces);
}

pawn_origins origins_before(board_position const& before, colour side) {
  return find_pawn_origins(before.of(side, man_kind::pawn) & ~back_ranks, side,
                           no_square);
}

// The side that made the move: its pawns change where a pawn moved, and
// its promotions where the move was one; the captures it can have made,
// the other side's men missing, where the move took a man.
bool mover_fits(board_position const& board, colour_figures const& now,
                board_position const& before, retraction const& move,
                bool just_stepped) {
  bool const captured = move.kind == retraction_kind::capture ||
                        move.kind == retraction_kind::promotion_capture ||
                        move.kind == retraction_kind::en_passant;
  bool const promoted = move.kind == retraction_kind::promotion ||
                        move.kind == retraction_kind::promotion_capture;
  colour const mover = opponent_of(board.side_to_move);
  int const opponent_missing = now.opponent_missing - (captured ? 1 : 0);
  if (promoted) {
    // The piece the pawn became is gone: one promotion fewer where there
    // were more of its kind than the usual.
    bool const extra =
        alike(board, mover, move.arrived, move.to) > usual_count(move.arrived);
    if (!promotions_fit(now.promotions - (extra ? 1 : 0), now.pawns + 1)) {
      return false;
    }
  }
  // A pawn's double step that the en-passant square names leaves its
  // origins as they were: the analysis held that pawn to its own file, and
  // on its start square it can be only its file's own.
  if (move.moved == man_kind::pawn && !just_stepped) {
    return pawns_fit(origins_before(before, mover), opponent_missing);
  }
  return !captured || pawns_fit(now.origins, opponent_missing);
}

// The side to move now gets back the man the move took: one more pawn, or
// one more piece of its kind, which needs a promotion beyond the usual
// count. Its own captures are the other side's men missing, which no move
// changes.
bool waiting_fits(board_position const& board, colour_figures const& now,
                  board_position const& before, retraction const& move) {
  colour const waiting = board.side_to_move;
  bool const pawn_back = move.kind == retraction_kind::en_passant ||
                         ((move.kind == retraction_kind::capture ||
                           move.kind == retraction_kind::promotion_capture) &&
                          move.taken == man_kind::pawn);
  if (pawn_back) {
    return promotions_fit(now.promotions, now.pawns + 1) &&
           pawns_fit(origins_before(before, waiting), now.opponent_missing);
  }
  bool const extra = alike(board, waiting, move.taken, move.taken_on) >=
                     usual_count(move.taken);
  return promotions_fit(now.promotions + (extra ? 1 : 0), now.pawns);
}

} // namespace

bool changed_checks_pass(board_position const& board,
                         position_analysis const& analysis,
                         board_position const& before, retraction const& move) {
  colour const mover = opponent_of(board.side_to_move);
  if (move.moved == man_kind::king && !mover_checkers_fit(before, mover)) {
    return false;
  }
  bool const just_stepped = analysis.just_stepped() != no_square;
  if (!mover_fits(board, analysis.of(mover), before, move, just_stepped)) {
    return false;
  }
  bool const took = move.kind == retraction_kind::capture ||
                    move.kind == retraction_kind::promotion_capture ||
                    move.kind == retraction_kind::en_passant;
  if (took &&
      !waiting_fits(board, analysis.of(board.side_to_move), before, move)) {
    return false;
  }
  // The rules on the blocked squares read where every man stands, which
  // any move changes: judged again on the earlier position.
  return blocked_men_pass(before);
}

} // namespace wendle
