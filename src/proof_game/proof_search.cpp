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
// a game that breaks the rule of 150 plies without a capture or a pawn
// move (possible only past 150 plies) is not handed out.
//
// When the shortest-game rounds use up their share of the work limit, the
// rest goes to rounds that accept a longer game. First best-first rounds
// (best_first.cpp), steered by the guide (guide_plies.hpp), an estimate
// that is no bound but sees far more: men matched one to one, routes round
// the pawns already home, the captures pawns need and the men to be taken
// there. Two of them, with weights 5 and 2, as each finds games the other
// misses; each restarts, from a small share of work growing by a fifth a
// round, with equal scores taken in another order each time (drawn from
// the target's key and the round), since a round that goes wrong among
// ties early goes on wrong, and the orders matter more than the work.
// Past the first rounds, every other round also counts the moves that
// clear line pieces' ways (guide_plies::blocker_moves), which the guide
// does not see where a search stalls a man or two short of the target.
// Then depth-first rounds of weights 3 and 2 on the guide (the
// only rounds left when the caller gives no table): a line is cut where weight
// times the estimate exceeds the budget left, a budget that starts at weight
// times the start's estimate and grows each round to the least value a cut line
// would have needed. Each ply costs one unit of budget and each ply the
// estimate falls by frees weight units, so lines that make progress may
// spend plies on the way (a tempo, a detour round a man in the way), while
// lines that make none are cut early; a game found is any game, not a
// shortest one. Such a game may repeat a position, which a shortest game
// never does, so a line is cut where it comes back to a position already
// on it: the game through the shorter line reaches the same positions
// after it. A failure is remembered with the budget it failed with, the
// same property of the position alone but for the ply cap (most_plies),
// which is the line's: a position that failed only by the cap may be cut
// later on a shorter line that would have got through. So these rounds
// may miss a game and rule none out (their end is the limit's, never
// none_within_plies), but every game they find reaches the target, and
// every game, shortest or not, is checked against the rules before it is
// handed out.

#include "proof_game/proof_search.hpp"

#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "moves/play_move.hpp"
#include "proof_game/best_first.hpp"
#include "proof_game/game_rules.hpp"
#include "proof_game/guide_plies.hpp"
#include "proof_game/plies_bound.hpp"
#include "proof_game/position_key.hpp"
#include "wendle/proof_game.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace wendle {

namespace {

enum class outcome : std::uint8_t { found, failed, stopped };

using table_entry = proof_game_table::entry;

// The table a search keeps on its stack when the caller gives none.
constexpr std::size_t own_table_size = std::size_t{1} << 13U;

class prover {
public:
  prover(proof_game_request const& request, game_planner planner,
         table_entry* table, std::size_t size)
      : target_(make_bound_target(request.target)), guide_(target_),
        memory_(request.table), search_table_(request.search_table),
        planner_(planner), limit_(request.limit), table_(table),
        mask_(size - 1), target_key_(position_key(request.target)) {
    clear_table();
  }

  proof_game run(int most_plies);

private:
  outcome search(board_position const& position, int ply, int plies_left);
  // Rounds at budgets from first_budget up, each the least budget a cut
  // line of the last needed (by two with weight 1, the bound's parity),
  // until a game is found, the rounds pass most_plies, or nodes_ reaches
  // stop_at.
  outcome rounds(int first_budget, std::int64_t stop_at);
  // The phases below in turn, each from its share of the limit on, until
  // one finds a game or the work runs out; stopped in that case, failed
  // where the shortest-game rounds rule out every game within most_plies.
  outcome phases_in_turn(int start_bound, int start_guide);
  // Best-first rounds of the phase's weight until one finds a game (its
  // plies returned) or nodes_ reaches stop_at (-1): the first with
  // first_restart_nodes of work, each next with a fifth more, and each
  // taking equal scores in another order.
  int restarts(std::int64_t stop_at);
  void clear_table() {
    std::fill(table_, table_ + mask_ + 1, table_entry{0, -1});
  }
  [[nodiscard]] bool on_line(std::uint64_t key, int ply) const {
    return std::find(keys_.begin(), keys_.begin() + ply, key) !=
           keys_.begin() + ply;
  }
  [[nodiscard]] bool failed_before(std::uint64_t key, int plies_left) const {
    table_entry const& entry = table_[key & mask_];
    return entry.key == key && entry.plies_failed >= plies_left;
  }
  void remember_failure(std::uint64_t key, int plies_left) {
    table_[key & mask_] = {key, plies_left};
  }

  // The estimate the rounds go by: the bound, or the guide.
  int estimate(board_position const& position) {
    return guided_ ? guide_(position) : plies_bound(position, target_);
  }

  bound_target target_;
  guide_plies guide_;
  proof_game_table* memory_;           // the caller's, for best-first; or null
  capture_search_table* search_table_; // the caller's, or null
  game_planner planner_;               // or null
  bool guided_ = false;
  std::int64_t limit_;
  std::int64_t stop_at_ = 0;
  std::int64_t nodes_ = 0;
  int weight_ = 1;
  int most_plies_ = 0;
  int extra_needed_ = 0; // the least budget a line cut this round lacked
  table_entry* table_;
  std::size_t mask_;
  int found_plies_ = 0;
  // The orders of the best-first rounds: the target's key plus the rounds
  // before, so that every game found is the target's and the limit's alone.
  std::uint64_t target_key_;
  std::uint64_t restarts_ = 0;
  std::array<chess_move, most_proof_plies> line_{};
  std::array<std::uint64_t, most_proof_plies + 1> keys_{};
};

// The rounds in turn: the shortest-game ones (weight 1), then longer-game
// ones of several weights, each up to its share of the work limit in
// sixteenths (what one leaves goes to the next). Different weights reach
// different targets: a low one finds games that need detours, a high one
// games that need a long straight run. The shortest-game rounds find
// nearly all their games within a sixteenth; past it, the best-first
// restarts find far more for the same work.
enum class steer : std::uint8_t { bound, guide, best_first };
struct phase {
  int weight;
  std::int64_t sixteenths;
  steer by;
};
constexpr std::array<phase, 5> phases{{{1, 1, steer::bound},
                                       {5, 9, steer::best_first},
                                       {2, 4, steer::best_first},
                                       {3, 1, steer::guide},
                                       {2, 1, steer::guide}}};

// The work of the first best-first round of a phase; each restart after
// it has a fifth more.
constexpr std::int64_t first_restart_nodes = 50000;
// The rounds of a phase before some count blockers (guide_plies.hpp).
constexpr int stalled_rounds = 3;

// The guide's estimate from the start at which the planner goes first.
constexpr int plan_first_guide = 30;
// And at which it has all the limit: from that far, on samples of real
// play and of uniform positions, the planner given the rounds' quarter
// finds every game the rounds found where it failed, and more.
constexpr int plan_alone_guide = 100;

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
  if (plies_left == 0 || ply == most_plies_ || failed_before(key, plies_left)) {
    return outcome::failed;
  }
  keys_[static_cast<std::size_t>(ply)] = key;
  move_list moves;
  generate_legal_moves(position, moves);
  std::array<candidate, move_list::room> candidates; // only count used
  int count = 0;
  for (chess_move const move : moves) {
    if (nodes_ >= stop_at_) {
      return outcome::stopped;
    }
    ++nodes_;
    board_position const after = position_after(position, move);
    int const bound = estimate(after);
    // The pruning rule: no game from there fits in the plies left (with
    // weight 1; above, the line makes too little progress for its budget).
    int const needed =
        bound >= unreachable_plies ? unreachable_plies : weight_ * bound + 1;
    if (needed <= plies_left) {
      candidates[static_cast<std::size_t>(count++)] = {move, bound};
    } else if (needed < unreachable_plies) {
      extra_needed_ = std::min(extra_needed_, needed - plies_left);
    }
  }
  // The most promising first, so that the last round ends early; equal
  // bounds by the move's bits, so that the order (and the game found) is
  // the position's alone, not the sort's.
  std::sort(candidates.begin(), candidates.begin() + count,
            [](candidate const& first, candidate const& second) {
              return first.bound != second.bound
                         ? first.bound < second.bound
                         : first.move.bits < second.move.bits;
            });
  for (int index = 0; index < count; ++index) {
    chess_move const move = candidates[static_cast<std::size_t>(index)].move;
    line_[static_cast<std::size_t>(ply)] = move;
    board_position const after = position_after(position, move);
    // A shortest game never comes back to a position; a longer one need
    // not either (see above).
    if (weight_ > 1 && on_line(position_key(after), ply + 1)) {
      continue;
    }
    // NOLINTNEXTLINE(misc-no-recursion): the same recursion
    outcome const below = search(after, ply + 1, plies_left - 1);
    if (below != outcome::failed) {
      return below;
    }
  }
  remember_failure(key, plies_left);
  return outcome::failed;
}

outcome prover::rounds(int first_budget, std::int64_t stop_at) {
  board_position const start = standard_start();
  stop_at_ = stop_at;
  // With weight 1 the budget is the plies left, so no round passes the
  // ply cap; with more, the cap is the line's.
  int const last_budget = weight_ * most_plies_;
  for (int budget = first_budget; budget <= last_budget;) {
    extra_needed_ = unreachable_plies;
    outcome const result = search(start, 0, budget);
    if (result != outcome::failed) {
      return result;
    }
    // A line cut by the table alone may fit a larger budget, so a round
    // with no line cut by the bound still leads to another.
    budget +=
        weight_ == 1 || extra_needed_ >= unreachable_plies ? 2 : extra_needed_;
  }
  return outcome::failed;
}

int prover::restarts(std::int64_t stop_at) {
  std::int64_t round_nodes = first_restart_nodes;
  for (int round = 0;; ++round) {
    std::int64_t const before = nodes_;
    if (before >= stop_at) {
      return -1;
    }
    std::int64_t const round_end =
        stop_at - before <= round_nodes ? stop_at : before + round_nodes;
    std::uint64_t const order = target_key_ + restarts_++;
    // Where the first rounds stall, every other one also counts the men
    // in line pieces' ways.
    bool const count_blockers = round >= stalled_rounds && round % 2 == 1;
    int const plies =
        best_first_game({memory_, round_end, most_plies_, weight_, order},
                        target_, guide_, count_blockers, nodes_, line_.data());
    // A round that did no work (no move from the start to try) would do
    // none the next time either.
    if (plies >= 0 || nodes_ == before) {
      return plies;
    }
    round_nodes += round_nodes / 5;
  }
}

outcome prover::phases_in_turn(int start_bound, int start_guide) {
  outcome result = outcome::stopped;
  std::int64_t share = 0;
  // The shares are of the work the planner (tried first) has left.
  std::int64_t const first = nodes_;
  std::int64_t const room = limit_ - first;
  for (phase const& next : phases) {
    if (result != outcome::stopped || nodes_ >= limit_) {
      break;
    }
    share += next.sixteenths;
    weight_ = next.weight;
    guided_ = next.by == steer::guide;
    std::int64_t const stop_at =
        share >= 16 ? limit_
                    : first + room / 16 * share + room % 16 * share / 16;
    if (next.by == steer::best_first) {
      if (memory_ != nullptr) {
        found_plies_ = restarts(stop_at);
        result = found_plies_ >= 0 ? outcome::found : outcome::stopped;
      }
      continue;
    }
    // The failures remembered hold for the last phase's budgets.
    clear_table();
    result = rounds(weight_ * (guided_ ? start_guide : start_bound), stop_at);
    // Only the shortest-game rounds rule games out; the others' table and
    // the ply cap of a line may cut a game, so their end is no more than
    // running out of work, and the next phase is tried.
    if (weight_ > 1 && result == outcome::failed) {
      result = outcome::stopped;
    }
  }
  return result;
}

proof_game prover::run(int most_plies) {
  proof_game game;
  game.outcome = proof_outcome::none_within_plies;
  most_plies_ = most_plies;
  int const start_bound = plies_bound(standard_start(), target_);
  int const start_guide = guide_(standard_start());
  if (start_bound > most_plies) {
    return game;
  }
  // Far from the start (many promotions), the planner has the first three
  // quarters of the limit, the phases what it leaves; further still, the
  // planner has it all.
  outcome result = outcome::stopped;
  if (planner_ != nullptr && memory_ != nullptr &&
      start_guide >= plan_first_guide) {
    std::int64_t const plan_limit =
        start_guide >= plan_alone_guide ? limit_ : limit_ / 4 * 3;
    found_plies_ = planner_({memory_, plan_limit, most_plies, search_table_},
                            target_, nodes_, line_.data());
    result = found_plies_ >= 0 ? outcome::found : outcome::stopped;
  }
  if (result != outcome::found) {
    result = phases_in_turn(start_bound, start_guide);
  }
  game.nodes = nodes_;
  if (result == outcome::stopped) {
    game.outcome = proof_outcome::limit_reached;
    return game;
  }
  if (result == outcome::failed) {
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

proof_game search_proof_game(proof_game_request const& request,
                             game_planner planner) {
  int const most_plies = std::clamp(request.most_plies, 0, most_proof_plies);
  if (request.table != nullptr) {
    prover search(request, planner, request.table->entries.data(),
                  request.table->entries.size());
    return search.run(most_plies);
  }
  std::array<table_entry, own_table_size> own; // cleared by the prover
  prover search(request, planner, own.data(), own.size());
  return search.run(most_plies);
}

} // namespace wendle
