#include "moves/legal_moves.hpp"

#include "core/attacks.hpp"
#include "moves/play_move.hpp"

#include <array>
#include <bit>
#include <cstddef>

namespace wendle {

// Moves are generated legal, not tried: a man that stands between its king
// and an enemy slider on a line (pinned) may move only along that line; in
// check, a move other than the king's must take the checker or, against a
// slider, end between it and the king, and against two checkers only the
// king moves; the king moves only to squares no enemy man attacks once the
// king has left its square (so that it cannot step back along a slider's
// line). En passant alone is tried: it takes a man off a square the move
// does not end on, which can open a line to the king (two men leaving one
// rank at once), so the position after it is made and looked at.

namespace {

constexpr square_set every_square = ~square_set{0};

// A man pinned to its king, and the squares it may still move to: the line
// from the king to the pinner, the pinner's square included.
struct pin {
  board_square man;
  square_set line;
};

struct generator {
  board_position const& position;
  move_list& moves;
  colour mover = position.side_to_move;
  colour waiting = opponent_of(mover);
  board_square king = std::countr_zero(position.of(mover, man_kind::king));
  square_set own = position.all_of(mover);
  square_set enemy = position.all_of(waiting);
  square_set occupied = own | enemy;
  square_set checkers = 0;
  // The squares a move other than the king's must end on.
  square_set answers = every_square;
  square_set pinned = 0;
  keyed_array<pin, 8, int> pins{};
  int pin_count = 0;

  // Checks and pins, along each of the king's eight lines: the first man
  // on the line checks if it is an enemy slider that moves along it, and
  // is pinned if it is the king's own and such a slider comes next. The
  // other king counts as a checker too, on a board no game reaches, so
  // that the king never stays next to it.
  void find_checks_and_pins() {
    checkers =
        (knight_moves[king] & position.of(waiting, man_kind::knight)) |
        (pawn_sources[waiting][king] & position.of(waiting, man_kind::pawn)) |
        (king_moves[king] & position.of(waiting, man_kind::king));
    square_set blocks = checkers;
    square_set const queens = position.of(waiting, man_kind::queen);
    square_set const straight = position.of(waiting, man_kind::rook) | queens;
    square_set const diagonal = position.of(waiting, man_kind::bishop) | queens;
    auto const& lines = rays[king];
    for (std::size_t ray = 0; ray < ray_steps.size(); ++ray) {
      square_set const line = lines[ray];
      square_set const sliders =
          (is_straight_ray(ray) ? straight : diagonal) & line;
      if (sliders == 0) {
        continue;
      }
      square_set const men = occupied & line;
      board_square const first = nearest_on_ray(men, ray);
      if ((sliders & square_bit(first)) != 0) {
        checkers |= square_bit(first);
        blocks |= line & ~rays[first][ray];
        continue;
      }
      square_set const beyond = men & rays[first][ray];
      if ((own & square_bit(first)) == 0 || beyond == 0) {
        continue;
      }
      board_square const second = nearest_on_ray(beyond, ray);
      if ((sliders & square_bit(second)) != 0) {
        pinned |= square_bit(first);
        pins[pin_count++] = {first, line & ~rays[second][ray]};
      }
    }
    if (checkers != 0) {
      answers = count_of(checkers) == 1 ? blocks : 0;
    }
  }

  // The squares a man on from may end a move on, as far as its king goes.
  [[nodiscard]] square_set allowed(board_square from) const {
    if ((pinned & square_bit(from)) == 0) {
      return answers;
    }
    for (int index = 0; index < pin_count; ++index) {
      if (pins[index].man == from) {
        return answers & pins[index].line;
      }
    }
    return answers;
  }

  void add_each(board_square from, square_set targets) {
    for (; targets != 0; targets &= targets - 1) {
      board_square const target = std::countr_zero(targets);
      bool const capture = (enemy & square_bit(target)) != 0;
      moves.add(chess_move::of(
          from, target, capture ? move_kind::capture : move_kind::quiet));
    }
  }

  [[nodiscard]] bool attacked(board_square square, square_set seen) const {
    return attackers_of(position, seen, square, waiting) != 0;
  }

  void king_moves_of() {
    square_set const without_king = occupied & ~square_bit(king);
    square_set targets = king_moves[king] & ~own;
    for (square_set left = targets; left != 0; left &= left - 1) {
      board_square const target = std::countr_zero(left);
      if (attacked(target, without_king)) {
        targets &= ~square_bit(target);
      }
    }
    add_each(king, targets);
  }

  // Castling on one wing: the king two squares towards the rook, the rook
  // over it.
  void castle(std::uint8_t right, bool kingside) {
    int const home_rank = mover == colour::white ? 1 : 8;
    board_square const home = board_square_at(4, home_rank);
    board_square const corner = board_square_at(kingside ? 7 : 0, home_rank);
    int const step = kingside ? 1 : -1;
    // The squares between king and rook, and the two the king crosses.
    square_set const between =
        kingside ? square_bit(home + 1) | square_bit(home + 2)
                 : square_bit(home - 1) | square_bit(home - 2) |
                       square_bit(home - 3);
    if ((position.castling & right) == 0 || king != home ||
        (position.of(mover, man_kind::rook) & square_bit(corner)) == 0 ||
        (occupied & between) != 0 || attacked(home + step, occupied) ||
        attacked(home + 2 * step, occupied)) {
      return;
    }
    moves.add(chess_move::of(home, home + 2 * step,
                             kingside ? move_kind::kingside_castling
                                      : move_kind::queenside_castling));
  }

  void castlings() {
    if (checkers != 0) {
      return;
    }
    bool const white = mover == colour::white;
    castle(white ? white_kingside : black_kingside, true);
    castle(white ? white_queenside : black_queenside, false);
  }

  void add_pawn_moves(board_square from, square_set targets, bool capture) {
    int const last_rank = mover == colour::white ? 8 : 1;
    for (; targets != 0; targets &= targets - 1) {
      board_square const target = std::countr_zero(targets);
      if (board_rank(target) != last_rank) {
        moves.add(chess_move::of(
            from, target, capture ? move_kind::capture : move_kind::quiet));
        continue;
      }
      for (man_kind const piece : {man_kind::queen, man_kind::rook,
                                   man_kind::bishop, man_kind::knight}) {
        moves.add(chess_move::promotion(from, target, piece, capture));
      }
    }
  }

  void pawn_moves() {
    bool const white = mover == colour::white;
    int const forward = white ? 8 : -8;
    int const start_rank = white ? 2 : 7;
    int const last_rank = white ? 8 : 1;
    for (square_set pawns = position.of(mover, man_kind::pawn); pawns != 0;
         pawns &= pawns - 1) {
      board_square const from = std::countr_zero(pawns);
      // A board may hold a pawn on its last rank, which has no move.
      if (board_rank(from) == last_rank) {
        continue;
      }
      square_set const limit = allowed(from);
      board_square const ahead = from + forward;
      if ((occupied & square_bit(ahead)) == 0) {
        add_pawn_moves(from, square_bit(ahead) & limit, false);
        board_square const two_ahead = ahead + forward;
        if (board_rank(from) == start_rank &&
            (occupied & square_bit(two_ahead)) == 0 &&
            (limit & square_bit(two_ahead)) != 0) {
          moves.add(chess_move::of(from, two_ahead, move_kind::double_step));
        }
      }
      // Where the pawn takes: where the other side's pawns take it from.
      add_pawn_moves(from, pawn_sources[waiting][from] & enemy & limit, true);
    }
    en_passant_captures();
  }

  void en_passant_captures() {
    board_square const target = position.en_passant;
    int const passed_rank = mover == colour::white ? 6 : 3;
    if (target == no_square || board_rank(target) != passed_rank ||
        (occupied & square_bit(target)) != 0) {
      return;
    }
    board_square const victim =
        mover == colour::white ? target - 8 : target + 8;
    if ((position.of(waiting, man_kind::pawn) & square_bit(victim)) == 0) {
      return;
    }
    for (square_set takers =
             pawn_sources[mover][target] & position.of(mover, man_kind::pawn);
         takers != 0; takers &= takers - 1) {
      chess_move const move = chess_move::of(std::countr_zero(takers), target,
                                             move_kind::en_passant);
      board_position const after = position_after(position, move);
      if (attackers_of(after, king, waiting) == 0) {
        moves.add(move);
      }
    }
  }

  void piece_moves() {
    // A pinned knight can never stay on its line.
    for (square_set knights = position.of(mover, man_kind::knight) & ~pinned;
         knights != 0; knights &= knights - 1) {
      board_square const from = std::countr_zero(knights);
      add_each(from, knight_moves[from] & ~own & answers);
    }
    square_set const queens = position.of(mover, man_kind::queen);
    for (square_set sliders = position.of(mover, man_kind::rook) |
                              position.of(mover, man_kind::bishop) | queens;
         sliders != 0; sliders &= sliders - 1) {
      board_square const from = std::countr_zero(sliders);
      bool const straight = ((position.of(mover, man_kind::rook) | queens) &
                             square_bit(from)) != 0;
      bool const diagonal = ((position.of(mover, man_kind::bishop) | queens) &
                             square_bit(from)) != 0;
      add_each(from, line_attacks(occupied, from, straight, diagonal) & ~own &
                         allowed(from));
    }
  }

  void generate() {
    find_checks_and_pins();
    king_moves_of();
    if (count_of(checkers) > 1) {
      return;
    }
    castlings();
    pawn_moves();
    piece_moves();
  }
};

} // namespace

void generate_legal_moves(board_position const& position, move_list& moves) {
  moves.count = 0;
  if (count_of(position.of(position.side_to_move, man_kind::king)) != 1) {
    return;
  }
  generator{position, moves}.generate();
}

bool in_check(board_position const& position) {
  square_set const king = position.of(position.side_to_move, man_kind::king);
  if (count_of(king) != 1) {
    return false;
  }
  return attackers_of(position, std::countr_zero(king),
                      opponent_of(position.side_to_move)) != 0;
}

} // namespace wendle
