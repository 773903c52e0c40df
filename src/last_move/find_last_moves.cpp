#include "last_move/find_last_moves.hpp"

#include "core/attacks.hpp"

#include <array>
#include <bit>

namespace wendle {

// Every move is taken back that could have led to the board; a move taken
// back here that the game could not have made only costs reach, never
// soundness, so the rules below leave out nothing a game can do: a capture
// may have taken any man but a king, and of the castling rights only what
// they prove about the squares their men have never left is used.

namespace {

// The squares whose man has stood there since the start. A castling right
// held says that its king and its rook have never moved, so each stands
// where it started and has stood there all game. The last move neither
// started on such a square (that would have been the man's own move) nor
// ended on one (after a move the man on its destination is the one that
// made it). So a colour that holds either right has made no king move,
// castling included, and a rook's move to its home square was not made
// while that rook's right is held; the other wing's right, and the other
// colour's, say nothing of it. The side to move's squares are in the set
// as well, though on a board whose rights fit its men (the castling check
// comes first) they hold that side's own men, which a move of the other
// side neither leaves nor lands on, so they rule nothing out there.
constexpr square_set unmoved_squares(std::uint8_t rights) {
  constexpr std::array<std::array<board_square, 3>, 4> homes{{
      {white_kingside, board_square_at(4, 1), board_square_at(7, 1)},
      {white_queenside, board_square_at(4, 1), board_square_at(0, 1)},
      {black_kingside, board_square_at(4, 8), board_square_at(7, 8)},
      {black_queenside, board_square_at(4, 8), board_square_at(0, 8)},
  }};
  square_set squares = 0;
  for (auto const& [right, king, rook] : homes) {
    if ((rights & right) != 0) {
      squares |= square_bit(king) | square_bit(rook);
    }
  }
  return squares;
}

static_assert(unmoved_squares(0) == 0 &&
              unmoved_squares(white_kingside) == 0x90 &&
              unmoved_squares(black_queenside | black_kingside) ==
                  0x9100000000000000U);

constexpr std::array<man_kind, 5> takeable{man_kind::queen, man_kind::rook,
                                           man_kind::bishop, man_kind::knight,
                                           man_kind::pawn};

struct last_move_finder {
  board_position const& board;
  last_move_request const& request;
  colour mover;   // the side that made the move
  colour waiting; // the side to move now
  square_set occupied;
  square_set unmoved;
  retraction_judge judge;
  void const* context;
  int count = 0;

  [[nodiscard]] bool enough() const {
    return request.found == nullptr && count > 0;
  }

  // Keeps the move if it touches no square a castling right proves its man
  // never left, and its earlier position passes the cheap checks: above
  // all, the side to move now, which was not to move then, is not in check
  // there; then the judge's. (A capture takes on its destination, en
  // passant on rank 4 or 5, so the squares the move started and ended on
  // are all there is to look at.)
  void offer(retraction const& move) {
    // Also between the captures of one move, each of which the judge may
    // weigh at length.
    if (enough() ||
        ((square_bit(move.from) | square_bit(move.to)) & unmoved) != 0) {
      return;
    }
    board_position const before = position_before(board, move);
    board_square const king =
        std::countr_zero(before.of(waiting, man_kind::king));
    if (attackers_of(before, king, mover) != 0) {
      return;
    }
    if (!judge(board, before, move, context)) {
      return;
    }
    if (request.found != nullptr && count < request.room) {
      request.found[count] = move;
    }
    ++count;
  }

  // The move, plain and as a capture of each man it can have taken; a
  // pawn on the first or last rank never stood there.
  void offer_with_captures(retraction move, bool capture_only) {
    if (!capture_only) {
      offer(move);
    }
    int const rank = board_rank(move.to);
    move.kind = move.kind == retraction_kind::promotion
                    ? retraction_kind::promotion_capture
                    : retraction_kind::capture;
    move.taken_on = move.to;
    for (man_kind const kind : takeable) {
      if (kind == man_kind::pawn && (rank == 1 || rank == 8)) {
        continue;
      }
      move.taken = kind;
      offer(move);
    }
  }

  void piece_moves(man_kind kind, board_square arrival) {
    square_set from = attacks(kind, arrival, occupied);
    for (from &= ~occupied; from != 0 && !enough(); from &= from - 1) {
      offer_with_captures({retraction_kind::move, kind, kind, man_kind::pawn,
                           std::countr_zero(from), arrival, no_square},
                          false);
    }
  }

  [[nodiscard]] bool empty(board_square square) const {
    return square >= 0 && square < 64 && (occupied & square_bit(square)) == 0;
  }

  void pawn_moves(board_square arrival) {
    int const back = mover == colour::white ? -8 : 8;
    int const rank = board_rank(arrival);
    int const start_rank = mover == colour::white ? 2 : 7;
    int const double_rank = mover == colour::white ? 4 : 5;
    if (rank == start_rank) {
      return; // never moved
    }
    retraction move{
        retraction_kind::move, man_kind::pawn, man_kind::pawn, man_kind::pawn,
        arrival + back,        arrival,        no_square};
    if (empty(arrival + back)) {
      offer(move);
      if (rank == double_rank && empty(arrival + 2 * back)) {
        move.from = arrival + 2 * back;
        offer(move);
      }
    }
    for (int side : {-1, 1}) {
      int const file = board_file(arrival) + side;
      if (file < 0 || file > 7 || !empty(arrival + back + side)) {
        continue;
      }
      move.from = arrival + back + side;
      offer_with_captures(move, true);
      // En passant: the pawn taken had just stepped two squares past the
      // square the capture went to, from the rank beyond it.
      int const passed_rank = mover == colour::white ? 6 : 3;
      if (rank == passed_rank && empty(arrival + back) &&
          empty(arrival - back)) {
        offer({retraction_kind::en_passant, man_kind::pawn, man_kind::pawn,
               man_kind::pawn, arrival + back + side, arrival, arrival + back});
      }
    }
  }

  // A piece on the last rank may be a pawn promoted by its move there.
  void promotions(man_kind kind, board_square arrival) {
    int const last_rank = mover == colour::white ? 8 : 1;
    if (board_rank(arrival) != last_rank) {
      return;
    }
    int const back = mover == colour::white ? -8 : 8;
    retraction move{retraction_kind::promotion,
                    man_kind::pawn,
                    kind,
                    man_kind::pawn,
                    arrival + back,
                    arrival,
                    no_square};
    if (empty(arrival + back)) {
      offer(move);
    }
    for (int side : {-1, 1}) {
      int const file = board_file(arrival) + side;
      if (file >= 0 && file <= 7 && empty(arrival + back + side)) {
        move.from = arrival + back + side;
        offer_with_captures(move, true);
      }
    }
  }

  // The king and rook on the squares castling leaves them, their home
  // squares empty.
  void castlings() {
    int const rank = mover == colour::white ? 1 : 8;
    board_square const king_home = board_square_at(4, rank);
    square_set const kings = board.of(mover, man_kind::king);
    square_set const rooks = board.of(mover, man_kind::rook);
    for (bool const short_side : {true, false}) {
      board_square const king = board_square_at(short_side ? 6 : 2, rank);
      board_square const rook = board_square_at(short_side ? 5 : 3, rank);
      board_square const rook_home = board_square_at(short_side ? 7 : 0, rank);
      bool const between_empty = short_side || empty(board_square_at(1, rank));
      if ((kings & square_bit(king)) != 0 && (rooks & square_bit(rook)) != 0 &&
          empty(king_home) && empty(rook_home) && between_empty) {
        offer({retraction_kind::castling, man_kind::king, man_kind::king,
               man_kind::pawn, king_home, king, rook_home});
      }
    }
  }

  void find() {
    if (request.just_stepped != no_square) {
      int const back = mover == colour::white ? -8 : 8;
      offer({retraction_kind::move, man_kind::pawn, man_kind::pawn,
             man_kind::pawn, request.just_stepped + 2 * back,
             request.just_stepped, no_square});
      return;
    }
    for (int index = 0; index < kind_count && !enough(); ++index) {
      man_kind const kind = kind_at(index);
      for (square_set men = board.of(mover, kind); men != 0 && !enough();
           men &= men - 1) {
        board_square const arrival = std::countr_zero(men);
        if (kind == man_kind::pawn) {
          pawn_moves(arrival);
        } else {
          piece_moves(kind, arrival);
          if (kind != man_kind::king) {
            promotions(kind, arrival);
          }
        }
      }
    }
    if (!enough()) {
      castlings();
    }
  }
};

} // namespace

board_position position_before(board_position const& board,
                               retraction const& move) {
  board_position before = board;
  colour const mover = opponent_of(board.side_to_move);
  before.men[man_index(mover, move.arrived)] &= ~square_bit(move.to);
  before.place(mover, move.moved, move.from);
  if (move.kind == retraction_kind::castling) {
    // For castling, taken_on holds the rook's home square.
    int const rank = board_rank(move.to);
    board_square const rook =
        board_square_at(board_file(move.to) == 6 ? 5 : 3, rank);
    before.men[man_index(mover, man_kind::rook)] &= ~square_bit(rook);
    before.place(mover, man_kind::rook, move.taken_on);
  } else if (move.kind == retraction_kind::en_passant) {
    before.place(board.side_to_move, man_kind::pawn, move.taken_on);
  } else if (move.kind == retraction_kind::capture ||
             move.kind == retraction_kind::promotion_capture) {
    before.place(board.side_to_move, move.taken, move.taken_on);
  }
  before.side_to_move = mover;
  before.castling = 0;
  before.en_passant = no_square;
  return before;
}

int find_last_moves(board_position const& board, last_move_request request,
                    retraction_judge judge, void const* context) {
  last_move_finder finder{board,
                          request,
                          opponent_of(board.side_to_move),
                          board.side_to_move,
                          board.occupied(),
                          unmoved_squares(board.castling),
                          judge,
                          context};
  finder.find();
  return finder.count;
}

} // namespace wendle
