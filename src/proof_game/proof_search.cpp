// The proof-game search: iterative deepening from the standard start on
// the plies bound, each round a depth-first search of every line of at most
// its length, with a table of positions known to fail.
//
// Why it finds a shortest game when one exists within the depth and the
// work limit: a line is cut only where the bound of the position it
// reaches exceeds the plies left, and the bound never exceeds the plies
// any game from there needs (plies_bound.cpp); a position is also cut where
// the table says it failed before with at least as many plies left, and
// failing is a property of the position alone (the moves of a position and
// whether it is the target do not depend on the line to it), so what failed
// then fails now. The rounds go up by two plies, since every game to the
// target has the bound's parity, and the first round to find a game finds
// one of its length; a shortest game repeats no position (the moves between
// two visits could be left out), so it holds no fivefold repetition, and
// the rounds stop below 150 plies, so no line holds 150 plies without a
// capture or a pawn move.

#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "moves/play_move.hpp"
#include "proof_game/game_rules.hpp"
#include "proof_game/plies_bound.hpp"
#include "proof_game/position_key.hpp"
#include "wendle/proof_game.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

enum class outcome : std::uint8_t { found, failed, stopped };

using table_entry = proof_game_table::entry;

// The table a search keeps on its stack when the caller gives none.
constexpr std::size_t own_table_size = std::size_t{1} << 13U;

class prover {
public:
  prover(proof_game_request const& request, table_entry* table,
         std::size_t size)
      : target_(make_bound_target(request.target)), limit_(request.limit),
        table_(table), mask_(size - 1) {
    std::fill(table_, table_ + size, table_entry{0, -1});
  }

  proof_game run(int most_plies);

private:
  outcome search(board_position const& position, int ply, int plies_left);
  [[nodiscard]] bool failed_before(std::uint64_t key, int plies_left) const {
    table_entry const& entry = table_[key & mask_];
    return entry.key == key && entry.plies_failed >= plies_left;
  }
  void remember_failure(std::uint64_t key, int plies_left) {
    table_[key & mask_] = {key, plies_left};
  }

  bound_target target_;
  long limit_;
  long nodes_ = 0;
  table_entry* table_;
  std::size_t mask_;
  int found_plies_ = 0;
  std::array<chess_move, most_proof_plies> line_{};
};

// A move to try and the bound of the position it leads to.
struct candidate {
  chess_move move;
  int bound;
};

// The recursion goes as deep as the round's plies, at most
// most_proof_plies, each level with its move list on the stack.
// NOLINTNEXTLINE(misc-no-recursion)
outcome prover::search(board_position const& position, int ply,
                       int plies_left) {
  if (reaches_target(position, target_.position)) {
    found_plies_ = ply;
    return outcome::found;
  }
  std::uint64_t const key = position_key(position);
  if (plies_left == 0 || failed_before(key, plies_left)) {
    return outcome::failed;
  }
  move_list moves;
  generate_legal_moves(position, moves);
  std::array<candidate, move_list::room> candidates; // only count used
  int count = 0;
  for (chess_move const move : moves) {
    if (nodes_ >= limit_) {
      return outcome::stopped;
    }
    ++nodes_;
    int const bound = plies_bound(position_after(position, move), target_);
    // The pruning rule: no game from there fits in the plies left.
    if (bound <= plies_left - 1) {
      candidates[static_cast<std::size_t>(count++)] = {move, bound};
    }
  }
  // The most promising first, so that the last round ends early.
  std::sort(candidates.begin(), candidates.begin() + count,
            [](candidate const& first, candidate const& second) {
              return first.bound < second.bound;
            });
  for (int index = 0; index < count; ++index) {
    chess_move const move = candidates[static_cast<std::size_t>(index)].move;
    line_[static_cast<std::size_t>(ply)] = move;
    // NOLINTNEXTLINE(misc-no-recursion): the same recursion
    outcome const below =
        search(position_after(position, move), ply + 1, plies_left - 1);
    if (below != outcome::failed) {
      return below;
    }
  }
  remember_failure(key, plies_left);
  return outcome::failed;
}

proof_game prover::run(int most_plies) {
  proof_game game;
  game.outcome = proof_outcome::none_within_plies;
  board_position const start = standard_start();
  bool found = false;
  for (int plies = plies_bound(start, target_); plies <= most_plies && !found;
       plies += 2) {
    outcome const result = search(start, 0, plies);
    game.nodes = nodes_;
    if (result == outcome::stopped) {
      game.outcome = proof_outcome::limit_reached;
      return game;
    }
    found = result == outcome::found;
  }
  if (!found) {
    return game;
  }
  // The argument above says a shortest game keeps the rules; a game that
  // broke one is not handed out all the same.
  if (!keeps_game_rules(line_.data(), found_plies_)) {
    game.outcome = proof_outcome::limit_reached;
    return game;
  }
  game.outcome = proof_outcome::found;
  game.plies = found_plies_;
  for (int ply = 0; ply < found_plies_; ++ply) {
    chess_move const move = line_[static_cast<std::size_t>(ply)];
    game.moves[static_cast<std::size_t>(ply)] = {
        static_cast<std::int8_t>(move.from()),
        static_cast<std::int8_t>(move.to()),
        move.is_promotion() ? move.promoted_to() : man_kind::pawn};
  }
  return game;
}

} // namespace

proof_game find_proof_game(proof_game_request const& request) {
  int const most_plies = std::clamp(request.most_plies, 0, most_proof_plies);
  if (request.table != nullptr) {
    prover search(request, request.table->entries.data(),
                  request.table->entries.size());
    return search.run(most_plies);
  }
  std::array<table_entry, own_table_size> own; // cleared by the prover
  prover search(request, own.data(), own.size());
  return search.run(most_plies);
}
