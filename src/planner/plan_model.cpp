// Where the pawns of a state go as a capture sequence's steps are made,
// each step as apply_step makes it.

#include "planner/plan_model.hpp"

#include "capture_model/file_codes.hpp"

#include <algorithm>
#include <cstddef>

namespace wendle {

// Each file as the list of the pawns on it, each by its file and place in
// the state (file * 8 + place), or off_file for a pawn that came onto it;
// the steps change the lists as after_step changes the codes.
pawn_places places_after(capture_state const& state, capture_step const* steps,
                         int count) {
  std::array<std::array<std::uint8_t, 8>, 8> lists{};
  std::array<int, 8> sizes{};
  for (int file = 0; file < 8; ++file) {
    auto const index = static_cast<std::size_t>(file);
    sizes[index] = file_code::length(state.files[index]);
    for (int place = 0; place < sizes[index]; ++place) {
      lists[index][static_cast<std::size_t>(place)] =
          static_cast<std::uint8_t>(file * 8 + place);
    }
  }
  auto const erase = [&](int file, int place) {
    int& size = sizes[static_cast<std::size_t>(file)];
    if (place < size) {
      auto& list = lists[static_cast<std::size_t>(file)];
      std::copy(list.begin() + place + 1, list.begin() + size,
                list.begin() + place);
      --size;
    }
  };
  auto const insert = [&](int file, int place) {
    int& size = sizes[static_cast<std::size_t>(file)];
    if (place <= size && size < 8) {
      auto& list = lists[static_cast<std::size_t>(file)];
      std::copy_backward(list.begin() + place, list.begin() + size,
                         list.begin() + size + 1);
      list[static_cast<std::size_t>(place)] = off_file;
      ++size;
    }
  };
  for (int index = 0; index < count; ++index) {
    capture_step const& step = steps[index];
    switch (step.kind) {
    case step_kind::piece_takes_pawn:
      erase(step.to, step.place);
      break;
    case step_kind::pawn_takes_pawn:
      erase(step.from, step.from_place);
      if (step.place < sizes[step.to]) {
        lists[step.to][step.place] = off_file;
      }
      break;
    case step_kind::pawn_takes_piece:
      erase(step.from, step.from_place);
      insert(step.to, step.place);
      break;
    case step_kind::promotion_capture:
    case step_kind::promotion:
      erase(step.from, step.from_place);
      break;
    }
  }
  pawn_places places{};
  for (auto& file : places) {
    file.fill(off_file);
  }
  for (std::size_t file = 0; file < 8; ++file) {
    for (int place = 0; place < sizes[file]; ++place) {
      unsigned const was = lists[file][static_cast<std::size_t>(place)];
      if (was != off_file) {
        places[was / 8][was % 8] = static_cast<std::uint8_t>(place);
      }
    }
  }
  return places;
}

} // namespace wendle
