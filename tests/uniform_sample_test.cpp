// The capture search on the project's uniform sample (tests/data), against
// the verdicts of a reference search of the plain model that does not use
// the start-rank rule. Every sequence found replays in the plain model of
// tests/capture_model.hpp; no found on a line the reference rules out, no
// none on a line it reaches; few lines left undecided. With the start-rank
// rule the search may rule out a line the reference reaches, but only one
// it reaches without the rule.
//
// Slow while a line can take the search half a second, so it is a
// program and a CTest entry of its own (label uniform_sample). For local
// runs the environment sets:
//   WENDLE_SAMPLE_FILE   the TSV to read (default tests/data/uniform2k.tsv)
//   WENDLE_SAMPLE_LINES  how many of its first lines to take (default all)
//   WENDLE_SAMPLE_LIMIT  the search limit a line (default the search's
//                        own; below it, undecided lines are counted but
//                        not judged)
//   WENDLE_SAMPLE_JOBS   threads (default every core)
#include "capture_model.hpp"
#include "search_table.hpp"
#include "wendle/analyse_position.hpp"
#include "wendle/capture_search.hpp"
#include "wendle/read_fen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace wendle {

namespace {

// A whole number from the environment, or the fallback when it is unset.
long setting(char const* name, long fallback) {
  char const* const text = std::getenv(name); // NOLINT(concurrency-mt-unsafe)
  if (text == nullptr || *text == '\0') {
    return fallback;
  }
  char* end = nullptr;
  long const value = std::strtol(text, &end, 10);
  if (*end != '\0' || value <= 0) {
    ADD_FAILURE() << name << "=" << text << " is not a positive number";
    return fallback;
  }
  return value;
}

std::string sample_path() {
  char const* const text =
      std::getenv("WENDLE_SAMPLE_FILE"); // NOLINT(concurrency-mt-unsafe)
  return text != nullptr && *text != '\0' ? text : WENDLE_UNIFORM_SAMPLE;
}

enum class reference : std::uint8_t { impossible, possible, undecided };

struct sample_line {
  int number = 0;
  std::string fen;
  reference verdict = reference::undecided;
};

std::vector<sample_line> read_sample(std::string const& path, long most) {
  std::ifstream input(path);
  std::vector<sample_line> lines;
  if (!input) {
    ADD_FAILURE() << "cannot read " << path;
    return lines;
  }
  std::string text;
  for (int number = 1;
       static_cast<long>(lines.size()) < most && std::getline(input, text);
       ++number) {
    std::size_t const tab = text.find('\t');
    std::string const verdict =
        tab == std::string::npos ? "" : text.substr(tab + 1);
    sample_line line{number, text.substr(0, tab), reference::undecided};
    if (verdict == "impossible") {
      line.verdict = reference::impossible;
    } else if (verdict == "possible") {
      line.verdict = reference::possible;
    } else if (verdict != "undecided") {
      ADD_FAILURE() << path << ":" << number << ": no verdict in \"" << text
                    << "\"";
      continue;
    }
    lines.push_back(line);
  }
  return lines;
}

struct search_outcome {
  search_verdict verdict = search_verdict::undecided;
  std::string fault; // the replay's, for a sequence found
  std::string steps; // the sequence found, in words
};

struct line_outcome {
  bool readable = false;
  search_outcome plain;       // start_ranks off, as the reference
  search_outcome start_ranks; // the default
};

search_outcome search_line(board_position const& board,
                           board_square just_stepped, bool start_ranks,
                           long limit) {
  capture_sequence sequence;
  capture_search const search =
      search_capture_sequence(board, {.just_stepped = just_stepped,
                                      .limit = limit,
                                      .found = &sequence,
                                      .table = test_search_table(),
                                      .start_ranks = start_ranks});
  search_outcome outcome{search.verdict, {}, {}};
  if (search.verdict == search_verdict::found) {
    outcome.fault =
        replay_fault(sequence, model_goal_of(board, just_stepped, start_ranks));
    outcome.steps = describe_sequence(sequence);
  }
  return outcome;
}

// The search's precondition, which every line of the sample meets.
bool searchable(board_position const& board) {
  square_set const pawns = board.of(colour::white, man_kind::pawn) |
                           board.of(colour::black, man_kind::pawn);
  return (pawns & back_ranks) == 0 &&
         count_of(board.of(colour::white, man_kind::king)) == 1 &&
         count_of(board.of(colour::black, man_kind::king)) == 1;
}

line_outcome judge(sample_line const& line, long limit) {
  line_outcome outcome;
  fen_reading const reading = read_fen(line.fen);
  if (!reading.ok() || !searchable(reading.position)) {
    return outcome;
  }
  outcome.readable = true;
  board_square const just_stepped =
      analyse_position(reading.position, {.capture_search = false})
          .just_stepped();
  outcome.plain = search_line(reading.position, no_square, false, limit);
  outcome.start_ranks =
      search_line(reading.position, just_stepped, true, limit);
  return outcome;
}

struct run_settings {
  long limit = default_search_limit; // a search
  long jobs = 1;                     // threads
};

std::vector<line_outcome> judge_all(std::vector<sample_line> const& lines,
                                    run_settings const& run) {
  std::vector<line_outcome> outcomes(lines.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t index = next++; index < lines.size(); index = next++) {
      outcomes[index] = judge(lines[index], run.limit);
    }
  };
  std::vector<std::thread> threads;
  for (long job = 1; job < run.jobs; ++job) {
    threads.emplace_back(work);
  }
  work();
  for (std::thread& thread : threads) {
    thread.join();
  }
  return outcomes;
}

constexpr std::array<char const*, 3> verdict_names{"found", "none",
                                                   "undecided"};
constexpr std::array<char const*, 3> reference_names{"impossible", "possible",
                                                     "undecided"};

char const* name_of(search_verdict verdict) {
  return verdict_names.at(static_cast<std::size_t>(verdict));
}

// Search verdicts (columns) against the reference's (rows).
void print_table(char const* title, std::vector<sample_line> const& lines,
                 std::vector<line_outcome> const& outcomes,
                 search_outcome line_outcome::*which) {
  std::array<std::array<int, 3>, 3> counts{};
  for (std::size_t index = 0; index < lines.size(); ++index) {
    if (outcomes[index].readable) {
      counts.at(static_cast<std::size_t>(lines[index].verdict))
          .at(static_cast<std::size_t>((outcomes[index].*which).verdict))++;
    }
  }
  std::cout << title << "\n  " << std::left << std::setw(12) << "reference"
            << std::right;
  for (char const* name : verdict_names) {
    std::cout << std::setw(11) << name;
  }
  std::cout << "\n";
  for (std::size_t row = 0; row < 3; ++row) {
    std::cout << "  " << std::left << std::setw(12) << reference_names.at(row)
              << std::right;
    for (int const count : counts.at(row)) {
      std::cout << std::setw(11) << count;
    }
    std::cout << "\n";
  }
}

TEST(uniform_sample, search_agrees_with_the_reference) {
  long const limit = setting("WENDLE_SAMPLE_LIMIT", default_search_limit);
  long const jobs = setting(
      "WENDLE_SAMPLE_JOBS",
      std::max(1L, static_cast<long>(std::thread::hardware_concurrency())));
  std::string const path = sample_path();
  std::vector<sample_line> const lines =
      read_sample(path, setting("WENDLE_SAMPLE_LINES", 1L << 30));
  ASSERT_FALSE(lines.empty()) << path;
  std::vector<line_outcome> const outcomes = judge_all(lines, {limit, jobs});

  int decided_by_reference = 0;
  int undecided = 0;
  std::ostringstream undecided_lines;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    sample_line const& line = lines[index];
    line_outcome const& outcome = outcomes[index];
    std::string const where =
        path + ":" + std::to_string(line.number) + ": " + line.fen +
        " (reference " +
        reference_names.at(static_cast<std::size_t>(line.verdict)) + ")";
    if (!outcome.readable) {
      ADD_FAILURE() << where << ": not a position the search takes";
      continue;
    }
    decided_by_reference += line.verdict != reference::undecided ? 1 : 0;
    for (search_outcome const* search :
         {&outcome.plain, &outcome.start_ranks}) {
      bool const ranks = search == &outcome.start_ranks;
      std::string const rule =
          ranks ? " with the start-rank rule" : " without the start-rank rule";
      if (search->verdict != search_verdict::found) {
        continue;
      }
      if (!search->fault.empty()) {
        ADD_FAILURE() << where << ": the sequence found" << rule
                      << " does not replay: " << search->fault << "\n"
                      << search->steps;
      } else if (line.verdict == reference::impossible) {
        ADD_FAILURE() << "\n\n*** THE REFERENCE IS WRONG: a sequence replays "
                         "in the plain model to a line it calls impossible "
                         "***\n"
                      << where << "\nfound" << rule << "; the sequence:\n"
                      << search->steps << "\n";
      }
    }
    if (outcome.plain.verdict == search_verdict::none &&
        line.verdict == reference::possible) {
      ADD_FAILURE() << where << ": none without the start-rank rule";
    }
    // The rule only takes sequences away.
    if (outcome.start_ranks.verdict == search_verdict::found &&
        outcome.plain.verdict == search_verdict::none) {
      ADD_FAILURE() << where
                    << ": found with the start-rank rule, none without it";
    }
    if (outcome.start_ranks.verdict == search_verdict::none &&
        line.verdict == reference::possible &&
        outcome.plain.verdict != search_verdict::found) {
      ADD_FAILURE() << where
                    << ": none with the start-rank rule, and without it "
                    << name_of(outcome.plain.verdict) << ", not found";
    }
    if (outcome.plain.verdict == search_verdict::undecided) {
      ++undecided;
      undecided_lines << "  " << line.number << "\t" << line.fen << "\t"
                      << reference_names.at(
                             static_cast<std::size_t>(line.verdict))
                      << "\n";
    }
  }

  std::cout << lines.size() << " lines of " << path << ", search limit "
            << limit << ", " << jobs << " threads\n";
  print_table("Without the start-rank rule:", lines, outcomes,
              &line_outcome::plain);
  print_table("With the start-rank rule:", lines, outcomes,
              &line_outcome::start_ranks);
  std::cout << undecided << " undecided without the start-rank rule"
            << (undecided > 0 ? ":\n" : "\n") << undecided_lines.str();
  if (limit >= default_search_limit) {
    // At most 3 % of the lines the reference decides. The search runs here
    // on every line, those that cheaper checks settle among them, where
    // the analysis runs it only on the rest: what share of a sample the
    // analysis decides is bench/uniform_search.sh's figure.
    EXPECT_LE(undecided * 100, 3 * decided_by_reference)
        << undecided << " undecided of " << decided_by_reference
        << " lines the reference decides";
  } else {
    std::cout << "(below the default limit: undecided lines not judged)\n";
  }
}

} // namespace

} // namespace wendle
