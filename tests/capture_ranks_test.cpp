// The capture sequences tried on ranks: the looser rank check's choices,
// the search over every sequence that goes on past a goal it refuses, and
// the rule of the analysis they make, with its evidence.

#include "analysis/capture_ranks.hpp"
#include "capture_model/capture_model.hpp"
#include "capture_search/sequence_filter.hpp"
#include "capture_search/sequence_ranks.hpp"
#include "fen_position.hpp"
#include "random_game.hpp"
#include "wendle/analyse_position.hpp"
#include "wendle/capture_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace wendle {

namespace {

constexpr colour white = colour::white;

capture_sequence sequence_of(std::initializer_list<capture_step> steps) {
  capture_sequence sequence;
  std::copy(steps.begin(), steps.end(), sequence.steps.begin());
  sequence.count = static_cast<int>(steps.size());
  return sequence;
}

// Whether the sequence's steps, made in the model from the start, and its
// pieces' captures lead to the board's files and pieces: the witness
// replayed by the model's own rule, not by the search.
bool leads_to(capture_sequence const& sequence, board_position const& board) {
  capture_state state = start_capture_state;
  for (int index = 0; index < sequence.count; ++index) {
    state = after_step(state, sequence.steps[static_cast<std::size_t>(index)]);
  }
  return after_piece_captures(state, sequence) == capture_state_of(board);
}

// White's a-pawn takes a knight on b, its b-pawn one on c: the b-pawn ends
// on b3, the pawn that took twice on c6.
char const* const two_knights_taken =
    "r1bqkb1r/pppppppp/2P5/8/8/1P6/2PPPPPP/RNBQKBNR b KQkq -";
// White's b-pawn took black's one missing man, a light-squared bishop, on
// c3 (dark) or c4 (light).
char const* const bishop_on_c3 =
    "rn1qkbnr/ppp1pppp/3p4/8/8/2P5/P1PPPPPP/RNBQKBNR b KQkq -";
char const* const bishop_on_c4 =
    "rn1qkbnr/ppp1pppp/3p4/8/2P5/8/P1PPPPPP/RNBQKBNR b KQkq -";

// The search writes a pawn that goes in beside one of its colour below it,
// and moves the lower of two such pawns: the a-pawn goes in below the
// b-pawn and then moves on, as written, which no ranks let be played (the
// b-pawn would stand above b3 and end there); the looser check tries the
// b-pawn moving on from above it, which fits. A bishop taken on a square
// of the other colour fits in no way.
TEST(sequence_may_fit, tries_each_pawn_of_a_run_the_model_counts_as_one) {
  using enum step_kind;
  struct row {
    char const* what;
    char const* target;
    capture_sequence sequence;
    bool as_written;
    bool loosely;
  };
  std::array<row, 4> const rows{{
      {"the lower pawn of a run moves on", two_knights_taken,
       sequence_of(
           {{pawn_takes_piece, white, 0, 0, 1, 0, piece_class::knight},
            {pawn_takes_piece, white, 1, 0, 2, 1, piece_class::knight}}),
       false, true},
      {"the pawn that went in above moves on", two_knights_taken,
       sequence_of(
           {{pawn_takes_piece, white, 0, 0, 1, 1, piece_class::knight},
            {pawn_takes_piece, white, 1, 0, 2, 1, piece_class::knight}}),
       true, true},
      {"a light-squared bishop taken on c3", bishop_on_c3,
       sequence_of(
           {{pawn_takes_piece, white, 1, 0, 2, 1, piece_class::light_bishop}}),
       false, false},
      {"a light-squared bishop taken on c4", bishop_on_c4,
       sequence_of(
           {{pawn_takes_piece, white, 1, 0, 2, 1, piece_class::light_bishop}}),
       true, true},
  }};
  for (row const& each : rows) {
    board_position const target = position_of(each.target);
    ASSERT_TRUE(leads_to(each.sequence, target)) << each.what;
    EXPECT_EQ(ranks_fit(each.sequence, target), each.as_written) << each.what;
    EXPECT_EQ(sequence_may_fit(each.sequence, target), each.loosely)
        << each.what;
    // Where the first way fails, the report names a pawn and its ranks.
    rank_conflict const clash = first_rank_conflict(each.sequence, target);
    EXPECT_EQ(clash.ranks_fail, !each.as_written) << each.what;
    if (clash.ranks_fail) {
      EXPECT_GT(clash.least, clash.most) << each.what;
    }
  }
}

// Two knights gone and the files as at the start, the a- and b-pawns
// moved: the sequence with no steps reaches the goal, and so does one past
// it, in which the a-pawn takes a knight on b and a b-pawn one on a. A filter
// that refuses the first is shown the second only by the search that goes on
// past a goal.
TEST(search_every_sequence, goes_on_past_a_goal_whose_sequence_it_refuses) {
  board_position const board =
      position_of("r1bqkb1r/pppppppp/8/8/8/PP6/2PPPPPP/RNBQKBNR w KQkq -");
  sequence_filter const with_steps = [](capture_sequence const& sequence,
                                        void const*) {
    return sequence.count > 0;
  };
  capture_sequence found;
  capture_search_request request;
  request.found = &found;
  capture_search const past =
      search_every_sequence(board, request, with_steps, nullptr);
  ASSERT_EQ(past.verdict, search_verdict::found);
  EXPECT_GT(found.count, 0);
  EXPECT_TRUE(leads_to(found, board));
  long nodes = 0;
  EXPECT_FALSE(
      find_accepted_sequence(board, request, with_steps, nullptr, nodes));
}

// A filter that refuses every sequence: none, once the search has gone
// through them all; undecided where it stops at its limit first.
TEST(search_every_sequence, none_only_when_complete) {
  sequence_filter const refuse = [](capture_sequence const&, void const*) {
    return false;
  };
  struct row {
    char const* fen;
    long limit;
    search_verdict verdict;
  };
  std::array<row, 2> const rows{{
      {two_knights_taken, default_search_limit, search_verdict::none},
      {"2B1N2Q/1Qq4N/1pbBqRbb/2PQ4/r1pR2NR/5PK1/1n2qR1q/4k3 w - -", 2000,
       search_verdict::undecided},
  }};
  for (row const& each : rows) {
    capture_sequence found;
    capture_search_request request;
    request.found = &found;
    request.limit = each.limit;
    EXPECT_EQ(
        search_every_sequence(position_of(each.fen), request, refuse, nullptr)
            .verdict,
        each.verdict)
        << each.fen;
  }
}

// The rule: the sequences counted, the first refused one kept for the
// report, and where it fires, the position's captures all tried.
TEST(capture_ranks, counts_the_sequences_and_keeps_the_first_unfit) {
  board_position const board = position_of(bishop_on_c3);
  capture_sequence unfit;
  capture_ranks const judged = judge_capture_ranks(board, {.found = &unfit});
  EXPECT_EQ(judged.verdict, search_verdict::none);
  EXPECT_GE(judged.sequences, 1);
  EXPECT_EQ(judged.refused, judged.sequences);
  EXPECT_TRUE(leads_to(unfit, board));
  EXPECT_FALSE(sequence_may_fit(unfit, board));

  position_evidence evidence;
  position_explanation explanation;
  position_analysis const analysis =
      analyse_position(board, {.capture_ranks = true}, evidence, &explanation);
  EXPECT_EQ(analysis.reasons, reason_bit(reason::capture_ranks));
  EXPECT_EQ(evidence.ranks.search, search_outcome::none);
  EXPECT_EQ(evidence.ranks.sequences, judged.sequences);
  EXPECT_TRUE(explanation.clash.ranks_fail);
  EXPECT_EQ(explanation.clash.start_file, 1);
  // Left out, the rule proves nothing.
  EXPECT_FALSE(analyse_position(board, {.capture_ranks = false}).impossible());
  // A search stopped at its limit leaves the verdict as it was.
  EXPECT_FALSE(
      analyse_position(position_of(two_knights_taken), {.search_limit = 1})
          .has(reason::capture_ranks));
}

// The memory of the last sequence that fit carries it only to positions
// whose pawns have since pushed on: judged after a position it fits, a
// position with a pawn further back is judged as it is alone, and so is
// every position of seeded games, taken in turn with one memory.
TEST(capture_ranks, the_memory_changes_no_verdict) {
  struct row {
    char const* before;
    char const* after;
  };
  std::array<row, 2> const rows{{
      {bishop_on_c4, bishop_on_c3},
      {two_knights_taken, "r1bqkb1r/pppppppp/8/2P5/8/1P6/2PPPPPP/RNBQKBNR b "
                          "KQkq -"},
  }};
  for (row const& each : rows) {
    search_memory memory;
    analysis_settings const with_memory{.capture_ranks = true,
                                        .memory = &memory};
    EXPECT_FALSE(
        analyse_position(position_of(each.before), with_memory).impossible());
    EXPECT_EQ(analyse_position(position_of(each.after), with_memory).reasons,
              analyse_position(position_of(each.after), {.capture_ranks = true})
                  .reasons)
        << each.after;
  }
  random_draws draws{3301};
  int fitted = 0;
  for (int game = 0; game < 4; ++game) {
    search_memory memory;
    analysis_settings const with_memory{.capture_ranks = true,
                                        .memory = &memory};
    for (board_position const& board : random_game(draws, 120)) {
      position_analysis const alone =
          analyse_position(board, {.capture_ranks = true});
      EXPECT_EQ(analyse_position(board, with_memory).reasons, alone.reasons)
          << "game " << game;
      fitted += memory.ranks.filled ? 1 : 0;
    }
  }
  EXPECT_GT(fitted, 0);
}

} // namespace

} // namespace wendle
