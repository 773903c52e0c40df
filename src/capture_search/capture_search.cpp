#include "wendle/capture_search.hpp"

#include "capture_search/column_bound.hpp"
#include "capture_search/file_codes.hpp"
#include "capture_search/sequence_filter.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>
#include <optional>

namespace wendle {

// A depth-first search from the start, over the captures and promotions of
// the model, with a table of states found to fail and bounds that prune a
// state only when no continuation can reach the goal from it. Every
// shortcut below keeps some sequence whenever one exists; each says why.

namespace {

using piece_counts = std::array<std::int8_t, piece_class_count>;

constexpr int side_index(colour side) {
  return index_of(side);
}

struct search_state {
  std::array<std::uint8_t, 8> files{};
  std::array<piece_counts, 2> pieces{};
  // Captures each side has still to make: the other side's men now less
  // its men in the goal.
  std::array<int, 2> budget{};
  // When a piece takes a pawn does not matter, as long as it is after the
  // pawn's last arrival on its file: the pawn's presence never makes a step
  // possible, it only blocks promotions and fills its file. So a piece
  // takes a pawn only at the start, in order of file and place (opening is
  // the least file * 8 + place it may take next, -1 once any other step
  // has been made), or straight after the pawn has landed where it is.
  std::int8_t opening = 0;
  std::int8_t landed_file = -1; // where the last step put a pawn
  std::int8_t landed_place = 0;
};

constexpr piece_counts start_pieces{1, 2, 2, 1, 1};

// The files of a side's pawns, one entry a pawn, in file order.
struct pawn_file_list {
  int count = 0;
  std::array<std::uint8_t, 16> files{};
};

struct goal_facts {
  std::array<std::uint8_t, 8> files{};
  std::array<piece_counts, 2> pieces{};
  std::array<int, 2> pawns{};
  std::array<std::uint8_t, 8> whites{};
  std::array<std::uint8_t, 8> blacks{};
  // The goal's pawns but those that never move, and for each side and file
  // the fewest captures that bring a pawn there to a file it can promote
  // from.
  std::array<pawn_file_list, 2> moving_pawns{};
  std::array<std::array<std::uint8_t, 8>, 2> to_promote{};
  // Files whose lowest (highest) pawn has never moved: a white pawn on
  // rank 2 (a black one on rank 7), or the pawn that has just stepped two
  // squares from there. Nothing ever took it, it took nothing, and no pawn
  // ever stood below (above) it, so the search keeps it where it is.
  std::uint8_t fixed_bottom = 0;
  std::uint8_t fixed_top = 0;
  // The goal's files without those pawns, for the column bound.
  std::array<column_bound::goal_column, 8> columns{};
};

constexpr bool has_file(std::uint8_t files, int file) {
  return ((static_cast<unsigned>(files) >> static_cast<unsigned>(file)) & 1U) !=
         0;
}

enum class outcome : std::uint8_t { found, failed, stopped };

// No initialisers: the table is cleared only when a search needs it. A
// cleared entry matches no state, since every file code has a bit set.
struct memo_entry {
  std::uint64_t files;
  std::uint64_t pieces;
};

constexpr std::uint64_t pack_files(std::array<std::uint8_t, 8> const& files) {
  return std::accumulate(files.begin(), files.end(), std::uint64_t{0},
                         [](std::uint64_t packed, std::uint8_t code) {
                           return (packed << 8U) | code;
                         });
}

constexpr std::uint64_t pack_pieces(std::array<piece_counts, 2> const& pieces) {
  auto const add = [](std::uint64_t packed, std::int8_t count) {
    return (packed << 5U) | static_cast<std::uint8_t>(count);
  };
  std::uint64_t const white = std::accumulate(
      pieces[0].begin(), pieces[0].end(), std::uint64_t{0}, add);
  return std::accumulate(pieces[1].begin(), pieces[1].end(), white, add);
}

// The files without the pawns that never move (the bottom one of the files
// in fixed_bottom, the top one of those in fixed_top), which stay where
// they are in every state.
std::array<std::uint8_t, 8>
without_fixed_pawns(std::array<std::uint8_t, 8> const& files,
                    std::uint8_t fixed_bottom, std::uint8_t fixed_top) {
  std::array<std::uint8_t, 8> codes = files;
  for (int file = 0; file < 8; ++file) {
    auto& code = codes[static_cast<std::size_t>(file)];
    if (has_file(fixed_top, file)) {
      code = static_cast<std::uint8_t>(
          file_code::removed(file_code::length(code) - 1, code));
    }
    if (has_file(fixed_bottom, file)) {
      code = static_cast<std::uint8_t>(file_code::removed(0, code));
    }
  }
  return codes;
}

pawn_file_list pawn_files_of(std::array<std::uint8_t, 8> const& files,
                             std::size_t side) {
  pawn_file_list list;
  for (std::size_t file = 0; file < 8; ++file) {
    file_code::pawn_count const count = file_code::pawn_counts[files[file]];
    int const pawns = side == 0 ? count.whites : count.blacks;
    for (int pawn = 0; pawn < pawns; ++pawn) {
      list.files[static_cast<std::size_t>(list.count++)] =
          static_cast<std::uint8_t>(file);
    }
  }
  return list;
}

// The list without one pawn on each of the files (a bit each).
void drop_files(pawn_file_list& list, std::uint8_t files) {
  int kept = 0;
  for (int pawn = 0; pawn < list.count; ++pawn) {
    auto const file = list.files[static_cast<std::size_t>(pawn)];
    auto const bit =
        static_cast<std::uint8_t>(1U << static_cast<unsigned>(file));
    if ((files & bit) != 0) {
      files = static_cast<std::uint8_t>(files & ~bit);
    } else {
      list.files[static_cast<std::size_t>(kept++)] = file;
    }
  }
  list.count = kept;
}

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

// Where a capture lands, as far as bishops go: on a last-rank square only a
// bishop of that square's colour can stand.
enum class landing : std::uint8_t { anywhere, light_last_rank, dark_last_rank };

constexpr landing last_rank_of(int side, int file) {
  return is_light_square(board_square_at(file, side == 0 ? 8 : 1))
             ? landing::light_last_rank
             : landing::dark_last_rank;
}

class searcher {
public:
  searcher(goal_facts const& goal, capture_search_request const& request)
      : goal_(goal), limit_(request.limit), found_(request.found) {}

  outcome search(search_state const& state, int depth, bool bounded = false);
  [[nodiscard]] long nodes() const { return nodes_; }
  // A first, narrow search tries only steps that bring the files no further
  // from the goal's; it can find a sequence but never rule one out.
  // States searched through fail or not by the steps tried, so they are
  // forgotten when those change; states the bounds rule out stay so.
  // A greedy pass: steps tried in a fixed order, nearest the goal first,
  // bounded by the cheap bounds alone. It can find a sequence but never
  // rule one out, and it settles most positions whose captures are plainly
  // possible at once.
  void greedy(bool active) { greedy_ = active; }
  // Sequences accept refuses are passed over as if they failed; a state
  // whose search met one is not remembered as failing, since another path
  // to it is another sequence, which accept may take.
  void filter(sequence_filter accept, void const* context) {
    accept_ = accept;
    context_ = context;
  }
  void stop_at(long nodes) { limit_ = nodes; }
  void narrow(bool only_nearer) {
    narrow_ = only_nearer;
    if (memo_ready_) {
      std::memset(memo_.data(), 0, sizeof memo_ / 2);
    }
  }

private:
  static constexpr std::size_t memo_size = 32768;
  // States are remembered only once a search has gone on this long: most
  // finish sooner, and clearing the table would cost them more than it
  // saves.
  static constexpr long memo_from = 1024;

  [[nodiscard]] bool movable(int file, int place, int length) const {
    return !(place == 0 && has_file(goal_.fixed_bottom, file)) &&
           !(place == length - 1 && has_file(goal_.fixed_top, file));
  }
  [[nodiscard]] bool insertable(int file, int place, int length) const {
    return !(place == 0 && has_file(goal_.fixed_bottom, file)) &&
           !(place == length && has_file(goal_.fixed_top, file));
  }

  [[nodiscard]] int distance(search_state const& state) const;
  [[nodiscard]] int file_distance(unsigned code, std::size_t file) const;
  [[nodiscard]] int distance_after(search_state const& before, int now,
                                   capture_step const& step,
                                   search_state const& after) const;
  [[nodiscard]] bool at_goal(search_state const& state) const;
  [[nodiscard]] bool hopeless(search_state const& state);
  [[nodiscard]] std::array<std::uint8_t, 8>
  without_fixed(std::array<std::uint8_t, 8> const& files) const;
  [[nodiscard]] piece_class taken_from_three(search_state const& state,
                                             int side) const;
  [[nodiscard]] piece_class promoted_among_three(search_state const& state,
                                                 int side) const;

  template <typename Visit>
  outcome for_each_step(search_state const& state, Visit const& visit) const;
  template <typename Visit>
  outcome pieces_take_pawns(search_state const& state,
                            Visit const& visit) const;
  template <typename Visit>
  outcome promotions_from(search_state const& state, int side, int file,
                          Visit const& visit) const;
  template <typename Visit>
  outcome pawn_captures_from(search_state const& state, int side, int file,
                             int place, Visit const& visit) const;
  template <typename Visit>
  outcome pawn_enters(search_state const& base, capture_step step,
                      Visit const& visit) const;
  template <typename Visit>
  outcome for_each_victim(search_state const& state, int side, landing where,
                          Visit const& visit) const;
  template <typename Visit>
  outcome for_each_promotion(search_state const& state, int side, landing where,
                             Visit const& visit) const;
  void record_goal(search_state const& state, int depth);
  // Whether the goal reached at depth, with the steps to it written, ends a
  // sequence the filter takes.
  bool accepted(search_state const& state, int depth);
  bool remembered(memo_entry const& key);

  // States ruled out by the bounds (their files' top bit set) have a half
  // of the table to themselves: there are many more of them than of
  // states searched through, which they would otherwise push out.
  memo_entry& slot(memo_entry const& key) {
    std::uint64_t const mixed =
        key.files * 0x9E3779B97F4A7C15U ^ key.pieces * 0xC2B2AE3D27D4EB4FU;
    std::size_t const half = (key.files >> 63U) != 0 ? memo_size / 2 : 0;
    return memo_[half + static_cast<std::size_t>(mixed >> 50U)];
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
  bool gather_children(search_state const& state);
  outcome bound_children(int first, int depth);
  void sort_children(int first);
  outcome search_children(int first, int depth);
  // Whether the state is ruled out, by the table or the bounds; a state
  // the bounds rule out is remembered.
  bool ruled_out(search_state const& state, memo_entry const& key);

  goal_facts const& goal_;
  long limit_;
  capture_sequence* found_;
  long nodes_ = 0;
  int slack_ = 0; // of the last state bounded
  bool greedy_ = false;
  int arena_used_ = 0;
  bool memo_ready_ = false;
  bool narrow_ = false;
  sequence_filter accept_ = nullptr;
  void const* context_ = nullptr;
  long refused_ = 0;
  // Made when first needed: a search that a first greedy pass settles
  // never pays for their tables.
  std::optional<column_bound::bound> columns_;
  std::array<memo_entry, memo_size> memo_; // cleared when first needed
  // The children of the states on the path searched, each state's in a
  // run of their own, above its parent's.
  std::optional<std::array<next_try, arena_size>> arena_;
};

static_assert(std::size_t{1} << 14U == 32768 / 2);

// How far the files are from the goal's: pawns to take out plus pawns to
// bring in, file by file. Only for the order in which steps are tried.
int searcher::distance(search_state const& state) const {
  int total = 0;
  for (std::size_t file = 0; file < 8; ++file) {
    total += file_distance(state.files[file], file);
  }
  return total;
}

int searcher::file_distance(unsigned code, std::size_t file) const {
  unsigned const wanted = goal_.files[file];
  return file_code::length(code) + file_code::length(wanted) -
         2 * file_code::match(code, wanted).both;
}

// A step changes the file its pawn moves from and the file it ends on, and
// no other, so the distance after it is the one before, changed on those.
int searcher::distance_after(search_state const& before, int now,
                             capture_step const& step,
                             search_state const& after) const {
  auto const from = static_cast<std::size_t>(step.from);
  auto const into = static_cast<std::size_t>(step.to);
  int total = now + file_distance(after.files[from], from) -
              file_distance(before.files[from], from);
  if (into != from) {
    total += file_distance(after.files[into], into) -
             file_distance(before.files[into], into);
  }
  return total;
}

// Pieces taken by pieces come last: such a capture only lowers a count,
// and a count that is higher for longer never forbids a step. So the goal
// is reached once the files are the goal's and no count is below it; the
// captures still to make are then exactly the surplus pieces.
bool searcher::at_goal(search_state const& state) const {
  if (state.files != goal_.files) {
    return false;
  }
  for (std::size_t side = 0; side < 2; ++side) {
    for (std::size_t kind = 0; kind < piece_class_count; ++kind) {
      if (state.pieces[side][kind] < goal_.pieces[side][kind]) {
        return false;
      }
    }
  }
  return true;
}

// Bounds that every continuation to the goal obeys.
bool searcher::hopeless(search_state const& state) {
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
  if (greedy_) {
    slack_ = 0;
    return false;
  }
  if (!columns_) {
    columns_.emplace(goal_.columns);
  }
  slack_ = columns_->slack(without_fixed(state.files), left);
  return slack_ < 0;
}

std::array<std::uint8_t, 8>
searcher::without_fixed(std::array<std::uint8_t, 8> const& files) const {
  return without_fixed_pawns(files, goal_.fixed_bottom, goal_.fixed_top);
}

// Queens, rooks and knights are alike in every step of the model: any of
// them can be taken on any square and made by any promotion; they differ
// only in the counts the goal asks for. Taking the one with most to spare
// over the goal is never worse than taking another: a sequence that takes
// another one here, and the spare one later, works with the two swapped.
piece_class searcher::taken_from_three(search_state const& state,
                                       int side) const {
  auto const index = static_cast<std::size_t>(side);
  int best = -100;
  std::size_t chosen = 0;
  for (std::size_t kind = 0; kind < 3; ++kind) {
    int const spare = state.pieces[index][kind] - goal_.pieces[index][kind];
    if (state.pieces[index][kind] > 0 && spare > best) {
      best = spare;
      chosen = kind;
    }
  }
  return static_cast<piece_class>(chosen);
}

// And promoting to the one the goal lacks most is never worse, by the same
// swap.
piece_class searcher::promoted_among_three(search_state const& state,
                                           int side) const {
  auto const index = static_cast<std::size_t>(side);
  int best = 100;
  std::size_t chosen = 0;
  for (std::size_t kind = 0; kind < 3; ++kind) {
    int const spare = state.pieces[index][kind] - goal_.pieces[index][kind];
    if (spare < best) {
      best = spare;
      chosen = kind;
    }
  }
  return static_cast<piece_class>(chosen);
}

constexpr std::uint8_t small(int value) {
  return static_cast<std::uint8_t>(value);
}

// The pieces of side a capture can take: one of queen, rook and knight as
// above, and bishops of either square colour where they can stand.
template <typename Visit>
outcome searcher::for_each_victim(search_state const& state, int side,
                                  landing where, Visit const& visit) const {
  piece_counts const& counts = state.pieces[static_cast<std::size_t>(side)];
  if (counts[0] + counts[1] + counts[2] > 0) {
    if (outcome const result = visit(taken_from_three(state, side));
        result != outcome::failed) {
      return result;
    }
  }
  for (piece_class const bishop :
       {piece_class::light_bishop, piece_class::dark_bishop}) {
    bool const light = bishop == piece_class::light_bishop;
    bool const stands = where == landing::anywhere ||
                        (where == landing::light_last_rank) == light;
    if (counts[static_cast<std::size_t>(bishop)] > 0 && stands) {
      if (outcome const result = visit(bishop); result != outcome::failed) {
        return result;
      }
    }
  }
  return outcome::failed;
}

// What a pawn of side can promote to on a last-rank square. A bishop only
// while the goal has more of them than there are: otherwise a queen, rook
// or knight does all the bishop could, since it can be taken wherever the
// bishop can and the goal does not need the bishop.
template <typename Visit>
outcome searcher::for_each_promotion(search_state const& state, int side,
                                     landing where, Visit const& visit) const {
  if (outcome const result = visit(promoted_among_three(state, side));
      result != outcome::failed) {
    return result;
  }
  piece_class const bishop = where == landing::light_last_rank
                                 ? piece_class::light_bishop
                                 : piece_class::dark_bishop;
  auto const index = static_cast<std::size_t>(side);
  auto const kind = static_cast<std::size_t>(bishop);
  if (state.pieces[index][kind] < goal_.pieces[index][kind]) {
    return visit(bishop);
  }
  return outcome::failed;
}

// Pieces taking pawns come first: at the start they settle which pawns go
// before any pawn moves, in the order of file and place, so that taking one
// never rules out one before it. Later only the pawn that has just landed.
template <typename Visit>
outcome searcher::pieces_take_pawns(search_state const& state,
                                    Visit const& visit) const {
  auto const take = [&](int file, int place) {
    unsigned const code = state.files[static_cast<std::size_t>(file)];
    unsigned const side = 1U - file_code::colour_at(code, place);
    if (state.budget[side] <= 0) {
      return outcome::failed;
    }
    search_state child = state;
    child.files[static_cast<std::size_t>(file)] =
        static_cast<std::uint8_t>(file_code::removed(place, code));
    child.budget[side]--;
    capture_step const step{step_kind::piece_takes_pawn,
                            static_cast<colour>(side),
                            small(file),
                            small(place),
                            small(file),
                            small(place)};
    return visit(step, child);
  };
  if (state.opening < 0) {
    return state.landed_file < 0 ? outcome::failed
                                 : take(state.landed_file, state.landed_place);
  }
  for (int file = 0; file < 8; ++file) {
    unsigned const code = state.files[static_cast<std::size_t>(file)];
    int const length = file_code::length(code);
    for (int place = 0; place < length; ++place) {
      int const order = file * 8 + place;
      bool const same_as_below = place > 0 && order - 1 >= state.opening &&
                                 file_code::colour_at(code, place - 1) ==
                                     file_code::colour_at(code, place) &&
                                 movable(file, place - 1, length);
      if (order < state.opening || !movable(file, place, length) ||
          same_as_below) {
        continue;
      }
      if (outcome const result = take(file, place); result != outcome::failed) {
        return result;
      }
    }
  }
  return outcome::failed;
}

// The last pawn of side on the file, in its direction of travel, promotes
// there or by taking a piece on the last rank of a neighbouring file.
template <typename Visit>
outcome searcher::promotions_from(search_state const& state, int side, int file,
                                  Visit const& visit) const {
  unsigned const code = state.files[static_cast<std::size_t>(file)];
  int const length = file_code::length(code);
  int const last = side == 0 ? length - 1 : 0;
  if (length == 0 ||
      file_code::colour_at(code, last) != static_cast<unsigned>(side) ||
      !movable(file, last, length)) {
    return outcome::failed;
  }
  auto const mover = static_cast<std::size_t>(side);
  search_state base = state;
  base.files[static_cast<std::size_t>(file)] =
      static_cast<std::uint8_t>(file_code::removed(last, code));
  capture_step step{step_kind::promotion, static_cast<colour>(side),
                    small(file), small(last), small(file)};
  auto const promote = [&](search_state const& before) {
    return [&](piece_class promoted) {
      search_state child = before;
      child.pieces[mover][static_cast<std::size_t>(promoted)]++;
      step.promoted = promoted;
      return visit(step, child);
    };
  };
  if (outcome const result = for_each_promotion(
          base, side, last_rank_of(side, file), promote(base));
      result != outcome::failed || state.budget[mover] <= 0) {
    return result;
  }
  step.kind = step_kind::promotion_capture;
  for (int target = file - 1; target <= file + 1; target += 2) {
    if (target < 0 || target > 7) {
      continue;
    }
    step.to = small(target);
    landing const where = last_rank_of(side, target);
    outcome const result =
        for_each_victim(base, 1 - side, where, [&](piece_class taken) {
          search_state taken_state = base;
          taken_state.pieces[1 - mover][static_cast<std::size_t>(taken)]--;
          taken_state.budget[mover]--;
          step.taken = taken;
          return for_each_promotion(taken_state, side, where,
                                    promote(taken_state));
        });
    if (result != outcome::failed) {
      return result;
    }
  }
  return outcome::failed;
}

// The pawn of side at the place takes on a neighbouring file: a pawn, into
// its place, or a piece, into any place of a file with room.
template <typename Visit>
outcome searcher::pawn_captures_from(search_state const& state, int side,
                                     int file, int place,
                                     Visit const& visit) const {
  auto const mover = static_cast<std::size_t>(side);
  auto const colour_bit = static_cast<unsigned>(side);
  search_state base = state;
  base.files[static_cast<std::size_t>(file)] = static_cast<std::uint8_t>(
      file_code::removed(place, state.files[static_cast<std::size_t>(file)]));
  base.budget[mover]--;
  for (int target = file - 1; target <= file + 1; target += 2) {
    if (target < 0 || target > 7) {
      continue;
    }
    auto const into_file = static_cast<std::size_t>(target);
    unsigned const into = state.files[into_file];
    int const into_length = file_code::length(into);
    capture_step step{step_kind::pawn_takes_pawn, static_cast<colour>(side),
                      small(file), small(place), small(target)};
    for (int victim = 0; victim < into_length; ++victim) {
      if (file_code::colour_at(into, victim) == colour_bit ||
          !movable(target, victim, into_length)) {
        continue;
      }
      search_state child = base;
      child.files[into_file] =
          static_cast<std::uint8_t>(file_code::recoloured(victim, into));
      step.place = small(victim);
      if (outcome const result = visit(step, child);
          result != outcome::failed) {
        return result;
      }
    }
    if (into_length == file_code::most_pawns) {
      continue;
    }
    step.kind = step_kind::pawn_takes_piece;
    outcome const result = for_each_victim(
        base, 1 - side, landing::anywhere, [&](piece_class taken) {
          step.taken = taken;
          return pawn_enters(base, step, visit);
        });
    if (result != outcome::failed) {
      return result;
    }
  }
  return outcome::failed;
}

// A pawn that has taken a piece enters the file at each place in turn;
// beside a pawn of its own colour, below or above it is the same.
template <typename Visit>
outcome searcher::pawn_enters(search_state const& base, capture_step step,
                              Visit const& visit) const {
  int const target = step.to;
  auto const into_file = static_cast<std::size_t>(target);
  unsigned const into = base.files[into_file];
  int const into_length = file_code::length(into);
  unsigned const colour_bit = step.side == colour::white ? 0U : 1U;
  for (int place = 0; place <= into_length; ++place) {
    bool const same_as_below =
        place > 0 && file_code::colour_at(into, place - 1) == colour_bit &&
        insertable(target, place - 1, into_length);
    if (!insertable(target, place, into_length) || same_as_below) {
      continue;
    }
    search_state child = base;
    child.pieces[1U - colour_bit][static_cast<std::size_t>(step.taken)]--;
    child.files[into_file] =
        static_cast<std::uint8_t>(file_code::inserted(place, into, colour_bit));
    step.place = small(place);
    if (outcome const result = visit(step, child); result != outcome::failed) {
      return result;
    }
  }
  return outcome::failed;
}

// Every step from the state, each with the state it leads to. Steps whose
// results are the same state are made once: taking out either of two
// neighbouring pawns of one colour, or putting a pawn beside one of its
// own colour, below or above it.
template <typename Visit>
outcome searcher::for_each_step(search_state const& state,
                                Visit const& visit) const {
  if (outcome const result = pieces_take_pawns(state, visit);
      result != outcome::failed) {
    return result;
  }
  for (int side = 0; side < 2; ++side) {
    auto const colour_bit = static_cast<unsigned>(side);
    bool const can_capture = state.budget[static_cast<std::size_t>(side)] > 0;
    for (int file = 0; file < 8; ++file) {
      if (outcome const result = promotions_from(state, side, file, visit);
          result != outcome::failed) {
        return result;
      }
      unsigned const code = state.files[static_cast<std::size_t>(file)];
      int const length = can_capture ? file_code::length(code) : 0;
      for (int place = 0; place < length; ++place) {
        bool const same_as_below =
            place > 0 && file_code::colour_at(code, place - 1) == colour_bit &&
            movable(file, place - 1, length);
        if (file_code::colour_at(code, place) != colour_bit ||
            !movable(file, place, length) || same_as_below) {
          continue;
        }
        if (outcome const result =
                pawn_captures_from(state, side, file, place, visit);
            result != outcome::failed) {
          return result;
        }
      }
    }
  }
  return outcome::failed;
}

// The state a step leads to, with what it allows next: where a piece may
// take a pawn.
search_state follow_up(search_state const& state, capture_step const& step,
                       search_state child) {
  child.landed_file = -1;
  if (step.kind == step_kind::piece_takes_pawn) {
    child.opening = state.opening < 0
                        ? std::int8_t{-1}
                        : static_cast<std::int8_t>(step.to * 8 + step.place);
    return child;
  }
  child.opening = -1;
  if (step.kind == step_kind::pawn_takes_pawn ||
      step.kind == step_kind::pawn_takes_piece) {
    child.landed_file = static_cast<std::int8_t>(step.to);
    child.landed_place = static_cast<std::int8_t>(step.place);
  }
  return child;
}

// The key holds what decides which steps follow: files, pieces, and where
// a piece may take a pawn next (the low following_bits).
constexpr std::uint64_t following_bits = (std::uint64_t{1} << 14U) - 1U;
constexpr std::uint64_t ruled_out_mark = std::uint64_t{1} << 63U;

memo_entry key_of(search_state const& state) {
  std::uint64_t const landed =
      state.landed_file < 0
          ? 0U
          : static_cast<std::uint64_t>(64 + state.landed_file * 8 +
                                       state.landed_place);
  return {pack_files(state.files),
          (pack_pieces(state.pieces) << 14U) |
              (static_cast<std::uint64_t>(state.opening + 1) << 7U) | landed};
}

void searcher::record_goal(search_state const& state, int depth) {
  if (found_ == nullptr) {
    return;
  }
  found_->count = depth;
  for (std::size_t side = 0; side < 2; ++side) {
    for (std::size_t kind = 0; kind < piece_class_count; ++kind) {
      found_->by_pieces[side][kind] = static_cast<std::uint8_t>(
          state.pieces[1 - side][kind] - goal_.pieces[1 - side][kind]);
    }
  }
}

bool searcher::accepted(search_state const& state, int depth) {
  record_goal(state, depth);
  if (accept_ == nullptr || found_ == nullptr || accept_(*found_, context_)) {
    return true;
  }
  ++refused_;
  return false;
}

bool searcher::remembered(memo_entry const& key) {
  if (!memo_ready_ && nodes_ > memo_from) {
    std::memset(memo_.data(), 0, sizeof memo_);
    memo_ready_ = true;
  }
  if (!memo_ready_) {
    return false;
  }
  memo_entry const& seen = slot(key);
  return seen.files == key.files && seen.pieces == key.pieces;
}

memo_entry ruled_out_key(memo_entry const& key) {
  return {key.files | ruled_out_mark, key.pieces & ~following_bits};
}

// A state the bounds rule out is remembered too, under its files and
// pieces alone (marked so, as no file code uses a byte's top bit): the
// bounds read nothing else, and the same child comes up from many parents.
bool searcher::ruled_out(search_state const& state, memo_entry const& key) {
  memo_entry const bare = ruled_out_key(key);
  if (remembered(key) || remembered(bare)) {
    return true;
  }
  if (hopeless(state)) {
    if (memo_ready_) {
      slot(bare) = bare;
    }
    return true;
  }
  return false;
}

// bounded: the parent has already looked the state up and bounded it.
outcome searcher::search(search_state const& state, int depth, bool bounded) {
  if (!bounded && ++nodes_ > limit_) {
    return outcome::stopped;
  }
  if (at_goal(state)) {
    return accepted(state, depth) ? outcome::found : outcome::failed;
  }
  memo_entry const key = key_of(state);
  if (!bounded && ruled_out(state, key)) {
    return outcome::failed;
  }
  long const refused = refused_;
  outcome const result = expand(state, depth);
  if (result == outcome::failed && memo_ready_ && refused_ == refused) {
    slot(key) = key;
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
  if (!gather_children(state)) {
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
// the goal.
bool searcher::gather_children(search_state const& state) {
  int const now = distance(state);
  bool overflow = false;
  for_each_step(state, [&](capture_step const& step, search_state const& made) {
    if (arena_used_ == arena_size) {
      overflow = true;
      return outcome::stopped;
    }
    search_state const next_state = follow_up(state, step, made);
    int const next = distance_after(state, now, step, next_state);
    int const order = next < now ? 0 : next == now ? 1 : 2;
    if (!narrow_ || order < 2) {
      (*arena_)[static_cast<std::size_t>(arena_used_++)] = {next_state, step,
                                                            order};
    }
    return outcome::failed;
  });
  return !overflow;
}

// Each child from first on counted, looked at for the goal and bounded;
// those the bounds leave are kept, with their order: the most loosely
// bound first, nearer the goal among equals.
outcome searcher::bound_children(int first, int depth) {
  int kept = first;
  for (int index = first; index < arena_used_; ++index) {
    next_try& next = (*arena_)[static_cast<std::size_t>(index)];
    if (++nodes_ > limit_) {
      return outcome::stopped;
    }
    if (at_goal(next.state)) {
      if (found_ != nullptr) {
        found_->steps[static_cast<std::size_t>(depth)] = next.step;
      }
      if (accepted(next.state, depth + 1)) {
        return outcome::found;
      }
      continue;
    }
    if (!ruled_out(next.state, key_of(next.state))) {
      next.order = -std::min(slack_, 255) * 4 + next.order;
      (*arena_)[static_cast<std::size_t>(kept++)] = next;
    }
  }
  arena_used_ = kept;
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
  int const now = distance(state);
  int const passes = narrow_ ? 2 : 3;
  for (int pass = 0; pass < passes; ++pass) {
    outcome const result = for_each_step(
        state, [&](capture_step const& step, search_state const& made) {
          search_state const child_state = follow_up(state, step, made);
          int const next = distance_after(state, now, step, child_state);
          int const order = next < now ? 0 : next == now ? 1 : 2;
          if (order != pass) {
            return outcome::failed;
          }
          if (found_ != nullptr) {
            found_->steps[static_cast<std::size_t>(depth)] = step;
          }
          return search(child_state, depth + 1);
        });
    if (result != outcome::failed) {
      return result;
    }
  }
  return outcome::failed;
}

// Whether each file holds one white pawn below one black one, the start's
// files, by whole sets: the pawns of each colour fill all eight files,
// eight of them, and no black pawn is on or below a white one's square.
constexpr bool on_start_files(square_set white, square_set black) {
  auto const files_of = [](square_set pawns) {
    for (unsigned shift = 32; shift >= 8; shift /= 2) {
      pawns |= pawns >> shift;
    }
    return pawns & 0xFFU;
  };
  square_set at_or_below_white = white;
  for (unsigned shift = 8; shift <= 32; shift *= 2) {
    at_or_below_white |= at_or_below_white >> shift;
  }
  return count_of(white) == 8 && count_of(black) == 8 &&
         files_of(white) == 0xFFU && files_of(black) == 0xFFU &&
         (black & at_or_below_white) == 0;
}

static_assert(on_start_files(0xFF00U, 0x00FF000000000000U) &&
              on_start_files(0x10EF0000U, 0x00EF001000000000U) &&
              !on_start_files(0x00FF000000000000U, 0xFF00U) &&
              !on_start_files(0xFF0000U, 0x00FE000000000100U));

constexpr bool just_two(square_set squares) {
  return squares != 0 && just_one(squares & (squares - 1));
}

// pieces_of(board, side) == start_pieces, without counting.
constexpr bool has_start_pieces(board_position const& board, colour side) {
  square_set const bishops = board.of(side, man_kind::bishop);
  return just_one(board.of(side, man_kind::queen)) &&
         just_two(board.of(side, man_kind::rook)) &&
         just_two(board.of(side, man_kind::knight)) &&
         just_one(bishops & light_squares) &&
         just_one(bishops & ~light_squares);
}

static_assert(just_one(0x10) && !just_one(0) && !just_one(0x11) &&
              just_two(0x11) && !just_two(0x10) && !just_two(0x111));

// A side's pieces of one kind are few, one or two in almost every game: a
// bit at a time beats counting by halves.
constexpr std::int8_t few_of(square_set squares) {
  std::int8_t count = 0;
  for (; squares != 0; squares &= squares - 1) {
    ++count;
  }
  return count;
}

static_assert(few_of(0) == 0 && few_of(0x8100000000000081U) == 4);

piece_counts pieces_of(board_position const& board, colour side) {
  square_set const bishops = board.of(side, man_kind::bishop);
  square_set const light = light_squares;
  return {few_of(board.of(side, man_kind::queen)),
          few_of(board.of(side, man_kind::rook)),
          few_of(board.of(side, man_kind::knight)), few_of(bishops & light),
          few_of(bishops & ~light)};
}

} // namespace

std::array<std::uint8_t, 8> file_codes_of(board_position const& board) {
  std::array<std::uint8_t, 8> files{1, 1, 1, 1, 1, 1, 1, 1};
  square_set const black = board.of(colour::black, man_kind::pawn);
  square_set pawns = board.of(colour::white, man_kind::pawn) | black;
  // The pawns from the highest square down, so that each file's are met
  // from the top down and its lowest pawn ends up as bit 0.
  while (pawns != 0) {
    board_square const square = 63 - std::countl_zero(pawns);
    square_set const bit = square_bit(square);
    auto& code = files[static_cast<std::size_t>(board_file(square))];
    code = static_cast<std::uint8_t>((static_cast<unsigned>(code) << 1U) |
                                     ((black & bit) != 0 ? 1U : 0U));
    pawns &= ~bit;
  }
  return files;
}

namespace {

// The files whose lowest (highest) pawn has never moved.
void find_fixed_files(board_position const& board, board_square just_stepped,
                      goal_facts& goal) {
  square_set const white_pawns = board.of(colour::white, man_kind::pawn);
  square_set const black_pawns = board.of(colour::black, man_kind::pawn);
  // Rank 2 (rank 7) as file bits: square a2 is bit 8, a7 bit 48.
  goal.fixed_bottom = static_cast<std::uint8_t>(white_pawns >> 8U);
  goal.fixed_top = static_cast<std::uint8_t>(black_pawns >> 48U);
  if (just_stepped != no_square) {
    auto const bit = static_cast<std::uint8_t>(
        1U << static_cast<unsigned>(board_file(just_stepped)));
    if ((white_pawns & square_bit(just_stepped)) != 0) {
      goal.fixed_bottom |= bit;
    } else {
      goal.fixed_top |= bit;
    }
  }
}

// The goal's pawns that move, and how far each file is from one a pawn can
// promote from: a white pawn from no file whose top pawn stays for good, a
// black one from no file whose bottom pawn does.
void find_pawn_needs(goal_facts& goal) {
  for (std::size_t side = 0; side < 2; ++side) {
    std::uint8_t const fixed = side == 0 ? goal.fixed_bottom : goal.fixed_top;
    std::uint8_t const blocked = side == 0 ? goal.fixed_top : goal.fixed_bottom;
    goal.moving_pawns[side] = pawn_files_of(goal.files, side);
    drop_files(goal.moving_pawns[side], fixed);
    auto const open = static_cast<std::uint8_t>(~blocked);
    for (std::size_t file = 0; file < 8; ++file) {
      // No file to promote from at all is as good as one beyond reach.
      std::uint8_t const steps = file_code::nearest_steps[open][file];
      goal.to_promote[side][file] = steps == 8 ? 100 : steps;
    }
  }
}

// What the shortcuts and the memory of searches read: the files, the
// counts and the pawns that never moved.
goal_facts goal_of(board_position const& board,
                   capture_search_request const& request) {
  goal_facts goal;
  goal.files = file_codes_of(board);
  if (request.start_ranks) {
    find_fixed_files(board, request.just_stepped, goal);
  }
  for (colour const side : both_colours) {
    auto const index = static_cast<std::size_t>(side_index(side));
    goal.pieces[index] = pieces_of(board, side);
    goal.pawns[index] = count_of(board.of(side, man_kind::pawn));
  }
  return goal;
}

// The rest, which only the search itself reads.
void complete_goal(goal_facts& goal) {
  for (std::size_t file = 0; file < 8; ++file) {
    file_code::pawn_count const count =
        file_code::pawn_counts[goal.files[file]];
    goal.whites[file] = count.whites;
    goal.blacks[file] = count.blacks;
  }
  find_pawn_needs(goal);
  std::array<std::uint8_t, 8> const moving =
      without_fixed_pawns(goal.files, goal.fixed_bottom, goal.fixed_top);
  for (int file = 0; file < 8; ++file) {
    auto const index = static_cast<std::size_t>(file);
    goal.columns[index] = {moving[index], has_file(goal.fixed_top, file),
                           has_file(goal.fixed_bottom, file)};
  }
}

} // namespace

// Where no pawn has left its file and no piece is beyond the start's, the
// men missing were taken by pieces: the pawns first, file by file, then
// the pieces. The model lets a piece take any pawn, and nothing else has
// to happen, so that is a sequence; found receives it when not null.
bool taken_by_pieces(goal_facts const& goal, capture_sequence* found) {
  for (std::size_t side = 0; side < 2; ++side) {
    for (std::size_t kind = 0; kind < piece_class_count; ++kind) {
      if (goal.pieces[side][kind] > start_pieces[kind]) {
        return false;
      }
    }
  }
  constexpr std::uint8_t empty = 1;
  constexpr std::uint8_t white = 0b10;
  constexpr std::uint8_t black = 0b11;
  if (!std::all_of(goal.files.begin(), goal.files.end(), [](std::uint8_t code) {
        return code == empty || code == white || code == black ||
               code == start_file_code;
      })) {
    return false;
  }
  if (found == nullptr) {
    return true;
  }
  for (int file = 0; file < 8; ++file) {
    std::uint8_t const code = goal.files[static_cast<std::size_t>(file)];
    auto const take = [&](colour taker, int place) {
      auto const on_file = static_cast<std::uint8_t>(file);
      auto const where = static_cast<std::uint8_t>(place);
      found->steps[static_cast<std::size_t>(found->count++)] = {
          step_kind::piece_takes_pawn, taker, on_file, where, on_file, where};
    };
    bool const white_gone = code == empty || code == black;
    if (white_gone) {
      take(colour::black, 0);
    }
    if (code == empty || code == white) {
      take(colour::white, white_gone ? 0 : 1);
    }
  }
  for (std::size_t side = 0; side < 2; ++side) {
    for (std::size_t kind = 0; kind < piece_class_count; ++kind) {
      found->by_pieces[side][kind] = static_cast<std::uint8_t>(
          start_pieces[kind] - goal.pieces[1 - side][kind]);
    }
  }
  return true;
}

// What the search of a goal depends on, as search_memory keeps it.
std::array<std::uint8_t, 24> memory_key(goal_facts const& goal,
                                        search_state const& start) {
  std::array<std::uint8_t, 24> key{};
  std::memcpy(key.data(), goal.files.data(), 8);
  std::memcpy(key.data() + 8, goal.pieces.data(), sizeof goal.pieces);
  static_assert(sizeof goal.pieces == 10);
  key[18] = goal.fixed_bottom;
  key[19] = goal.fixed_top;
  key[20] = static_cast<std::uint8_t>(start.budget[0]);
  key[21] = static_cast<std::uint8_t>(start.budget[1]);
  return key;
}

search_memory::entry const* recalled(search_memory const& memory,
                                     std::array<std::uint8_t, 24> const& key,
                                     long limit) {
  auto const same = [&](search_memory::entry const& each) {
    return each.limit == limit && each.goal == key;
  };
  auto const* const found =
      std::find_if(memory.entries.begin(), memory.entries.end(), same);
  return found == memory.entries.end() ? nullptr : found;
}

// The state a goal found before stands for: its files and exactly its
// pieces, with the captures each side has still to make to reach this
// goal; false when it cannot lead here. Some sequence reaches that state
// (one to the old goal, then the surplus pieces taken by pieces), and it
// leaves alone the old goal's pawns that never moved; so when this goal's
// such pawns are among those, a continuation from the state that leaves
// them alone as well makes a sequence for this goal.
bool found_state(std::array<std::uint8_t, 24> const& old,
                 std::array<std::uint8_t, 24> const& key, search_state& state) {
  constexpr std::size_t fixed_at = 18;
  constexpr std::size_t budget_at = 20;
  for (std::size_t end = fixed_at; end < budget_at; ++end) {
    if ((key[end] & ~old[end]) != 0) {
      return false;
    }
  }
  for (std::size_t side = 0; side < 2; ++side) {
    state.budget[side] = key[budget_at + side] - old[budget_at + side];
    if (state.budget[side] < 0) {
      return false;
    }
  }
  // Only near goals are worth the try: a move of a game is one capture at
  // most and changes two files at most.
  int changed_files = 0;
  for (std::size_t file = 0; file < 8; ++file) {
    changed_files += key[file] != old[file] ? 1 : 0;
  }
  if (state.budget[0] + state.budget[1] > 1 || changed_files > 2) {
    return false;
  }
  std::memcpy(state.files.data(), old.data(), 8);
  std::memcpy(state.pieces.data(), old.data() + 8, sizeof state.pieces);
  // Pieces may take any pawn first: the order the search keeps from the
  // start only saves work, and this search need not be complete.
  state.opening = 0;
  state.landed_file = -1;
  return true;
}

void remember(search_memory& memory, std::array<std::uint8_t, 24> const& key,
              long limit, capture_search const& answer) {
  auto const next = static_cast<std::size_t>(memory.next);
  memory.entries[next] = {key, limit, answer};
  memory.next = (memory.next + 1) % static_cast<int>(memory.entries.size());
}

// The greedy pass's share of the work.
constexpr long greedy_nodes = 256;

// The work a greedy pass from a goal found before may take. The positions
// of one game come one move apart, and a move is at most one step of the
// model, which the pass tries among the first.
constexpr long follow_nodes = 32;

// Whether a greedy pass from the state of a goal the memory holds as found
// reaches this goal; the most recent such goals first.
bool follows_found(search_memory const& memory,
                   std::array<std::uint8_t, 24> const& key, long limit,
                   searcher& search) {
  auto const count = static_cast<int>(memory.entries.size());
  for (int back = 1; back <= count; ++back) {
    search_memory::entry const& old = memory.entries[static_cast<std::size_t>(
        (memory.next - back + count) % count)];
    search_state from;
    if (old.limit == 0 || old.answer.verdict != search_verdict::found ||
        !found_state(old.goal, key, from)) {
      continue;
    }
    search.stop_at(std::min(limit, search.nodes() + follow_nodes));
    if (search.search(from, 0) == outcome::found) {
      return true;
    }
  }
  return false;
}

namespace {

// The search itself, for both entries below: accept null takes every
// sequence.
capture_search search_sequence(board_position const& board,
                               capture_search_request const& request,
                               sequence_filter accept, void const* context) {
  if (request.found != nullptr) {
    *request.found = capture_sequence{};
  }
  // Nothing taken: no step can be made, since every file holds a white
  // pawn below a black one and nothing can capture, so the start is the
  // only state there is.
  if (count_of(board.occupied()) == 32) {
    bool const reached =
        std::all_of(
            both_colours.begin(), both_colours.end(),
            [&](colour side) { return has_start_pieces(board, side); }) &&
        on_start_files(board.of(colour::white, man_kind::pawn),
                       board.of(colour::black, man_kind::pawn));
    return {reached ? search_verdict::found : search_verdict::none, 1};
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
  search_state start;
  start.files.fill(start_file_code);
  start.pieces = {start_pieces, start_pieces};
  start.budget = {16 - count_of(board.all_of(colour::black)),
                  16 - count_of(board.all_of(colour::white))};
  bool const recalls = request.memory != nullptr && request.found == nullptr &&
                       request.limit > 0;
  std::array<std::uint8_t, 24> const key = memory_key(goal, start);
  if (recalls) {
    if (search_memory::entry const* const known =
            recalled(*request.memory, key, request.limit)) {
      return known->answer;
    }
  }
  complete_goal(goal);
  searcher search(goal, request);
  search.filter(accept, context);
  search.narrow(true);
  search.greedy(true);
  if (recalls && follows_found(*request.memory, key, request.limit, search)) {
    capture_search const answer{search_verdict::found, search.nodes()};
    remember(*request.memory, key, request.limit, answer);
    return answer;
  }
  search.stop_at(std::min(request.limit, search.nodes() + greedy_nodes));
  outcome result = search.search(start, 0);
  search.greedy(false);
  search.stop_at(request.limit);
  if (result != outcome::found) {
    search.narrow(true);
    result = search.search(start, 0);
  }
  if (result == outcome::failed) {
    search.narrow(false);
    result = search.search(start, 0);
  }
  capture_search answer;
  // A search stopped at its limit has looked at one state more, which it
  // did not expand.
  answer.nodes = std::min(search.nodes(), request.limit);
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
                            long& nodes) {
  request.memory = nullptr;
  capture_search const found = search_sequence(board, request, accept, context);
  nodes = found.nodes;
  return found.verdict == search_verdict::found;
}

} // namespace wendle
