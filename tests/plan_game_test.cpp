// The constructive planner: its model of files and pieces, its routes, a
// stage's search, and the games it builds, each replayed move by move.

#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "moves/play_move.hpp"
#include "proof_game/game_rules.hpp"
#include "proof_game/plan_game.hpp"
#include "proof_game/plan_model.hpp"
#include "proof_game/plan_routes.hpp"
#include "proof_game/plan_search.hpp"
#include "proof_game/plan_stages.hpp"
#include "proof_game/plies_bound.hpp"
#include "random_game.hpp"
#include "wendle/capture_search.hpp"
#include "wendle/proof_game.hpp"
#include "wendle/read_fen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace wendle {

namespace {

board_position position_of(std::string const& fen) {
  fen_reading const reading = read_fen(fen);
  EXPECT_TRUE(reading.ok()) << fen;
  return reading.position;
}

// The end of a seeded game in which a pawn move (promotions among them) is
// chosen six times in ten where there is one: positions with many captures
// and promoted pieces, and a game behind each.
board_position pawn_heavy_end(random_draws& draws, int plies) {
  board_position position = standard_start();
  for (int ply = 0; ply < plies; ++ply) {
    move_list moves;
    generate_legal_moves(position, moves);
    if (moves.count == 0) {
      break;
    }
    std::vector<chess_move> pawn_moves;
    std::copy_if(moves.begin(), moves.end(), std::back_inserter(pawn_moves),
                 [&](chess_move move) {
                   return man_on(position, position.side_to_move,
                                 move.from()) == man_kind::pawn;
                 });
    chess_move move = *(moves.begin() +
                        draws.below(static_cast<std::uint32_t>(moves.size())));
    if (!pawn_moves.empty() && draws.below(10) < 6) {
      move = pawn_moves[draws.below(
          static_cast<std::uint32_t>(pawn_moves.size()))];
    }
    position = position_after(position, move);
  }
  return position;
}

// One table for the whole file: far too large for a test's stack.
proof_game_table& shared_table() {
  static proof_game_table table;
  return table;
}

// Replays moves from start with the generator: each must be among the legal
// moves of its position. The end, or nothing when a move is not legal.
bool replays(board_position start, chess_move const* line, int first, int end,
             board_position& last) {
  for (int ply = first; ply < end; ++ply) {
    move_list moves;
    generate_legal_moves(start, moves);
    bool legal = false;
    for (chess_move const move : moves) {
      legal = legal || move == line[ply];
    }
    if (!legal) {
      return false;
    }
    start = position_after(start, line[ply]);
  }
  last = start;
  return true;
}

TEST(plan_model, the_steps_found_lead_from_the_start_to_the_target) {
  random_draws draws{4401};
  int checked = 0;
  for (int game = 0; game < 60; ++game) {
    board_position const target =
        pawn_heavy_end(draws, 40 + static_cast<int>(draws.below(160)));
    capture_sequence sequence;
    capture_search_request request;
    request.found = &sequence;
    capture_search const found = search_capture_sequence(target, request);
    // A position a game reached has a sequence.
    ASSERT_EQ(found.verdict, search_verdict::found) << game;
    plan_state state = plan_state_of(standard_start());
    for (int step = 0; step < sequence.count; ++step) {
      state = after_step(state, sequence.steps[static_cast<std::size_t>(step)]);
    }
    EXPECT_EQ(after_piece_captures(state, sequence), plan_state_of(target))
        << game;
    ++checked;
  }
  EXPECT_EQ(checked, 60);
}

TEST(plan_model, follows_each_kind_of_step) {
  plan_state const start = plan_state_of(standard_start());
  auto const black_pieces = [](plan_state const& state, piece_class wanted) {
    return state.pieces[1][static_cast<std::size_t>(wanted)];
  };
  // exd3 taking a knight: the e-file keeps its black pawn, the d-file has
  // two white pawns below its black one.
  capture_step takes_piece{
      step_kind::pawn_takes_piece, colour::white, 4, 0, 3, 1,
      piece_class::knight};
  plan_state const after_capture = after_step(start, takes_piece);
  EXPECT_EQ(after_capture.files[4], 0b11U);
  EXPECT_EQ(after_capture.files[3], 0b1100U);
  EXPECT_EQ(black_pieces(after_capture, piece_class::knight), 1);
  // A black piece takes the a-pawn: the file keeps black's alone.
  capture_step const takes_pawn{
      step_kind::piece_takes_pawn, colour::black, 0, 0, 0, 0};
  EXPECT_EQ(after_step(start, takes_pawn).files[0], 0b11U);
  // Then black's e-pawn, alone on its file, promotes to a rook.
  capture_step const promotes{
      step_kind::promotion, colour::black,    4, 0, 4, 0,
      piece_class::queen,   piece_class::rook};
  plan_state const promoted = after_step(after_capture, promotes);
  EXPECT_EQ(promoted.files[4], 1U);
  EXPECT_EQ(black_pieces(promoted, piece_class::rook), 3);
}

TEST(plan_routes, match_the_empty_board_without_walls) {
  route_cache routes;
  for (man_kind const kind : {man_kind::king, man_kind::queen, man_kind::rook,
                              man_kind::bishop, man_kind::knight}) {
    for (board_square arrival = 0; arrival < 64; ++arrival) {
      for (board_square from = 0; from < 64; ++from) {
        int const expected = piece_distance(kind, from, arrival);
        ASSERT_EQ(routes.moves(kind, from, arrival, 0), expected)
            << static_cast<int>(kind) << " " << from << " " << arrival;
        ASSERT_EQ(blocked_route_moves(kind, square_bit(from), arrival, {0, 0}),
                  expected)
            << static_cast<int>(kind) << " " << from << " " << arrival;
      }
    }
  }
}

TEST(plan_routes, go_round_walls_and_count_the_men_in_the_way) {
  constexpr board_square square_a1 = 0;
  constexpr board_square square_b1 = 1;
  constexpr board_square square_c1 = 2;
  constexpr board_square square_c3 = 18;
  constexpr board_square square_a4 = 24;
  constexpr board_square square_h6 = 47;
  constexpr board_square square_a8 = 56;
  square_set const bishop_shut = square_bit(9) | square_bit(11); // b2, d2
  struct route_case {
    man_kind kind;
    board_square from;
    board_square arrival;
    square_set walls;
    square_set in_way;
    int cached; // route_cache, walls only
    int blocked;
  };
  for (route_case const& test : std::array<route_case, 4>{{
           // Round a wall: square_a1-square_b1-b8-square_a8.
           {man_kind::rook, square_a1, square_a8, square_bit(square_a4), 0, 3,
            3},
           // A man in the way costs one move to clear, and is no wall.
           {man_kind::rook, square_a1, square_a8, 0, square_bit(square_a4), 1,
            2},
           // Shut in by pawns: the cache tolls the pawn moves, the
           // blocked route sees none.
           {man_kind::bishop, square_c1, square_h6, bishop_shut, 0, 1 + 3,
            unreachable_plies},
           // A man on the arrival square must leave it.
           {man_kind::knight, square_b1, square_c3, 0, square_bit(square_c3), 1,
            2},
       }}) {
    route_cache routes;
    EXPECT_EQ(routes.moves(test.kind, test.from, test.arrival, test.walls),
              test.cached)
        << test.from << "-" << test.arrival;
    EXPECT_EQ(blocked_route_moves(test.kind, square_bit(test.from),
                                  test.arrival, {test.walls, test.in_way}),
              test.blocked)
        << test.from << "-" << test.arrival;
  }
}

// A stage that promotes the white a-pawn, from a board of the caller's;
// built in place, as the goal keeps the target's address.
struct a_pawn_promotion {
  explicit a_pawn_promotion(char const* fen)
      : start(position_of(fen)), target(make_bound_target(start)),
        next(after_step(plan_state_of(start), promotes)),
        goal(stage_goal::of_step(target, promotes, next, nullptr, 0,
                                 stage_goal::checks::none)) {}
  a_pawn_promotion(a_pawn_promotion const&) = delete;
  a_pawn_promotion& operator=(a_pawn_promotion const&) = delete;

  static constexpr capture_step promotes{
      step_kind::promotion, colour::white,     0, 0, 0, 0,
      piece_class::queen,   piece_class::queen};
  board_position start;
  bound_target target;
  plan_state next;
  stage_goal goal;
  std::array<chess_move, most_proof_plies> line{};
  long nodes = 0;
};

TEST(plan_search, makes_a_step_from_a_given_position) {
  a_pawn_promotion stage("4k3/8/8/8/8/8/P7/4K3 w - -");
  constexpr int first_ply = 7; // the plies of a game before the stage
  int const plies =
      plan_search({&shared_table(), 100000, first_ply, most_proof_plies, 0, 6},
                  stage.start, stage.goal, stage.nodes, stage.line.data());
  ASSERT_GT(plies, first_ply);
  board_position last;
  ASSERT_TRUE(replays(stage.start, stage.line.data(), first_ply, plies, last));
  EXPECT_TRUE(stage.line[static_cast<std::size_t>(plies - 1)].is_promotion());
  EXPECT_EQ(plan_state_of(last), stage.next);
  EXPECT_EQ(count_of(last.of(colour::white, man_kind::queen)), 1);
  EXPECT_FALSE(in_check(last));
}

TEST(plan_search, hands_out_the_line_to_the_nearest_position_when_stopped) {
  // Too little work to promote: the line to the position nearest the step
  // must replay from the stage's start and end where the goal sees it
  // nearer than the start.
  a_pawn_promotion stage("4k3/8/8/8/8/8/P7/4K3 w - -");
  constexpr int first_ply = 3;
  plan_closest closest;
  ASSERT_EQ(
      plan_search({&shared_table(), 30, first_ply, most_proof_plies, 0, 6},
                  stage.start, stage.goal, stage.nodes, stage.line.data(),
                  &closest),
      -1);
  ASSERT_GT(closest.plies, first_ply);
  board_position last;
  ASSERT_TRUE(
      replays(stage.start, stage.line.data(), first_ply, closest.plies, last));
  EXPECT_EQ(stage.goal.estimate(last), closest.estimate);
  EXPECT_LT(closest.estimate, stage.goal.estimate(stage.start));
}

TEST(plan_search, finds_no_step_a_pawn_in_the_way_rules_out) {
  // White's a-pawn cannot pass black's: no move brings the step nearer, so
  // the search ends with work to spare.
  a_pawn_promotion stage("4k3/8/8/8/p7/8/P7/4K3 w - -");
  constexpr long limit = 100000;
  EXPECT_EQ(plan_search({&shared_table(), limit, 0, most_proof_plies, 0, 6},
                        stage.start, stage.goal, stage.nodes,
                        stage.line.data()),
            -1);
  EXPECT_LT(stage.nodes, limit);
}

// Every game handed out is legal move by move, keeps the rules and ends on
// the target; and the planner finds games for some of these positions
// with many captures and promotions.
TEST(plan_proof_game, builds_games_that_replay_to_the_target) {
  random_draws draws{5113};
  int found = 0;
  for (int game = 0; game < 12; ++game) {
    board_position const target =
        pawn_heavy_end(draws, 60 + static_cast<int>(draws.below(120)));
    bound_target const bound = make_bound_target(target);
    std::array<chess_move, most_proof_plies> line{};
    long nodes = 0;
    constexpr long limit = 300000;
    int const plies = plan_proof_game(
        {&shared_table(), limit, most_proof_plies}, bound, nodes, line.data());
    EXPECT_LE(nodes, limit + default_search_limit) << game;
    if (plies < 0) {
      continue;
    }
    ++found;
    ASSERT_LE(plies, most_proof_plies);
    board_position last;
    ASSERT_TRUE(replays(standard_start(), line.data(), 0, plies, last)) << game;
    EXPECT_TRUE(keeps_game_rules(line.data(), plies)) << game;
    EXPECT_TRUE(reaches_target(last, target)) << game;
  }
  EXPECT_GT(found, 0);
}

// Through find_proof_game: targets whose guide from the start is long go
// to the planner first, and its games are handed out as the search's.
TEST(plan_proof_game, proves_lines_of_a_uniform_sample_through_the_search) {
  int found = 0;
  for (std::string const fen : {
           "n1k1b2R/3N4/KPr1B2b/B1Q1PnRb/N1p3bP/2R5/1p2r2b/N2RR3 w - -",
           "3K3N/1p3Nr1/1N1b3p/P2pp2B/4RQn1/R5q1/2BrPNB1/Nn1qk1q1 b - -",
           "q3qN2/4BR1B/pNQ5/4R1q1/N1qP1r1r/r1p4N/2qb1N2/bbk1K1R1 w - -",
       }) {
    board_position const target = position_of(fen);
    proof_game const game =
        find_proof_game({target, default_proof_limit, &shared_table()});
    if (game.outcome != proof_outcome::found) {
      continue;
    }
    ++found;
    std::vector<chess_move> line;
    board_position last = standard_start();
    for (int ply = 0; ply < game.plies; ++ply) {
      proof_move const& wanted = game.moves[static_cast<std::size_t>(ply)];
      move_list moves;
      generate_legal_moves(last, moves);
      chess_move const* const played =
          std::find_if(moves.begin(), moves.end(), [&](chess_move move) {
            man_kind const promotion =
                move.is_promotion() ? move.promoted_to() : man_kind::pawn;
            return move.from() == wanted.from && move.to() == wanted.to &&
                   promotion == wanted.promotion;
          });
      ASSERT_NE(played, moves.end()) << fen << " ply " << ply;
      line.push_back(*played);
      last = position_after(last, *played);
    }
    EXPECT_TRUE(keeps_game_rules(line.data(), game.plies)) << fen;
    EXPECT_TRUE(reaches_target(last, target)) << fen;
  }
  EXPECT_GT(found, 0);
}

} // namespace

} // namespace wendle
