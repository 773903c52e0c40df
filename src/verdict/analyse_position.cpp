#include "wendle/analyse_position.hpp"

#include "last_move/judged_last_moves.hpp"
#include "verdict/attacks.hpp"

#include <bit>
#include <cstddef>

namespace {

constexpr square_set back_ranks = 0xFF000000000000FFU;

// How many of the set are beyond the usual number; most sets hold no more
// than that, which two bit tricks tell without counting.
constexpr int beyond(square_set set, int usual) {
  square_set const without_one = set & (set - 1);
  bool const within =
      usual == 1 ? without_one == 0 : (without_one & (without_one - 1)) == 0;
  return within ? 0 : count_of(set) - usual;
}

static_assert(beyond(0, 1) == 0 && beyond(0x3, 1) == 1 && beyond(0x7, 2) == 1 &&
              beyond(0x3, 2) == 0 && beyond(0xF0F, 2) == 6);

// Each piece beyond the starting set came from a promotion; bishops are
// counted per square colour, since a bishop never leaves its own.
int promotions_needed(board_position const& board, colour side) {
  square_set const bishops = board.of(side, man_kind::bishop);
  return beyond(board.of(side, man_kind::queen), 1) +
         beyond(board.of(side, man_kind::rook), 2) +
         beyond(board.of(side, man_kind::knight), 2) +
         beyond(bishops & light_squares, 1) +
         beyond(bishops & ~light_squares, 1);
}

struct castling_home {
  std::uint8_t right;
  colour side;
  board_square king;
  board_square rook;
};

constexpr std::array<castling_home, 4> castling_homes{{
    {white_kingside, colour::white, board_square_at(4, 1),
     board_square_at(7, 1)},
    {white_queenside, colour::white, board_square_at(4, 1),
     board_square_at(0, 1)},
    {black_kingside, colour::black, board_square_at(4, 8),
     board_square_at(7, 8)},
    {black_queenside, colour::black, board_square_at(4, 8),
     board_square_at(0, 8)},
}};

std::uint8_t castling_without_men(board_position const& board) {
  std::uint8_t bad = 0;
  for (castling_home const& home : castling_homes) {
    if ((board.castling & home.right) != 0 &&
        ((board.of(home.side, man_kind::king) & square_bit(home.king)) == 0 ||
         (board.of(home.side, man_kind::rook) & square_bit(home.rook)) == 0)) {
      bad = static_cast<std::uint8_t>(bad | home.right);
    }
  }
  return bad;
}

// The pawn that has just made the double step the en-passant square names,
// or no_square when the square does not fit the board. For e3: black to
// move, a white pawn on e4, e3 and e2 empty; for e6 the mirror image.
board_square double_stepped_pawn(board_position const& board) {
  board_square const target = board.en_passant;
  bool const white_stepped = board_rank(target) == 3;
  colour const mover = white_stepped ? colour::white : colour::black;
  int const forward = white_stepped ? 8 : -8;
  board_square const pawn = target + forward;
  board_square const start = target - forward;
  square_set const occupied = board.occupied();
  bool const fits = board.side_to_move == opponent_of(mover) &&
                    (board.of(mover, man_kind::pawn) & square_bit(pawn)) != 0 &&
                    (occupied & (square_bit(target) | square_bit(start))) == 0;
  return fits ? pawn : no_square;
}

void judge_checks(board_position const& board, position_analysis& analysis) {
  colour const mover = board.side_to_move;
  colour const waiting = opponent_of(mover);
  board_square const waiting_king =
      std::countr_zero(board.of(waiting, man_kind::king));
  if (attackers_of(board, waiting_king, mover) != 0) {
    analysis.reasons |= reason_bit(reason::opponent_in_check);
  }
  board_square const mover_king =
      std::countr_zero(board.of(mover, man_kind::king));
  square_set const checkers = attackers_of(board, mover_king, waiting) &
                              ~board.of(waiting, man_kind::king);
  analysis.checkers = count_of(checkers);
  square_set const line_pieces = board.of(waiting, man_kind::queen) |
                                 board.of(waiting, man_kind::rook) |
                                 board.of(waiting, man_kind::bishop);
  // Of two checks at once one was uncovered, and only a line piece can be.
  if (analysis.checkers > 2 ||
      (analysis.checkers == 2 && (checkers & line_pieces) == 0)) {
    analysis.reasons |= reason_bit(reason::checkers);
  }
}

// The search models one king a side and pawns on ranks 2 to 7, and finds
// nothing new where the pawn counts already fail. It is the costliest
// check by far, so by default it runs only where it can change the
// verdict: where nothing cheaper has proved the position impossible.
void judge_capture_sequence(board_position const& board, board_square pinned,
                            analysis_settings const& settings,
                            position_analysis& analysis) {
  constexpr reason_set outside_model =
      reason_bit(reason::kings) | reason_bit(reason::back_rank_pawn) |
      reason_bit(reason::promotions) | reason_bit(reason::pawn_structure) |
      reason_bit(reason::pawn_captures);
  if (!settings.capture_search || (analysis.reasons & outside_model) != 0 ||
      (analysis.reasons != 0 && !settings.search_always)) {
    return;
  }
  capture_search const search =
      search_capture_sequence(board, {.just_stepped = pinned,
                                      .limit = settings.search_limit,
                                      .memory = settings.memory});
  analysis.search_nodes = search.nodes;
  if (search.verdict == search_verdict::none) {
    analysis.reasons |= reason_bit(reason::capture_sequence);
  } else if (search.verdict == search_verdict::undecided) {
    analysis.undecided |= reason_bit(reason::capture_sequence);
  }
}

// Only where nothing cheaper has found a contradiction, and where the last
// move is constrained: the side to move is in check, or the en-passant
// square says what the move was. Elsewhere some move almost always fits.
void judge_last_move(board_position const& board, board_square pinned,
                     analysis_settings const& settings,
                     position_analysis& analysis) {
  if (!settings.last_move || analysis.reasons != 0 ||
      (analysis.checkers == 0 && pinned == no_square)) {
    return;
  }
  if (find_last_moves(board, {.just_stepped = pinned}, analysis) == 0) {
    analysis.reasons |= reason_bit(reason::no_last_move);
  }
}

} // namespace

position_analysis analyse_position(board_position const& board,
                                   analysis_settings const& settings) {
  position_analysis analysis;
  std::array<int, 2> const men{count_of(board.all_of(colour::white)),
                               count_of(board.all_of(colour::black))};
  for (colour const side : both_colours) {
    colour_figures& figures =
        analysis.colours[static_cast<std::size_t>(index_of(side))];
    figures.pawns = count_of(board.of(side, man_kind::pawn));
    figures.men = men[static_cast<std::size_t>(index_of(side))];
    figures.kings = count_of(board.of(side, man_kind::king));
    figures.opponent_missing =
        16 - men[static_cast<std::size_t>(index_of(opponent_of(side)))];
    figures.promotions = promotions_needed(board, side);
  }

  board_square pinned = no_square;
  if (board.en_passant != no_square) {
    pinned = double_stepped_pawn(board);
    if (pinned == no_square) {
      analysis.reasons |= reason_bit(reason::en_passant);
    }
  }
  for (colour const side : both_colours) {
    colour_figures& figures =
        analysis.colours[static_cast<std::size_t>(index_of(side))];
    square_set const pawns = board.of(side, man_kind::pawn);
    bool const owns_pin =
        pinned != no_square && (pawns & square_bit(pinned)) != 0;
    figures.origins = find_pawn_origins(pawns & ~back_ranks, side,
                                        owns_pin ? pinned : no_square);
  }

  auto const& white = analysis.of(colour::white);
  auto const& black = analysis.of(colour::black);
  if (white.kings != 1 || black.kings != 1) {
    analysis.reasons |= reason_bit(reason::kings);
  } else {
    judge_checks(board, analysis);
  }
  square_set const pawns = board.of(colour::white, man_kind::pawn) |
                           board.of(colour::black, man_kind::pawn);
  analysis.back_rank_pawns = pawns & back_ranks;
  if (analysis.back_rank_pawns != 0) {
    analysis.reasons |= reason_bit(reason::back_rank_pawn);
  }
  analysis.bad_castling = castling_without_men(board);
  if (analysis.bad_castling != 0) {
    analysis.reasons |= reason_bit(reason::castling);
  }
  for (colour_figures const& figures : analysis.colours) {
    if (figures.promotions > 8 - figures.pawns) {
      analysis.reasons |= reason_bit(reason::promotions);
    }
    if (figures.pawns > 8 || !figures.origins.assignable) {
      analysis.reasons |= reason_bit(reason::pawn_structure);
    }
    if (figures.origins.assignable &&
        figures.origins.captures > figures.opponent_missing) {
      analysis.reasons |= reason_bit(reason::pawn_captures);
    }
  }
  judge_capture_sequence(board, pinned, settings, analysis);
  judge_last_move(board, pinned, settings, analysis);
  return analysis;
}
