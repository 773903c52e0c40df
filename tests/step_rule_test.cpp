// The capture model's one step rule (apply_step), which the capture
// search, the planner and the sequence report all step by, held against
// the plain model of tests/capture_model.hpp step by step: on sequences
// the search finds for boards of the uniform sample, every state the rule
// gives has the plain model's files and counts, and the last, with the
// pieces taken by pieces, is the board's own.
#include "capture_model.hpp"
#include "capture_model/capture_model.hpp"
#include "wendle/read_fen.hpp"

#include <gtest/gtest.h>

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
  while (checked < wanted && std::getline(sample, line)) {
    fen_reading const reading = read_fen(line.substr(0, line.find('\t')));
    if (!reading.ok()) {
      continue;
    }
    capture_sequence sequence;
    capture_search const search = search_capture_sequence(
        reading.position, {.limit = 20000, .found = &sequence});
    if (search.verdict != search_verdict::found) {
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
  EXPECT_EQ(checked, wanted);
  // The sample's sequences hold every kind of step, so the rule is held
  // against the plain model on each.
  for (std::size_t kind = 0; kind < kinds_seen.size(); ++kind) {
    EXPECT_TRUE(kinds_seen[kind]) << "no step of kind " << kind;
  }
}

} // namespace

} // namespace wendle
