#include "wendle/analyse_position.hpp"

#include "analysis/blocked_men.hpp"
#include "analysis/capture_ranks.hpp"
#include "analysis/deep_retraction.hpp"
#include "analysis/judged_last_moves.hpp"
#include "capture_search/sequence_ranks.hpp"
#include "capture_search/witness_pass.hpp"
#include "core/attacks.hpp"
#include "core/count_rules.hpp"

#include <bit>
#include <cstddef>

namespace wendle {

namespace {

// How many of the set are beyond the usual number; most sets hold no more
// than that, which a bit trick tells without counting.
constexpr int beyond(square_set set, int usual) {
  bool const within =
      usual == 1 ? !more_than_one(set) : !more_than_one(set & (set - 1));
  return within ? 0 : count_of(set) - usual;
}

static_assert(beyond(0, 1) == 0 && beyond(0x3, 1) == 1 && beyond(0x7, 2) == 1 &&
              beyond(0x3, 2) == 0 && beyond(0xF0F, 2) == 6);

// Each piece beyond the usual count came from a promotion.
int promotions_needed(board_position const& board, colour side) {
  square_set const bishops = board.of(side, man_kind::bishop);
  return beyond(board.of(side, man_kind::queen), usual_count(man_kind::queen)) +
         beyond(board.of(side, man_kind::rook), usual_count(man_kind::rook)) +
         beyond(board.of(side, man_kind::knight),
                usual_count(man_kind::knight)) +
         beyond(bishops & light_squares, usual_count(man_kind::bishop)) +
         beyond(bishops & ~light_squares, usual_count(man_kind::bishop));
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

// The double step an en-passant square on rank 3 or 6 names: for e3 a
// white pawn from e2 to e4, for e6 a black one from e7 to e5.
constexpr double_step step_through(board_square target) {
  bool const white_stepped = board_rank(target) == 3;
  int const forward = white_stepped ? 8 : -8;
  return {white_stepped ? colour::white : colour::black, target,
          target + forward, target - forward};
}

static_assert(step_through(board_square_at(4, 3)).pawn ==
                  board_square_at(4, 4) &&
              step_through(board_square_at(4, 6)).start ==
                  board_square_at(4, 7));

// The pawn that has just made the double step the en-passant square names,
// or no_square when the square does not fit the board: the other side to
// move, the pawn on its square, the squares it passed empty.
board_square double_stepped_pawn(board_position const& board) {
  double_step const step = step_through(board.en_passant);
  square_set const occupied = board.occupied();
  bool const fits =
      board.side_to_move == opponent_of(step.side) &&
      (board.of(step.side, man_kind::pawn) & square_bit(step.pawn)) != 0 &&
      (occupied & (square_bit(step.target) | square_bit(step.start))) == 0;
  return fits ? step.pawn : no_square;
}

// Where the evidence goes: both null for the verdict alone, whose copy of
// the analysis the compiler then builds with every line that fills them
// taken out.
struct evidence_sink {
  position_evidence* evidence;
  position_explanation* explanation;
};

[[gnu::always_inline]] inline void judge_checks(board_position const& board,
                                                evidence_sink sink,
                                                position_analysis& analysis) {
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
  if (!checkers_fit(checkers, analysis.checkers, line_pieces)) {
    analysis.reasons |= reason_bit(reason::checkers);
    if (sink.evidence != nullptr) {
      sink.evidence->checks = analysis.checkers > 2
                                  ? check_fault::more_than_two
                                  : check_fault::two_without_line_piece;
    }
  }
}

// The sequences' ranks, once the capture search has found a sequence: a
// second search, over every sequence, whose limit is the capture search's.
// Stopped at its limit, it leaves the verdict as it was.
[[gnu::always_inline]] inline void
judge_ranks(board_position const& board, board_square just_stepped,
            analysis_settings const& settings, evidence_sink sink,
            position_analysis& analysis) {
  capture_ranks const ranks = judge_capture_ranks(
      board, {.just_stepped = just_stepped,
              .limit = settings.search_limit,
              .found = sink.explanation != nullptr ? &sink.explanation->unfit
                                                   : nullptr,
              .memory = settings.memory,
              .table = settings.table,
              .barred_promotions = barred_promotions(board)});
  if (ranks.verdict == search_verdict::none) {
    analysis.reasons |= reason_bit(reason::capture_ranks);
    if (sink.explanation != nullptr) {
      sink.explanation->clash =
          first_rank_conflict(sink.explanation->unfit, board);
    }
  }
  if (sink.evidence != nullptr) {
    sink.evidence->ranks = {
        ranks.verdict == search_verdict::found  ? search_outcome::found
        : ranks.verdict == search_verdict::none ? search_outcome::none
                                                : search_outcome::undecided,
        ranks.nodes, ranks.sequences};
  }
}

// The search models one king a side and pawns on ranks 2 to 7, and finds
// nothing new where the pawn counts already fail. It is the costliest
// check by far, so by default it runs only where it can change the
// verdict: where nothing cheaper has proved the position impossible.
[[gnu::always_inline]] inline void
judge_capture_sequence(board_position const& board, board_square just_stepped,
                       analysis_settings const& settings, evidence_sink sink,
                       position_analysis& analysis) {
  constexpr reason_set outside_model =
      reason_bit(reason::kings) | reason_bit(reason::back_rank_pawn) |
      reason_bit(reason::promotions) | reason_bit(reason::pawn_structure) |
      reason_bit(reason::pawn_captures);
  if (!settings.capture_search || (analysis.reasons & outside_model) != 0 ||
      (analysis.reasons != 0 && !settings.search_always)) {
    return;
  }
  capture_search_request const request{
      .just_stepped = just_stepped,
      .limit = settings.search_limit,
      .found =
          sink.explanation != nullptr ? &sink.explanation->sequence : nullptr,
      .memory = settings.memory,
      .table = settings.table,
      .barred_promotions = barred_promotions(board)};
  // The quick pass first: it finds the sequences of most positions from
  // play for a fraction of the search's work, and where it finds none the
  // search decides as it would alone. The states counted are those of the
  // one that decided, so a search stopped at its limit still reports that
  // limit.
  capture_search search;
  if (!quick_capture_search(board, request, search)) {
    search = search_capture_sequence(board, request);
  }
  analysis.search_nodes = search.nodes;
  search_outcome outcome = search_outcome::found;
  if (search.verdict == search_verdict::none) {
    analysis.reasons |= reason_bit(reason::capture_sequence);
    outcome = search_outcome::none;
  } else if (search.verdict == search_verdict::undecided) {
    analysis.undecided |= reason_bit(reason::capture_sequence);
    outcome = search_outcome::undecided;
  }
  if (sink.evidence != nullptr) {
    sink.evidence->search = outcome;
  }
  if (search.verdict == search_verdict::found && settings.capture_ranks &&
      analysis.reasons == 0) {
    judge_ranks(board, just_stepped, settings, sink, analysis);
  }
}

// Only where the counts and checks before it have found no contradiction
// (the capture search comes after it), and where the last move is
// constrained: the side to move is in check, or the en-passant square says
// what the move was. Elsewhere some move almost always fits. An
// explanation lists the moves wherever nothing else has proved the
// position impossible, from the same one look for them.
[[gnu::always_inline]] inline void
judge_last_move(board_position const& board, board_square just_stepped,
                analysis_settings const& settings, evidence_sink sink,
                position_analysis& analysis) {
  position_explanation* const listing = sink.explanation;
  if (analysis.reasons != 0) {
    return;
  }
  bool const judged = settings.last_move &&
                      (analysis.checkers != 0 || just_stepped != no_square);
  if (!judged && listing == nullptr) {
    return;
  }
  int const count = find_last_moves(
      board,
      {.just_stepped = just_stepped,
       .found = listing != nullptr ? listing->moves.data() : nullptr,
       .room = listing != nullptr ? most_listed_moves : 0},
      analysis);
  bool const none = judged && count == 0;
  if (none) {
    analysis.reasons |= reason_bit(reason::no_last_move);
  }
  if (listing != nullptr) {
    listing->last_move =
        none ? last_move_outcome::none : last_move_outcome::listed;
    listing->move_count = count;
  }
}

// A colour's share of the reasons either colour can be at fault for, or
// null.
[[gnu::always_inline]] inline colour_evidence* share_of(evidence_sink sink,
                                                        colour side) {
  return sink.evidence != nullptr ? &entry_of(sink.evidence->colours, side)
                                  : nullptr;
}

// Each colour's pawns on ranks 2 to 7 (a pawn on rank 1 or 8 is a reason of
// its own); the pawn that has just stepped two squares keeps its file.
[[gnu::always_inline]] inline void find_origins(board_position const& board,
                                                board_square just_stepped,
                                                evidence_sink sink,
                                                position_analysis& analysis) {
  for (colour const side : both_colours) {
    square_set const pawns = board.of(side, man_kind::pawn) & ~back_ranks;
    board_square const stepped =
        just_stepped != no_square && (pawns & square_bit(just_stepped)) != 0
            ? just_stepped
            : no_square;
    entry_of(analysis.colours, side).origins =
        sink.evidence != nullptr
            ? find_pawn_origins(pawns, side, stepped,
                                entry_of(sink.evidence->origins, side))
            : find_pawn_origins(pawns, side, stepped);
  }
}

// The checks of one colour's pawn and piece counts.
[[gnu::always_inline]] inline void
judge_pawn_counts(colour_figures const& figures, evidence_sink sink,
                  position_analysis& analysis) {
  colour_evidence* const share = share_of(sink, figures.origins.side);
  if (!promotions_fit(figures.promotions, figures.pawns)) {
    analysis.reasons |= reason_bit(reason::promotions);
    if (share != nullptr) {
      share->reasons |= reason_bit(reason::promotions);
      share->pawns_missing = 8 - figures.pawns;
    }
  }
  if (figures.pawns > 8 || !figures.origins.assignable) {
    analysis.reasons |= reason_bit(reason::pawn_structure);
    if (share != nullptr) {
      share->reasons |= reason_bit(reason::pawn_structure);
      share->too_many_pawns = figures.pawns > 8;
    }
  }
  if (figures.origins.assignable &&
      figures.origins.captures > figures.opponent_missing) {
    analysis.reasons |= reason_bit(reason::pawn_captures);
    if (share != nullptr) {
      share->reasons |= reason_bit(reason::pawn_captures);
    }
  }
}

// Put in place in both entries below, so that the verdict alone carries no
// trace of the evidence.
[[gnu::always_inline]] inline position_analysis
analyse(board_position const& board, analysis_settings const& settings,
        evidence_sink sink) {
  position_analysis analysis;
  by_colour<int> const men{count_of(board.all_of(colour::white)),
                           count_of(board.all_of(colour::black))};
  for (colour const side : both_colours) {
    colour_figures& figures = entry_of(analysis.colours, side);
    figures.pawns = count_of(board.of(side, man_kind::pawn));
    figures.men = men[side];
    figures.kings = count_of(board.of(side, man_kind::king));
    figures.opponent_missing = 16 - men[opponent_of(side)];
    figures.promotions = promotions_needed(board, side);
  }

  board_square just_stepped = no_square;
  if (board.en_passant != no_square) {
    just_stepped = double_stepped_pawn(board);
    if (just_stepped == no_square) {
      analysis.reasons |= reason_bit(reason::en_passant);
    }
    if (sink.evidence != nullptr) {
      sink.evidence->en_passant = step_through(board.en_passant);
    }
  }
  find_origins(board, just_stepped, sink, analysis);
  auto const& white = analysis.of(colour::white);
  auto const& black = analysis.of(colour::black);
  if (white.kings != 1 || black.kings != 1) {
    analysis.reasons |= reason_bit(reason::kings);
  } else {
    judge_checks(board, sink, analysis);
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
    judge_pawn_counts(figures, sink, analysis);
  }
  // The rules on the blocked squares where nothing before has proved the
  // position impossible: they are cheap beside the two below.
  if (analysis.reasons == 0) {
    judge_blocked_men(board, analysis, sink.evidence);
  }
  // The last move before the search: it is far the cheaper of the two (the
  // positions before it are judged without a search), and a position with
  // no last move needs no search to be proved impossible.
  judge_last_move(board, just_stepped, settings, sink, analysis);
  judge_capture_sequence(board, just_stepped, settings, sink, analysis);
  // The forced last move taken back and each earlier position analysed
  // whole: the costliest of all, so only where nothing else has proved the
  // position impossible.
  if (analysis.reasons == 0 &&
      every_earlier_position_fails(board, analysis, settings,
                                   sink.explanation)) {
    analysis.reasons |= reason_bit(reason::no_last_move);
  }
  // Moves are listed only where nothing else proves the position
  // impossible, whatever order the checks ran in.
  if (sink.explanation != nullptr &&
      (analysis.reasons & (reason_bit(reason::capture_sequence) |
                           reason_bit(reason::capture_ranks))) != 0) {
    sink.explanation->last_move = last_move_outcome::settled;
    sink.explanation->move_count = 0;
  }
  return analysis;
}

} // namespace

position_analysis analyse_position(board_position const& board,
                                   analysis_settings const& settings) {
  return analyse(board, settings, {nullptr, nullptr});
}

position_analysis analyse_position(board_position const& board,
                                   analysis_settings const& settings,
                                   position_evidence& evidence,
                                   position_explanation* explanation) {
  // The origins are written whole for both colours; the rest only where a
  // reason holds or a search runs, and the last moves only where nothing
  // else proves the position impossible.
  evidence.colours = {};
  evidence.checks = check_fault::none;
  evidence.en_passant = {};
  evidence.search = search_outcome::left_out;
  evidence.ranks = {};
  evidence.blocked = 0;
  evidence.caged = 0;
  if (explanation != nullptr) {
    explanation->last_move = last_move_outcome::settled;
    explanation->move_count = 0;
  }
  position_analysis const analysis =
      analyse(board, settings, {&evidence, explanation});
  // Every capture takes one of the 32 men off the board.
  evidence.captures =
      32 - analysis.of(colour::white).men - analysis.of(colour::black).men;
  if (evidence.search == search_outcome::left_out && analysis.impossible()) {
    evidence.search = search_outcome::settled;
  }
  return analysis;
}

} // namespace wendle
