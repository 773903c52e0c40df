// The reasons that rest on the blocked squares, caged_man and
// promotions_in_reach, judged for the analysis with their evidence.
#pragma once

#include "wendle/analyse_position.hpp"

#include <array>

namespace wendle {

// Adds the reasons that hold to analysis, and, when evidence is not null,
// what they rest on. The analysis holds the board's figures, whose
// promotions it reads.
void judge_blocked_men(board_position const& board, position_analysis& analysis,
                       position_evidence* evidence);

// Whether neither reason holds, for a board with no analysis of its own.
bool blocked_men_pass(board_position const& board);

// The files of the blocked squares on the far ranks, white's (rank 8)
// first: no pawn promotes by moving onto a square held all game, nor by
// taking there the man that still stands on it.
constexpr std::array<file_set, 2> barred_promotions(square_set blocked) {
  return {static_cast<file_set>(blocked >> 56U),
          static_cast<file_set>(blocked)};
}

// The board's barred promotion files, for the capture search.
std::array<file_set, 2> barred_promotions(board_position const& board);

} // namespace wendle
