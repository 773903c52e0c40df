// The last moves of a position, each earlier position judged by the
// analysis's checks: the finder in last_move/ takes the judge, and the
// public find_last_moves (wendle/last_move.hpp) is defined here, where the
// judge is.

#include "analysis/judged_last_moves.hpp"

#include "analysis/changed_checks.hpp"
#include "last_move/find_last_moves.hpp"

namespace wendle {

namespace {

// The earlier position analysed whole, but for the capture search and the
// last move, which would take back a move from every position in turn.
bool whole_analysis_passes(board_position const& /*board*/,
                           board_position const& before,
                           retraction const& /*move*/,
                           void const* /*context*/) {
  return !analyse_position(before,
                           {.capture_search = false, .last_move = false})
              .impossible();
}

// The context is the board's own analysis, which found no reason.
bool changed_checks_judge(board_position const& board,
                          board_position const& before, retraction const& move,
                          void const* context) {
  return changed_checks_pass(
      board, *static_cast<position_analysis const*>(context), before, move);
}

} // namespace

int find_last_moves(board_position const& board, last_move_request request) {
  return find_last_moves(board, request, whole_analysis_passes, nullptr);
}

int find_last_moves(board_position const& board, last_move_request request,
                    position_analysis const& analysis) {
  bool const known =
      !analysis.impossible() && analysis.just_stepped() == request.just_stepped;
  return known
             ? find_last_moves(board, request, changed_checks_judge, &analysis)
             : find_last_moves(board, request, whole_analysis_passes, nullptr);
}

} // namespace wendle
