// Proof games for chess.js to replay: the ends of seeded random games of
// 2 to 12 plies, with the en-passant square written both ways, and
// hand-made targets, each with the game the search finds, a line
// "TARGET FEN<TAB>MOVETEXT" in the file named in WENDLE_PROOF_GAMES
// (real_play/replay_proof_games.js reads it). Every target here has a game
// within the default limit, so each must get one. Then the ends of random
// games of 21 to 40 plies, many of them past the shortest-game rounds, with
// each game found (often a longer one) written too; and lines of the
// uniform sample that the planner proves, each game found written.
#include "../random_game.hpp"
#include "proof_game/en_passant_capture.hpp"
#include "wendle/proof_game.hpp"
#include "wendle/read_fen.hpp"
#include "wendle/text_buffer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace wendle {

namespace {

std::string fen_of(board_position const& position) {
  std::array<char, 128> storage{};
  text_buffer out(storage.data(), storage.size());
  write_fen_fields(position, out);
  return std::string(out.text());
}

std::vector<board_position> targets() {
  std::vector<board_position> made;
  random_draws draws{7151};
  for (int game = 0; game < 150; ++game) {
    int const plies = 2 + static_cast<int>(draws.below(11));
    board_position target = random_game(draws, plies).back();
    made.push_back(target);
    if (target.en_passant != no_square && !has_en_passant_capture(target)) {
      target.en_passant = no_square;
      made.push_back(target);
    }
  }
  for (char const* const fen : {
           "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3",
           "rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6",
           "rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq -",
           "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPPBPPP/RNBQ1RK1 b kq -",
           "1Q1qkbnr/1bpppppp/2n5/8/8/8/1PPPPPPP/RNBQKBNR b KQk -",
           "rnbqk2N/pppp3p/3b3n/8/8/8/PPP1PPPP/RNBQKBNR b KQq -",
       }) {
    fen_reading const reading = read_fen(fen);
    EXPECT_TRUE(reading.ok()) << fen;
    made.push_back(reading.position);
  }
  return made;
}

std::vector<board_position> longer_targets() {
  std::vector<board_position> made;
  random_draws draws{7152};
  for (int game = 0; game < 16; ++game) {
    int const plies = 21 + static_cast<int>(draws.below(20));
    made.push_back(random_game(draws, plies).back());
  }
  return made;
}

// Lines of a sample of uniformly random positions, with many promoted
// pieces: the search leaves them to the constructive planner.
std::vector<board_position> planned_targets() {
  std::vector<board_position> made;
  for (char const* const fen : {
           "n1k1b2R/3N4/KPr1B2b/B1Q1PnRb/N1p3bP/2R5/1p2r2b/N2RR3 w - -",
           "q3qN2/4BR1B/pNQ5/4R1q1/N1qP1r1r/r1p4N/2qb1N2/bbk1K1R1 w - -",
           "1b2kBqn/1R6/b4n1N/2n4n/2B1Pn1r/5QPn/1B3N1n/KbrN2QN b - -",
           // Its last move must be a capture: the planner fixes it first.
           "k1qr3r/1n2q3/K1rqNN2/N2NB1N1/4R1rb/1Rb5/1Bnppq2/1N6 w - -",
           // The side to move is in check, where the stages fail: the
           // planner fixes the checking move last.
           "k3N1R1/q1PP3b/2r3n1/3nNB2/1BPr4/N1B1R1qp/3Kn2N/3b1b1n w - -",
       }) {
    fen_reading const reading = read_fen(fen);
    EXPECT_TRUE(reading.ok()) << fen;
    made.push_back(reading.position);
  }
  return made;
}

void write_game(std::ofstream& output, board_position const& target,
                proof_game const& game) {
  std::array<char, std::size_t{12} * most_proof_plies> storage{};
  text_buffer movetext(storage.data(), storage.size());
  write_proof_game_pgn(game, movetext);
  ASSERT_FALSE(movetext.overflowed());
  output << fen_of(target) << '\t' << movetext.text() << '\n';
}

TEST(proof_games, are_written_for_chess_js_to_replay) {
  char const* const file = std::getenv("WENDLE_PROOF_GAMES");
  ASSERT_NE(file, nullptr) << "WENDLE_PROOF_GAMES is not set";
  std::ofstream output(file);
  ASSERT_TRUE(output) << file;
  static proof_game_table table;
  for (board_position const& target : targets()) {
    proof_game const game =
        find_proof_game({target, default_proof_limit, &table});
    ASSERT_EQ(game.outcome, proof_outcome::found) << fen_of(target);
    write_game(output, target, game);
  }
  int found = 0;
  for (board_position const& target : longer_targets()) {
    proof_game const game =
        find_proof_game({target, default_proof_limit, &table});
    if (game.outcome == proof_outcome::found) {
      ++found;
      write_game(output, target, game);
    }
  }
  EXPECT_GT(found, 0);
  int planned = 0;
  for (board_position const& target : planned_targets()) {
    proof_game const game =
        find_proof_game({target, default_proof_limit, &table});
    if (game.outcome == proof_outcome::found) {
      ++planned;
      write_game(output, target, game);
    }
  }
  EXPECT_GT(planned, 0);
  ASSERT_TRUE(output.flush()) << file;
}

} // namespace

} // namespace wendle
