// The capture search: a depth-first search from the start, over the
// captures and promotions of the model, with a table of states found to
// fail and bounds that prune a state only when no continuation can reach
// the goal from it. Every shortcut below keeps some sequence whenever one
// exists; each says why. The goal is search_goal's, the bounds
// search_bounds', the steps search_steps', the memory across positions
// search_memory's; this file orders the children and keeps the table.

#include "wendle/capture_search.hpp"

#include "capture_search/search_bounds.hpp"
#include "capture_search/search_goal.hpp"
#include "capture_search/search_memory.hpp"
#include "capture_search/search_order.hpp"
#include "capture_search/search_state.hpp"
#include "capture_search/search_steps.hpp"
#include "capture_search/sequence_filter.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace wendle {

namespace {

class searcher {
public:
  searcher(goal_facts const& goal, capture_search_request const& request)
      : reach_(goal), steps_(goal), bounds_(goal), limit_(request.limit),
        found_(request.found), failed_(request.table) {}

  outcome search(search_state const& state, int depth, bool bounded = false);
  [[nodiscard]] std::int64_t nodes() const { return nodes_; }
  // A greedy pass: steps tried in a fixed order, nearest the goal first,
  // bounded by the cheap bounds alone. It can find a sequence but never
  // rule one out, and it settles most positions whose captures are plainly
  // possible at once.
  void greedy(bool active) { greedy_ = active; }
  // A pass whose children are tried nearest the goal's files first and,
  // among as near ones, pieces taking pawns first (those can only come at
  // the start or straight after a pawn lands, so a path that passes them
  // by has no way back to them), then the most loosely bound first; on the
  // cheap bounds alone when cheap_only. It finds most sequences of
  // positions from games, where the column bound's order alone goes
  // astray.
  void by_distance(bool active, bool cheap_only) {
    by_distance_ = active;
    cheap_only_ = cheap_only;
  }
  // Sequences accept refuses are passed over as if they failed; a state
  // whose search met one is not remembered as failing, since another path
  // to it is another sequence, which accept may take.
  // past_goal: a goal whose sequence accept refuses is searched on from.
  void filter(sequence_filter accept, void const* context, bool past_goal) {
    accept_ = accept;
    context_ = context;
    past_goal_ = past_goal;
  }
  void stop_at(std::int64_t nodes) { limit_ = nodes; }
  // Children known to lead nowhere (hopeless_steps, search_bounds'
  // move_hopeless) are passed over unlooked at; for the complete search
  // only, so that the passes before it stay cheap and find the same
  // sequences at any table size.
  void skip_known(bool active) {
    skip_known_ = active;
    failed_.use_whole();
  }
  // A narrow search tries only steps that bring the files no further from
  // the goal's; it can find a sequence but never rule one out. States
  // searched through fail or not by the steps tried, so they are forgotten
  // when those change; states the bounds rule out stay so.
  void narrow(bool only_nearer) {
    narrow_ = only_nearer;
    if (memo_ready_) {
      failed_.forget_searched();
    }
  }

private:
  // States are remembered only once a search has gone on this long: most
  // finish sooner.
  static constexpr std::int64_t memo_from = 1024;

  // Whether the goal reached at depth, with the steps to it written, ends a
  // sequence the filter takes.
  bool accepted(search_state const& state, int depth);
  bool remembered(memo_entry const& key);
  // A child at the goal, its step written: found where the filter takes
  // its sequence, or where past_goal and a further sequence is taken. The
  // arena's run for its children starts above its parent's.
  outcome at_child_goal(search_state const& state, int depth) {
    return accepted(state, depth) ? outcome::found
           : past_goal_           ? expand(state, depth)
                                  : outcome::failed;
  }

  // A state to try next, with the step to it and the order it is tried in.
  struct next_try {
    search_state state;
    capture_step step;
    int order;
  };
  static constexpr int arena_size = 2048;

  outcome expand(search_state const& state, int depth);
  outcome expand_in_order(search_state const& state, int depth);
  bool gather_children(search_state const& state, int depth);
  outcome bound_children(int first, int depth);
  void sort_children(int first);
  outcome search_children(int first, int depth);
  // Whether the state is ruled out: as searched through before, or as
  // having no continuation at all (by the bounds, now or before); a state
  // the bounds rule out is remembered.
  enum class verdict : std::uint8_t { open, searched, hopeless };
  verdict ruled_out(search_state const& state, memo_entry const& key);
  // Whether the step from the state at depth is known to lead nowhere.
  bool passed_over(search_state const& state, capture_step const& step,
                   int depth);

  goal_distance reach_;
  search_steps steps_;
  search_bounds bounds_;
  std::int64_t limit_;
  capture_sequence* found_;
  std::int64_t nodes_ = 0;
  bool greedy_ = false;
  bool by_distance_ = false;
  bool cheap_only_ = false;
  int arena_used_ = 0;
  bool memo_ready_ = false;
  bool memo_missing_ = false;
  bool narrow_ = false;
  sequence_filter accept_ = nullptr;
  void const* context_ = nullptr;
  bool past_goal_ = false;
  std::int64_t refused_ = 0;
  bool skip_known_ = false;
  failed_states failed_;
  hopeless_steps hopeless_;
  // For the state being expanded: whether each side's pawn captures from
  // a file, toward a or toward h, are known to lead nowhere (2), or not
  // (1), or not yet looked at (0).
  std::array<std::uint8_t, 32> captures_from_{};
  // The children of the states on the path searched, each state's in a
  // run of their own, above its parent's.
  std::optional<std::array<next_try, arena_size>> arena_;
};

bool searcher::accepted(search_state const& state, int depth) {
  if (found_ == nullptr) {
    return true;
  }
  reach_.record_goal(state, depth, *found_);
  if (accept_ == nullptr || accept_(*found_, context_)) {
    return true;
  }
  ++refused_;
  return false;
}

bool searcher::remembered(memo_entry const& key) {
  if (!memo_ready_ && !memo_missing_ && nodes_ > memo_from) {
    memo_ready_ = failed_.open();
    memo_missing_ = !memo_ready_;
  }
  if (!memo_ready_) {
    return false;
  }
  return failed_.holds(key);
}

// A state the bounds rule out is remembered too, under ruled_out_key.
searcher::verdict searcher::ruled_out(search_state const& state,
                                      memo_entry const& key) {
  memo_entry const bare = ruled_out_key(key);
  if (remembered(key)) {
    return verdict::searched;
  }
  if (remembered(bare)) {
    return verdict::hopeless;
  }
  if (bounds_.hopeless(state, greedy_ || (by_distance_ && cheap_only_))) {
    if (memo_ready_) {
      failed_.keep(bare);
    }
    return verdict::hopeless;
  }
  return verdict::open;
}

// A step the state's hopeless_steps hold, or a pawn's capture whose kind
// of move (the side, the file it leaves, the file it lands on) the bounds
// rule out whatever it takes and wherever it lands.
bool searcher::passed_over(search_state const& state, capture_step const& step,
                           int depth) {
  if (!skip_known_) {
    return false;
  }
  if (hopeless_.holds(depth, step)) {
    return true;
  }
  if (step.kind != step_kind::pawn_takes_pawn &&
      step.kind != step_kind::pawn_takes_piece) {
    return false;
  }
  std::size_t const move = static_cast<std::size_t>(index_of(step.side)) * 16 +
                           std::size_t{step.from} * 2 +
                           (step.to > step.from ? 1 : 0);
  if (captures_from_[move] == 0) {
    captures_from_[move] = bounds_.move_hopeless(state, step) ? 2 : 1;
  }
  return captures_from_[move] == 2;
}

// bounded: the parent has already looked the state up and bounded it.
outcome searcher::search(search_state const& state, int depth, bool bounded) {
  if (depth == 0) {
    hopeless_.start();
  }
  if (!bounded && ++nodes_ > limit_) {
    return outcome::stopped;
  }
  if (reach_.at_goal(state)) {
    // Never remembered as failing: another path to it is another sequence.
    return at_child_goal(state, depth);
  }
  memo_entry const key = key_of(state);
  if (!bounded && ruled_out(state, key) != verdict::open) {
    return outcome::failed;
  }
  std::int64_t const refused = refused_;
  outcome const result = expand(state, depth);
  if (result == outcome::failed && memo_ready_ && refused_ == refused) {
    failed_.keep(key);
  }
  return result;
}

// The children are bounded before any is searched, and those the bounds
// leave are tried nearest the goal's files first and, among as near ones,
// the most loosely bound first: the order changes nothing but how soon a
// sequence is found, since every child is tried.
outcome searcher::expand(search_state const& state, int depth) {
  if (greedy_) {
    return expand_in_order(state, depth);
  }
  if (!arena_) {
    arena_.emplace();
  }
  int const first = arena_used_;
  if (!gather_children(state, depth)) {
    arena_used_ = first;
    return expand_in_order(state, depth);
  }
  outcome result = bound_children(first, depth);
  if (result == outcome::failed) {
    sort_children(first);
    result = search_children(first, depth);
  }
  arena_used_ = first;
  return result;
}

// The children into the arena, above those already there; false when it
// has no room for them all. A narrow search leaves out those further from
// the goal, and every search those known to lead nowhere.
bool searcher::gather_children(search_state const& state, int depth) {
  int const now = reach_.distance(state);
  bool overflow = false;
  captures_from_.fill(0);
  steps_.for_each_step(
      state, [&](capture_step const& step, search_state const& made) {
        if (passed_over(state, step, depth)) {
          return outcome::failed;
        }
        if (arena_used_ == arena_size) {
          overflow = true;
          return outcome::stopped;
        }
        search_state const next_state = follow_up(state, step, made);
        int const next = reach_.distance_after(state, now, step, next_state);
        int const order = next < now ? 0 : next == now ? 1 : 2;
        if (!narrow_ || order < 2) {
          (*arena_)[static_cast<std::size_t>(arena_used_++)] = {next_state,
                                                                step, order};
        }
        return outcome::failed;
      });
  return !overflow;
}

// Each child from first on counted, looked at for the goal and bounded;
// those the bounds leave are kept, with their order: the most loosely
// bound first, nearer the goal among equals; or, in a pass by distance,
// nearer the goal first, pieces taking pawns first among equals.
outcome searcher::bound_children(int first, int depth) {
  int kept = first;
  for (int index = first; index < arena_used_; ++index) {
    next_try& next = (*arena_)[static_cast<std::size_t>(index)];
    if (++nodes_ > limit_) {
      return outcome::stopped;
    }
    if (reach_.at_goal(next.state)) {
      if (found_ != nullptr) {
        found_->steps[static_cast<std::size_t>(depth)] = next.step;
      }
      if (outcome const made = at_child_goal(next.state, depth + 1);
          made != outcome::failed) {
        return made;
      }
      continue;
    }
    verdict const seen = ruled_out(next.state, key_of(next.state));
    if (seen == verdict::hopeless && skip_known_) {
      hopeless_.add(depth, next.step);
    }
    if (seen == verdict::open) {
      int const slack = std::min(bounds_.slack(), 255);
      next.order =
          by_distance_
              ? next.order * 512 +
                    (next.step.kind == step_kind::piece_takes_pawn ? 0 : 256) -
                    slack
              : -slack * 4 + next.order;
      (*arena_)[static_cast<std::size_t>(kept++)] = next;
    }
  }
  arena_used_ = kept;
  hopeless_.settle(depth);
  return outcome::failed;
}

// By insertion, which keeps the order of equals and, unlike
// std::stable_sort, takes no memory of its own.
void searcher::sort_children(int first) {
  auto& children = *arena_;
  for (int index = first + 1; index < arena_used_; ++index) {
    next_try const moving = children[static_cast<std::size_t>(index)];
    int place = index;
    for (; place > first &&
           children[static_cast<std::size_t>(place - 1)].order > moving.order;
         --place) {
      children[static_cast<std::size_t>(place)] =
          children[static_cast<std::size_t>(place - 1)];
    }
    children[static_cast<std::size_t>(place)] = moving;
  }
}

outcome searcher::search_children(int first, int depth) {
  int const end = arena_used_;
  for (int index = first; index < end; ++index) {
    next_try const& next = (*arena_)[static_cast<std::size_t>(index)];
    if (found_ != nullptr) {
      found_->steps[static_cast<std::size_t>(depth)] = next.step;
    }
    hopeless_.pass_on(depth, next.step, skip_known_);
    outcome const inner = search(next.state, depth + 1, true);
    if (inner != outcome::failed) {
      return inner;
    }
  }
  return outcome::failed;
}

// Without room for the children: steps that bring the files nearer the
// goal's first, then those that keep them as near, then the rest, each
// child bounded when it is searched.
outcome searcher::expand_in_order(search_state const& state, int depth) {
  return try_in_order(steps_, reach_, state, narrow_ ? 2 : 3,
                      [&](capture_step const& step, search_state const& child) {
                        if (found_ != nullptr) {
                          found_->steps[static_cast<std::size_t>(depth)] = step;
                        }
                        hopeless_.pass_on(depth, step, false);
                        return search(child, depth + 1);
                      });
}

// The greedy pass's share of the work, and the passes by distance': on the
// cheap bounds, then with the column bound.
constexpr std::int64_t greedy_nodes = 256;
constexpr std::int64_t by_distance_nodes = 4096;
constexpr std::int64_t bounded_by_distance_nodes = 65536;

// The work a greedy pass from a goal found before may take, for each
// capture still to make and one more. The positions of one game come some
// moves apart, and a move is at most one step of the model, which the
// pass tries among the first.
constexpr std::int64_t follow_nodes = 32;

// Whether a greedy pass from the state of a goal the memory holds as found
// reaches this goal; the most recent such goals first.
// A searcher of its own, so that the search after it does the same work,
// and comes to the same verdict, as one without a memory; its work is
// added to nodes. Not inlined, so that the two searchers' tables are never
// on the stack at once.
[[gnu::noinline]] bool follows_found(goal_facts const& goal,
                                     capture_search_request const& request,
                                     memory_key const& key,
                                     std::int64_t& nodes) {
  searcher search(goal, request);
  search.narrow(true);
  search.greedy(true);
  std::int64_t const limit = request.limit;
  bool const found = follows_found_goals(
      *request.memory, key, [&](search_state const& from, std::int64_t steps) {
        search.stop_at(std::min(limit, search.nodes() + follow_nodes * steps));
        return search.search(from, 0) == outcome::found;
      });
  nodes = found ? search.nodes() : std::min(search.nodes(), limit);
  return found;
}

// The passes that can only find, then the complete search. Each of the
// first stops at its own share of the work and leaves the rest to the
// next: the greedy pass at greedy_nodes, the others at most a sixteenth of
// the limit each, so that the complete search has most of it.
// A filtered search (the planner's) wants sequences of a kind, not a
// verdict, and its callers take them in the column bound's order, the most
// loosely bound first: it leaves out the passes by distance and gives the
// narrow pass the whole limit.
outcome search_in_passes(searcher& search, search_state const& start,
                         std::int64_t limit, bool filtered) {
  auto const pass = [&](std::int64_t share) {
    search.stop_at(std::min(limit, search.nodes() + share));
    outcome const made = search.search(start, 0);
    search.stop_at(limit);
    return made == outcome::stopped && search.nodes() < limit ? outcome::failed
                                                              : made;
  };
  search.narrow(true);
  search.greedy(true);
  outcome result = pass(greedy_nodes);
  search.greedy(false);
  if (result == outcome::failed && !filtered) {
    search.narrow(true);
    search.by_distance(true, true);
    result = pass(std::min(by_distance_nodes, limit / 16));
  }
  if (result == outcome::failed && !filtered) {
    search.narrow(true);
    search.by_distance(true, false);
    result = pass(std::min(bounded_by_distance_nodes, limit / 16));
    search.by_distance(false, false);
  }
  if (result == outcome::failed) {
    search.narrow(true);
    result = pass(filtered ? limit : limit / 16);
  }
  if (result == outcome::failed) {
    search.narrow(false);
    // Steps known to lead nowhere are passed over only where a goal ends
    // the search: a filtered search goes on past a goal it refuses, and
    // expands that goal's children before their parent has settled the
    // steps it hands on, so they would read another state's.
    search.skip_known(!filtered);
    result = search.search(start, 0);
  }
  return result;
}

// The search itself, for both entries below: accept null takes every
// sequence.
capture_search search_sequence(board_position const& board,
                               capture_search_request const& request,
                               sequence_filter accept, void const* context,
                               bool past_goal = false) {
  if (request.found != nullptr) {
    *request.found = capture_sequence{};
  }
  // Nothing taken: no step can be made, since every file holds a white
  // pawn below a black one and nothing can capture, so the start is the
  // only state there is.
  if (count_of(board.occupied()) == 32) {
    return {start_reached(board) ? search_verdict::found : search_verdict::none,
            1};
  }
  goal_facts goal = goal_of(board, request);
  if (taken_by_pieces(goal, request.found)) {
    if (accept == nullptr || request.found == nullptr ||
        accept(*request.found, context)) {
      return {search_verdict::found, 1};
    }
    // Refused: the search goes on from an empty sequence.
    *request.found = capture_sequence{};
  }
  search_state const start{start_capture_state,
                           {16 - count_of(board.all_of(colour::black)),
                            16 - count_of(board.all_of(colour::white))}};
  bool const recalls = request.memory != nullptr && request.found == nullptr &&
                       request.limit > 0;
  memory_key const key = memory_key_of(goal, start);
  if (recalls) {
    if (search_memory::entry const* const known =
            recalled(*request.memory, key, request.limit)) {
      return known->answer;
    }
  }
  complete_goal(goal);
  std::int64_t followed = 0;
  if (recalls && follows_found(goal, request, key, followed)) {
    capture_search const answer{search_verdict::found, followed};
    remember(*request.memory, key, request.limit, answer);
    return answer;
  }
  searcher search(goal, request);
  search.filter(accept, context, past_goal);
  outcome const result =
      search_in_passes(search, start, request.limit, accept != nullptr);
  capture_search answer;
  // A search stopped at its limit has looked at one state more, which it
  // did not expand.
  answer.nodes = std::min(search.nodes(), request.limit) + followed;
  answer.verdict = result == outcome::found    ? search_verdict::found
                   : result == outcome::failed ? search_verdict::none
                                               : search_verdict::undecided;
  if (recalls) {
    remember(*request.memory, key, request.limit, answer);
  }
  return answer;
}

} // namespace

// The installed header takes the request by value.
capture_search search_capture_sequence(board_position const& board,
                                       // cppcheck-suppress passedByValue
                                       capture_search_request request) {
  return search_sequence(board, request, nullptr, nullptr);
}

bool find_accepted_sequence(board_position const& board,
                            capture_search_request request,
                            sequence_filter accept, void const* context,
                            std::int64_t& nodes) {
  request.memory = nullptr;
  capture_search const found = search_sequence(board, request, accept, context);
  nodes = found.nodes;
  return found.verdict == search_verdict::found;
}

capture_search search_every_sequence(board_position const& board,
                                     capture_search_request request,
                                     sequence_filter accept,
                                     void const* context) {
  request.memory = nullptr;
  return search_sequence(board, request, accept, context, true);
}

} // namespace wendle
