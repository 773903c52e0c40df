// The constructive planner: its model of files and pieces, its routes, a
// stage's search, and the games it builds, each replayed move by move.

#include "capture_search/sequence_filter.hpp"
#include "capture_search/sequence_ranks.hpp"
#include "fen_position.hpp"
#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "moves/play_move.hpp"
#include "planner/placing_order.hpp"
#include "planner/plan_game.hpp"
#include "planner/plan_model.hpp"
#include "planner/plan_routes.hpp"
#include "planner/plan_search.hpp"
#include "planner/plan_stages.hpp"
#include "planner/tried_sequences.hpp"
#include "proof_game/game_rules.hpp"
#include "proof_game/plies_bound.hpp"
#include "proof_replay.hpp"
#include "random_game.hpp"
#include "search_table.hpp"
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

// The end of a seeded game in which a pawn move (promotions among them) is
// chosen six times in ten where there is one: positions with many captures
// and promoted pieces, and a game behind each.
board_position pawn_heavy_end(random_draws& draws, int plies,
                              std::vector<chess_move>* played = nullptr) {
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
    if (played != nullptr) {
      played->push_back(move);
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

bool has_quiet_move(board_position const& position) {
  move_list moves;
  generate_legal_moves(position, moves);
  return std::any_of(moves.begin(), moves.end(), [](chess_move move) {
    return !move.is_capture() && !move.is_promotion();
  });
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
    capture_state state = capture_state_of(standard_start());
    for (int step = 0; step < sequence.count; ++step) {
      state = after_step(state, sequence.steps[static_cast<std::size_t>(step)]);
    }
    EXPECT_EQ(after_piece_captures(state, sequence), capture_state_of(target))
        << game;
    ++checked;
  }
  EXPECT_EQ(checked, 60);
}

TEST(plan_model, follows_each_kind_of_step) {
  capture_state const start = capture_state_of(standard_start());
  auto const black_pieces = [](capture_state const& state, piece_class wanted) {
    return state.pieces[1][static_cast<std::size_t>(wanted)];
  };
  // exd3 taking a knight: the e-file keeps its black pawn, the d-file has
  // two white pawns below its black one.
  capture_step takes_piece{
      step_kind::pawn_takes_piece, colour::white, 4, 0, 3, 1,
      piece_class::knight};
  capture_state const after_capture = after_step(start, takes_piece);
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
  capture_state const promoted = after_step(after_capture, promotes);
  EXPECT_EQ(promoted.files[4], 1U);
  EXPECT_EQ(black_pieces(promoted, piece_class::rook), 3);
}

TEST(plan_model, follows_each_pawn_to_its_place_after_the_steps) {
  // Files a to d: a2 a7, b2 b7, c2 c7, d2 d7 as at the start.
  capture_state const start = capture_state_of(standard_start());
  struct fate_case {
    char const* what;
    capture_step step;
    // Where the pawns of the a- to d-files end up, by file and place; -1
    // off the file.
    std::array<std::array<int, 2>, 4> places;
  };
  std::array<fate_case, 5> const cases{{
      {"a piece takes b7",
       {step_kind::piece_takes_pawn, colour::white, 1, 0, 1, 1},
       {{{0, 1}, {0, -1}, {0, 1}, {0, 1}}}},
      {"bxa7: the a-pawn stays, b2 leaves, a7 is taken",
       {step_kind::pawn_takes_pawn, colour::white, 1, 0, 0, 1},
       {{{0, -1}, {-1, 0}, {0, 1}, {0, 1}}}},
      {"cxb taking a piece below b2: b2 and b7 go up a place",
       {step_kind::pawn_takes_piece, colour::white, 2, 0, 1, 0,
        piece_class::knight},
       {{{0, 1}, {1, 2}, {-1, 0}, {0, 1}}}},
      {"cxd taking a piece between d2 and d7",
       {step_kind::pawn_takes_piece, colour::white, 2, 0, 3, 1,
        piece_class::knight},
       {{{0, 1}, {0, 1}, {-1, 0}, {0, 2}}}},
      {"d7 takes on c and promotes",
       {step_kind::promotion_capture, colour::black, 3, 1, 2, 0,
        piece_class::rook, piece_class::queen},
       {{{0, 1}, {0, 1}, {0, 1}, {0, -1}}}},
  }};
  for (fate_case const& test : cases) {
    pawn_places const places = places_after(start, &test.step, 1);
    for (std::size_t file = 0; file < 4; ++file) {
      for (std::size_t place = 0; place < 2; ++place) {
        int const wanted = test.places[file][place];
        EXPECT_EQ(places[file][place], wanted < 0 ? off_file : wanted)
            << test.what << ": file " << file << " place " << place;
      }
    }
  }
  // Two steps: after bxa7, the a-pawn promotes; the b-file's black pawn
  // is then the only one left of the two files.
  std::array<capture_step, 2> const two{{
      {step_kind::pawn_takes_pawn, colour::white, 1, 0, 0, 1},
      {step_kind::promotion, colour::white, 0, 1, 0, 1},
  }};
  pawn_places const places = places_after(start, two.data(), 2);
  EXPECT_EQ(places[0][0], 0);
  EXPECT_EQ(places[0][1], off_file);
  EXPECT_EQ(places[1][1], 0);
}

// The model's step for a move that captures or promotes, written from the
// board alone; false for other moves and, unless with_en_passant, for en
// passant, which the planner's rank check leaves out. Pieces taking pieces
// are no step.
constexpr square_set file_squares(int file) {
  return square_set{0x0101010101010101U} << static_cast<unsigned>(file);
}
square_set all_pawns_of(board_position const& board) {
  return board.of(colour::white, man_kind::pawn) |
         board.of(colour::black, man_kind::pawn);
}
std::uint8_t place_below(board_position const& board, board_square square) {
  return static_cast<std::uint8_t>(count_of(all_pawns_of(board) &
                                            file_squares(board_file(square)) &
                                            (square_bit(square) - 1)));
}
bool step_of(board_position const& board, chess_move move, capture_step& step,
             bool& en_passant, bool with_en_passant = false) {
  colour const side = board.side_to_move;
  man_kind const mover = man_on(board, side, move.from());
  man_kind const victim = man_on(board, opponent_of(side), move.to());
  auto const file = [](board_square square) {
    return static_cast<std::uint8_t>(board_file(square));
  };
  en_passant = en_passant || move.kind() == move_kind::en_passant;
  step = {};
  step.side = side;
  step.from = file(move.from());
  step.from_place = place_below(board, move.from());
  step.to = file(move.to());
  if (move.is_capture() && victim != man_kind::pawn) {
    step.taken = class_of(victim, move.to());
  }
  if (move.is_promotion()) {
    step.kind =
        move.is_capture() ? step_kind::promotion_capture : step_kind::promotion;
    step.promoted = class_of(move.promoted_to(), move.to());
    return true;
  }
  if (move.kind() == move_kind::en_passant && with_en_passant) {
    // The taken pawn stands beside the taker, on its rank.
    step.kind = step_kind::pawn_takes_pawn;
    step.place = place_below(
        board, board_square_at(board_file(move.to()), board_rank(move.from())));
    return true;
  }
  if (!move.is_capture() || move.kind() == move_kind::en_passant) {
    return false;
  }
  step.place = place_below(board, move.to());
  if (mover == man_kind::pawn) {
    step.kind = victim == man_kind::pawn ? step_kind::pawn_takes_pawn
                                         : step_kind::pawn_takes_piece;
    return true;
  }
  step.kind = step_kind::piece_takes_pawn;
  step.from = step.to;
  step.from_place = step.place;
  return victim == man_kind::pawn;
}

TEST(plan_ranks, a_game_s_own_steps_fit_within_their_limits) {
  random_draws draws{5150};
  int checked = 0;
  for (int game = 0; game < 80; ++game) {
    std::vector<chess_move> played;
    board_position const end =
        pawn_heavy_end(draws, 40 + static_cast<int>(draws.below(200)), &played);
    capture_sequence sequence;
    std::vector<board_position> befores;
    std::vector<chess_move> step_moves;
    bool en_passant = false;
    board_position board = standard_start();
    for (chess_move const move : played) {
      capture_step step;
      if (step_of(board, move, step, en_passant)) {
        befores.push_back(board);
        step_moves.push_back(move);
        sequence.steps[static_cast<std::size_t>(sequence.count++)] = step;
      }
      board = position_after(board, move);
    }
    if (en_passant) {
      continue;
    }
    ++checked;
    sequence_limits limits;
    ASSERT_TRUE(ranks_fit(sequence, end, &limits)) << "game " << game;
    for (int index = 0; index < sequence.count; ++index) {
      board_position const& before = befores[static_cast<std::size_t>(index)];
      step_limits const& each = limits[static_cast<std::size_t>(index)];
      for (square_set pawns = all_pawns_of(before); pawns != 0;
           pawns &= pawns - 1) {
        board_square const square = std::countr_zero(pawns);
        colour const owner =
            (before.of(colour::white, man_kind::pawn) & square_bit(square)) != 0
                ? colour::white
                : colour::black;
        EXPECT_LE(relative_rank(owner, board_rank(square)),
                  each.furthest[static_cast<std::size_t>(board_file(square))]
                               [place_below(before, square)])
            << "game " << game << " step " << index << " square " << square;
      }
      chess_move const move = step_moves[static_cast<std::size_t>(index)];
      capture_step const& step =
          sequence.steps[static_cast<std::size_t>(index)];
      if (step.kind == step_kind::pawn_takes_pawn ||
          step.kind == step_kind::pawn_takes_piece) {
        EXPECT_LE(relative_rank(step.side, board_rank(move.to())), each.landing)
            << "game " << game << " step " << index;
      }
    }
  }
  EXPECT_GE(checked, 40);
}

// The looser check the analysis proves positions impossible by takes
// every game's own sequence, en passant included; the games are drawn
// until a good share of them take en passant.
TEST(sequence_ranks, the_looser_check_takes_every_game_s_own_sequence) {
  random_draws draws{6271};
  int with_en_passant = 0;
  for (int game = 0; game < 400 && with_en_passant < 12; ++game) {
    std::vector<chess_move> played;
    board_position const end =
        pawn_heavy_end(draws, 40 + static_cast<int>(draws.below(200)), &played);
    capture_sequence sequence;
    bool en_passant = false;
    board_position board = standard_start();
    for (chess_move const move : played) {
      capture_step step;
      if (step_of(board, move, step, en_passant, true)) {
        sequence.steps[static_cast<std::size_t>(sequence.count++)] = step;
      }
      board = position_after(board, move);
    }
    with_en_passant += en_passant ? 1 : 0;
    EXPECT_TRUE(sequence_may_fit(sequence, end))
        << "game " << game << (en_passant ? ", with en passant" : "");
  }
  EXPECT_GE(with_en_passant, 12);
}

// A line of a uniform sample and a sequence the capture model takes for it
// that no ranks let be played. White's c-pawn takes a knight onto the
// b-file above Black's b-pawn (step 13), which ends on b6, so it lands on
// b7 from c6; but it stands below Black's c-pawn, which ends on c4 and so
// never stood above c7, and below that pawn too, White's d-pawn took onto
// the c-file above it (step 4) and so would stand on c8.
char const* const unplayable_line =
    "2B1N2Q/1Qq4N/1pbBqRbb/2PQ4/r1pR2NR/5PK1/1n2qR1q/4k3 w - -";
capture_sequence unplayable_sequence() {
  using enum step_kind;
  constexpr colour white = colour::white;
  constexpr colour black = colour::black;
  std::array<capture_step, 14> const steps{{
      {pawn_takes_pawn, white, 1, 0, 0, 1},
      {promotion, white, 0, 1, 0, 0, piece_class::queen, piece_class::queen},
      {promotion, white, 0, 0, 0, 0, piece_class::queen, piece_class::rook},
      {pawn_takes_piece, white, 3, 0, 2, 2, piece_class::rook},
      {pawn_takes_pawn, white, 4, 0, 5, 1},
      {promotion, white, 5, 1, 5, 0},
      {promotion, black, 3, 0, 3, 0},
      {promotion, black, 4, 0, 4, 0},
      {pawn_takes_pawn, black, 6, 1, 7, 0},
      {promotion, white, 6, 0, 6, 0, piece_class::queen, piece_class::rook},
      {promotion, black, 7, 0, 7, 0},
      {promotion, black, 7, 0, 7, 0, piece_class::queen,
       piece_class::light_bishop},
      {pawn_takes_piece, white, 2, 0, 1, 1, piece_class::knight},
      {promotion, white, 1, 1, 1, 0, piece_class::queen, piece_class::knight},
  }};
  capture_sequence sequence;
  std::copy(steps.begin(), steps.end(), sequence.steps.begin());
  sequence.count = static_cast<int>(steps.size());
  return sequence;
}

TEST(plan_ranks, refuses_a_sequence_no_ranks_let_be_played) {
  board_position const target = position_of(unplayable_line);
  capture_sequence const sequence = unplayable_sequence();
  // The model itself takes it: the files it leads to are the target's.
  capture_state state = capture_state_of(standard_start());
  for (int index = 0; index < sequence.count; ++index) {
    state = after_step(state, sequence.steps[static_cast<std::size_t>(index)]);
  }
  EXPECT_EQ(state.files, capture_state_of(target).files);
  EXPECT_FALSE(ranks_fit(sequence, target));
}

// A pawn takes a bishop on a square of the bishop's colour: b2 takes on
// the c-file and ends on c3 (dark) or c4 (light, taking from b3 or from
// c3 after a push); a7 takes on b8 (dark) as it promotes.
TEST(plan_ranks, a_pawn_takes_a_bishop_on_a_square_of_its_colour) {
  using enum step_kind;
  struct row {
    char const* board;
    char const* target;
    capture_step step;
    bool fits;
  };
  char const* const start =
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
  char const* const on_c3 =
      "rn1qkbnr/pppppppp/8/8/8/2P5/P1PPPPPP/RNBQKBNR b KQkq -";
  char const* const on_c4 =
      "rn1qkbnr/pppppppp/8/8/2P5/8/P1PPPPPP/RNBQKBNR b KQkq -";
  char const* const before_b8 = "4k3/P7/8/8/8/8/8/4K3 w - -";
  char const* const on_b8 = "1Q2k3/8/8/8/8/8/8/4K3 b - -";
  constexpr colour white = colour::white;
  std::array<row, 6> const rows{{
      {start,
       on_c3,
       {pawn_takes_piece, white, 1, 0, 2, 1, piece_class::light_bishop},
       false},
      {start,
       on_c3,
       {pawn_takes_piece, white, 1, 0, 2, 1, piece_class::dark_bishop},
       true},
      {start,
       on_c4,
       {pawn_takes_piece, white, 1, 0, 2, 1, piece_class::light_bishop},
       true},
      {start,
       on_c3,
       {pawn_takes_piece, white, 1, 0, 2, 1, piece_class::knight},
       true},
      {before_b8,
       on_b8,
       {promotion_capture, white, 0, 0, 1, 0, piece_class::light_bishop},
       false},
      {before_b8,
       on_b8,
       {promotion_capture, white, 0, 0, 1, 0, piece_class::dark_bishop},
       true},
  }};
  for (row const& each : rows) {
    EXPECT_EQ(ranks_fit_from(position_of(each.board), &each.step, 1,
                             position_of(each.target), nullptr),
              each.fits)
        << each.target << " taking " << static_cast<int>(each.step.taken);
  }
}

TEST(plan_ranks, the_search_goes_past_sequences_the_filter_refuses) {
  board_position const target = position_of(unplayable_line);
  capture_search_request request;
  capture_sequence sequence;
  request.found = &sequence;
  long nodes = 0;
  ASSERT_TRUE(find_accepted_sequence(
      target, request,
      [](capture_sequence const& found, void const* board) {
        return ranks_fit(found, *static_cast<board_position const*>(board));
      },
      &target, nodes));
  EXPECT_TRUE(ranks_fit(sequence, target));
  capture_state state = capture_state_of(standard_start());
  for (int index = 0; index < sequence.count; ++index) {
    state = after_step(state, sequence.steps[static_cast<std::size_t>(index)]);
  }
  EXPECT_EQ(after_piece_captures(state, sequence), capture_state_of(target));
  // A filter that refuses all finds none, where the search alone finds one.
  request.limit = 200000;
  EXPECT_FALSE(find_accepted_sequence(
      target, request,
      [](capture_sequence const&, void const*) { return false; }, nullptr,
      nodes));
  EXPECT_EQ(search_capture_sequence(target, request).verdict,
            search_verdict::found);
}

// The sequences tried refuse the next one the search finds only as far as
// they failed: a sequence whose steps were all made is refused alone, one
// that stopped at a step refuses every sequence with the same steps up to
// that one. Each next one found fits the ranks and leads to the target.
TEST(tried_sequences, refuse_the_sequences_as_far_as_they_failed) {
  board_position const target = position_of(
      "2n1rBN1/8/pn1q1P1p/P3p3/QQbk1q1q/Q1b2r1R/p3P2b/2K1RNR1 w - -");
  auto const next_after = [&](tried_sequences const& tried,
                              capture_sequence& found) {
    capture_search_request request;
    request.found = &found;
    long nodes = 0;
    return find_accepted_sequence(target, request, untried_fitting, &tried,
                                  nodes);
  };
  auto const same_steps = [](capture_sequence const& tried_one,
                             capture_sequence const& found, int steps) {
    return std::equal(tried_one.steps.begin(), tried_one.steps.begin() + steps,
                      found.steps.begin());
  };
  tried_sequences tried;
  tried.target = &target;
  capture_sequence first;
  ASSERT_TRUE(next_after(tried, first));
  ASSERT_GT(first.count, 2);
  EXPECT_TRUE(ranks_fit(first, target));
  // Its steps all made: the next differs from it, and may share any steps.
  tried.add(first, -1);
  capture_sequence second;
  ASSERT_TRUE(next_after(tried, second));
  EXPECT_TRUE(ranks_fit(second, target));
  EXPECT_FALSE(second.count == first.count &&
               same_steps(first, second, first.count) &&
               second.by_pieces == first.by_pieces);
  // Stopped at its second step: the next differs in its first two steps
  // from it, and from the second, which failed as a whole.
  tried_sequences stopped;
  stopped.target = &target;
  stopped.add(first, 1);
  stopped.add(second, -1);
  capture_sequence third;
  ASSERT_TRUE(next_after(stopped, third));
  EXPECT_FALSE(third.count >= 2 && same_steps(first, third, 2));
  EXPECT_FALSE(third.count == second.count &&
               same_steps(second, third, second.count) &&
               third.by_pieces == second.by_pieces);
  capture_state state = capture_state_of(standard_start());
  for (int index = 0; index < third.count; ++index) {
    state = after_step(state, third.steps[static_cast<std::size_t>(index)]);
  }
  EXPECT_EQ(after_piece_captures(state, third), capture_state_of(target));
  // A full list takes no more.
  while (!stopped.full()) {
    stopped.add(third, -1);
  }
  stopped.add(first, -1);
  EXPECT_EQ(stopped.count, most_tried_sequences);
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
        next(after_step(capture_state_of(start), promotes)),
        goal(target, promotes, capture_state_of(start), next, nullptr, 0,
             step_checks::none) {}
  a_pawn_promotion(a_pawn_promotion const&) = delete;
  a_pawn_promotion& operator=(a_pawn_promotion const&) = delete;

  static constexpr capture_step promotes{
      step_kind::promotion, colour::white,     0, 0, 0, 0,
      piece_class::queen,   piece_class::queen};
  board_position start;
  bound_target target;
  capture_state next;
  step_goal goal;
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
  EXPECT_EQ(capture_state_of(last), stage.next);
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

chess_move legal_move(board_position const& position, board_square from,
                      board_square arrival) {
  move_list moves;
  generate_legal_moves(position, moves);
  chess_move const* const found =
      std::find_if(moves.begin(), moves.end(), [&](chess_move move) {
        return move.from() == from && move.to() == arrival;
      });
  EXPECT_NE(found, moves.end()) << from << "-" << arrival;
  return found == moves.end() ? chess_move{} : *found;
}

// A placing stage ends with its men on their squares and every man placed
// before still on his, and with a side to move that has a quiet move.
// The placing order: each side's pawns first, the furthest advanced
// first; no king, nor the pawn that checks in the target, which the last
// stage places.
TEST(placing_order, puts_pawns_first_the_furthest_first_and_leaves_kings) {
  bound_target const target =
      make_bound_target(position_of("4k2r/3P4/8/3p4/8/2P5/6p1/RN2K3 b - -"));
  placing_order const order = order_of_placing(target);
  ASSERT_EQ(order.counts[0], 3); // c3, then the rook and the knight
  ASSERT_EQ(order.counts[1], 3); // g2, d5, then the rook
  auto const square_of = [&](int side, int place) {
    return static_cast<int>(order
                                .men[static_cast<std::size_t>(side)]
                                    [static_cast<std::size_t>(place)]
                                .man.square);
  };
  EXPECT_EQ(square_of(0, 0), 18); // c3: d7, which checks, is left out
  EXPECT_EQ(square_of(1, 0), 14); // g2
  EXPECT_EQ(square_of(1, 1), 35); // d5
  EXPECT_EQ(square_of(1, 2), 63); // h8
  for (int side = 0; side < 2; ++side) {
    for (int place = 0; place < order.counts[static_cast<std::size_t>(side)];
         ++place) {
      EXPECT_NE(order
                    .men[static_cast<std::size_t>(side)]
                        [static_cast<std::size_t>(place)]
                    .man.kind,
                man_kind::king);
    }
  }
}

// The first stage of a split home stage: many men of both sides brought to
// their squares in one stage, the game replayed to a board with each on
// his square.
TEST(plan_search, places_many_men_in_one_stage) {
  using wanted_man = placing_goal::wanted_man;
  board_position const start = standard_start();
  bound_target const target = make_bound_target(position_of(
      "r1bqkb1r/pppp1ppp/2n2n2/4p3/4P3/2N2N2/PPPP1PPP/R1BQKB1R w KQkq -"));
  std::array<wanted_man, 6> const wanted{{
      {colour::white, {28, man_kind::pawn}},
      {colour::white, {18, man_kind::knight}},
      {colour::white, {21, man_kind::knight}},
      {colour::black, {36, man_kind::pawn}},
      {colour::black, {42, man_kind::knight}},
      {colour::black, {45, man_kind::knight}},
  }};
  placing_goal goal(target, wanted.data(), static_cast<int>(wanted.size()), 0);
  EXPECT_GT(goal.estimate(start), 0);
  std::array<chess_move, most_proof_plies> line{};
  long nodes = 0;
  int const plies =
      plan_search({&shared_table(), 200000, 0, most_proof_plies, 0, 4}, start,
                  goal, nodes, line.data());
  ASSERT_GT(plies, 0);
  board_position last;
  ASSERT_TRUE(replays(start, line.data(), 0, plies, last));
  for (wanted_man const& each : wanted) {
    EXPECT_NE(last.of(each.side, each.man.kind) &
                  square_bit(static_cast<board_square>(each.man.square)),
              0U)
        << static_cast<int>(each.man.square);
  }
  EXPECT_EQ(goal.estimate(last), 0);
}

TEST(plan_search, places_men_and_leaves_those_placed_before_in_place) {
  using placed_men = placing_goal::placed_men;
  constexpr board_square square_a1 = 0;
  constexpr board_square square_a2 = 8;
  constexpr board_square square_e4 = 28;
  constexpr board_square square_a8 = 56;
  constexpr board_square square_g7 = 54;
  constexpr board_square square_h7 = 55;
  constexpr board_square square_g8 = 62;
  struct row {
    char const* start;
    man_kind kind;
    board_square square;
    square_set placed;
    placed_men how;
    bool placed_in_time;
  };
  square_set const black_corner =
      square_bit(square_g7) | square_bit(square_h7) | square_bit(square_g8);
  square_set const pawns_f7_to_h7 =
      square_bit(square_g7 - 1) | square_bit(square_g7) | square_bit(square_h7);
  std::array<row, 6> const rows{{
      // The rook on a1 reaches a2 at once, but it is placed: the other
      // one goes.
      {"4k3/8/8/8/8/7R/8/R3K3 w - -", man_kind::rook, square_a2,
       square_bit(square_a1), placed_men::fixed, true},
      // Black has no move but those of men placed: none with them fixed,
      // the rook's steps aside and back where they may.
      {"6rk/6pp/8/8/8/8/8/1N2K3 w - -", man_kind::knight, square_e4,
       black_corner, placed_men::fixed, false},
      {"6rk/6pp/8/8/8/8/8/1N2K3 w - -", man_kind::knight, square_e4,
       black_corner, placed_men::step_aside, true},
      // No pawn steps aside, as none steps back (the pawn on f7 keeps the
      // king off g8).
      {"7k/5Ppp/8/8/8/8/8/1N2K3 w - -", man_kind::knight, square_e4,
       square_bit(square_g7) | square_bit(square_h7), placed_men::step_aside,
       false},
      // A rook on a8 mates (and the black men placed have no other move):
      // a check only a capture could answer ends no placing; with a black
      // rook to block it, it does.
      {"7k/5Ppp/8/8/8/8/8/R3K3 w - -", man_kind::rook, square_a8,
       pawns_f7_to_h7, placed_men::fixed, false},
      {"7k/1r3Ppp/8/8/8/8/8/R3K3 w - -", man_kind::rook, square_a8,
       pawns_f7_to_h7, placed_men::fixed, true},
  }};
  for (row const& each : rows) {
    board_position const start = position_of(each.start);
    bound_target const target = make_bound_target(start);
    placing_goal::wanted_man const wanted{
        colour::white, {static_cast<std::int8_t>(each.square), each.kind}};
    placing_goal goal(target, &wanted, 1, each.placed, each.how);
    std::array<chess_move, most_proof_plies> line{};
    long nodes = 0;
    constexpr long limit = 200000;
    plan_closest closest;
    int const plies =
        plan_search({&shared_table(), limit, 0, most_proof_plies, 0, 4}, start,
                    goal, nodes, line.data(), &closest);
    ASSERT_EQ(plies > 0, each.placed_in_time) << each.start;
    if (plies <= 0) {
      EXPECT_LT(nodes, limit) << each.start << ": no way, with work to spare";
      // The nearest position handed out is one the stage can go on from,
      // not the mate or the board where black has no move it may make.
      board_position nearest;
      if (closest.plies > 0 &&
          replays(start, line.data(), 0, closest.plies, nearest)) {
        move_list moves;
        generate_legal_moves(nearest, moves);
        EXPECT_TRUE(std::any_of(
            moves.begin(), moves.end(),
            [&](chess_move move) { return goal.allows(nearest, move); }))
            << each.start;
      }
      continue;
    }
    board_position last;
    ASSERT_TRUE(replays(start, line.data(), 0, plies, last));
    EXPECT_NE(last.of(colour::white, each.kind) & square_bit(each.square), 0U)
        << each.start;
    for (colour const side : both_colours) {
      for (man_kind const kind : {man_kind::pawn, man_kind::rook}) {
        EXPECT_EQ(last.of(side, kind) & each.placed,
                  start.of(side, kind) & each.placed)
            << each.start;
      }
    }
    EXPECT_TRUE(!in_check(last) || has_quiet_move(last)) << each.start;
  }
}

TEST(stage_goals, keeps_pawns_short_of_their_squares_in_the_target) {
  // The target holds white pawns on c3 and c6: the pawn now on c2 stays
  // the lower one, so it may not pass c3, though the file's furthest
  // target pawn stands on c6. The a-pawn, which the step promotes, is free.
  board_position const board = position_of("4k3/8/8/2P5/8/8/P1P5/4K3 w - -");
  bound_target const target =
      make_bound_target(position_of("4k3/8/2P5/8/8/2P5/8/4K3 w - -"));
  constexpr capture_step promotes{
      step_kind::promotion, colour::white,     0, 0, 0, 0,
      piece_class::queen,   piece_class::queen};
  capture_state const before = capture_state_of(board);
  capture_state const next = after_step(before, promotes);
  step_goal const step(target, promotes, before, next, nullptr, 0,
                       step_checks::none);
  piece_capture_goal const piece_capture(
      target, colour::white, piece_class::knight, before, step_checks::none);
  constexpr board_square square_a2 = 8;
  constexpr board_square square_a4 = 24;
  constexpr board_square square_c2 = 10;
  constexpr board_square square_c3 = 18;
  constexpr board_square square_c4 = 26;
  constexpr board_square square_c5 = 34;
  constexpr board_square square_c6 = 42;
  auto const keeps_the_c_pawns_short = [&](auto const& goal) {
    EXPECT_TRUE(goal.allows(board, legal_move(board, square_c2, square_c3)));
    EXPECT_FALSE(goal.allows(board, legal_move(board, square_c2, square_c4)));
    EXPECT_TRUE(goal.allows(board, legal_move(board, square_c5, square_c6)));
  };
  keeps_the_c_pawns_short(step);
  keeps_the_c_pawns_short(piece_capture);
  EXPECT_TRUE(step.allows(board, legal_move(board, square_a2, square_a4)));
}

TEST(stage_goals, takes_a_piece_where_the_file_can_keep_the_pawns_in_order) {
  // A sequence of this target whose first step has the b-pawn take a dark
  // bishop on the c-file above black's c-pawn, which may not go past c5:
  // only c7 will do, after ...c5 or ...c6, not c5 itself.
  bound_target const target = make_bound_target(position_of(
      "3nbK2/R1P1P2r/b2Rr3/2pn1b1B/1rb2p1k/1Qq4q/3N4/BQrN1R2 w - -"));
  capture_sequence sequence;
  capture_search_request search;
  search.found = &sequence;
  auto const b_pawn_takes_a_bishop_first = [](capture_sequence const& made,
                                              void const* /*context*/) {
    capture_step const& step = made.steps[0];
    return made.count > 0 && step.kind == step_kind::pawn_takes_piece &&
           step.side == colour::white && step.from == 1 && step.to == 2 &&
           step.taken == piece_class::dark_bishop;
  };
  long search_nodes = 0;
  ASSERT_TRUE(find_accepted_sequence(target.position, search,
                                     b_pawn_takes_a_bishop_first, nullptr,
                                     search_nodes));
  capture_step const& first = sequence.steps[0];
  board_position const start = standard_start();
  capture_state const before = capture_state_of(start);
  capture_state const next = after_step(before, first);
  step_goal goal(target, first, before, next, &first + 1, sequence.count - 1,
                 step_checks::none);
  std::array<chess_move, most_proof_plies> line{};
  long nodes = 0;
  int const plies =
      plan_search({&shared_table(), 200000, 0, most_proof_plies, 0, 6}, start,
                  goal, nodes, line.data());
  ASSERT_GT(plies, 0);
  board_position last;
  ASSERT_TRUE(replays(start, line.data(), 0, plies, last));
  EXPECT_EQ(capture_state_of(last), next);
  constexpr board_square square_c7 = 50;
  EXPECT_EQ(line[static_cast<std::size_t>(plies - 1)].to(), square_c7);
}

TEST(stage_goals, tolls_a_king_shut_out_of_its_square) {
  // White's king on d5 is to go to b7, but black's men already home (the
  // knights on d4, e3 and a6, the bishops on b4 and c7, the queen on e7,
  // the rook on c3) keep it to d5 and e4: the guide, counting each man's
  // route alone, does not see it.
  bound_target const target = make_bound_target(position_of(
      "1Q1b1b1N/1KbNq1p1/nN6/P1k1p3/1b1n2NP/2r1n1R1/1B5N/2qQ1b2 b - -"));
  home_goal guide(target);
  home_goal tolled(target, home_goal::estimates::guide_and_shut_kings);
  board_position const shut = position_of(
      "1Q1b1b1N/2bNq1p1/nN6/Pk1Kp3/1b1n2NP/2r1n1R1/1B5N/2qQ1b2 w - -");
  EXPECT_GT(tolled.estimate(shut), guide.estimate(shut));
  // One step from b7, the king is not shut out.
  board_position const open = position_of(
      "1QKb1b1N/2bNq1p1/nN6/P1k1p3/1b1n2NP/2r1n1R1/1B5N/2qQ1b2 w - -");
  EXPECT_EQ(tolled.estimate(open), guide.estimate(open));
}

// White's king on e1 is checked by black's pawn on d2: the push d3-d2
// can only be the game's last move, so the home stage makes it as the move
// that reaches the target, never on the way.
TEST(stage_goals, pushes_a_pawn_that_checks_in_the_target_last) {
  board_position const start = position_of("4k3/8/8/8/8/3p4/8/N2K4 b - -");
  bound_target const target =
      make_bound_target(position_of("4k3/8/8/8/8/8/3p4/N3K3 w - -"));
  home_goal goal(target);
  chess_move push{0};
  move_list moves;
  generate_legal_moves(start, moves);
  for (chess_move const move : moves) {
    if (man_on(start, colour::black, move.from()) == man_kind::pawn) {
      push = move;
    }
  }
  ASSERT_NE(push, chess_move{0});
  EXPECT_FALSE(goal.allows(start, push));
  EXPECT_EQ(checking_pawns(target.position), square_bit(push.to()));
  std::array<chess_move, most_proof_plies> line{};
  long nodes = 0;
  int const plies =
      plan_search({&shared_table(), 100000, 0, most_proof_plies, 0, 5}, start,
                  goal, nodes, line.data());
  ASSERT_GT(plies, 0);
  board_position last;
  ASSERT_TRUE(replays(start, line.data(), 0, plies, last));
  EXPECT_TRUE(reaches_target(last, target.position));
  EXPECT_EQ(line[static_cast<std::size_t>(plies - 1)], push);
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
        {&shared_table(), limit, most_proof_plies, test_search_table()}, bound,
        nodes, line.data());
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
    expect_proof_of(game, target, fen);
  }
  EXPECT_GT(found, 0);
}

// On these lines of a uniform sample the first sequence the ranks fit
// gives no game (its second try stops at a step); another one does.
TEST(plan_proof_game,
     follows_another_sequence_where_the_first_fails_at_a_step) {
  for (std::string const fen : {
           "2n1rBN1/8/pn1q1P1p/P3p3/QQbk1q1q/Q1b2r1R/p3P2b/2K1RNR1 w - -",
           "8/Qn2rrb1/Q2P4/1nb5/1PR3pr/n2PN1KP/2QNBpRN/3Bk3 w - -",
       }) {
    board_position const target = position_of(fen);
    proof_game const game =
        find_proof_game({target, default_proof_limit, &shared_table()});
    ASSERT_EQ(game.outcome, proof_outcome::found) << fen;
    expect_proof_of(game, target, fen);
  }
}

// Where the side to move is in check, the last move gave the check: where
// the stages find no game, the planner fixes that move and plans for the
// position before it. The stages alone find no game for this line of a
// uniform sample within the limit.
TEST(plan_proof_game, gives_the_check_the_side_to_move_is_in_last) {
  for (std::string const fen : {
           "k3N1R1/q1PP3b/2r3n1/3nNB2/1BPr4/N1B1R1qp/3Kn2N/3b1b1n w - -",
       }) {
    board_position const target = position_of(fen);
    ASSERT_TRUE(in_check(target)) << fen;
    proof_game const game =
        find_proof_game({target, default_proof_limit, &shared_table()});
    expect_proof_of(game, target, fen);
  }
}

} // namespace

} // namespace wendle
