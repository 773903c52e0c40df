// Whether a capture sequence can be played on ranks. The capture model
// keeps only the order of each file's pawns, so it can ask a pawn to take
// below a pawn of the other side that no longer stands that low, since
// pawns only go forward. A sequence that fails this check cannot be played
// from the start to the target; one that passes may still fail on the
// board (the check knows no pieces). The planner asks it of the sequences
// it plays; the analysis asks a looser form of it (sequence_may_fit) of
// every sequence the capture search finds, to prove a position impossible.
#pragma once

#include "wendle/board_position.hpp"
#include "wendle/capture_sequence.hpp"

#include <array>
#include <cstdint>

namespace wendle {

// A figure for each pawn of a state's files, by file and place there.
using pawn_places = std::array<std::array<std::uint8_t, 8>, 8>;

// Whether every pawn can be given a rank before and after each step of the
// sequence, played from the standard start, such that: white pawns never
// go down and black ones never up; each file's pawns stand in their order,
// one a square; a pawn that takes lands a rank ahead of where it stood, on
// the rank of a pawn it takes; a pawn promotes from its seventh rank; and
// the pawns end on the target's squares. En passant is left out, so a
// sequence that needs it fails the check.
//
// Where it fits and limits is not null, limits gets for each step the
// furthest rank (in its side's count) each pawn of the state before it may
// stand on when the step is made, by file and place in that state, and
// the furthest the step's pawn may land on: past those, no ranks keep the
// rules, so the steps left cannot be played.
struct step_limits {
  pawn_places furthest{};
  std::uint8_t landing = 8;
};
using sequence_limits = std::array<step_limits, most_capture_steps>;
bool ranks_fit(capture_sequence const& sequence, board_position const& target,
               sequence_limits* limits = nullptr);
// The same for the steps of a sequence still to be made, from a board of a
// game (the limits by those steps' order, the first step's first).
bool ranks_fit_from(board_position const& board, capture_step const* steps,
                    int count, board_position const& target,
                    sequence_limits* limits = nullptr);

// Whether the ranks can fit some game whose captures the sequence stands
// for: as ranks_fit, but where a step moves the lowest pawn of a run of one
// colour's pawns on a file, or puts a pawn in below such a run, any pawn of
// the run may move and the pawn may go in at any place of the run, which
// the model counts as the same step. (A game with en passant fits where the
// same game with the taken pawn a rank short does.) It tries the ways runs
// allow one by one, at most most_rank_tries of them, and takes the sequence
// as fitting past that: false proves no game has these captures in this
// order.
inline constexpr int most_rank_tries = 64;
bool sequence_may_fit(capture_sequence const& sequence,
                      board_position const& target);

// Why the looser check's first way of a sequence fails, for a report (see
// rank_conflict).
rank_conflict first_rank_conflict(capture_sequence const& sequence,
                                  board_position const& target);

} // namespace wendle
