// The capture sequences a plan has followed and failed with, and the
// filter (sequence_filter.hpp) that asks the capture search for another:
// one the pawns can play on ranks that is none of those that failed where
// they failed.
#pragma once

#include "wendle/board_position.hpp"
#include "wendle/capture_search.hpp"

#include <array>

namespace wendle {

inline constexpr int most_tried_sequences = 6;

struct tried_sequences {
  board_position const* target = nullptr;
  std::array<capture_sequence, most_tried_sequences> sequences{};
  // The step each stopped at, or -1 where it made them all and a later
  // stage stopped.
  std::array<int, most_tried_sequences> failed_steps{};
  int count = 0;

  [[nodiscard]] bool full() const { return count == most_tried_sequences; }
  void add(capture_sequence const& sequence, int failed_step);
};

// Whether found fits the ranks (ranks_fit) and is none of the tried: a
// sequence that stopped at a step refuses every sequence that starts with
// the same steps up to that one, as the board those steps leave is the
// same; one whose steps were all made refuses itself alone. A
// sequence_filter, with the tried_sequences as its context.
bool untried_fitting(capture_sequence const& found, void const* context);

} // namespace wendle
