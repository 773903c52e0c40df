// The analysis on a sample of positions whose second column is a
// reference's verdict (impossible, possible or undecided; see
// tests/data/README.md): how many lines it decides, the CPU time each line
// takes, and its verdicts against the reference's. With --search-only, the
// capture search alone without the start-rank rule, as the reference works.
// With --slowest N PATH, the N lines that took the most CPU time are
// written to PATH in the order of the file, for bench/hard_scaling.sh.
//
//   wendle_uniform_verdicts [--search-only] [--lines N] [--slowest N PATH] FILE
#include "wendle/analyse_position.hpp"
#include "wendle/capture_search.hpp"
#include "wendle/read_fen.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

using namespace wendle;

namespace {

// The order matters: a name's index is the column its lines are counted in, and print_table heads
// the columns from this same array.
constexpr std::array<std::string_view, 3> reference_names{
    "impossible", "possible", "undecided"};

// The reference's column, or -1 for a verdict it does not give.
int reference_of(std::string_view verdict) {
  for (std::size_t index = 0; index < reference_names.size(); ++index) {
    // The whole text after the first tab must match, so a third column or a carriage return at the
    // end of the line makes the verdict unknown and the line is skipped.
    if (verdict == reference_names[index]) {
      return static_cast<int>(index);
    }
  }
  return -1;
}

double thread_seconds() {
  timespec now{};
  // The thread's own CPU clock stands still while the thread waits for the processor or the disk,
  // so other load on the machine disturbs the figures less than wall time would.
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) +
         static_cast<double>(now.tv_nsec) * 1e-9;
}

// A time in the unit that suits it.
void print_time(char const* label, double seconds) {
  // For example, 0.00025 s prints as 250.0 us, 0.25 s as 250.00 ms and 2.5 s as 2.50 s.
  if (seconds < 1e-3) {
    std::printf("%s %.1f us", label, seconds * 1e6);
  } else if (seconds < 1.0) {
    std::printf("%s %.2f ms", label, seconds * 1e3);
  } else {
    std::printf("%s %.2f s", label, seconds);
  }
}

// The line number counts from 1 and includes skipped lines, so write_slowest can find the line
// again by reading the file from the start.
struct line_time {
  double seconds = 0;
  long line = 0;
};

// Takes a copy, as it sorts by time while the caller's list stays in the order of the file.
void print_times(std::vector<line_time> times) {
  if (times.empty()) {
    return;
  }
  std::sort(times.begin(), times.end(),
            [](line_time const& first, line_time const& second) {
              return first.seconds < second.seconds;
            });
  std::size_t const count = times.size();
  double const total = std::accumulate(
      times.begin(), times.end(), 0.0,
      [](double sum, line_time const& time) { return sum + time.seconds; });
  double const median =
      count % 2 == 1
          ? times[count / 2].seconds
          : (times[count / 2 - 1].seconds + times[count / 2].seconds) / 2;
  // The nearest rank: the time at or below which 99 % of the lines take.
  std::size_t const rank = (count * 99 + 99) / 100;
  std::printf("CPU time a line:");
  print_time(" median", median);
  print_time(", mean", total / static_cast<double>(count));
  print_time(", 99th percentile", times[rank - 1].seconds);
  print_time(", worst", times.back().seconds);
  std::printf(" (line %ld)", times.back().line);
  print_time("; total", total);
  std::printf("\n");
}

// Rows against the reference's columns.
template <std::size_t rows>
void print_table(std::array<char const*, rows> const& names,
                 std::array<std::array<long, 3>, rows> const& counts) {
  std::printf("%-32s", "verdict \\ reference");
  for (std::string_view const name : reference_names) {
    std::printf(" %11.*s", static_cast<int>(name.size()), name.data());
  }
  std::printf("\n");
  for (std::size_t row = 0; row < rows; ++row) {
    // Names and counts share the template's row count, so a label without its row of counts does
    // not compile.
    std::printf("%-32s", names.at(row));
    for (long const count : counts.at(row)) {
      std::printf(" %11ld", count);
    }
    std::printf("\n");
  }
}

struct options {
  bool search_only = false;
  long lines = -1; // all
  // Read only when slowest_path is set; read_options sets the two together.
  long slowest = 0;
  char const* slowest_path = nullptr;
  char const* file = nullptr;
};

bool read_options(int argc, char** argv, options& chosen) {
  for (int index = 1; index < argc; ++index) {
    std::string_view const argument = argv[index];
    if (argument == "--search-only") {
      chosen.search_only = true;
    } else if (argument == "--lines" && index + 1 < argc) {
      char* end = nullptr;
      // Stepping index here consumes the number, so the loop does not take it for the file name.
      // An option with too few arguments after it matches neither branch and ends in the refusal
      // at the bottom, as it starts with two dashes.
      chosen.lines = std::strtol(argv[++index], &end, 10);
      // Text such as 10x leaves end at the x; a word or an empty argument parses as 0 and fails
      // the second test.
      if (*end != '\0' || chosen.lines <= 0) {
        return false;
      }
    } else if (argument == "--slowest" && index + 2 < argc) {
      char* end = nullptr;
      chosen.slowest = std::strtol(argv[++index], &end, 10);
      chosen.slowest_path = argv[++index];
      if (*end != '\0' || chosen.slowest <= 0) {
        return false;
      }
    } else if (chosen.file == nullptr && !argument.starts_with("--")) {
      // Only one file is taken: a second plain argument finds file already set and is refused.
      chosen.file = argv[index];
    } else {
      return false;
    }
  }
  return chosen.file != nullptr;
}

// The search's precondition: pawns on ranks 2 to 7 only, one king a side.
bool searchable(board_position const& board) {
  // With --search-only the search is called directly, without the checks analyse_position makes
  // before it, so the caller has to sort out unsuitable positions itself.
  square_set const pawns = board.of(colour::white, man_kind::pawn) |
                           board.of(colour::black, man_kind::pawn);
  return (pawns & back_ranks) == 0 &&
         count_of(board.of(colour::white, man_kind::king)) == 1 &&
         count_of(board.of(colour::black, man_kind::king)) == 1;
}

// What the lines came to: for the analysis, the rows impossible by
// capture-sequence, impossible by another reason, possible and undecided;
// for the search alone, found, none and undecided.
struct tally {
  // Indexed by this program's verdict, then by the reference's. The search alone uses the first
  // three rows and leaves the fourth at zero.
  std::array<std::array<long, 3>, 4> rows{};
  // One entry for each line judged, so its size is the number of lines the report gives; skipped
  // lines are not in it.
  std::vector<line_time> times;
  long undecided = 0;
  long skipped = 0;
};

// The capture search's table, one for the run, as the program keeps one a
// thread: without it the search would stop undecided where the program's
// decides.
capture_search_table* run_table() {
  static auto const table = std::make_unique<capture_search_table>();
  return table.get();
}

void search_line(board_position const& board, std::size_t column, long line,
                 tally& counts) {
  double const start = thread_seconds();
  capture_search_request request;
  request.table = run_table();
  request.start_ranks = false;
  capture_search const search = search_capture_sequence(board, request);
  counts.times.push_back({thread_seconds() - start, line});
  counts.rows.at(static_cast<std::size_t>(search.verdict)).at(column)++;
  counts.undecided += search.verdict == search_verdict::undecided ? 1 : 0;
}

void analyse_line(board_position const& board, std::size_t column, long line,
                  tally& counts) {
  double const start = thread_seconds();
  analysis_settings settings;
  settings.table = run_table();
  position_analysis const analysis = analyse_position(board, settings);
  counts.times.push_back({thread_seconds() - start, line});
  bool const open =
      !analysis.impossible() && analysis.left_open(reason::capture_sequence);
  std::size_t row = 2;
  if (analysis.has(reason::capture_sequence)) {
    row = 0;
  } else if (analysis.impossible()) {
    row = 1;
  } else if (open) {
    row = 3;
  }
  counts.rows.at(row).at(column)++;
  counts.undecided += open ? 1 : 0;
}

// The slowest lines of the file, in its order; false when one cannot be
// written.
bool write_slowest(options const& chosen, std::vector<line_time> times) {
  // Slowest first, so that cutting the list to size keeps the lines wanted. If fewer lines were
  // timed than asked for, all of them are kept.
  std::sort(times.begin(), times.end(),
            [](line_time const& first, line_time const& second) {
              return first.seconds > second.seconds;
            });
  times.resize(
      std::min(times.size(), static_cast<std::size_t>(chosen.slowest)));
  std::vector<long> wanted(times.size());
  std::transform(times.begin(), times.end(), wanted.begin(),
                 [](line_time const& time) { return time.line; });
  std::sort(wanted.begin(), wanted.end());
  std::ifstream input(chosen.file);
  std::ofstream output(chosen.slowest_path);
  long number = 0;
  auto next = wanted.begin();
  for (std::string text; next != wanted.end() && std::getline(input, text);) {
    // Counts each line read, as run does, so that the numbers agree. No number occurs twice in
    // wanted, so stepping next once for a match is enough.
    if (++number == *next) {
      output << text << '\n';
      ++next;
    }
  }
  // Fails if the file ended or could not be opened again before every wanted line was met, or if
  // the output could not be opened or written; the flush brings out errors still held in the
  // buffer.
  return next == wanted.end() && static_cast<bool>(output.flush());
}

tally run(options const& chosen, std::ifstream& input) {
  tally counts;
  long number = 0;
  for (std::string text; (chosen.lines < 0 || number < chosen.lines) &&
                         std::getline(input, text);) {
    ++number;
    std::string_view const line = text;
    std::size_t const tab = line.find('\t');
    int const reference =
        tab == std::string_view::npos ? -1 : reference_of(line.substr(tab + 1));
    // Without a tab this passes the whole line, but reference is then -1 and the line is skipped
    // whatever the FEN gives.
    fen_reading const reading = read_fen(line.substr(0, tab));
    // The order of the tests matters: searchable looks at the position only once the reading is
    // known to have succeeded.
    if (reference < 0 || !reading.ok() ||
        (chosen.search_only && !searchable(reading.position))) {
      ++counts.skipped;
      continue;
    }
    auto const column = static_cast<std::size_t>(reference);
    if (chosen.search_only) {
      search_line(reading.position, column, number, counts);
    } else {
      analyse_line(reading.position, column, number, counts);
    }
  }
  return counts;
}

void report(options const& chosen, tally const& counts) {
  auto const lines = static_cast<long>(counts.times.size());
  std::printf("%s: %ld lines, %s", chosen.file, lines,
              chosen.search_only
                  ? "the capture search alone without the start-rank rule"
                  : "the whole analysis");
  if (counts.skipped > 0) {
    std::printf(" (%ld skipped: no reference verdict, not a FEN, or not a "
                "position the search takes)",
                counts.skipped);
  }
  // Divides by the number of lines judged, so main must not call this with none. With 3 undecided
  // of 200, it prints 98.50 %.
  std::printf("\ndecided: %.2f %% (%ld undecided)\n",
              100.0 * static_cast<double>(lines - counts.undecided) /
                  static_cast<double>(lines),
              counts.undecided);
  print_times(counts.times);
  if (chosen.search_only) {
    print_table<3>({"found", "none", "undecided"},
                   {counts.rows[0], counts.rows[1], counts.rows[2]});
  } else {
    print_table<4>({"impossible by capture-sequence",
                    "impossible by another reason", "possible", "undecided"},
                   counts.rows);
  }
}

} // namespace

int main(int argc, char** argv) {
  options chosen;
  if (!read_options(argc, argv, chosen)) {
    static_cast<void>(
        std::fputs("usage: wendle_uniform_verdicts [--search-only] [--lines N] "
                   "[--slowest N PATH] FILE\n",
                   stderr));
    return 2;
  }
  std::ifstream input(chosen.file);
  if (!input) {
    static_cast<void>(std::fprintf(stderr, "uniform_verdicts: cannot read %s\n",
                                   chosen.file));
    return 2;
  }
  tally const counts = run(chosen, input);
  // Reached also when lines were read but every one was skipped.
  if (counts.times.empty()) {
    static_cast<void>(std::fprintf(stderr, "uniform_verdicts: no lines in %s\n",
                                   chosen.file));
    return 1;
  }
  // The report comes first, so its figures are printed even if writing the slowest lines then
  // fails. Disagreement with the reference shows only in the table and does not change the exit
  // status.
  report(chosen, counts);
  if (chosen.slowest_path != nullptr && !write_slowest(chosen, counts.times)) {
    static_cast<void>(std::fprintf(
        stderr, "uniform_verdicts: cannot write %s\n", chosen.slowest_path));
    return 1;
  }
  return 0;
}
