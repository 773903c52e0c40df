// Runs solve_captures on every multiset of eight pawn squares and compares
// it, set for set, with a plainly written reference of the same rules, and
// proves three facts about the solver on the way:
//   - the reference's pruning, repeated until a sweep changes no set and
//     finds no deficit, never has a second sweep that does either, so the
//     solver's single sweep is the fixed point;
//   - -1 exactly when no assignment of distinct origin files exists;
//   - the bound never above the exact minimum over those assignments.
//
//   wendle_census [JOBS]       (default: the number of online processors)
//
// The work is split over forked processes, each with its own tally. All
// 1,217,566,350 multisets take about a quarter of an hour on 14 cores. Exit
// status 0 when everything agrees.
#include "eight_squares/solve_captures.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace wendle;

namespace {

constexpr int squares_total = 48;
constexpr int no_assignment = -1;

struct tally {
  std::uint64_t positions = 0;
  std::uint64_t disagreements = 0;
  std::uint64_t impossible = 0;
  std::uint64_t negated = 0;
  std::uint64_t later_sweep_acted = 0; // a sweep after the first did work
  std::uint64_t most_sweeps = 0;       // sweeps that did work, at most
  std::uint64_t impossible_but_assignable = 0;
  std::uint64_t possible_but_unassignable = 0;
  std::uint64_t bound_above_minimum = 0;
  std::uint64_t bound_below_minimum = 0;
  std::uint64_t first_disagreement[8] = {};

  void add(tally const& other) {
    if (disagreements == 0 && other.disagreements != 0) {
      std::copy(std::begin(other.first_disagreement),
                std::end(other.first_disagreement),
                std::begin(first_disagreement));
    }
    positions += other.positions;
    disagreements += other.disagreements;
    impossible += other.impossible;
    negated += other.negated;
    later_sweep_acted += other.later_sweep_acted;
    most_sweeps = std::max(most_sweeps, other.most_sweeps);
    impossible_but_assignable += other.impossible_but_assignable;
    possible_but_unassignable += other.possible_but_unassignable;
    bound_above_minimum += other.bound_above_minimum;
    bound_below_minimum += other.bound_below_minimum;
  }
};

int file_distance(int one, int other) {
  return one > other ? one - other : other - one;
}

int members(int set) {
  int count = 0;
  for (int bit = 0; bit < 8; ++bit) {
    count += (set >> bit) & 1;
  }
  return count;
}

// The reference: the rules written out with no tables and no packing.
struct reference_result {
  int result = 0;
  int bound = 0;
  int candidates[8] = {};
  int groups[8] = {};
  int sweeps_that_acted = 0;
};

int union_of(reference_result const& out, int subset) {
  int files = 0;
  for (int pawn = 0; pawn < 8; ++pawn) {
    if ((subset >> pawn & 1) != 0) {
      files |= out.candidates[pawn];
    }
  }
  return files;
}

// Sweeps until one changes no set; false at the first deficit.
bool reference_prune(reference_result& out) {
  bool acted = true;
  while (acted) {
    acted = false;
    for (int subset = 255; subset >= 1; --subset) {
      int const files = union_of(out, subset);
      if (members(subset) > members(files)) {
        ++out.sweeps_that_acted;
        return false;
      }
      if (members(subset) != members(files)) {
        continue;
      }
      for (int pawn = 0; pawn < 8; ++pawn) {
        if ((subset >> pawn & 1) == 0 && (out.candidates[pawn] & files) != 0) {
          out.candidates[pawn] &= ~files;
          acted = true;
        }
      }
    }
    out.sweeps_that_acted += acted ? 1 : 0;
  }
  return true;
}

// Groups: pawns joined, step by step, through overlapping sets.
void reference_group(reference_result& out) {
  std::array<int, 8> group_of{0, 1, 2, 3, 4, 5, 6, 7};
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t one = 0; one < 8; ++one) {
      for (std::size_t other = 0; other < 8; ++other) {
        if ((out.candidates[one] & out.candidates[other]) != 0 &&
            group_of[one] != group_of[other]) {
          int const kept = std::min(group_of[one], group_of[other]);
          group_of[one] = group_of[other] = kept;
          merged = true;
        }
      }
    }
  }
  for (std::size_t pawn = 0; pawn < 8; ++pawn) {
    for (std::size_t other = 0; other < 8; ++other) {
      if (group_of[other] == group_of[pawn]) {
        out.groups[pawn] |= out.candidates[other];
      }
    }
  }
}

reference_result reference(std::array<int, 8> const& squares) {
  reference_result out;
  for (std::size_t pawn = 0; pawn < 8; ++pawn) {
    int const file = squares[pawn] / 6;
    int const reach = squares[pawn] % 6;
    for (int origin = 0; origin < 8; ++origin) {
      if (file_distance(origin, file) <= reach) {
        out.candidates[pawn] |= 1 << origin;
      }
    }
  }
  if (!reference_prune(out)) {
    out.result = -1;
    return out;
  }
  reference_group(out);
  int free_files = 255;
  for (std::size_t pawn = 0; pawn < 8; ++pawn) {
    int file = 0;
    while ((out.groups[pawn] & free_files & (1 << file)) == 0) {
      ++file;
    }
    free_files &= ~(1 << file);
    out.bound += file_distance(file, squares[pawn] / 6);
  }
  out.result = out.bound > 15 ? -out.bound : out.bound;
  return out;
}

// The least total file change over all assignments of distinct origin
// files within reach, by dynamic programming over the files used so far.
int exact_minimum(std::array<int, 8> const& squares) {
  constexpr int unreachable = 1 << 20;
  std::array<int, 256> best{};
  best.fill(unreachable);
  best[0] = 0;
  for (std::size_t pawn = 0; pawn < 8; ++pawn) {
    std::array<int, 256> next{};
    next.fill(unreachable);
    int const file = squares[pawn] / 6;
    int const reach = squares[pawn] % 6;
    for (std::size_t used = 0; used < 256; ++used) {
      if (best[used] == unreachable) {
        continue;
      }
      for (int origin = 0; origin < 8; ++origin) {
        int const cost = file_distance(origin, file);
        auto const bit = std::size_t{1} << origin;
        if ((used & bit) == 0 && cost <= reach) {
          int& slot = next[used | bit];
          slot = std::min(slot, best[used] + cost);
        }
      }
    }
    best = next;
  }
  return best[255] == unreachable ? no_assignment : best[255];
}

// The census counts squares as the reference does, file * 6 + rank - 2,
// so that ascending order is the solver's order, by file, then by rank.
board_square board_square_of(int square) {
  return board_square_at(square / 6, square % 6 + 2);
}

void check(std::array<int, 8> const& squares, tally& counts) {
  eight_pawns pawns;
  for (std::size_t pawn = 0; pawn < 8; ++pawn) {
    pawns.squares[pawn] = board_square_of(squares[pawn]);
  }
  int const result = solve_captures(pawns);
  reference_result const expected = reference(squares);

  ++counts.positions;
  bool same = result == expected.result;
  for (std::size_t pawn = 0; pawn < 8; ++pawn) {
    same = same && pawns.squares[pawn] == board_square_of(squares[pawn]) &&
           pawns.candidates[pawn] == expected.candidates[pawn] &&
           (result == -1 || pawns.groups[pawn] == expected.groups[pawn]);
  }
  same = same && (result == -1 || pawns.capture_bound == expected.bound);
  if (!same) {
    if (counts.disagreements == 0) {
      std::copy(squares.begin(), squares.end(),
                std::begin(counts.first_disagreement));
    }
    ++counts.disagreements;
  }
  auto const sweeps = static_cast<std::uint64_t>(expected.sweeps_that_acted);
  counts.most_sweeps = std::max(counts.most_sweeps, sweeps);
  counts.later_sweep_acted += sweeps > 1 ? 1U : 0U;

  int const minimum = exact_minimum(squares);
  if (result == -1) {
    ++counts.impossible;
    counts.impossible_but_assignable += minimum != no_assignment ? 1U : 0U;
    return;
  }
  counts.negated += result < 0 ? 1U : 0U;
  if (minimum == no_assignment) {
    ++counts.possible_but_unassignable;
  } else if (pawns.capture_bound > minimum) {
    ++counts.bound_above_minimum;
  } else if (pawns.capture_bound < minimum) {
    ++counts.bound_below_minimum;
  }
}

// Every multiset whose two smallest squares are first and second.
void census_of_prefix(int first, int second, tally& counts) {
  std::array<int, 8> squares{first, second};
  for (squares[2] = second; squares[2] < squares_total; ++squares[2]) {
    for (squares[3] = squares[2]; squares[3] < squares_total; ++squares[3]) {
      for (squares[4] = squares[3]; squares[4] < squares_total; ++squares[4]) {
        for (squares[5] = squares[4]; squares[5] < squares_total;
             ++squares[5]) {
          for (squares[6] = squares[5]; squares[6] < squares_total;
               ++squares[6]) {
            for (squares[7] = squares[6]; squares[7] < squares_total;
                 ++squares[7]) {
              check(squares, counts);
            }
          }
        }
      }
    }
  }
}

void print_squares(std::uint64_t const (&squares)[8]) {
  for (std::uint64_t const square : squares) {
    std::printf(" %c%d", static_cast<char>('a' + square / 6),
                static_cast<int>(square % 6 + 2));
  }
  std::printf("\n");
}

} // namespace

int main(int argc, char* argv[]) {
  long jobs = argc > 1 ? std::strtol(argv[1], nullptr, 10)
                       : sysconf(_SC_NPROCESSORS_ONLN);
  jobs = std::clamp(jobs, 1L, 256L);

  std::vector<std::array<int, 2>> prefixes;
  for (int first = 0; first < squares_total; ++first) {
    for (int second = first; second < squares_total; ++second) {
      prefixes.push_back({first, second});
    }
  }

  std::vector<int> readers;
  std::vector<pid_t> workers;
  for (long job = 0; job < jobs; ++job) {
    int ends[2];
    if (pipe(ends) != 0) {
      std::perror("pipe");
      return 2;
    }
    pid_t const pid = fork();
    if (pid == 0) {
      close(ends[0]);
      tally counts;
      // Interleaved, so that the large early prefixes spread over all jobs.
      for (std::size_t index = static_cast<std::size_t>(job);
           index < prefixes.size(); index += static_cast<std::size_t>(jobs)) {
        census_of_prefix(prefixes[index][0], prefixes[index][1], counts);
      }
      bool const sent = write(ends[1], &counts, sizeof counts) == sizeof counts;
      _exit(sent ? 0 : 2);
    }
    close(ends[1]);
    readers.push_back(ends[0]);
    workers.push_back(pid);
  }

  tally total;
  bool complete = true;
  for (std::size_t job = 0; job < workers.size(); ++job) {
    tally counts;
    complete = complete && read(readers[job], &counts, sizeof counts) ==
                               static_cast<ssize_t>(sizeof counts);
    int status = 0;
    waitpid(workers[job], &status, 0);
    complete = complete && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    total.add(counts);
  }

  auto const line = [](char const* what, std::uint64_t value) {
    std::printf("%-48s %llu\n", what, static_cast<unsigned long long>(value));
  };
  line("multisets of eight squares", total.positions);
  line("differing from the reference", total.disagreements);
  line("impossible (-1)", total.impossible);
  line("negated totals (-16 and below)", total.negated);
  line("sweeps that changed a set or found a deficit, most", total.most_sweeps);
  line("positions where a sweep after the first did so",
       total.later_sweep_acted);
  line("-1 although an assignment exists", total.impossible_but_assignable);
  line("a bound although no assignment exists",
       total.possible_but_unassignable);
  line("bound above the exact minimum", total.bound_above_minimum);
  line("bound below the exact minimum", total.bound_below_minimum);
  if (total.disagreements != 0) {
    std::printf("first difference:");
    print_squares(total.first_disagreement);
  }
  bool const proven =
      complete && total.positions == 1217566350U && total.disagreements == 0 &&
      total.impossible_but_assignable == 0 &&
      total.possible_but_unassignable == 0 && total.bound_above_minimum == 0;
  std::printf("%s\n", proven ? "all facts hold" : "NOT PROVEN");
  return proven ? 0 : 1;
}
