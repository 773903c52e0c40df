// The analysis of one position: per-colour figures, pawn origins and the
// reasons it is impossible. A pure function of the position, safe to call
// from many threads at once, and free of heap allocation.
#pragma once

#include "wendle/board_position.hpp"
#include "wendle/capture_search.hpp"
#include "wendle/pawn_origins.hpp"
#include "wendle/reasons.hpp"

#include <array>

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

struct analysis_settings {
  bool capture_search = true;
  long search_limit = default_search_limit;
  // Run the capture search also where a cheaper check already proves the
  // position impossible, so that its verdict is known for every position.
  bool search_always = false;
  // Take the last move back where the side to move is in check or the
  // en-passant square names it.
  bool last_move = true;
  // The caller's memory of recent searches, for analysing many positions
  // in turn (see search_memory); null for none.
  search_memory* memory = nullptr;
};

struct position_analysis {
  reason_set reasons = 0;
  // Checks that ran out of work before proving anything: the position is
  // not impossible on their grounds, nor shown possible by them.
  reason_set undecided = 0;
  long search_nodes = 0; // states the capture search expanded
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
    return colours[static_cast<std::size_t>(index_of(side))];
  }
};

// The capture search runs only on positions the checks before it leave
// open, whose pawns and kings it can model.
position_analysis analyse_position(board_position const& board,
                                   analysis_settings const& settings = {});

} // namespace wendle
