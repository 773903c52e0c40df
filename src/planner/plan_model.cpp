// The step rules mirror the capture search's own: a pawn that moves off a
// file is taken out of it; one that takes a pawn takes its place (the
// place's colour changes); one that takes a piece is put in at the place
// the step names; a promoting pawn leaves its file and adds a piece.

#include "planner/plan_model.hpp"

#include "capture_search/file_codes.hpp"

#include <algorithm>
#include <cstddef>

namespace wendle {

piece_class class_of(man_kind kind, board_square square) {
  switch (kind) {
  case man_kind::queen:
    return piece_class::queen;
  case man_kind::rook:
    return piece_class::rook;
  case man_kind::knight:
    return piece_class::knight;
  default:
    return is_light_square(square) ? piece_class::light_bishop
                                   : piece_class::dark_bishop;
  }
}

square_set men_of_class(board_position const& position, colour side,
                        piece_class wanted) {
  switch (wanted) {
  case piece_class::queen:
    return position.of(side, man_kind::queen);
  case piece_class::rook:
    return position.of(side, man_kind::rook);
  case piece_class::knight:
    return position.of(side, man_kind::knight);
  case piece_class::light_bishop:
    return position.of(side, man_kind::bishop) & light_squares;
  case piece_class::dark_bishop:
    return position.of(side, man_kind::bishop) & ~light_squares;
  }
  return 0;
}

plan_state plan_state_of(board_position const& board) {
  plan_state state;
  state.files = file_codes_of(board);
  for (colour const side : both_colours) {
    auto& counts = state.pieces[static_cast<std::size_t>(index_of(side))];
    for (int wanted = 0; wanted < piece_class_count; ++wanted) {
      counts[static_cast<std::size_t>(wanted)] =
          static_cast<std::uint8_t>(count_of(
              men_of_class(board, side, static_cast<piece_class>(wanted))));
    }
  }
  return state;
}

plan_state after_step(plan_state state, capture_step const& step) {
  auto const mover = static_cast<std::size_t>(index_of(step.side));
  std::size_t const other = 1 - mover;
  std::uint8_t& from = state.files[step.from];
  std::uint8_t& into = state.files[step.to];
  auto const code = [](unsigned value) {
    return static_cast<std::uint8_t>(value);
  };
  auto const lose = [&](piece_class taken) {
    state.pieces[other][static_cast<std::size_t>(taken)]--;
  };
  switch (step.kind) {
  case step_kind::piece_takes_pawn:
    into = code(file_code::removed(step.place, into));
    break;
  case step_kind::pawn_takes_pawn:
    from = code(file_code::removed(step.from_place, from));
    into = code(file_code::recoloured(step.place, into));
    break;
  case step_kind::pawn_takes_piece:
    from = code(file_code::removed(step.from_place, from));
    into = code(
        file_code::inserted(step.place, into, static_cast<unsigned>(mover)));
    lose(step.taken);
    break;
  case step_kind::promotion_capture:
    lose(step.taken);
    [[fallthrough]];
  case step_kind::promotion:
    from = code(file_code::removed(step.from_place, from));
    state.pieces[mover][static_cast<std::size_t>(step.promoted)]++;
    break;
  }
  return state;
}

// Each file as the list of the pawns on it, each by its file and place in
// the state (file * 8 + place), or off_file for a pawn that came onto it;
// the steps change the lists as after_step changes the codes.
pawn_places places_after(plan_state const& state, capture_step const* steps,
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

plan_state after_piece_captures(plan_state state,
                                capture_sequence const& sequence) {
  for (std::size_t side = 0; side < 2; ++side) {
    for (std::size_t wanted = 0; wanted < piece_class_count; ++wanted) {
      state.pieces[1 - side][wanted] = static_cast<std::uint8_t>(
          state.pieces[1 - side][wanted] - sequence.by_pieces[side][wanted]);
    }
  }
  return state;
}

} // namespace wendle
