// The blocked squares and the reasons on them: which squares are blocked,
// positions each rule must prove impossible beside twins it must leave
// open, the capture search's barred promotions, and along random games
// (positions with a known history) no rule may fire.

#include "analysis/blocked_men.hpp"
#include "analysis/blocked_squares.hpp"
#include "analysis/men_origins.hpp"
#include "capture_model.hpp"
#include "fen_position.hpp"
#include "random_game.hpp"
#include "report/square_names.hpp"
#include "wendle/analyse_position.hpp"
#include "wendle/capture_search.hpp"
#include "wendle/read_fen.hpp"
#include "wendle/text_buffer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>

namespace wendle {

namespace {

std::string names_of(square_set squares) {
  std::array<char, 256> storage{};
  text_buffer out(storage.data(), storage.size());
  for (bool first = true; squares != 0; squares &= squares - 1) {
    if (!first) {
      out.put(' ');
    }
    put_square_name(std::countr_zero(squares), out);
    first = false;
  }
  return std::string(out.text());
}

std::string codes_of(reason_set reasons) {
  std::string codes;
  for (reason_entry const& entry : reason_table) {
    if ((reasons & reason_bit(entry.which)) != 0) {
      codes += codes.empty() ? "" : ",";
      codes += entry.code;
    }
  }
  return codes.empty() ? "-" : codes;
}

struct blocked_case {
  char const* what;
  char const* fen;
  char const* blocked; // in a1, b1 ... h8 order
};

// clang-format off
blocked_case const blocked_cases[]{
  {"the start with every right: all but the knights",
   "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
   "a1 c1 d1 e1 f1 h1 a2 b2 c2 d2 e2 f2 g2 h2 a7 b7 c7 d7 e7 f7 g7 h7 a8 c8 d8 e8 f8 h8"},
  {"the start with no right: the queens need their kings, the kings their queens",
   "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - -",
   "c1 f1 a2 b2 c2 d2 e2 f2 g2 h2 a7 b7 c7 d7 e7 f7 g7 h7 c8 f8"},
  {"a bishop between its two pawns", "4k3/8/8/8/8/8/1P1P4/2B1K3 w - -",
   "c1 b2 d2"},
  {"a bishop with one way out", "4k3/8/8/8/8/8/3P4/2B1K3 w - -", "d2"},
  {"a white bishop on black's bishop square", "2B1k3/1p1p4/8/8/8/8/8/4K3 w - -",
   "b7 d7"},
  {"a queen after the bishop beside her and the king the right pins",
   "4k3/8/8/8/8/8/1PPPP3/2BQK2R w K -", "c1 d1 e1 h1 b2 c2 d2 e2"},
  {"a right whose rook is gone blocks nothing", "4k3/8/8/8/8/8/8/R3K3 w K -",
   ""},
  {"a knight whose squares are all held is still free",
   "4k3/8/8/8/8/p1p5/3P4/1N2K3 w - -", "d2"},
  {"a pawn that has just stepped left its square", "4k3/8/8/8/4P3/8/3P4/4K3 b - e3",
   "d2"},
};
// clang-format on

TEST(blocked_squares, are_the_squares_held_from_the_start) {
  for (blocked_case const& known : blocked_cases) {
    EXPECT_EQ(names_of(blocked_squares(position_of(known.fen))), known.blocked)
        << known.what;
  }
}

struct pocket_case {
  char const* what;
  char const* fen;
  move_shape shape;
  char const* pockets;
};

// clang-format off
pocket_case const pocket_cases[]{
  {"the start: the knights' squares, for every shape but the knight's",
   "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", move_shape::king, "b1 g1 b8 g8"},
  {"the same for bishops", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
   move_shape::bishop, "b1 g1 b8 g8"},
  {"and none for knights", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
   move_shape::knight, ""},
  {"a rook goes along the rank to an open file", "4k3/8/8/8/8/8/PPPPPPP1/8 w - -",
   move_shape::rook, ""},
  {"a bishop does not", "4k3/8/8/8/8/8/PPPPPPP1/8 w - -", move_shape::bishop,
   "a1 b1 c1 d1 e1 f1 h1"},
  {"a king steps diagonally past a pawn", "4k3/8/8/8/8/8/PPPPPPP1/8 w - -",
   move_shape::king, ""},
  {"a rook's corner shut by a right", "4k3/8/8/8/8/8/PPPPPPPP/4K1RR w K -",
   move_shape::rook, "a1 b1 c1 d1 f1 g1"},
};
// clang-format on

TEST(blocked_squares, leave_pockets_on_the_back_ranks) {
  for (pocket_case const& known : pocket_cases) {
    board_position const board = position_of(known.fen);
    EXPECT_EQ(names_of(back_rank_pockets(blocked_squares(board), known.shape,
                                         ~square_set{0})),
              known.pockets)
        << known.what;
  }
}

struct rule_case {
  char const* what;
  char const* fen;
  char const* reasons; // of caged_man and promotions_in_reach, or -
  char const* caged;   // the men no origin is left for
};

// Each position a rule proves, with a twin beside it that it must not.
// clang-format off
rule_case const rule_cases[]{
  {"the start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", "-", ""},
  {"the start with no right", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - -", "-", ""},
  {"a bishop on a1 behind a pawn on b2", "4k3/8/8/8/8/8/1P6/B3K3 w - -", "caged-man", "a1"},
  {"a bishop on c1 back after d2 moved", "4k3/8/8/8/8/3P4/1P6/2B1K3 w - -", "-", ""},
  {"a bishop on b1 between a2 and c2", "4k3/8/8/8/8/8/P1P5/1B2K3 w - -", "caged-man", "b1"},
  {"a black bishop on h8 behind g7", "4k2b/6p1/8/8/8/8/8/4K3 w - -", "caged-man", "h8"},
  {"a black bishop on h1 promoted from h2", "4k3/8/8/8/8/8/6P1/4K2b w - -", "-", ""},
  {"a light bishop out past e2 and g2", "4k3/8/8/8/8/3B4/PPPPPPPP/2B1K3 w - -", "caged-man", "d3"},
  {"the same bishop out past g2 gone to g3", "4k3/8/8/8/8/3B2P1/PPPPPP1P/2B1K3 w - -", "-", ""},
  {"a rook shut in between the king and rook a right pins",
   "4k3/8/8/8/8/8/PPPPPPPP/4K1RR w K -", "caged-man", "g1"},
  {"the same rook with no right", "4k3/8/8/8/8/8/PPPPPPPP/4K1RR w - -", "-", ""},
  {"a rook on f1 as after castling", "4k3/8/8/8/8/8/PPPPPPPP/5RK1 w - -", "-", ""},
  {"two pieces only promotions can have made, and all eight pawns",
   "BQ6/8/8/3k4/8/8/PPPPPPPP/7K b - -", "caged-man", "a8 b8"},
  {"two dark bishops for the one start square, and no promotion square",
   "4k3/pppppppp/8/8/8/4B3/PPP1PPP1/2B1K3 w - -", "caged-man", "c1 e3"},
  {"the same with a promotion square open", "4k3/pppppp1p/8/8/8/4B3/PPP1PPP1/2B1K3 w - -", "-", ""},
  {"a second dark bishop, every dark promotion square one it cannot leave",
   "4k3/p1p1p1p1/8/4B3/8/8/1P1P4/2B1K3 w - -", "caged-man", "e5"},
  {"the same bishop still on b8, where it was made",
   "1B2k3/p1p1p1p1/8/8/8/8/1P1P4/2B1K3 w - -", "-", ""},
  {"a rook the a1 corner cannot have let out and a third knight, one pawn gone",
   "4k3/8/8/R7/8/8/PPPPPPP1/1NN1K1NR w K -", "promotions-in-reach", ""},
  {"the same with two pawns gone", "4k3/8/8/R7/8/8/PPPPPP2/1NN1K1NR w K -", "-", ""},
  {"a white bishop promoted on c8 between two pawns that never moved",
   "2B1k3/1p1p4/8/8/8/8/8/4K3 w - -", "-", ""},
  {"a knight among held squares", "4k3/8/8/8/8/8/PPPPPPPP/N3K3 w - -", "-", ""},
};
// clang-format on

TEST(blocked_men, prove_exactly_the_positions_they_should) {
  constexpr reason_set theirs =
      reason_bit(reason::caged_man) | reason_bit(reason::promotions_in_reach);
  for (rule_case const& known : rule_cases) {
    board_position const board = position_of(known.fen);
    position_analysis analysis;
    position_evidence evidence;
    judge_blocked_men(board, analysis, &evidence);
    EXPECT_EQ(codes_of(analysis.reasons & theirs), known.reasons) << known.what;
    EXPECT_EQ(names_of(evidence.caged), known.caged) << known.what;
    // The whole analysis finds them where nothing else does.
    position_analysis const whole = analyse_position(board);
    if (std::string(known.reasons) != "-") {
      EXPECT_TRUE(whole.impossible()) << known.what;
    }
  }
}

TEST(blocked_men, count_the_promotions_their_origins_need) {
  board_position const board =
      position_of("4k3/8/8/R7/8/8/PPPPPPP1/1NN1K1NR w K -");
  position_analysis analysis;
  position_evidence evidence;
  judge_blocked_men(board, analysis, &evidence);
  // The rook on a5 and one of the three knights.
  EXPECT_EQ(evidence.colours[0].promotions_in_reach, 2);
  EXPECT_EQ(evidence.colours[1].promotions_in_reach, 0);
}

// Boards whose only promotions must have been made onto a blocked square,
// and twins where one is free: barred, the search finds none; not barred,
// it finds a sequence, which the model replays and which promotes onto no
// barred square.
struct barred_case {
  char const* what;
  char const* fen;
  bool found_when_barred;
};

// clang-format off
barred_case const barred_cases[]{
  {"white's e-pawn promoted, the e8 king the rights pin in its way",
   "rnbqkbnr/pppp1ppp/3p4/8/8/4Q3/PPPP1PPP/R1BQKBNR b KQkq -", false},
  {"the same with black's rights gone", "rnbqkbnr/pppp1ppp/3p4/8/8/4Q3/PPPP1PPP/R1BQKBNR b KQ -", true},
  {"black's c-pawn promoted, the c1 bishop in its way",
   "r1bqkbnr/pp1ppppp/8/8/2q5/1P6/PP1PPPPP/RNBQKBNR w KQkq -", false},
  {"the same with the d-pawn moved, the bishop free",
   "r1bqkbnr/pp1ppppp/8/8/2q5/1P1P4/PP2PPPP/RNBQKBNR w KQkq -", true},
};
// clang-format on

TEST(barred_promotions, leave_out_the_promotions_onto_blocked_squares) {
  for (barred_case const& known : barred_cases) {
    board_position const board = position_of(known.fen);
    std::array<file_set, 2> const barred =
        barred_promotions(blocked_squares(board));
    capture_sequence sequence;
    capture_search const free =
        search_capture_sequence(board, {.found = &sequence});
    ASSERT_EQ(free.verdict, search_verdict::found) << known.what;
    capture_search const shut = search_capture_sequence(
        board, {.found = &sequence, .barred_promotions = barred});
    ASSERT_EQ(shut.verdict == search_verdict::found, known.found_when_barred)
        << known.what;
    if (!known.found_when_barred) {
      continue;
    }
    EXPECT_EQ(replay_fault(sequence, model_goal_of(board)), "")
        << known.what << "\n"
        << describe_sequence(sequence);
    for (int index = 0; index < sequence.count; ++index) {
      capture_step const& step =
          sequence.steps[static_cast<std::size_t>(index)];
      bool const promotes = step.kind == step_kind::promotion ||
                            step.kind == step_kind::promotion_capture;
      EXPECT_FALSE(
          promotes &&
          has_file(barred[static_cast<std::size_t>(index_of(step.side))],
                   step.to))
          << known.what << "\n"
          << describe_sequence(sequence);
    }
  }
}

// A memory that holds the verdict of a search with no file barred must not
// answer for the same goal with one barred, nor the other way round.
TEST(barred_promotions, are_part_of_what_the_memory_recalls) {
  board_position const board =
      position_of("rnbqkbnr/pppp1ppp/3p4/8/8/4Q3/PPPP1PPP/R1BQKBNR b KQkq -");
  std::array<file_set, 2> const barred =
      barred_promotions(blocked_squares(board));
  search_memory memory;
  EXPECT_EQ(search_capture_sequence(board, {.memory = &memory}).verdict,
            search_verdict::found);
  EXPECT_EQ(search_capture_sequence(
                board, {.memory = &memory, .barred_promotions = barred})
                .verdict,
            search_verdict::none);
  EXPECT_EQ(search_capture_sequence(board, {.memory = &memory}).verdict,
            search_verdict::found);
}

// Every position of random games has a history: no square the rules call
// blocked has been left, no man is caged, no colour needs more promotions
// than it has pawns missing, and the search with the barred promotions
// still finds a sequence.
TEST(blocked_men, never_fire_along_random_games) {
  random_draws draws{4242};
  int judged = 0;
  for (int game = 0; game < 120; ++game) {
    std::vector<board_position> const positions = random_game(draws, 160);
    board_position const& start = positions.front();
    square_set left = 0; // squares that have been empty or changed men
    for (board_position const& board : positions) {
      for (std::size_t set = 0; set < man_set_count; ++set) {
        left |= start.men[set] & ~board.men[set];
      }
      square_set const blocked = blocked_squares(board);
      ASSERT_EQ(blocked & left, 0U) << names_of(blocked & left);
      origin_findings const found = find_men_origins(board, blocked);
      for (colour const side : both_colours) {
        ASSERT_EQ(found.caged[side], 0U) << names_of(found.caged[side]);
        ASSERT_LE(found.promotions[side],
                  8 - count_of(board.of(side, man_kind::pawn)));
      }
      ASSERT_TRUE(blocked_men_pass(board));
      if (count_of(board.occupied()) < 32 && ++judged % 8 == 0) {
        capture_search const search = search_capture_sequence(
            board,
            {.limit = 20000, .barred_promotions = barred_promotions(blocked)});
        ASSERT_NE(search.verdict, search_verdict::none);
      }
    }
  }
}

} // namespace

} // namespace wendle
