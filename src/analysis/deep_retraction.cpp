// Taking a forced last move back and analysing each earlier position
// whole, the same retraction included, to a fixed depth.
//
// Why it is sound. A position that arose in a game is either the starting
// position, white to move, which this rule never judges, or arose by a
// move from an earlier position of the same game. The finder takes back
// every move that can have led to the board (it leaves out nothing a game
// can do), and position_before gives the earlier position's men and side
// to move exactly. It gives it no castling rights and no en-passant
// square: the rights and the square the game had there only add checks
// (castling, en passant) and fix men in place (the pawn that stepped keeps
// its file, a right's men never moved), so a position the analysis proves
// impossible without them is impossible with any. Each earlier position is
// judged by the analysis itself, whose every reason is a proof (this rule's
// too, one level shallower: by induction on the depth, from the analysis
// without it at depth 0). So when every move taken back leads from a
// position it proves impossible, no game reaches the board: no-last-move,
// whose sentence says just that. Where the rule looks (forced moves only),
// which searches it leaves out and how much work it gives the rest decide
// only how much it proves: a search left out or stopped at its limit
// leaves an earlier position open, and an open one stops the rule.
//
// Why it ends, and stays cheap. Each level goes one move deeper and has
// one fewer of the settings' retraction_depth, a fixed cap, which alone
// ends it: a chain of moves taken back can repeat itself, and a chain of
// checks each answering the last can in principle too. The finder keeps
// nothing on the heap, so the work is a stack frame a level. Within the
// cap it runs only where the last move is forced, which keeps the tree
// narrow: where every move is a capture, each one taken back puts a man
// back, and with at most 32 men such steps run out; where the side to move
// is in check, the move taken back gave that check, and only those of its
// earlier positions where it also answered one force the next level, which
// few do; and a single move left does not branch at all.

#include "analysis/deep_retraction.hpp"

#include "analysis/changed_checks.hpp"
#include "core/attacks.hpp"
#include "core/table_index.hpp"
#include "last_move/find_last_moves.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace wendle {

namespace {

constexpr board_position starting_men() {
  board_position start;
  constexpr std::array<man_kind, 8> back_rank{
      man_kind::rook, man_kind::knight, man_kind::bishop, man_kind::queen,
      man_kind::king, man_kind::bishop, man_kind::knight, man_kind::rook};
  for (int file = 0; file < 8; ++file) {
    man_kind const kind = back_rank[at(file)];
    start.place(colour::white, kind, board_square_at(file, 1));
    start.place(colour::white, man_kind::pawn, board_square_at(file, 2));
    start.place(colour::black, man_kind::pawn, board_square_at(file, 7));
    start.place(colour::black, kind, board_square_at(file, 8));
  }
  return start;
}

constexpr board_position starting_position = starting_men();

static_assert(starting_position.occupied() == 0xFFFF00000000FFFFU &&
              starting_position.of(colour::black, man_kind::king) ==
                  square_bit(board_square_at(4, 8)));

// The one position no move led to. Its rights and en-passant square do not
// matter: a game's first position is this one, and the rule asks only
// whether a position can be it.
bool is_starting_position(board_position const& board) {
  return board.side_to_move == colour::white &&
         board.men == starting_position.men;
}

constexpr bool took_a_man(retraction const& move) {
  return move.kind == retraction_kind::capture ||
         move.kind == retraction_kind::promotion_capture ||
         move.kind == retraction_kind::en_passant;
}

// The first look: the moves whose earlier position passes the checks the
// move can change, until two of them are found and one of them took
// nothing, which is when the last move is not forced.
struct move_tally {
  int count = 0;
  bool quiet = false; // one of them took nothing
};

struct tally_context {
  position_analysis const* analysis;
  move_tally* tally;
};

// True only to stop the finder once the tally has settled that the last
// move is not forced; the count the finder returns is not read.
bool tally_move(board_position const& board, board_position const& before,
                retraction const& move, void const* context) {
  auto const& look = *static_cast<tally_context const*>(context);
  if (!changed_checks_pass(board, *look.analysis, before, move)) {
    return false;
  }
  move_tally& tally = *look.tally;
  ++tally.count;
  tally.quiet = tally.quiet || !took_a_man(move);
  return tally.count >= 2 && tally.quiet;
}

// The squares of the men a castling right held says have never moved.
square_set home_squares(std::uint8_t rights) {
  square_set squares = 0;
  for (int rank : {1, 8}) {
    bool const white = rank == 1;
    std::uint8_t const kingside = white ? white_kingside : black_kingside;
    std::uint8_t const queenside = white ? white_queenside : black_queenside;
    if ((rights & (kingside | queenside)) != 0) {
      squares |= square_bit(board_square_at(4, rank));
    }
    if ((rights & kingside) != 0) {
      squares |= square_bit(board_square_at(7, rank));
    }
    if ((rights & queenside) != 0) {
      squares |= square_bit(board_square_at(0, rank));
    }
  }
  return squares;
}

// Whether three of the men of the side that moved each have an empty
// square they can have come from without taking anything. Then some quiet
// move almost always fits, and the finder's look, far dearer, is spared;
// a board where each of those moves leaves the other side in check is
// left to the rest of the analysis, at a cost of reach, never soundness.
bool clearly_free(board_position const& board) {
  colour const mover = opponent_of(board.side_to_move);
  square_set const occupied = board.occupied();
  square_set const unmoved = home_squares(board.castling);
  int const back = mover == colour::white ? -8 : 8;
  int const start_rank = mover == colour::white ? 2 : 7;
  int free = 0;
  for (int index = 0; index < kind_count && free < 3; ++index) {
    man_kind const kind = kind_at(index);
    for (square_set men = board.of(mover, kind) & ~unmoved;
         men != 0 && free < 3; men &= men - 1) {
      board_square const square = std::countr_zero(men);
      bool const moved =
          kind == man_kind::pawn
              ? board_rank(square) != start_rank &&
                    (occupied & square_bit(square + back)) == 0
              : (attacks(kind, square, occupied) & ~occupied & ~unmoved) != 0;
      free += moved ? 1 : 0;
    }
  }
  return free >= 3;
}

// Not where the en-passant square names the move: the position before it
// is the board with one pawn back on its start square, which the cheap
// checks of the first look judge already, and whose whole analysis would
// nearly always be the board's again; such lines are common in real play,
// which the rule never proves impossible. A cost of reach only.
bool forced(board_position const& board, position_analysis const& analysis) {
  if (analysis.checkers != 0) {
    return true;
  }
  if (analysis.just_stepped() != no_square || clearly_free(board)) {
    return false;
  }
  move_tally tally;
  tally_context const context{&analysis, &tally};
  find_last_moves(board, {.just_stepped = no_square}, tally_move, &context);
  return tally.count < 2 || !tally.quiet;
}

// The moves taken back and why each earlier position fails, for an
// explanation; kept here until the answer is known, as the explanation
// keeps its cheap listing otherwise.
struct refutation {
  int count = 0;
  std::array<retraction, most_listed_moves> moves{};
  std::array<reason_set, most_listed_moves> earlier{};
};

// The earlier positions' searches get this share of the board's work
// limit each: there are many of them to a board, and a search that proves
// no sequence mostly does so well within the share, while one that would
// run out the whole limit proves nothing either way. The share shrinks
// again at each level down, where there are more positions still.
constexpr std::int64_t nested_search_share = 16;

struct judge_context {
  position_analysis const* analysis;
  analysis_settings nested; // one level shallower
  refutation* listing;      // null for the verdict alone
};

// A move of a piece that took nothing and promoted nothing leaves what the
// capture search reads as it was: the pawns, each side's men of each kind,
// a bishop's square colour. So does the double step an en-passant square
// names, as the board's search already held that pawn to its start square.
// The earlier position's search would give the board's own answer, which
// proved nothing, so it is left out there (leaving a search out can only
// leave a position open, never prove one impossible).
bool keeps_search_inputs(retraction const& move,
                         position_analysis const& analysis) {
  if (move.moved == man_kind::pawn) {
    return move.to == analysis.just_stepped();
  }
  return move.kind == retraction_kind::move ||
         move.kind == retraction_kind::castling;
}

// The reasons of the earlier position's whole analysis, its capture search
// left out where it would repeat the board's.
reason_set earlier_reasons(board_position const& before, retraction const& move,
                           judge_context const& judge) {
  analysis_settings const& nested = judge.nested;
  if (!keeps_search_inputs(move, *judge.analysis)) {
    return analyse_position(before, nested).reasons;
  }
  analysis_settings checks_only = nested;
  checks_only.capture_search = false;
  checks_only.retraction_depth = 0;
  position_analysis const checks = analyse_position(before, checks_only);
  if (checks.impossible()) {
    return checks.reasons;
  }
  return every_earlier_position_fails(before, checks, nested, nullptr)
             ? reason_bit(reason::no_last_move)
             : 0;
}

// Whether the earlier position survives its whole analysis. The cheap
// checks the move can change come first: they reject most moves for a
// fraction of the cost.
bool earlier_survives(board_position const& board, board_position const& before,
                      retraction const& move, void const* context) {
  auto const& judge = *static_cast<judge_context const*>(context);
  bool const cheap = changed_checks_pass(board, *judge.analysis, before, move);
  if (judge.listing == nullptr) {
    return cheap && earlier_reasons(before, move, judge) == 0;
  }
  // For an explanation each earlier position is analysed whole, also where
  // the cheap checks already reject it, to say why; the verdict is the
  // same either way.
  reason_set const reasons = earlier_reasons(before, move, judge);
  refutation& listing = *judge.listing;
  if (listing.count < most_listed_moves) {
    listing.moves[at(listing.count)] = move;
    listing.earlier[at(listing.count)] = reasons;
  }
  ++listing.count;
  return cheap && reasons == 0;
}

} // namespace

bool every_earlier_position_fails(board_position const& board,
                                  position_analysis const& analysis,
                                  analysis_settings const& settings,
                                  position_explanation* explanation) {
  if (!settings.last_move || settings.retraction_depth <= 0 ||
      is_starting_position(board) || !forced(board, analysis)) {
    return false;
  }
  refutation listing;
  // The earlier positions' searches share a copy of the caller's memory,
  // whose recent goals are mostly theirs a step of the model away, and the
  // caller's is left as it was. What a memory holds decides only whether a
  // search finds a sequence or stops at its limit, never that none exists
  // (a goal's "none" is recalled only for that goal and limit), so which
  // earlier positions are impossible does not hang on it.
  search_memory memory =
      settings.memory != nullptr ? *settings.memory : search_memory{};
  analysis_settings nested = settings;
  nested.search_always = false;
  nested.memory = &memory;
  nested.search_limit =
      std::max(settings.search_limit / nested_search_share, std::int64_t{1});
  nested.retraction_depth = settings.retraction_depth - 1;
  judge_context const context{&analysis, nested,
                              explanation != nullptr ? &listing : nullptr};
  // With nowhere to put them, the finder stops at the first move kept.
  if (find_last_moves(board, {.just_stepped = analysis.just_stepped()},
                      earlier_survives, &context) != 0) {
    return false;
  }
  if (explanation != nullptr) {
    explanation->last_move = last_move_outcome::refuted;
    explanation->move_count = listing.count;
    explanation->moves = listing.moves;
    explanation->earlier = listing.earlier;
  }
  return true;
}

} // namespace wendle
