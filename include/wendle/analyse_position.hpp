// The analysis of one position: per-colour figures, pawn origins and the
// reasons it is impossible, and, for a caller that prints them, what each
// reason rests on. A pure function of the position, safe to call from many
// threads at once, and free of heap allocation.
#pragma once

#include "wendle/language_check.hpp"

#include "wendle/board_position.hpp"
#include "wendle/capture_search.hpp"
#include "wendle/last_move.hpp"
#include "wendle/pawn_origins.hpp"
#include "wendle/reasons.hpp"

#include <array>
#include <cstdint>

namespace wendle {

struct colour_figures {
  int pawns = 0; // on the board, ranks 1 and 8 included
  int men = 0;   // king included
  int kings = 0;
  // 16 less the opponent's men: the most captures this colour can have made.
  int opponent_missing = 0;
  int promotions = 0; // the fewest its pieces need
  pawn_origins origins;
};

// How many moves deep the analysis takes back a forced last move by
// default: each level analyses every earlier position whole.
inline constexpr int default_retraction_depth = 3;

struct analysis_settings {
  bool capture_search = true;
  std::int64_t search_limit = default_search_limit;
  // Run the capture search also where a cheaper check already proves the
  // position impossible, so that its verdict is known for every position.
  bool search_always = false;
  // Where the capture search finds a sequence, search every sequence and
  // try each one's pawns on ranks (reason capture_ranks). Off unless asked:
  // on play it costs about as much again as the rest of the analysis and
  // seldom proves anything, so the front ends ask for it with a proof-game
  // search, where the work goes into deciding.
  bool capture_ranks = false;
  // Take the last move back where the side to move is in check or the
  // en-passant square names it, judging each earlier position by the cheap
  // checks; and where the last move is forced (the side to move in check,
  // every move a capture, or one move alone), analysing each earlier
  // position whole.
  bool last_move = true;
  // How many moves deep the whole analyses of earlier positions go; 0 for
  // the cheap checks alone.
  int retraction_depth = default_retraction_depth;
  // The caller's memory of recent searches, for analysing many positions
  // in turn (see search_memory); null for none.
  search_memory* memory = nullptr;
  // The thread's table for the capture search (see capture_search_table):
  // null for none, which costs the search work and may leave it undecided.
  capture_search_table* table = nullptr;
};

struct position_analysis {
  reason_set reasons = 0;
  // Checks that ran out of work before proving anything: the position is
  // not impossible on their grounds, nor shown possible by them.
  reason_set undecided = 0;
  std::int64_t search_nodes = 0; // states the capture search expanded
  std::array<colour_figures, 2> colours;
  int checkers = 0; // men checking the side to move, its king's neighbour not
                    // counted; judged only with one king a side
  square_set back_rank_pawns = 0;
  std::uint8_t bad_castling = 0; // rights whose king or rook is away

  [[nodiscard]] bool impossible() const { return reasons != 0; }
  [[nodiscard]] bool has(reason which) const {
    return (reasons & reason_bit(which)) != 0;
  }
  [[nodiscard]] bool left_open(reason which) const {
    return (undecided & reason_bit(which)) != 0;
  }
  // The pawn the en-passant square says has just stepped two squares, or
  // no_square.
  [[nodiscard]] board_square just_stepped() const {
    board_square const white = colours[0].origins.just_stepped;
    return white != no_square ? white : colours[1].origins.just_stepped;
  }
  [[nodiscard]] colour_figures const& of(colour side) const {
    return entry_of(colours, side);
  }
};

// Which of the two ways to be checked by too many men holds.
enum class check_fault : std::uint8_t {
  none,
  more_than_two,
  two_without_line_piece, // neither of the two can have been uncovered
};

// The double step an en-passant square names: the pawn of side that left
// start for pawn, passing over target.
struct double_step {
  colour side = colour::white;
  board_square target = no_square;
  board_square pawn = no_square;
  board_square start = no_square;
};

// What became of the capture search.
enum class search_outcome : std::uint8_t {
  settled,   // not run, and other checks prove the position impossible
  left_out,  // not run, as the settings leave it out, and nothing else
             // proves the position impossible
  found,     // a sequence reaches the position
  none,      // no sequence does: reason capture_sequence
  undecided, // stopped at its limit
};

// What became of the search over every capture sequence whose ranks are
// tried, run where the capture search has found a sequence and nothing
// else proves the position impossible.
struct ranks_evidence {
  search_outcome search = search_outcome::left_out; // none: capture_ranks
  std::int64_t nodes = 0;                           // states it expanded
  std::int64_t sequences = 0; // sequences it found, whose ranks were tried
};

// What each reason rests on beyond the figures of position_analysis, and
// each pawn's origin files: what the reports print besides the verdict.
// Only a caller that prints them asks for them, as the verdict alone needs
// none of it.
// One colour's share of the reasons either colour can be at fault for.
struct colour_evidence {
  reason_set reasons = 0; // of promotions, pawn_structure, pawn_captures,
                          // caged_man, promotions_in_reach
  // promotions: the pawns gone, the most promotions there can have been
  // (negative beyond eight pawns).
  int pawns_missing = 0;
  // pawn_structure: held as the colour has more than eight pawns, rather
  // than for want of distinct origin files.
  bool too_many_pawns = false;
  // promotions_in_reach: the fewest promotions its men need when each
  // comes from a square in reach past the blocked squares.
  int promotions_in_reach = 0;
};

struct position_evidence {
  std::array<colour_evidence, 2> colours{}; // white's and black's
  check_fault checks = check_fault::none;   // checkers
  // en_passant: the double step the board's en-passant square asks for.
  double_step en_passant;
  // capture_sequence: the captures made, one for each of the 32 men gone
  // from the board, and what the search did.
  int captures = 0;
  search_outcome search = search_outcome::left_out;
  // capture_ranks: the search over every sequence, where it ran.
  ranks_evidence ranks;
  // Each colour's pawns, white's and black's, with their origin files.
  std::array<origin_listing, 2> origins;
  // The blocked squares, each held all game by the man that stood there at
  // the start, where the analysis got as far as finding them (caged_man,
  // promotions_in_reach, and the promotions the capture search leaves
  // out); and the men no origin is left for (caged_man).
  square_set blocked = 0;
  square_set caged = 0;
};

// Moves taken back that an explanation lists; the rest are counted.
inline constexpr int most_listed_moves = 40;

// What the last move can have been.
enum class last_move_outcome : std::uint8_t {
  settled, // not taken back: other checks prove the position impossible
  none,    // no move can have been made last: reason no_last_move
  listed,  // count moves can have been, the first of them in moves
  refuted, // each of the count moves taken back, the first of them in
           // moves, leads from a position impossible for the reasons in
           // earlier: reason no_last_move
};

// The costliest evidence, which only an explanation prints: the sequence
// the capture search found, and every move that can have been made last,
// also where the verdict does not take the last move back.
struct position_explanation {
  capture_sequence sequence; // when the search found one
  // capture_ranks: the first sequence found whose ranks do not fit, and
  // where they first clash.
  capture_sequence unfit;
  rank_conflict clash;
  last_move_outcome last_move = last_move_outcome::settled;
  int move_count = 0;
  std::array<retraction, most_listed_moves> moves{};
  // For refuted: why each listed move's earlier position is impossible.
  std::array<reason_set, most_listed_moves> earlier{};
};

// The capture search runs only on positions the checks before it leave
// open, whose pawns and kings it can model.
position_analysis analyse_position(board_position const& board,
                                   analysis_settings const& settings = {});
// The same analysis, which also fills evidence, and explanation when not
// null. It finds the capture sequence and the last moves as it judges them,
// so that printing them runs no search again.
position_analysis analyse_position(board_position const& board,
                                   analysis_settings const& settings,
                                   position_evidence& evidence,
                                   position_explanation* explanation = nullptr);

} // namespace wendle
