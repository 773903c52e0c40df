// Proof games: the FEN writer, when a position is the target, the plies
// bound against games of known length, and the search on targets with a
// known game, on hand-made ones and on ones it must not solve. Replaying
// the games with chess.js is real_play/proof_games.sh's part.
#include "fen_position.hpp"
#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "moves/play_move.hpp"
#include "proof_game/en_passant_capture.hpp"
#include "proof_game/game_rules.hpp"
#include "proof_game/guide_plies.hpp"
#include "proof_game/plies_bound.hpp"
#include "proof_replay.hpp"
#include "random_game.hpp"
#include "wendle/proof_game.hpp"
#include "wendle/read_fen.hpp"
#include "wendle/text_buffer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace wendle {

namespace {

// One table for the whole file: far too large for a test's stack.
proof_game_table& shared_table() {
  static proof_game_table table;
  return table;
}

TEST(fen_writer, writes_back_the_fields_it_read) {
  for (std::string const fen : {
           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
           "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3",
           "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w Kq -",
           "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
           "4k3/8/8/8/8/8/8/4K2R w K -",
           "r3k3/8/8/8/8/8/8/4K3 b q -",
           "1Q1qkbnr/1bpppppp/2n5/8/8/8/1PPPPPPP/RNBQKBNR b KQk -",
       }) {
    EXPECT_EQ(fen_of(position_of(fen)), fen);
  }
}

// chess.js's way writes the square only when the side to move can take
// there, legally: a pawn beside the one that stepped, not pinned.
TEST(fen_writer, writes_the_en_passant_square_only_where_asked) {
  struct {
    char const* fen;
    char const* capturable; // the field as when_capturable writes it
  } const cases[] = {
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", "-"},
      {"rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6", "d6"},
      // The e5 pawn is pinned to its king along the rank by the rook.
      {"8/8/8/r2pP2K/8/8/8/k7 w - d6", "-"},
      // The taker stands on the wrong side: on d5's rank but two files off.
      {"4k3/8/8/1P1p4/8/8/8/4K3 w - d6", "-"},
  };
  for (auto const& example : cases) {
    board_position const position = position_of(example.fen);
    std::string const written =
        fen_of(position, en_passant_field::when_capturable);
    EXPECT_EQ(written.substr(written.rfind(' ') + 1), example.capturable)
        << example.fen;
    EXPECT_EQ(fen_of(position), example.fen);
  }
}

TEST(standard_start, is_the_starting_position) {
  EXPECT_EQ(fen_of(standard_start()),
            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
}

// A target that names an en-passant square needs the double step just
// made; one that names none is reached wherever no capture there is legal.
TEST(reaches_target, follows_the_en_passant_convention) {
  board_position const after_e4 = position_after(
      standard_start(), chess_move::of(12, 28, move_kind::double_step));
  board_position after_e3 = position_after(
      standard_start(), chess_move::of(12, 20, move_kind::quiet));
  board_position const d5_stepped =
      position_of("rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6");
  board_position d5_earlier = d5_stepped;
  d5_earlier.en_passant = no_square;
  struct {
    board_position reached;
    char const* target;
    bool reaches;
  } const cases[] = {
      {after_e4, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3",
       true},
      {after_e4, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -",
       true},
      {after_e4, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -",
       false},
      {after_e4, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b Qkq -",
       false},
      // Same placement, but the pawn came by e3: no double step to name.
      {after_e3, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3",
       false},
      {d5_stepped, "rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6",
       true},
      // exd6 would be legal: the position without the square is another.
      {d5_stepped, "rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq -",
       false},
      {d5_earlier, "rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq -",
       true},
      {d5_earlier, "rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6",
       false},
  };
  for (auto const& example : cases) {
    EXPECT_EQ(reaches_target(example.reached, position_of(example.target)),
              example.reaches)
        << fen_of(example.reached) << " for " << example.target;
  }
  // e3 to e4 takes a move, so the position itself is not yet the target.
  after_e3.side_to_move = colour::black;
  EXPECT_FALSE(reaches_target(after_e3, after_e4));
}

// Admissible: along a game of n plies to the target, the bound at ply k is
// at most n - k, for the target written either way.
TEST(plies_bound, never_exceeds_the_plies_a_known_game_takes) {
  random_draws draws{20270611};
  int games = 0;
  int tight = 0; // positions where the bound is the plies left exactly
  for (; games < 400; ++games) {
    int const plies = 1 + static_cast<int>(draws.below(60));
    std::vector<board_position> const game = random_game(draws, plies);
    int const length = static_cast<int>(game.size()) - 1;
    board_position target = game.back();
    for (bool const clear_square : {false, true}) {
      if (clear_square) {
        if (has_en_passant_capture(target)) {
          break;
        }
        target.en_passant = no_square;
      }
      bound_target const goal = make_bound_target(target);
      for (int ply = 0; ply <= length; ++ply) {
        int const bound =
            plies_bound(game[static_cast<std::size_t>(ply)], goal);
        ASSERT_LE(bound, length - ply)
            << "ply " << ply << " of a game to " << fen_of(target);
        tight += bound == length - ply ? 1 : 0;
      }
      EXPECT_EQ(plies_bound(target, goal), 0);
    }
  }
  // A bound of 0 everywhere would pass the rest.
  EXPECT_GT(tight, games * 4);
}

// Where a game cannot exist the bound says so, and where it sees the
// plies exactly it gives them.
TEST(plies_bound, sees_what_no_game_reaches) {
  struct {
    char const* now;
    char const* target;
    int bound; // unreachable_plies where no game gets there
  } const cases[] = {
      // Nine white pawns.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
       "rnbqkbnr/pppppppp/8/8/8/P7/PPPPPPPP/RNBQKBN1 w KQkq -",
       unreachable_plies},
      // A pawn that went forward cannot come back to its start.
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -",
       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
       unreachable_plies},
      // A lost castling right never returns.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Qkq -",
       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
       unreachable_plies},
      // A right held with the king away.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
       "rnbqkbnr/pppppppp/8/8/8/4K3/PPPPPPPP/RNBQ1BNR w KQkq -",
       unreachable_plies},
      // The target's en-passant square says e2-e4 was the last move, and
      // the e-pawn has left e2 already.
      {"rnbqkbnr/pppppppp/8/8/8/4P3/PPPP1PPP/RNBQKBNR b KQkq -",
       "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3",
       unreachable_plies},
      // A pawn two files over with nothing of black's to take.
      {"4k3/8/8/8/8/8/4P3/4K3 w - -", "4k3/8/8/8/2P5/8/8/4K3 w - -",
       unreachable_plies},
      // A queen from the a-pawn: five moves to a8 (a double step first),
      // one back to a1, and eleven plies for white's six.
      {"4k3/8/8/8/8/8/P7/4K3 w - -", "4k3/8/8/8/8/8/8/Q3K3 b - -", 11},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
       "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -", 2},
      // Castled: three moves to the squares, less the two castling saves.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
       "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPPBPPP/RNBQ1RK1 b kq -", 7},
  };
  for (auto const& example : cases) {
    EXPECT_EQ(plies_bound(position_of(example.now),
                          make_bound_target(position_of(example.target))),
              example.bound)
        << example.now << " to " << example.target;
  }
}

// The guide that steers the longer-game rounds sees what the bound does
// not: men matched one to one, men walled in by pawns already home, pawn
// captures beyond the men the other side has to lose, the man a pawn
// takes coming from those the other side can spare, castling that helps
// only towards its wing, pawns that cannot pass each other.
TEST(guide_plies, sees_what_the_bound_lets_pass) {
  struct {
    char const* now;
    char const* target;
    int bound;
    int guide; // unreachable_plies where it sees no game
  } const cases[] = {
      // Knights to c3 and d2: b1 is one move from both, but one knight
      // cannot go to both, and g1 is two moves from either.
      {"4k3/8/8/8/8/8/8/1N2K1N1 w - -", "4k3/8/8/8/8/2N5/3N4/4K3 w - -", 4, 6},
      // The bishop must come back to c1 behind pawns on b2 and d2 that
      // are home already.
      {"4k3/8/8/8/8/4B3/1P1P4/4K3 w - -", "4k3/8/8/8/8/8/1P1P4/2B1K3 b - -", 1,
       unreachable_plies},
      // Two pawns that each change a file, with one black man to take.
      {"4k3/7n/8/8/8/8/P6P/4K3 w - -", "4k3/8/8/8/8/1P4P1/8/4K3 b - -", 3,
       unreachable_plies},
      // The pawn takes on c3 the knight black can spare, four moves away,
      // not the rook one move away that the target keeps: four tempo
      // moves of white's, four knight moves, bxc3.
      {"2r1k2n/8/8/8/8/8/1P6/4K3 w - -", "2r1k3/8/8/8/8/2P5/8/4K3 b - -", 1, 9},
      // The king goes to d1, away from the wing it could castle to, so
      // the right saves nothing: black waits, Kd1, black waits, Qe4.
      {"4k3/8/8/8/5Q2/8/8/4K2R b K -", "4k3/8/8/8/4Q3/8/8/3K3R b - -", 0, 4},
      // Pawns that must pass each other on the g-file, with nothing
      // left to capture on either side to step aside.
      {"4k3/8/8/6p1/6P1/8/8/4K3 w - -", "4k3/8/8/6P1/6p1/8/8/4K3 w - -", 2,
       unreachable_plies},
  };
  for (auto const& example : cases) {
    bound_target const goal = make_bound_target(position_of(example.target));
    board_position const now = position_of(example.now);
    guide_plies guide(goal);
    EXPECT_EQ(plies_bound(now, goal), example.bound)
        << example.now << " to " << example.target;
    EXPECT_EQ(guide(now), example.guide)
        << example.now << " to " << example.target;
  }
}

// The moves that clear line pieces' ways: the men strictly between a
// piece and a target square of its kind along one of its lines, two for
// one on its own target square, the cheapest piece for each square.
TEST(guide_plies, counts_the_men_in_a_line_pieces_way) {
  struct {
    char const* now;
    char const* target;
    int moves;
  } const cases[] = {
      // The knight on a2 steps aside once, for good.
      {"4k3/8/8/8/8/8/N7/R3K3 w - -", "4k3/8/8/8/R7/8/8/1N2K3 w - -", 1},
      // On its own target square it steps out and back.
      {"4k3/8/8/8/8/8/N7/R3K3 w - -", "4k3/8/8/8/R7/8/N7/4K3 w - -", 2},
      // A bishop behind two pawns that stay, of either side.
      {"4k3/8/8/8/8/2p5/1P6/B3K3 w - -", "4k3/8/8/8/3B4/2p5/1P6/4K3 w - -", 4},
      // A queen's diagonal, the knight away to f1.
      {"4k3/8/8/8/8/8/1N6/Q3K3 w - -", "4k3/8/8/8/3Q4/8/8/4KN2 w - -", 1},
      // No line from a1 to b4: nothing in a way.
      {"4k3/8/8/8/8/8/N7/R3K3 w - -", "4k3/8/8/8/1R6/8/N7/4K3 w - -", 0},
      // A rook on the diagonal to its square does not count it.
      {"4k3/8/8/8/8/8/1N6/R3K3 w - -", "4k3/8/8/8/3R4/8/1N6/4K3 w - -", 0},
      // Each square by its cheapest rook: h4 has free lines to both.
      {"4k3/8/8/8/7R/8/N7/R3K3 w - -", "4k3/8/8/8/R7/8/N7/4K2R w - -", 0},
      // Black's men too, and each of its squares counted.
      {"r3k2r/p6p/8/8/8/8/8/4K3 b - -", "4k3/8/8/r6r/8/8/p6p/4K3 b - -", 2},
  };
  for (auto const& example : cases) {
    bound_target const goal = make_bound_target(position_of(example.target));
    guide_plies const guide(goal);
    EXPECT_EQ(guide.blocker_moves(position_of(example.now)), example.moves)
        << example.now << " to " << example.target;
  }
}

// The search finds a game as short as the one that made the target.
TEST(find_proof_game, proves_the_ends_of_short_random_games) {
  random_draws draws{424242};
  for (int games = 0; games < 120; ++games) {
    int const plies = 2 + static_cast<int>(draws.below(11));
    std::vector<board_position> const game = random_game(draws, plies);
    int const length = static_cast<int>(game.size()) - 1;
    board_position target = game.back();
    for (bool const chess_js_way : {false, true}) {
      if (chess_js_way && !has_en_passant_capture(target)) {
        target.en_passant = no_square;
      }
      proof_game const proof =
          find_proof_game({target, default_proof_limit, &shared_table()});
      expect_proof_of(proof, target, fen_of(target));
      EXPECT_LE(proof.plies, length) << fen_of(target);
      EXPECT_EQ(proof.plies % 2, length % 2) << fen_of(target);
    }
  }
}

TEST(find_proof_game, proves_hand_made_positions) {
  struct {
    char const* fen;
    int plies; // the length of a game known to reach it
  } const cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 0},
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", 1},
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -", 1},
      // 1. e4 a6 2. e5 d5 for the square; 1. e4 d5 2. e5 a6 without.
      {"rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6", 4},
      {"rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq -", 4},
      // 1. e4 e5 2. Nf3 Nf6 3. Be2 Ng8 4. O-O
      {"rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPPBPPP/RNBQ1RK1 b kq -", 7},
      // 1. a4 b5 2. axb5 Bb7 3. b6 Nc6 4. bxa7 Rb8 5. axb8=Q
      {"1Q1qkbnr/1bpppppp/2n5/8/8/8/1PPPPPPP/RNBQKBNR b KQk -", 9},
      // 1. d4 e5 2. dxe5 f5 3. exf6 Nh6 4. fxg7 Bd6 5. gxh8=N
      {"rnbqk2N/pppp3p/3b3n/8/8/8/PPP1PPPP/RNBQKBNR b KQq -", 9},
  };
  for (auto const& example : cases) {
    board_position const target = position_of(example.fen);
    proof_game const proof =
        find_proof_game({target, default_proof_limit, &shared_table()});
    expect_proof_of(proof, target, example.fen);
    EXPECT_LE(proof.plies, example.plies) << example.fen;
  }
}

TEST(find_proof_game, writes_numbered_movetext_from_white) {
  board_position const target =
      position_of("rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPPBPPP/RNBQ1RK1 b kq -");
  proof_game const proof = find_proof_game({target});
  ASSERT_EQ(proof.outcome, proof_outcome::found);
  std::string const text = pgn_of(proof);
  EXPECT_TRUE(text.starts_with("1. ")) << text;
  EXPECT_TRUE(text.ends_with(" O-O")) << text;
  EXPECT_NE(text.find(" 4. "), std::string::npos) << text;
  EXPECT_EQ(text.find(" 5. "), std::string::npos) << text;
  EXPECT_EQ(pgn_of(proof_game{proof_outcome::found, 0, 0, {}}), "");
}

// Targets no game reaches, or none within what the search is given: it
// must never claim a game.
TEST(find_proof_game, finds_none_where_there_is_none_in_reach) {
  struct {
    char const* fen;
    long limit;
    int most_plies;
    proof_outcome outcome;
  } const cases[] = {
      // Nine white pawns: nothing to search.
      {"rnbqkbnr/pppppppp/8/8/8/P7/PPPPPPPP/RNBQKBN1 w KQkq -", 1000000,
       most_proof_plies, proof_outcome::none_within_plies},
      // Castling rights with the king away.
      {"rnbqkbnr/pppppppp/8/8/8/4K3/PPPPPPPP/RNBQ1BNR w KQkq -", 1000000,
       most_proof_plies, proof_outcome::none_within_plies},
      // The start with black to move: with every right kept only the
      // knights move, and a knight comes home in an even number of moves.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -", 1000000, 9,
       proof_outcome::none_within_plies},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -", 20000,
       most_proof_plies, proof_outcome::limit_reached},
      // An en-passant square no double step can leave.
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq d3", 20000,
       most_proof_plies, proof_outcome::limit_reached},
      // The start with no rights needs 16 plies: far more than 1,000
      // positions' work.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - -", 1000,
       most_proof_plies, proof_outcome::limit_reached},
  };
  for (auto const& example : cases) {
    proof_game const proof =
        find_proof_game({position_of(example.fen), example.limit,
                         &shared_table(), example.most_plies});
    EXPECT_EQ(proof.outcome, example.outcome) << example.fen;
    EXPECT_LE(proof.nodes, example.limit) << example.fen;
    EXPECT_EQ(proof.plies, 0) << example.fen;
  }
}

// Where the shortest-game rounds run out of their share of the work, the
// rest goes to rounds that take a longer game: every game they hand out
// must still replay to the target, keep the rules and fit the ply cap, and
// some of the ends of longer random games must get one.
TEST(find_proof_game, takes_a_longer_game_past_the_shortest_rounds) {
  random_draws draws{90210};
  int longer = 0; // games longer than the one that made the target
  // Enough for the rounds past the shortest ones to find some games, and
  // fixed, so that the test's time does not grow with the default.
  constexpr long limit = 3000000;
  for (int games = 0; games < 24; ++games) {
    int const plies = 21 + static_cast<int>(draws.below(20));
    std::vector<board_position> const game = random_game(draws, plies);
    int const length = static_cast<int>(game.size()) - 1;
    board_position const& target = game.back();
    for (int const most_plies : {most_proof_plies, length + 10}) {
      proof_game const proof =
          find_proof_game({target, limit, &shared_table(), most_plies});
      EXPECT_LE(proof.nodes, limit) << fen_of(target);
      if (proof.outcome != proof_outcome::found) {
        EXPECT_EQ(proof.outcome, proof_outcome::limit_reached)
            << fen_of(target);
        continue;
      }
      expect_proof_of(proof, target, fen_of(target));
      EXPECT_LE(proof.plies, most_plies) << fen_of(target);
      EXPECT_EQ(proof.plies % 2, length % 2) << fen_of(target);
      longer += proof.plies > length ? 1 : 0;
    }
  }
  // The shortest rounds alone never give a game longer than one known.
  EXPECT_GT(longer, 0);
}

// The ends of long random games, far beyond what the shortest-game
// rounds reach: most get a game from the best-first rounds, and every one
// handed out replays, keeps the rules and fits the ply cap.
TEST(find_proof_game, proves_most_ends_of_long_random_games) {
  random_draws draws{5150};
  int const games = 12;
  int found = 0;
  for (int index = 0; index < games; ++index) {
    int const plies = 50 + static_cast<int>(draws.below(40));
    board_position const target = random_game(draws, plies).back();
    proof_game const proof =
        find_proof_game({target, default_proof_limit, &shared_table()});
    EXPECT_LE(proof.nodes, default_proof_limit) << fen_of(target);
    if (proof.outcome != proof_outcome::found) {
      EXPECT_EQ(proof.outcome, proof_outcome::limit_reached) << fen_of(target);
      continue;
    }
    expect_proof_of(proof, target, fen_of(target));
    EXPECT_LE(proof.plies, most_proof_plies) << fen_of(target);
    ++found;
  }
  EXPECT_GE(found, games / 2);
}

// A game depends on the target and the limit alone: not on what the table
// held from the searches before, nor on which table it is, nor on how
// many rounds those searches restarted. The ends of long random games,
// where the best-first rounds restart with other orders of equal scores.
TEST(find_proof_game, gives_the_same_game_whatever_came_before) {
  random_draws draws{31337};
  std::vector<board_position> targets;
  for (int games = 0; games < 4; ++games) {
    int const plies = 60 + static_cast<int>(draws.below(30));
    targets.push_back(random_game(draws, plies).back());
  }
  constexpr long limit = 1000000;
  std::vector<proof_game> first(targets.size());
  std::transform(targets.begin(), targets.end(), first.begin(),
                 [](board_position const& target) {
                   return find_proof_game({target, limit, &shared_table()});
                 });
  auto const other = std::make_unique<proof_game_table>();
  int found = 0;
  for (std::size_t index = targets.size(); index-- > 0;) {
    board_position const& target = targets[index];
    proof_game const again = find_proof_game({target, limit, other.get()});
    proof_game const& before = first[index];
    EXPECT_EQ(again.outcome, before.outcome) << fen_of(target);
    EXPECT_EQ(again.nodes, before.nodes) << fen_of(target);
    EXPECT_EQ(pgn_of(again), pgn_of(before)) << fen_of(target);
    if (again.outcome == proof_outcome::found) {
      expect_proof_of(again, target, fen_of(target));
      ++found;
    }
  }
  // Games to compare, not only limits reached.
  EXPECT_GT(found, 0);
}

// Without a table of the caller's the search keeps its own.
TEST(find_proof_game, works_without_a_table_of_the_callers) {
  board_position const target =
      position_of("rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6");
  expect_proof_of(find_proof_game({target}), target, "without a table");
}

} // namespace

} // namespace wendle
