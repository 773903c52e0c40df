// Proof games: a game from the standard start that reaches a position
// (placement, side to move, castling rights and en-passant square), which
// proves the position legal and which anyone can replay to check. Also the
// FEN writer the game's final position is printed with.
//
//   proof_game_table table;           // the caller's; about 22 MB
//   proof_game const game = find_proof_game({target, limit, &table});
//   if (game.outcome == proof_outcome::found) {
//     write_proof_game_pgn(game, out); // "1. e4 e5 2. Nf3"
//   }
//
// A pure function of its request: safe on many threads at once, each with
// its own table, and free of heap allocation.
#pragma once

#include "wendle/language_check.hpp"

#include "wendle/board_position.hpp"
#include "wendle/capture_search.hpp"
#include "wendle/text_buffer.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace wendle {

// How the en-passant field of a FEN is written: as the position holds it
// (after every double step, the FEN standard's way), or only when the side
// to move has a legal en-passant capture (as chess.js and many databases
// write it).
enum class en_passant_field : std::uint8_t { as_held, when_capturable };

// The first four FEN fields: "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR
// b KQkq e3". At most 90 characters.
void write_fen_fields(board_position const& position, text_buffer& out,
                      en_passant_field en_passant = en_passant_field::as_held);

// The standard starting position, white to move, every castling right.
board_position standard_start();

// Whether a position of a game is the target, whose first four FEN fields
// it must match, the en-passant square as follows. A target that names an
// en-passant square is reached only right after the double step over it.
// A target that names none is reached by a position where the side to move
// has no legal en-passant capture, whether or not a double step has just
// been made: the two FEN conventions then write the same "-", and a target
// read from either is reached by the same games.
bool reaches_target(board_position const& reached,
                    board_position const& target);

// The longest game the search tries. A game this long could break the rule
// of 150 plies without a capture or a pawn move; the best-first rounds cut
// the lines that would, and every game is checked against it before it is
// handed out.
inline constexpr int most_proof_plies = 400;

// The work limit: positions whose bound the search works out (each move
// looked at once) before it gives up.
inline constexpr std::int64_t default_proof_limit = 20000000;

// The search's memory: of positions from which no game of some length
// reaches the target, and for its best-first rounds of the positions it
// has expanded and the moves waiting to be tried. The caller owns it, one
// to a thread (about 22 MB: take it from the heap); each search clears
// what it uses first. Without one the search keeps a smaller table of its
// own on the stack and skips the best-first rounds.
struct proof_game_table {
  struct entry {
    std::uint64_t key;
    std::int32_t plies_failed; // the most plies left tried without success
  };
  static constexpr std::size_t size = std::size_t{1} << 16U;
  std::array<entry, size> entries;

  // A position expanded: the move (its bits) from the expanded position
  // parent that led to it, its ply and the plies since the last capture
  // or pawn move.
  struct expanded {
    board_position position;
    std::int32_t parent;
    std::uint16_t move;
    std::int16_t ply;
    std::int16_t quiet;
  };
  // A move waiting to be tried from the expanded position parent, with
  // the score it is taken by (the least first) and the order among equal
  // scores, drawn from the position it leads to.
  struct waiting {
    std::int32_t score;
    std::int32_t parent;
    std::uint16_t move;
    std::uint16_t tie;
  };
  static constexpr std::size_t expanded_room = std::size_t{1} << 16U;
  static constexpr std::size_t waiting_room = std::size_t{1} << 20U;
  static constexpr std::size_t seen_room = std::size_t{1} << 17U;
  std::array<expanded, expanded_room> expanded_positions;
  std::array<waiting, waiting_room> waiting_moves;
  std::array<std::uint64_t, seen_room> expanded_keys; // 0: free
};

struct proof_game_request {
  board_position target;
  std::int64_t limit = default_proof_limit;
  proof_game_table* table = nullptr;
  int most_plies = most_proof_plies; // at most most_proof_plies
  // The thread's table for the capture searches the planner makes (see
  // capture_search_table); null for none.
  capture_search_table* search_table = nullptr;
};

enum class proof_outcome : std::uint8_t {
  found,
  // Every game of at most most_plies plies was ruled out: none of that
  // length reaches the target (a longer one may).
  none_within_plies,
  limit_reached, // the work limit ran out first
};

// A move of the game: from and to squares (the king's for castling), and
// the piece a pawn becomes (man_kind::pawn when it does not promote).
struct proof_move {
  std::int8_t from = 0;
  std::int8_t to = 0;
  man_kind promotion = man_kind::pawn;
};

struct proof_game {
  proof_outcome outcome = proof_outcome::limit_reached;
  std::int64_t nodes = 0; // work done, in the limit's unit
  int plies = 0;          // moves of the game, white's first
  std::array<proof_move, most_proof_plies> moves{};
};

// A game to the target, with one king a side. Where the target is not near
// the start (the guide's estimate is 30 plies or more, as with every target
// with many promoted men) and the caller gives a table, a planner goes
// first with three quarters of the limit: it plays the capture sequence
// the capture search finds step by step, then brings the men home. Then,
// with what is left: first the shortest game, by iterative deepening on an
// admissible bound of the plies left, within a sixteenth of it; past
// that, rounds that accept a longer game (at most most_plies all the same):
// best-first ones (only with the caller's table), restarted with more work
// and another order of equal scores each time, then depth-first ones. A game
// is found only if it holds no fivefold repetition and no 150 plies without a
// capture or a pawn move. none_within_plies (from the shortest-game rounds
// only) says nothing of longer games, so it is no proof that the target is
// impossible.
proof_game find_proof_game(proof_game_request const& request);

// The game as PGN movetext in SAN from the standard start, "1. e4 e5
// 2. Nf3", without a result token; nothing for a game of no moves. At most
// 11 characters a ply.
void write_proof_game_pgn(proof_game const& game, text_buffer& out);

} // namespace wendle
