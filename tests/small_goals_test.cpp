// The capture search against a plain exhaustive search of the model of
// tests/capture_model.hpp, on small goals: a few captures a side, a few
// files away from the start, a few promoted pieces. Whatever the
// exhaustive search decides, the capture search must decide the same way,
// and replay what it finds.
#include "capture_model.hpp"
#include "wendle/capture_search.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace wendle {

namespace {

constexpr int most_captures = 3;         // a side, in the goals drawn
constexpr int most_column = 4;           // pawns on ranks 3 to 6
constexpr long exhaustive_limit = 30000; // states a goal
constexpr int most_changed_files = 3;    // files other than at the start

// Pawns of each colour on each file.
using file_counts = std::array<std::array<int, 8>, 2>;

file_counts counts_of(model_state const& state) {
  file_counts counts{};
  for (std::size_t file = 0; file < 8; ++file) {
    for (model_pawn const pawn : state.files[file]) {
      counts[pawn.black ? 1 : 0][file]++;
    }
  }
  return counts;
}

struct state_key {
  std::uint64_t files = 0;
  std::uint64_t rest = 0; // pieces and budgets
  bool operator==(state_key const&) const = default;
};

struct key_hash {
  std::size_t operator()(state_key const& key) const {
    return static_cast<std::size_t>(key.files * 0x9E3779B97F4A7C15U ^
                                    key.rest * 0xC2B2AE3D27D4EB4FU);
  }
};

// Every step of the model from every state, depth first, with the states
// found to fail remembered. Pieces take pieces last, as in the sequences
// the search gives: such a capture only lowers a count, and a step never
// needs a count to be lower. Beyond that it prunes only by counts every
// sequence obeys: no side captures beyond its budget; no pawn is ever made;
// each piece the goal has beyond the present ones needs a promotion, which
// uses up a pawn; and the pawns of a colour change their files' counts by
// two at most for a capture of their own, one for a capture of the other
// side or a promotion.
class exhaustive_search {
public:
  exhaustive_search(model_goal const& goal, long limit)
      : goal_(goal), limit_(limit) {
    for (std::size_t file = 0; file < 8; ++file) {
      unsigned code = 1;
      std::string const& column = goal.columns[file];
      for (auto pawn = column.rbegin(); pawn != column.rend(); ++pawn) {
        code = (code << 1U) | (*pawn == 'p' ? 1U : 0U);
        goal_counts_[*pawn == 'p' ? 1 : 0][file]++;
      }
      goal_codes_[file] = code;
    }
    for (std::size_t side = 0; side < 2; ++side) {
      for (int const count : goal_counts_[side]) {
        goal_pawns_[side] += count;
      }
    }
  }

  // 1 when the goal is reached, 0 when it is not, -1 when the search
  // stopped at its limit.
  int decide() {
    std::array<int, 2> const budget{16 - goal_.men[1], 16 - goal_.men[0]};
    if (budget[0] < 0 || budget[1] < 0) {
      return 0;
    }
    bool const reached = reach(model_state{}, budget);
    return stopped_ ? -1 : reached ? 1 : 0;
  }

private:
  static state_key key_of(model_state const& state,
                          std::array<int, 2> const& budget) {
    state_key key;
    for (model_file const& file : state.files) {
      key.files = (key.files << 8U) | code_of(file);
    }
    for (auto const& side : state.pieces) {
      for (int const count : side) {
        key.rest = (key.rest << 5U) | static_cast<unsigned>(count);
      }
    }
    key.rest = (key.rest << 4U) | static_cast<unsigned>(budget[0]);
    key.rest = (key.rest << 4U) | static_cast<unsigned>(budget[1]);
    return key;
  }

  // The files are the goal's, no count is below it, and what is over it
  // is what the pieces have still to take.
  bool at_goal(model_state const& state, std::array<int, 2> const& budget) {
    for (std::size_t file = 0; file < 8; ++file) {
      if (code_of(state.files[file]) != goal_codes_[file]) {
        return false;
      }
    }
    for (std::size_t side = 0; side < 2; ++side) {
      int surplus = 0;
      for (std::size_t kind = 0; kind < piece_class_count; ++kind) {
        int const over = state.pieces[side][kind] - goal_.pieces[side][kind];
        if (over < 0) {
          return false;
        }
        surplus += over;
      }
      if (surplus != budget[1 - side]) {
        return false;
      }
    }
    return true;
  }

  [[nodiscard]] bool hopeless(model_state const& state,
                              std::array<int, 2> const& budget) const {
    file_counts const counts = counts_of(state);
    for (std::size_t side = 0; side < 2; ++side) {
      int pawns = 0;
      int moved = 0;
      for (std::size_t file = 0; file < 8; ++file) {
        pawns += counts[side][file];
        moved += std::abs(counts[side][file] - goal_counts_[side][file]);
      }
      int const spare = pawns - goal_pawns_[side];
      int wanting = 0;
      for (std::size_t kind = 0; kind < piece_class_count; ++kind) {
        wanting +=
            std::max(0, goal_.pieces[side][kind] - state.pieces[side][kind]);
      }
      if (spare < wanting ||
          moved > 2 * budget[side] + budget[1 - side] + spare) {
        return true;
      }
    }
    return false;
  }

  struct child {
    int distance = 0; // only for the order in which children are tried
    model_state state;
    std::array<int, 2> budget{};
  };

  // The state after the step, if the model allows it.
  void add_child(model_state const& state, std::array<int, 2> budget,
                 capture_step const& step, std::vector<child>& children) {
    model_state next = state;
    if (!play(next, step)) {
      return;
    }
    if (step.kind != step_kind::promotion) {
      budget[static_cast<std::size_t>(index_of(step.side))]--;
    }
    children.push_back({distance(next), next, budget});
  }

  // How far the files are from the goal's: pawns out of place by colour,
  // and files other than the goal's.
  [[nodiscard]] int distance(model_state const& state) const {
    file_counts const counts = counts_of(state);
    int total = 0;
    for (std::size_t file = 0; file < 8; ++file) {
      total += std::abs(counts[0][file] - goal_counts_[0][file]) +
               std::abs(counts[1][file] - goal_counts_[1][file]) +
               (code_of(state.files[file]) != goal_codes_[file] ? 1 : 0);
    }
    return total;
  }

  void pawn_steps(model_state const& state, std::array<int, 2> const& budget,
                  colour side, int file, std::vector<child>& children) {
    auto const mover = static_cast<std::size_t>(index_of(side));
    model_file const& pawns = state.files[static_cast<std::size_t>(file)];
    auto const small = [](int value) {
      return static_cast<std::uint8_t>(value);
    };
    for (int place = 0; place < static_cast<int>(pawns.size()); ++place) {
      if (pawns[static_cast<std::size_t>(place)].black !=
          (side == colour::black)) {
        continue;
      }
      bool const last = place == last_place(pawns, side);
      for (int kind = 0; last && kind < piece_class_count; ++kind) {
        add_child(state, budget,
                  {step_kind::promotion, side, small(file), small(place),
                   small(file), 0, piece_class::queen,
                   static_cast<piece_class>(kind)},
                  children);
      }
      if (budget[mover] == 0) {
        continue;
      }
      for (int into = file - 1; into <= file + 1; into += 2) {
        if (into < 0 || into > 7) {
          continue;
        }
        auto const into_size = static_cast<int>(
            state.files[static_cast<std::size_t>(into)].size());
        for (int victim = 0; victim < into_size; ++victim) {
          add_child(state, budget,
                    {step_kind::pawn_takes_pawn, side, small(file),
                     small(place), small(into), small(victim)},
                    children);
        }
        for (int taken = 0; taken < piece_class_count; ++taken) {
          if (state.pieces[1 - mover][static_cast<std::size_t>(taken)] == 0) {
            continue;
          }
          for (int at = 0; at <= into_size; ++at) {
            add_child(state, budget,
                      {step_kind::pawn_takes_piece, side, small(file),
                       small(place), small(into), small(at),
                       static_cast<piece_class>(taken)},
                      children);
          }
          for (int kind = 0; last && kind < piece_class_count; ++kind) {
            add_child(state, budget,
                      {step_kind::promotion_capture, side, small(file),
                       small(place), small(into), 0,
                       static_cast<piece_class>(taken),
                       static_cast<piece_class>(kind)},
                      children);
          }
        }
      }
    }
  }

  void pieces_take_pawns(model_state const& state,
                         std::array<int, 2> const& budget, colour side,
                         std::vector<child>& children) {
    if (budget[static_cast<std::size_t>(index_of(side))] == 0) {
      return;
    }
    for (int file = 0; file < 8; ++file) {
      auto const size =
          static_cast<int>(state.files[static_cast<std::size_t>(file)].size());
      for (int place = 0; place < size; ++place) {
        auto const small = static_cast<std::uint8_t>(file);
        add_child(state, budget,
                  {step_kind::piece_takes_pawn, side, small,
                   static_cast<std::uint8_t>(place), small,
                   static_cast<std::uint8_t>(place)},
                  children);
      }
    }
  }

  bool reach(model_state const& state, std::array<int, 2> const& budget) {
    if (at_goal(state, budget)) {
      return true;
    }
    if (stopped_ || hopeless(state, budget)) {
      return false;
    }
    state_key const key = key_of(state, budget);
    if (failed_.contains(key)) {
      return false;
    }
    if (++states_ > limit_) {
      stopped_ = true;
      return false;
    }
    std::vector<child> children;
    for (colour const side : both_colours) {
      for (int file = 0; file < 8; ++file) {
        pawn_steps(state, budget, side, file, children);
      }
      pieces_take_pawns(state, budget, side, children);
    }
    std::stable_sort(children.begin(), children.end(),
                     [](child const& first, child const& second) {
                       return first.distance < second.distance;
                     });
    for (child const& next : children) {
      if (reach(next.state, next.budget)) {
        return true;
      }
    }
    failed_.insert(key);
    return false;
  }

  model_goal const& goal_;
  long limit_;
  std::array<unsigned, 8> goal_codes_{};
  file_counts goal_counts_{};
  std::array<int, 2> goal_pawns_{};
  std::unordered_set<state_key, key_hash> failed_;
  long states_ = 0;
  bool stopped_ = false;
};

struct small_goal {
  std::array<std::string, 8> columns;
  model_pieces pieces{};
};

int pick(std::mt19937& random, int below) {
  return std::uniform_int_distribution<int>(0, below - 1)(random);
}

int men_of(small_goal const& goal, std::size_t side) {
  int men = 1;
  char const letter = side == 0 ? 'P' : 'p';
  for (std::string const& column : goal.columns) {
    men += static_cast<int>(std::count(column.begin(), column.end(), letter));
  }
  return std::accumulate(goal.pieces[side].begin(), goal.pieces[side].end(),
                         men);
}

bool small_enough(small_goal const& goal) {
  for (std::size_t side = 0; side < 2; ++side) {
    int const captures = 16 - men_of(goal, 1 - side);
    if (captures < 0 || captures > most_captures) {
      return false;
    }
  }
  int changed = 0;
  for (std::string const& column : goal.columns) {
    if (column.size() > most_column) {
      return false;
    }
    changed += column != "Pp" ? 1 : 0;
  }
  return changed <= most_changed_files;
}

// A goal near the start: most files as they began, a few with a random
// column of up to three pawns, some pieces taken and some promoted.
small_goal random_goal(std::mt19937& random) {
  small_goal goal;
  goal.columns.fill("Pp");
  model_state const start;
  goal.pieces = start.pieces;
  for (int changed = 1 + pick(random, 3); changed > 0; --changed) {
    std::string& column =
        goal.columns[static_cast<std::size_t>(pick(random, 8))];
    column.clear();
    for (int pawn = pick(random, 4); pawn > 0; --pawn) {
      column += pick(random, 2) == 0 ? 'P' : 'p';
    }
  }
  for (auto& side : goal.pieces) {
    for (std::size_t kind = 0; kind < piece_class_count; ++kind) {
      side[kind] -= pick(random, 5) == 0 ? 1 : 0;
    }
    for (int promoted = pick(random, 3); promoted > 0; --promoted) {
      side[static_cast<std::size_t>(pick(random, piece_class_count))]++;
    }
  }
  return goal;
}

// A goal the model reaches: random steps within the capture budgets.
small_goal played_goal(std::mt19937& random) {
  model_state state;
  std::array<int, 2> budget{pick(random, most_captures + 1),
                            pick(random, most_captures + 1)};
  for (int attempt = 0; attempt < 200; ++attempt) {
    colour const side = pick(random, 2) == 0 ? colour::white : colour::black;
    auto const mover = static_cast<std::size_t>(index_of(side));
    auto const from = pick(random, 8);
    auto const into = std::clamp(from + (pick(random, 2) == 0 ? -1 : 1), 0, 7);
    model_file const& pawns = state.files[static_cast<std::size_t>(from)];
    int const size = static_cast<int>(pawns.size());
    capture_step step{
        static_cast<step_kind>(pick(random, 5)),
        side,
        static_cast<std::uint8_t>(from),
        static_cast<std::uint8_t>(size == 0 ? 0 : pick(random, size)),
        static_cast<std::uint8_t>(into),
        static_cast<std::uint8_t>(pick(random, 7)),
        static_cast<piece_class>(pick(random, piece_class_count)),
        static_cast<piece_class>(pick(random, piece_class_count))};
    if (step.kind == step_kind::piece_takes_pawn ||
        step.kind == step_kind::promotion) {
      step.to = step.from;
    }
    if (step.kind == step_kind::promotion ||
        step.kind == step_kind::promotion_capture) {
      step.from_place =
          static_cast<std::uint8_t>(std::max(0, last_place(pawns, side)));
    }
    bool const capture = step.kind != step_kind::promotion;
    if (capture && budget[mover] == 0) {
      continue;
    }
    if (play(state, step) && capture) {
      budget[mover]--;
    }
  }
  // What is left of the budgets, pieces take pieces.
  for (std::size_t side = 0; side < 2; ++side) {
    for (; budget[side] > 0; budget[side]--) {
      auto& counts = state.pieces[1 - side];
      auto const kind =
          static_cast<std::size_t>(pick(random, piece_class_count));
      if (counts[kind] > 0) {
        counts[kind]--;
      }
    }
  }
  small_goal goal;
  for (std::size_t file = 0; file < 8; ++file) {
    goal.columns[file] = column_of(state.files[file]);
  }
  goal.pieces = state.pieces;
  return goal;
}

// A near miss: one column's pawns or one side's pieces changed a little,
// the number of men kept.
small_goal changed_goal(small_goal goal, std::mt19937& random) {
  if (pick(random, 2) == 0) {
    std::string& column =
        goal.columns[static_cast<std::size_t>(pick(random, 8))];
    if (column.size() >= 2) {
      auto const place = static_cast<std::size_t>(
          pick(random, static_cast<int>(column.size()) - 1));
      std::swap(column[place], column[place + 1]);
    } else if (column.size() == 1) {
      column[0] = column[0] == 'P' ? 'p' : 'P';
    }
  } else {
    auto& counts = goal.pieces[static_cast<std::size_t>(pick(random, 2))];
    auto const from = static_cast<std::size_t>(pick(random, piece_class_count));
    auto const into = static_cast<std::size_t>(pick(random, piece_class_count));
    if (counts[from] > 0) {
      counts[from]--;
      counts[into]++;
    }
  }
  return goal;
}

// The goal as a board: pawns on ranks 3 to 6, where no start-rank rule
// applies, kings and pieces on free squares, bishops on their colour.
board_position board_of(small_goal const& goal, std::mt19937& random) {
  board_position board;
  square_set used = 0;
  for (int file = 0; file < 8; ++file) {
    std::string const& column = goal.columns[static_cast<std::size_t>(file)];
    std::vector<int> ranks{3, 4, 5, 6};
    std::shuffle(ranks.begin(), ranks.end(), random);
    ranks.resize(column.size());
    std::sort(ranks.begin(), ranks.end());
    for (std::size_t place = 0; place < column.size(); ++place) {
      board_square const square = board_square_at(file, ranks[place]);
      board.place(column[place] == 'P' ? colour::white : colour::black,
                  man_kind::pawn, square);
      used |= square_bit(square);
    }
  }
  auto put = [&](colour side, man_kind kind, square_set allowed) {
    std::vector<board_square> free;
    for (board_square square = 0; square < 64; ++square) {
      if ((allowed & ~used & square_bit(square)) != 0) {
        free.push_back(square);
      }
    }
    board_square const square = free[static_cast<std::size_t>(
        pick(random, static_cast<int>(free.size())))];
    board.place(side, kind, square);
    used |= square_bit(square);
  };
  constexpr std::array<man_kind, piece_class_count> kinds{
      man_kind::queen, man_kind::rook, man_kind::knight, man_kind::bishop,
      man_kind::bishop};
  for (colour const side : both_colours) {
    put(side, man_kind::king, ~square_set{0});
    for (std::size_t kind = 0; kind < piece_class_count; ++kind) {
      square_set const allowed = kind == 3   ? light_squares
                                 : kind == 4 ? ~light_squares
                                             : ~square_set{0};
      for (int count = 0;
           count < goal.pieces[static_cast<std::size_t>(index_of(side))][kind];
           ++count) {
        put(side, kinds[kind], allowed);
      }
    }
  }
  return board;
}

std::string text_of(small_goal const& goal) {
  std::string text;
  for (std::string const& column : goal.columns) {
    text += (column.empty() ? "-" : column) + " ";
  }
  for (auto const& side : goal.pieces) {
    text += "|";
    for (int const count : side) {
      text += " " + std::to_string(count);
    }
  }
  return text;
}

TEST(capture_search, agrees_with_an_exhaustive_search_on_small_goals) {
  std::mt19937 random(20261224);
  std::array<std::array<int, 2>, 3> verdicts{}; // [kind of goal][reached]
  int undecided_by_exhaustive = 0;
  for (int sample = 0; sample < 1500; ++sample) {
    int const kind = sample % 3;
    small_goal goal = kind == 0   ? random_goal(random)
                      : kind == 1 ? played_goal(random)
                                  : changed_goal(played_goal(random), random);
    if (!small_enough(goal)) {
      continue;
    }
    board_position const board = board_of(goal, random);
    model_goal const wanted = model_goal_of(board);
    int const exhaustive = exhaustive_search(wanted, exhaustive_limit).decide();
    if (exhaustive < 0) {
      ++undecided_by_exhaustive;
      continue;
    }
    verdicts[static_cast<std::size_t>(kind)]
            [static_cast<std::size_t>(exhaustive)]++;
    capture_sequence sequence;
    capture_search const search =
        search_capture_sequence(board, {.found = &sequence});
    search_verdict const expected =
        exhaustive == 1 ? search_verdict::found : search_verdict::none;
    ASSERT_EQ(search.verdict, expected)
        << "sample " << sample << ": " << text_of(goal);
    if (search.verdict == search_verdict::found) {
      ASSERT_EQ(replay_fault(sequence, wanted), "")
          << "sample " << sample << ": " << text_of(goal) << ", the sequence:\n"
          << describe_sequence(sequence);
    }
  }
  std::cout << "random goals: " << verdicts[0][1] << " reached, "
            << verdicts[0][0] << " not; played: " << verdicts[1][1] << ", "
            << verdicts[1][0] << "; changed: " << verdicts[2][1] << ", "
            << verdicts[2][0] << "; " << undecided_by_exhaustive
            << " left open by the exhaustive search\n";
  // Enough of both answers to judge the search by, on each kind of goal but
  // the played ones, which the model always reaches.
  EXPECT_GT(verdicts[0][0], 50);
  EXPECT_GT(verdicts[0][1], 20);
  EXPECT_GT(verdicts[1][1], 100);
  EXPECT_GT(verdicts[2][0], 50);
  EXPECT_GT(verdicts[2][1], 50);
  EXPECT_EQ(verdicts[1][0], 0);
}

} // namespace

} // namespace wendle
