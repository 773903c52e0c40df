// What a best-first search keeps in the caller's proof_game_table: a heap
// of waiting moves by score, each kept with the expanded position it is
// played from, so that only expanded positions are stored whole; and the
// keys of the expanded ones, so that none is expanded twice and the line
// to any of them passes no position twice. The search itself is
// best_first_search.hpp.
#pragma once

#include "moves/chess_move.hpp"
#include "wendle/proof_game.hpp"

#include <cstddef>
#include <cstdint>

namespace wendle {

// A move that would bring the plies without a capture or a pawn move to
// this many is not kept: the game would have ended under the rules.
inline constexpr int quiet_limit = 150;

// Whether move, made in before, is a capture or a pawn move.
bool resets_quiet(board_position const& before, chess_move move);

class best_first_store {
public:
  using expanded = proof_game_table::expanded;

  // Forgets the keys a search before left in the table.
  explicit best_first_store(proof_game_table& table);

  // The position the search starts from, expanded first (index 0).
  void start(expanded const& first);
  [[nodiscard]] expanded const& at(int index) const {
    return table_.expanded_positions[static_cast<std::size_t>(index)];
  }
  // Whether the position of key has been expanded.
  [[nodiscard]] bool seen(std::uint64_t key) const;
  [[nodiscard]] bool waiting_full() const {
    return waiting_count_ == table_.waiting_moves.size();
  }
  // Puts move from the expanded position parent on the heap (the least
  // score comes out first, of equal scores the least tie); there must be
  // room.
  void wait(int score, std::uint16_t tie, int parent, chess_move move);
  // Takes the next position to expand off the heap, by score, passing
  // those expanded already; false when none is left or the memory is full.
  bool next_expanded(int& index);
  // The line from the start to the expanded position parent and last after
  // it, each move at its ply; its plies.
  int write_line(int parent, chess_move last, chess_move* line) const;

private:
  // Whether key was expanded, and if not, marks it.
  bool seen_or_mark(std::uint64_t key);

  proof_game_table& table_;
  std::size_t expanded_count_ = 0;
  std::size_t waiting_count_ = 0;
};

} // namespace wendle
