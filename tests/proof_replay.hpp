// A proof game replayed through the project's own move generator: each
// move found among the legal moves of its position, the rules that end a
// game checked, and the end compared with the target.
#pragma once

#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "moves/play_move.hpp"
#include "proof_game/game_rules.hpp"
#include "wendle/proof_game.hpp"
#include "wendle/text_buffer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace wendle {

inline std::string
fen_of(board_position const& position,
       en_passant_field en_passant = en_passant_field::as_held) {
  std::array<char, 128> storage{};
  text_buffer out(storage.data(), storage.size());
  write_fen_fields(position, out, en_passant);
  return std::string(out.text());
}

inline std::string pgn_of(proof_game const& game) {
  std::array<char, std::size_t{12} * most_proof_plies> storage{};
  text_buffer out(storage.data(), storage.size());
  write_proof_game_pgn(game, out);
  return std::string(out.text());
}

// The game's moves as the generator's, each found among the legal moves of
// its position; the game's end, or the start if a move is not legal.
struct replayed {
  std::vector<chess_move> moves;
  board_position last;
  bool legal = true;
};

inline replayed replay(proof_game const& game) {
  replayed done{{}, standard_start(), true};
  for (int ply = 0; ply < game.plies; ++ply) {
    proof_move const& wanted = game.moves[static_cast<std::size_t>(ply)];
    move_list moves;
    generate_legal_moves(done.last, moves);
    bool matched = false;
    for (chess_move const move : moves) {
      man_kind const promotion =
          move.is_promotion() ? move.promoted_to() : man_kind::pawn;
      if (move.from() == wanted.from && move.to() == wanted.to &&
          promotion == wanted.promotion) {
        done.moves.push_back(move);
        done.last = position_after(done.last, move);
        matched = true;
        break;
      }
    }
    if (!matched) {
      done.legal = false;
      return done;
    }
  }
  return done;
}

// A found game must be legal, keep the rules, and end on the target.
inline void expect_proof_of(proof_game const& game,
                            board_position const& target,
                            std::string const& what) {
  ASSERT_EQ(game.outcome, proof_outcome::found) << what;
  replayed const done = replay(game);
  ASSERT_TRUE(done.legal) << what << ": " << pgn_of(game);
  EXPECT_TRUE(keeps_game_rules(done.moves.data(), game.plies)) << what;
  EXPECT_TRUE(reaches_target(done.last, target))
      << what << ": " << pgn_of(game) << " ends on " << fen_of(done.last);
}

} // namespace wendle
