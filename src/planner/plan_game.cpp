// The plan, stage by stage:
//
// 1. The capture search gives a sequence of captures and promotions from
//    the start's files and pieces to the target's. Nothing but a capture or
//    a promotion changes the files' colour orders and the piece counts, so
//    any game to the target passes through such a sequence; the planner
//    follows the first one found whose pawns can be given ranks that let
//    it be played (ranks_fit), or the first of all where none can. The
//    states after each step are worked out first, and a sequence that does
//    not lead from the start's state to the target's is dropped.
// 2. Each step is a stage: a best-first search from the board reached so
//    far to a move that makes the step (the board's state becomes the
//    step's), with every other capture and promotion left out on the way.
//    The search makes the moves that bring the man to be taken where the
//    pawn takes it, open lines and push the pawn, as its estimate asks; no
//    pawn goes past the furthest rank the ranks' check leaves it.
//    The captures the sequence leaves to pieces come after, one a stage.
// 3. With the target's state, the men go home, captures and promotions left
//    out: in one stage under the proof-game search's guide (its searches each
//    from the position nearest the target that the search before reached, so
//    that no one search fills its memory round one position), or where that
//    stalls, split in two: the first half of each side's men in the placing
//    order in one stage, then the home stage again from there; where that
//    stalls too, from the board reached, a pair of men (one a side) a stage
//    with the men already placed as walls (or free to step aside and back
//    where the pair cannot be placed so), then the kings and the side to move
//    in a last stage under the guide. The home stages end only on the target,
//    side to move, castling rights and en-passant square included.
//
// The plan is tried twice: first, with at most half the work, with no step
// giving check; then with steps that may give a check the other side can
// answer by a quiet move, and a home stage that steers round boards where
// a king is shut out of its square. Where the ranks fit, the second has
// half the work left, and where it fails too, up to six more tries follow
// other sequences the ranks fit (tried_sequences.hpp), each different from
// every one that failed up to where it failed: at a step, or in the home
// stages where its steps were all made.
//
// Each try's stages take equal scores in an order of their own, the try's
// number, as the proof-game search's restarts do: a stage that goes wrong
// among ties early (a king let into a corner that the men arriving after
// it close, a man shut out of his square) goes on wrong, while another
// order of the same ties often goes right, so the tries that follow the
// first differ by more than their sequence and their checks. The order
// decides only which of equal scores is expanded first; every game is
// replayed all the same, so it bears on which games are found, never on a
// verdict, and each try's is the same for every run.
//
// Where the target's last move must be a capture or a promotion, which no
// home stage makes, the last move is fixed first (last_move_plan.hpp) and
// the plan is for the position before it; where it must have given the
// check the side to move is in, which a home stage seldom gives last, so
// it is where the stages fail.
//
// Every move comes from the legal move generator, so the game is legal
// move by move; it is replayed all the same, checked against the rules that
// end a game (keeps_game_rules) and against the target, and a game that
// fails either is no game. A stage that fails ends the try; where every
// try fails, there is no game and the verdict stays what it was.

#include "planner/plan_game.hpp"

#include "capture_search/sequence_filter.hpp"
#include "capture_search/sequence_ranks.hpp"
#include "core/attacks.hpp"
#include "moves/legal_moves.hpp"
#include "moves/play_move.hpp"
#include "planner/last_move_plan.hpp"
#include "planner/placing_order.hpp"
#include "planner/plan_model.hpp"
#include "planner/plan_routes.hpp"
#include "planner/plan_search.hpp"
#include "planner/plan_stages.hpp"
#include "planner/tried_sequences.hpp"
#include "proof_game/best_first_store.hpp"
#include "proof_game/game_rules.hpp"
#include "wendle/capture_search.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace wendle {

namespace {

// Best-first weights of the stages: a step stage is short and its
// estimate steep, the last stage long and its guide rough. A step that
// fails at its weight is tried once more at a low one, which goes round
// men in the way (a king, a piece shut in) that the steep one misses.
constexpr int step_weight = 6;
constexpr int retry_weight = 2;
constexpr int home_weight = 5;
constexpr int place_weight = 4;

// The work of each search of the one home stage. Its memory holds some
// 65,000 positions, and on a crowded board a search from one position
// fills it round that position; from the position nearest the target
// after each million moves, the searches reach further.
constexpr std::int64_t home_segment = 1000000;

// The share of the work left that one try at a step may take at the most,
// in eighths, so that a stage that cannot be made fails before it takes the
// work the others need.
constexpr std::int64_t step_share_eighths = 4;

struct game_so_far {
  board_position position = standard_start();
  int plies = 0;
  int quiet = 0;
};

class planner {
public:
  planner(plan_request const& request, bound_target const& target,
          std::int64_t& nodes, chess_move* line)
      : request_(request), target_(target), nodes_(nodes), line_(line) {}

  int run();

private:
  // Runs one stage from the game so far; false where it fails. In one
  // search, or in searches of home_segment work each, every one from the
  // position nearest the goal that the one before reached.
  enum class searches : std::uint8_t { one, in_segments };
  template <class Goal>
  bool stage(Goal& goal, int weight, std::int64_t stop_at,
             searches how = searches::one);
  // Plays the line's moves from the game so far on, up to plies.
  void play_line(int plies);
  // Whether the game so far, replayed from the start, ends on the target
  // and keeps the rules.
  [[nodiscard]] bool replays() const;
  bool steps(capture_sequence const& sequence);
  bool piece_captures(capture_sequence const& sequence);
  bool placing();
  // Places the pair (count men, one a side) with the men on placed kept
  // where they stand, or stepping aside and back, and adds their squares
  // to placed; a pair it cannot place is left out of placed for the last
  // stage. False only where the work has run out.
  bool place_pair(placing_goal::wanted_man const* pair, int count,
                  square_set& placed);
  bool halves(home_goal& home);
  bool homecoming();

  plan_request request_;
  bound_target const& target_;
  std::int64_t& nodes_;
  chess_move* line_;
  game_so_far game_;
  // The order of equal scores in the try running's stages (best_first_run's
  // order), and the tries made so far.
  std::uint64_t order_ = 0;
  std::uint64_t tries_ = 0;
  std::int64_t stop_at_ = 0; // the work at which the try running gives up
  step_checks checks_ = step_checks::none;
  home_goal::estimates home_estimates_ = home_goal::estimates::guide;
  // Whether the sequence's ranks fit, and the furthest ranks of the steps
  // left from the board reached.
  bool ranks_fit_ = false;
  sequence_limits ranks_{};
  // The step at which the try running stopped, -1 where none did.
  int failed_step_ = -1;
  // The work done at which a try with half the work left stops.
  [[nodiscard]] std::int64_t half_left() const {
    return nodes_ + (request_.stop_at - nodes_) / 2;
  }
  // The work a search for a sequence may take: its default, or the work
  // left where that is less.
  [[nodiscard]] std::int64_t sequence_limit() const {
    return std::max(std::int64_t{1},
                    std::min(default_search_limit, request_.stop_at - nodes_));
  }
  // Plays the plan once from the start with the checks given, up to
  // stop_at; the game's plies, or -1.
  int try_plan(capture_sequence const& sequence, step_checks given,
               std::int64_t stop_at);
};

template <class Goal>
bool planner::stage(Goal& goal, int weight, std::int64_t stop_at,
                    searches how) {
  std::int64_t const stop = std::min(stop_at, stop_at_);
  std::int64_t const segment = how == searches::in_segments ? home_segment : 0;
  for (;;) {
    std::int64_t const part =
        segment > 0 ? std::min(stop, nodes_ + segment) : stop;
    plan_run const settings{
        request_.memory, part,   game_.plies, request_.most_plies,
        game_.quiet,     weight, order_};
    int const from = goal.estimate(game_.position);
    plan_closest closest;
    int const plies = plan_search(settings, game_.position, goal, nodes_, line_,
                                  segment > 0 ? &closest : nullptr);
    if (plies >= 0) {
      play_line(plies);
      return true;
    }
    if (segment == 0 || nodes_ >= stop) {
      return false;
    }
    // A segment that got no nearer ends the stage on the board it started
    // from: the guide sees no way on from there (men stand in each other's
    // way, which it does not count), and the placing stages, which count
    // them, take over: they find more games there than one search with
    // the rest of the work.
    if (closest.plies < 0 || closest.estimate >= from) {
      return false;
    }
    play_line(closest.plies);
  }
}

void planner::play_line(int plies) {
  for (int ply = game_.plies; ply < plies; ++ply) {
    chess_move const move = line_[ply];
    game_.quiet = resets_quiet(game_.position, move) ? 0 : game_.quiet + 1;
    game_.position = position_after(game_.position, move);
  }
  game_.plies = plies;
}

std::int64_t place_stop(std::int64_t nodes, std::int64_t stop_at) {
  return nodes + std::max(std::int64_t{1}, (stop_at - nodes) / 4);
}

std::int64_t step_stop(std::int64_t nodes, std::int64_t stop_at) {
  return nodes +
         std::max(std::int64_t{1}, (stop_at - nodes) / 8 * step_share_eighths);
}

bool planner::steps(capture_sequence const& sequence) {
  capture_state state = capture_state_of(game_.position);
  for (int index = 0; index < sequence.count; ++index) {
    capture_step const& step = sequence.steps[static_cast<std::size_t>(index)];
    capture_state const before = state;
    state = after_step(state, step);
    // The ranks left to the pawns from the board reached: where none let
    // the steps left be played, no game follows the sequence from here.
    if (ranks_fit_ &&
        !ranks_fit_from(game_.position, &step, sequence.count - index,
                        target_.position, &ranks_)) {
      failed_step_ = index;
      return false;
    }
    step_limits const* const ranks = ranks_fit_ ? ranks_.data() : nullptr;
    auto const goal_of = [&](step_goal::later_pawns pawns) {
      return step_goal(target_, step, before, state, &step + 1,
                       sequence.count - index - 1, checks_, ranks, pawns);
    };
    // Holding back the pawns later steps move is a guess: where it puts
    // the step out of reach, the step is made with the ranks' limits alone,
    // and so is its second try.
    step_goal goal = goal_of(step_goal::later_pawns::held_back);
    step_goal retry = goal_of(step_goal::later_pawns::within_ranks);
    if (goal.estimate(game_.position) >= unreachable_plies) {
      goal = retry;
    }
    if (!stage(goal, step_weight, step_stop(nodes_, stop_at_)) &&
        !stage(retry, retry_weight, step_stop(nodes_, stop_at_))) {
      failed_step_ = index;
      return false;
    }
  }
  return true;
}

bool planner::piece_captures(capture_sequence const& sequence) {
  capture_state state = capture_state_of(game_.position);
  for (colour const side : both_colours) {
    auto const& taken =
        sequence.by_pieces[static_cast<std::size_t>(index_of(side))];
    for (std::size_t wanted = 0; wanted < taken.size(); ++wanted) {
      for (int count = 0; count < taken[wanted]; ++count) {
        state.pieces[static_cast<std::size_t>(index_of(opponent_of(side)))]
                    [wanted]--;
        piece_capture_goal goal(target_, side, static_cast<piece_class>(wanted),
                                state, checks_);
        if (!stage(goal, step_weight, step_stop(nodes_, stop_at_))) {
          return false;
        }
      }
    }
  }
  return true;
}

bool planner::placing() {
  using wanted_man = placing_goal::wanted_man;
  placing_order const order = order_of_placing(target_);
  square_set placed = 0;
  for (int index = 0; index < std::max(order.counts[0], order.counts[1]);
       ++index) {
    std::array<wanted_man, 2> pair{};
    int count = 0;
    for (std::size_t side = 0; side < 2; ++side) {
      if (index < order.counts[side]) {
        pair[static_cast<std::size_t>(count++)] =
            order.men[side][static_cast<std::size_t>(index)];
      }
    }
    if (!place_pair(pair.data(), count, placed)) {
      return false;
    }
  }
  return true;
}

bool planner::place_pair(placing_goal::wanted_man const* pair, int count,
                         square_set& placed) {
  placing_goal goal(target_, pair, count, placed);
  if (goal.estimate(game_.position) > 0 &&
      !stage(goal, place_weight, place_stop(nodes_, stop_at_))) {
    // The men placed may be what stands in the way, or a side may have no
    // move left but theirs: once more with them free to step aside and
    // back.
    placing_goal aside(target_, pair, count, placed,
                       placing_goal::placed_men::step_aside);
    // A pair that cannot be placed is left to the last stage, which moves
    // every man, rather than ending the try.
    if (!stage(aside, place_weight, place_stop(nodes_, stop_at_))) {
      return nodes_ < stop_at_;
    }
  }
  for (int man = 0; man < count; ++man) {
    placed |= square_bit(pair[man].man.square);
  }
  return true;
}

// Home in one stage under the guide, with all the work left: that finds
// more games than any split with the stages below. Only where the guide's stage
// stalls (a segment gets no nearer) or ends before the work does (every line
// cut, as where the guide sees the men walled off), from the board it stalled
// on, the men placed a pair at a time, then the last stage under the guide with
// the kings and the side to move left to do.
// The home stage split in two where it stalls: the first half of each
// side's men in the placing order brought to their squares in one stage
// (each man's route counted round the men in the way, which the guide
// does not see), then the home stage under the guide from there, with
// half the work left; where either stalls, the pairs go on from the board
// reached. The split ends only where the home stage does, on the target.
bool planner::halves(home_goal& home) {
  placing_order const order = order_of_placing(target_);
  std::array<placing_goal::wanted_man, placing_goal::most_wanted> first{};
  int count = 0;
  for (std::size_t side = 0; side < 2; ++side) {
    for (int man = 0; man < (order.counts[side] + 1) / 2; ++man) {
      first[static_cast<std::size_t>(count++)] =
          order.men[side][static_cast<std::size_t>(man)];
    }
  }
  std::int64_t const stop = nodes_ + (stop_at_ - nodes_) / 2;
  placing_goal half(target_, first.data(), count, 0);
  if (half.estimate(game_.position) > 0 &&
      !stage(half, place_weight, place_stop(nodes_, stop))) {
    return false;
  }
  return stage(home, home_weight, stop, searches::in_segments);
}

bool planner::homecoming() {
  if (reaches_target(game_.position, target_.position)) {
    return true;
  }
  home_goal home(target_, home_estimates_);
  if (stage(home, home_weight, stop_at_, searches::in_segments)) {
    return true;
  }
  if (nodes_ >= stop_at_) {
    return false;
  }
  if (halves(home)) {
    return true;
  }
  if (nodes_ >= stop_at_ || !placing()) {
    return false;
  }
  return reaches_target(game_.position, target_.position) ||
         stage(home, home_weight, stop_at_);
}

// Whether the sequence's steps lead from the start's state to the
// target's.
bool leads_to(capture_sequence const& sequence, board_position const& target) {
  capture_state state = capture_state_of(standard_start());
  for (int index = 0; index < sequence.count; ++index) {
    state = after_step(state, sequence.steps[static_cast<std::size_t>(index)]);
  }
  return after_piece_captures(state, sequence) == capture_state_of(target);
}

int planner::try_plan(capture_sequence const& sequence, step_checks given,
                      std::int64_t stop_at) {
  game_ = game_so_far{};
  failed_step_ = -1;
  checks_ = given;
  // The two tries' home stages steer differently, as each finds games
  // the other misses: a toll for shut-out kings in both finds fewer.
  home_estimates_ = given == step_checks::none
                        ? home_goal::estimates::guide
                        : home_goal::estimates::guide_and_shut_kings;
  stop_at_ = stop_at;
  order_ = tries_++;
  if (steps(sequence) && piece_captures(sequence) && homecoming() &&
      replays()) {
    return game_.plies;
  }
  return -1;
}

int planner::run() {
  if (target_.hopeless || request_.memory == nullptr) {
    return -1;
  }
  capture_sequence sequence;
  capture_search_request search;
  search.found = &sequence;
  search.limit = sequence_limit();
  search.table = request_.search_table;
  // A sequence the pawns can play on ranks first; where the search finds
  // none, the first sequence it finds, as the ranks' check leaves out en
  // passant.
  std::int64_t spent = 0;
  ranks_fit_ = find_accepted_sequence(
      target_.position, search,
      [](capture_sequence const& found, void const* board) {
        return ranks_fit(found, *static_cast<board_position const*>(board));
      },
      &target_.position, spent);
  nodes_ += spent;
  if (!ranks_fit_) {
    search.limit = sequence_limit();
    capture_search const found =
        search_capture_sequence(target_.position, search);
    nodes_ += found.nodes;
    if (found.verdict != search_verdict::found) {
      return -1;
    }
  }
  if (!leads_to(sequence, target_.position)) {
    return -1;
  }
  // Two tries, the first with half the work: the steps leave the men on
  // different squares when a step may give check, and which board lets
  // them home is not known beforehand (each try finds games the other
  // misses).
  int plies = try_plan(sequence, step_checks::none, half_left());
  if (plies >= 0) {
    return plies;
  }
  if (!ranks_fit_) {
    return try_plan(sequence, step_checks::answerable, request_.stop_at);
  }
  // Where the ranks fit, the sequence may be what fails, at a step or in
  // the home stages that follow its board: the second try has half the
  // work left, and more tries follow other sequences the ranks fit, none
  // the same as one that failed up to where it failed, each with half the
  // work left and the last with all of it. A game found is replayed
  // whichever sequence it followed, so the choice of sequence bears on
  // which games are found, never on a verdict.
  plies = try_plan(sequence, step_checks::answerable, half_left());
  tried_sequences tried;
  tried.target = &target_.position;
  while (plies < 0 && !tried.full() && nodes_ < request_.stop_at) {
    tried.add(sequence, failed_step_);
    search.limit = sequence_limit();
    bool const found = find_accepted_sequence(target_.position, search,
                                              untried_fitting, &tried, spent);
    nodes_ += spent;
    if (!found || !leads_to(sequence, target_.position) ||
        nodes_ >= request_.stop_at) {
      return -1;
    }
    plies = try_plan(sequence, step_checks::answerable,
                     tried.full() ? request_.stop_at : half_left());
  }
  return plies;
}

// The game as played, checked again from the start.
bool planner::replays() const {
  board_position replayed = standard_start();
  for (int ply = 0; ply < game_.plies; ++ply) {
    replayed = position_after(replayed, line_[ply]);
  }
  return reaches_target(replayed, target_.position) &&
         keeps_game_rules(line_, game_.plies);
}

// The plan by stages alone, for the target or for the position before its
// last move.
int plan_by_stages(plan_request const& request, bound_target const& target,
                   std::int64_t& nodes, chess_move* line) {
  planner plan(request, target, nodes, line);
  return plan.run();
}

// Where the side to move is in check, the last move gave that check, which
// the home stage's search seldom gives last: its guide brings the checking
// man to its square as early as any other, and from there on the side in
// check may only answer it, which moves its men off theirs. Where the
// stages find no game with all their work, the last move is fixed, its
// earlier position left to the stages, with a third more work than they
// had: the quarter of the limit that the search from the start would have
// next (it gives the planner three quarters, proof_search.cpp), which on
// such crowded boards rarely finds a game.
int plan_checking_move_last(plan_request const& request,
                            bound_target const& target, std::int64_t& nodes,
                            chess_move* line) {
  int const plies = plan_by_stages(request, target, nodes, line);
  if (plies >= 0) {
    return plies;
  }
  plan_request further = request;
  further.stop_at = request.stop_at + request.stop_at / 3;
  return plan_through_last_move(further, target, nodes, line, plan_by_stages);
}

} // namespace

// Where the last move must be a capture or a promotion, the stages, whose
// last makes neither, cannot end on the target: the last move is fixed
// first. Where it may be a pawn move too, the home stage can make that
// move, so the stages go first with half the work.
int plan_proof_game(plan_request const& request, bound_target const& target,
                    std::int64_t& nodes, chess_move* line) {
  if (target.hopeless || request.memory == nullptr) {
    return -1;
  }
  switch (needed_last_move(target.position)) {
  case last_move_need::any_move:
    if (in_check(target.position)) {
      return plan_checking_move_last(request, target, nodes, line);
    }
    break;
  case last_move_need::capture_or_promotion:
    return plan_through_last_move(request, target, nodes, line, plan_by_stages);
  case last_move_need::pawn_move_or_capture: {
    plan_request half = request;
    half.stop_at = nodes + (request.stop_at - nodes) / 2;
    int const plies = plan_by_stages(half, target, nodes, line);
    return plies >= 0 ? plies
                      : plan_through_last_move(request, target, nodes, line,
                                               plan_by_stages);
  }
  }
  return plan_by_stages(request, target, nodes, line);
}

} // namespace wendle
