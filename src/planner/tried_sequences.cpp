// The sequences tried and the filter for another (tried_sequences.hpp).

#include "planner/tried_sequences.hpp"

#include "capture_search/sequence_ranks.hpp"

#include <algorithm>
#include <cstddef>

namespace wendle {

namespace {

bool starts_as(capture_sequence const& found, capture_sequence const& failed,
               int steps) {
  // The count is tested first, so std::equal never compares past the steps found holds; steps must
  // not exceed failed's own count.
  return found.count >= steps &&
         std::equal(failed.steps.begin(), failed.steps.begin() + steps,
                    found.steps.begin());
}

bool same_sequence(capture_sequence const& found,
                   capture_sequence const& tried) {
  return found.count == tried.count && starts_as(found, tried, tried.count) &&
         found.by_pieces == tried.by_pieces;
}

} // namespace

void tried_sequences::add(capture_sequence const& sequence, int failed_step) {
  // Once all six slots are taken, a further sequence is dropped and the earlier ones stay.
  if (full()) {
    return;
  }
  auto const slot = static_cast<std::size_t>(count++);
  sequences[slot] = sequence;
  failed_steps[slot] = failed_step;
}

bool untried_fitting(capture_sequence const& found, void const* context) {
  // The context's target must be set before the search calls this, as ranks_fit reads it below.
  auto const& tried = *static_cast<tried_sequences const*>(context);
  for (int index = 0; index < tried.count; ++index) {
    auto const slot = static_cast<std::size_t>(index);
    capture_sequence const& failed = tried.sequences[slot];
    int const step = tried.failed_steps[slot];
    // Steps count from 0, so a failure at step 2 compares the first three steps, while -1 compares
    // the whole sequence, by_pieces included.
    if (step >= 0 ? starts_as(found, failed, step + 1)
                  : same_sequence(found, failed)) {
      return false;
    }
  }
  return ranks_fit(found, *tried.target);
}

} // namespace wendle
