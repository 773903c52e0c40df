// The capture model's one step rule (apply_step), which the capture
// search, the planner and the sequence report all step by, held against
// the plain model of tests/capture_model.hpp step by step: on sequences
// the search finds for boards of the uniform sample, every state the rule
// gives has the plain model's files and counts, and the last, with the
// pieces taken by pieces, is the board's own.
#include "capture_model.hpp"
#include "capture_model/capture_model.hpp"
#include "capture_search/sequence_filter.hpp"
#include "wendle/read_fen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

namespace wendle {

namespace {

// The fault of the first step at which the rule and the plain model part,
// or empty.
std::string parting_step(capture_sequence const& sequence) {
  capture_state state = start_capture_state;
  model_state plain;
  for (int index = 0; index < sequence.count; ++index) {
    capture_step const& step = sequence.steps[static_cast<std::size_t>(index)];
    if (!play(plain, step)) {
      return "the plain model refuses step " + std::to_string(index + 1);
    }
    apply_step(state, step);
    std::vector<unsigned> const codes = codes_of(plain);
    for (std::size_t file = 0; file < 8; ++file) {
      if (state.files[file] != codes[file]) {
        return "file " + std::string(1, file_letter(static_cast<int>(file))) +
               " differs after step " + std::to_string(index + 1) + ", " +
               describe_step(step);
      }
    }
    for (std::size_t side = 0; side < 2; ++side) {
      for (std::size_t kind = 0; kind < piece_class_count; ++kind) {
        if (state.pieces[side][kind] != plain.pieces[side][kind]) {
          return "the counts differ after step " + std::to_string(index + 1) +
                 ", " + describe_step(step);
        }
      }
    }
  }
  return "";
}

TEST(step_rule, steps_as_the_plain_model_on_found_sequences) {
  std::ifstream sample(WENDLE_UNIFORM_SAMPLE);
  ASSERT_TRUE(sample) << WENDLE_UNIFORM_SAMPLE;
  constexpr int wanted = 120;
  int checked = 0;
  std::array<bool, 5> kinds_seen{};
  std::string line;
  // The first sequences found, wanted of them; then, until every kind of
  // step has come, only sequences with a kind not seen yet.
  auto const all_seen = [&] {
    return std::all_of(kinds_seen.begin(), kinds_seen.end(),
                       [](bool seen) { return seen; });
  };
  auto const brings_a_new_kind = [](capture_sequence const& made,
                                    void const* context) {
    auto const& seen = *static_cast<std::array<bool, 5> const*>(context);
    return std::any_of(made.steps.begin(), made.steps.begin() + made.count,
                       [&](capture_step const& step) {
                         return !seen[static_cast<std::size_t>(step.kind)];
                       });
  };
  while ((checked < wanted || !all_seen()) && std::getline(sample, line)) {
    fen_reading const reading = read_fen(line.substr(0, line.find('\t')));
    if (!reading.ok()) {
      continue;
    }
    capture_sequence sequence;
    capture_search_request const request{.limit = 20000, .found = &sequence};
    long nodes = 0;
    bool const found =
        checked < wanted
            ? search_capture_sequence(reading.position, request).verdict ==
                  search_verdict::found
            : find_accepted_sequence(reading.position, request,
                                     brings_a_new_kind, &kinds_seen, nodes);
    if (!found) {
      continue;
    }
    ++checked;
    EXPECT_EQ(parting_step(sequence), "") << line;
    capture_state last = start_capture_state;
    for (int index = 0; index < sequence.count; ++index) {
      capture_step const& step =
          sequence.steps[static_cast<std::size_t>(index)];
      last = after_step(last, step);
      kinds_seen[static_cast<std::size_t>(step.kind)] = true;
    }
    EXPECT_TRUE(after_piece_captures(last, sequence) ==
                capture_state_of(reading.position))
        << line;
  }
  EXPECT_GE(checked, wanted);
  // The sample's sequences hold every kind of step, so the rule is held
  // against the plain model on each.
  for (std::size_t kind = 0; kind < kinds_seen.size(); ++kind) {
    EXPECT_TRUE(kinds_seen[kind]) << "no step of kind " << kind;
  }
}

} // namespace

} // namespace wendle
