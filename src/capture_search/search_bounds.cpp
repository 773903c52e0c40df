// The capture search's bounds; each says why no continuation of a state
// it rules out reaches the goal.

#include "capture_search/search_bounds.hpp"

#include <algorithm>

namespace wendle {

namespace {

// Each pawn of the goal is one of the side's pawns now, a different one for
// each, and so is each pawn that has still to promote; each capture is made
// by one pawn. A pawn crossing files makes a capture for each, and one that
// promotes does so from a file where nothing of the other side stays above
// (for black, below) it for good. So the side has at least as many captures
// to make as the least total file change over all ways of handing the
// goal's pawns and the promotions to distinct pawns now. On a line that
// least total keeps the order of the goal's pawns: matched in file order.
struct travel_need {
  pawn_file_list const& wanted; // the goal's pawns but the ones that stay
  int promotions;
  std::array<std::uint8_t, 8> const& to_promote; // captures to a file to
                                                 // promote from
};

int least_travel(pawn_file_list const& now, travel_need const& need) {
  constexpr int unreachable = 1000;
  constexpr std::size_t room = 9;
  int const promotions = std::min(need.promotions, 8);
  // best[j][p]: the first j wanted pawns matched and p promotions handed
  // out, among the pawns so far.
  std::array<std::array<int, room>, room> best{};
  for (auto& row : best) {
    row.fill(unreachable);
  }
  best[0][0] = 0;
  for (int pawn = 0; pawn < now.count; ++pawn) {
    int const from = now.files[static_cast<std::size_t>(pawn)];
    int const promote = need.to_promote[static_cast<std::size_t>(from)];
    for (int j = std::min(pawn + 1, need.wanted.count); j >= 0; --j) {
      auto const row = static_cast<std::size_t>(j);
      for (int handed = promotions; handed >= 0; --handed) {
        auto const column = static_cast<std::size_t>(handed);
        int value = best[row][column];
        if (j > 0) {
          int const wanted = need.wanted.files[row - 1];
          int const step = from > wanted ? from - wanted : wanted - from;
          value = std::min(value, best[row - 1][column] + step);
        }
        if (handed > 0) {
          value = std::min(value, best[row][column - 1] + promote);
        }
        best[row][column] = value;
      }
    }
  }
  return best[static_cast<std::size_t>(need.wanted.count)]
             [static_cast<std::size_t>(promotions)];
}

} // namespace

// Two of hopeless' tests for the side on the state after such a capture,
// which read of it only what every such capture makes the same: the side's
// pawns by file (one fewer on from, one more on into, whoever the victim
// and wherever the pawn lands or stood), its pieces (a capture by it leaves
// them alone) and its captures left (one fewer). A file's pawns of one
// colour kept in order toward the goal's are at most as many as the fewer
// of the two files have, so the pawns to bring in are the goal's less those, as
// hopeless counts them. Each child that fails them is ruled out by
// hopeless, so none is lost.
bool search_bounds::move_hopeless(search_state const& state,
                                  capture_step const& capture) const {
  int const side = index_of(capture.side);
  auto const index = static_cast<std::size_t>(side);
  int const budget = state.budget[index] - 1;
  if (budget < 0) {
    return true;
  }
  std::array<int, 8> counts{};
  for (std::size_t file = 0; file < 8; ++file) {
    file_code::pawn_count const count =
        file_code::pawn_counts[state.files[file]];
    counts[file] = side == 0 ? count.whites : count.blacks;
  }
  counts[capture.from]--;
  counts[capture.to]++;
  unsigned files = 0;
  pawn_file_list now;
  for (std::size_t file = 0; file < 8; ++file) {
    files |= (counts[file] != 0 ? 1U : 0U) << file;
    for (int pawn = 0; pawn < counts[file]; ++pawn) {
      now.files[static_cast<std::size_t>(now.count++)] =
          static_cast<std::uint8_t>(file);
    }
  }
  model_files const& wanted = side == 0 ? goal_.whites : goal_.blacks;
  int entry_cost = 0;
  for (std::size_t file = 0; file < 8; ++file) {
    entry_cost += std::max(0, wanted[file] - counts[file]) *
                  file_code::entry_steps[files][file];
  }
  if (entry_cost > budget) {
    return true;
  }
  drop_files(now, side == 0 ? goal_.fixed_bottom : goal_.fixed_top);
  int needed = 0;
  for (std::size_t kind = 0; kind < piece_class_count; ++kind) {
    needed +=
        std::max(0, goal_.pieces[index][kind] - state.pieces[index][kind]);
  }
  return least_travel(now, {goal_.moving_pawns[index], needed,
                            goal_.to_promote[index]}) > budget;
}

bool search_bounds::hopeless(search_state const& state, bool cheap_only) {
  std::array<int, 2> pawns{};
  std::array<int, 2> needed{}; // promotions the pieces still need
  std::array<unsigned, 2> pawn_files{};
  int wrong_files = 0;
  for (std::size_t file = 0; file < 8; ++file) {
    file_code::pawn_count const count =
        file_code::pawn_counts[state.files[file]];
    pawns[0] += count.whites;
    pawns[1] += count.blacks;
    pawn_files[0] |= (count.whites != 0 ? 1U : 0U) << file;
    pawn_files[1] |= (count.blacks != 0 ? 1U : 0U) << file;
    wrong_files += state.files[file] != goal_.files[file] ? 1 : 0;
  }
  for (std::size_t side = 0; side < 2; ++side) {
    // No pawn is ever made, and each piece the goal has beyond the present
    // ones needs a promotion, which uses up a pawn.
    int const spare = pawns[side] - goal_.pawns[side];
    for (std::size_t kind = 0; kind < piece_class_count; ++kind) {
      needed[side] +=
          std::max(0, goal_.pieces[side][kind] - state.pieces[side][kind]);
    }
    if (spare < needed[side]) {
      return true;
    }
  }
  // A pawn of the goal that is not one of the file's present pawns, kept in
  // order, came in by captures of its own side: at least one for each file
  // it crossed, from the nearest file with a pawn of its colour now. Each
  // such pawn is a different pawn, and each capture is made by one pawn.
  std::array<int, 2> entry_cost{};
  for (std::size_t file = 0; file < 8; ++file) {
    file_code::file_match const kept =
        file_code::match(state.files[file], goal_.files[file]);
    int const white_entries = goal_.whites[file] - kept.whites;
    int const black_entries = goal_.blacks[file] - kept.blacks;
    entry_cost[0] +=
        white_entries * file_code::entry_steps[pawn_files[0]][file];
    entry_cost[1] +=
        black_entries * file_code::entry_steps[pawn_files[1]][file];
  }
  if (entry_cost[0] > state.budget[0] || entry_cost[1] > state.budget[1]) {
    return true;
  }
  for (std::size_t side = 0; side < 2; ++side) {
    pawn_file_list now = pawn_files_of(state.files, side);
    drop_files(now, side == 0 ? goal_.fixed_bottom : goal_.fixed_top);
    if (least_travel(now, {goal_.moving_pawns[side], needed[side],
                           goal_.to_promote[side]}) > state.budget[side]) {
      return true;
    }
  }
  // Each capture changes two files at most, each promotion one, and each
  // promotion uses up a pawn.
  int const promotions_left =
      pawns[0] + pawns[1] - goal_.pawns[0] - goal_.pawns[1];
  if (wrong_files > 2 * (state.budget[0] + state.budget[1]) + promotions_left) {
    return true;
  }
  column_bound::limits left{state.budget,
                            {pawns[0] - goal_.pawns[0] - needed[0],
                             pawns[1] - goal_.pawns[1] - needed[1]},
                            needed};
  for (std::size_t side = 0; side < 2; ++side) {
    auto const short_of = [&](piece_class kind) {
      auto const index = static_cast<std::size_t>(kind);
      return std::max(0, goal_.pieces[side][index] - state.pieces[side][index]);
    };
    left.light_bishops[side] = short_of(piece_class::light_bishop);
    left.dark_bishops[side] = short_of(piece_class::dark_bishop);
  }
  if (cheap_only) {
    slack_ = 0;
    return false;
  }
  if (!columns_) {
    columns_.emplace(goal_.columns);
  }
  slack_ = columns_->slack(
      without_fixed_pawns(state.files, goal_.fixed_bottom, goal_.fixed_top),
      left);
  return slack_ < 0;
}

} // namespace wendle
