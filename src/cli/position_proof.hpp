// --prove: the proof-game search run on a position the analysis leaves
// possible, and the game written into the reports (text, JSON, TSV).
#pragma once

#include "wendle/analyse_position.hpp"
#include "wendle/board_position.hpp"
#include "wendle/proof_game.hpp"
#include "wendle/text_buffer.hpp"

#include <cstdint>

namespace wendle {

struct proof_settings {
  bool prove = false;
  std::int64_t limit = default_proof_limit; // positions of work a position
};

enum class proof_result : std::uint8_t {
  not_searched, // not asked for, or the position is impossible
  found,
  none_within_plies,
  limit_reached,
};

struct position_proof {
  proof_result result = proof_result::not_searched;
  std::int64_t limit = 0;
  proof_game game;

  [[nodiscard]] bool legal() const { return result == proof_result::found; }
};

// The search runs only where asked and where the analysis finds the
// position not impossible: an impossible position has been proved
// unreachable, so no game can reach it and the search would only spend
// its limit. table may be null (the search then keeps a smaller one), and
// so may search_table, the thread's for the capture searches the planner
// makes (capture_search_table).
position_proof prove_position(board_position const& position,
                              position_analysis const& analysis,
                              proof_settings const& settings,
                              proof_game_table* table,
                              capture_search_table* search_table);

// A proof_game_table for one thread, on the heap (some 22 MB, far too much
// for a worker's stack), taken only when wanted. Null when not wanted, and
// lacking when wanted but memory ran out: the search would then keep a
// smaller table of its own and skip its best-first rounds and the planner,
// and so miss games it finds with one; the callers refuse to run it so.
class proof_table_holder {
public:
  explicit proof_table_holder(bool wanted);
  ~proof_table_holder();
  proof_table_holder(proof_table_holder const&) = delete;
  proof_table_holder& operator=(proof_table_holder const&) = delete;
  proof_table_holder(proof_table_holder&&) = delete;
  proof_table_holder& operator=(proof_table_holder&&) = delete;
  [[nodiscard]] proof_game_table* table() const { return table_; }
  [[nodiscard]] bool lacking() const { return wanted_ && table_ == nullptr; }

private:
  proof_game_table* table_ = nullptr;
  bool wanted_ = false;
};

// "wendle: --prove: no memory for 4 proof-game tables of 22 MB" on
// standard error; failure_status.
int refuse_proof_table(int tables);

// ,"legal":true,"proof_game":"1. e4 e5" or ,"legal":false,"proof_game":null
void write_proof_members(position_proof const& proof, text_buffer& out);

// The TSV column's text: the movetext, or "-" when no game was found.
void write_proof_column(position_proof const& proof, text_buffer& out);

// The text report's lines after its verdict: the game and the position it
// ends on when one was found, else why none was, and nothing when no
// search ran.
void write_proof_lines(position_proof const& proof,
                       board_position const& position, text_buffer& out);

} // namespace wendle
