// The capture search's goal, read off the board once a search.

#include "capture_search/search_goal.hpp"

#include <algorithm>

namespace wendle {

model_files without_fixed_pawns(model_files const& files, file_set fixed_bottom,
                                file_set fixed_top) {
  model_files codes = files;
  for (int file = 0; file < 8; ++file) {
    auto& code = codes[file];
    if (has_file(fixed_top, file)) {
      code = static_cast<std::uint8_t>(
          file_code::removed(file_code::length(code) - 1, code));
    }
    if (has_file(fixed_bottom, file)) {
      code = static_cast<std::uint8_t>(file_code::removed(0, code));
    }
  }
  return codes;
}

namespace {

// The files whose lowest (highest) pawn has never moved.
void find_fixed_files(board_position const& board, board_square just_stepped,
                      goal_facts& goal) {
  square_set const white_pawns = board.of(colour::white, man_kind::pawn);
  square_set const black_pawns = board.of(colour::black, man_kind::pawn);
  // Rank 2 (rank 7) as file bits: square a2 is bit 8, a7 bit 48.
  goal.fixed_bottom = static_cast<file_set>(white_pawns >> 8U);
  goal.fixed_top = static_cast<file_set>(black_pawns >> 48U);
  if (just_stepped != no_square) {
    file_set const bit = file_bit(board_file(just_stepped));
    if ((white_pawns & square_bit(just_stepped)) != 0) {
      goal.fixed_bottom |= bit;
    } else {
      goal.fixed_top |= bit;
    }
  }
}

// The goal's pawns that move, and how far each file is from one a pawn can
// promote from: a white pawn from no file whose top pawn stays for good, a
// black one from no file whose bottom pawn does.
void find_pawn_needs(goal_facts& goal) {
  for (std::size_t side = 0; side < 2; ++side) {
    file_set const fixed = side == 0 ? goal.fixed_bottom : goal.fixed_top;
    file_set const blocked = side == 0 ? goal.fixed_top : goal.fixed_bottom;
    goal.moving_pawns[side] = pawn_files_of(goal.files, side);
    drop_files(goal.moving_pawns[side], fixed);
    auto const open = static_cast<file_set>(~blocked);
    for (std::size_t file = 0; file < 8; ++file) {
      // No file to promote from at all is as good as one beyond reach.
      std::uint8_t const steps = file_code::nearest_steps[open][file];
      goal.to_promote[side][file] = steps == 8 ? 100 : steps;
    }
  }
}

// Whether each file holds one white pawn below one black one, the start's
// files, by whole sets: the pawns of each colour fill all eight files,
// eight of them, and no black pawn is on or below a white one's square.
constexpr bool on_start_files(square_set white, square_set black) {
  auto const files_of = [](square_set pawns) {
    for (unsigned shift = 32; shift >= 8; shift /= 2) {
      pawns |= pawns >> shift;
    }
    return pawns & 0xFFU;
  };
  square_set at_or_below_white = white;
  for (unsigned shift = 8; shift <= 32; shift *= 2) {
    at_or_below_white |= at_or_below_white >> shift;
  }
  return count_of(white) == 8 && count_of(black) == 8 &&
         files_of(white) == 0xFFU && files_of(black) == 0xFFU &&
         (black & at_or_below_white) == 0;
}

static_assert(on_start_files(0xFF00U, 0x00FF000000000000U) &&
              on_start_files(0x10EF0000U, 0x00EF001000000000U) &&
              !on_start_files(0x00FF000000000000U, 0xFF00U) &&
              !on_start_files(0xFF0000U, 0x00FE000000000100U));

constexpr bool just_two(square_set squares) {
  return squares != 0 && just_one(squares & (squares - 1));
}

// pieces_by_class(board, side) == start_pieces, without counting.
constexpr bool has_start_pieces(board_position const& board, colour side) {
  square_set const bishops = board.of(side, man_kind::bishop);
  return just_one(board.of(side, man_kind::queen)) &&
         just_two(board.of(side, man_kind::rook)) &&
         just_two(board.of(side, man_kind::knight)) &&
         just_one(bishops & light_squares) &&
         just_one(bishops & ~light_squares);
}

static_assert(just_one(0x10) && !just_one(0) && !just_one(0x11) &&
              just_two(0x11) && !just_two(0x10) && !just_two(0x111));

} // namespace

goal_facts goal_of(board_position const& board,
                   capture_search_request const& request) {
  goal_facts goal;
  goal.files = model_files{file_codes_of(board)};
  if (request.start_ranks) {
    find_fixed_files(board, request.just_stepped, goal);
  }
  goal.barred = request.barred_promotions;
  for (colour const side : both_colours) {
    auto const index = static_cast<std::size_t>(index_of(side));
    goal.pieces[index] = pieces_by_class(board, side);
    goal.pawns[index] = count_of(board.of(side, man_kind::pawn));
  }
  return goal;
}

bool start_reached(board_position const& board) {
  return std::all_of(
             both_colours.begin(), both_colours.end(),
             [&](colour side) { return has_start_pieces(board, side); }) &&
         on_start_files(board.of(colour::white, man_kind::pawn),
                        board.of(colour::black, man_kind::pawn));
}

void complete_goal(goal_facts& goal) {
  for (std::size_t file = 0; file < 8; ++file) {
    file_code::pawn_count const count =
        file_code::pawn_counts[goal.files[file]];
    goal.whites[file] = count.whites;
    goal.blacks[file] = count.blacks;
  }
  find_pawn_needs(goal);
  model_files const moving =
      without_fixed_pawns(goal.files, goal.fixed_bottom, goal.fixed_top);
  for (int file = 0; file < 8; ++file) {
    auto const index = static_cast<std::size_t>(file);
    goal.columns[index] = {moving[index], has_file(goal.fixed_top, file),
                           has_file(goal.fixed_bottom, file)};
  }
}

// Where no pawn has left its file and no piece is beyond the start's, the
// men missing were taken by pieces: the pawns first, file by file, then
// the pieces. The model lets a piece take any pawn, and nothing else has
// to happen, so that is a sequence.
bool taken_by_pieces(goal_facts const& goal, capture_sequence* found) {
  for (std::size_t side = 0; side < 2; ++side) {
    for (std::size_t kind = 0; kind < piece_class_count; ++kind) {
      if (goal.pieces[side][kind] > start_pieces[kind]) {
        return false;
      }
    }
  }
  constexpr std::uint8_t empty = 1;
  constexpr std::uint8_t white = 0b10;
  constexpr std::uint8_t black = 0b11;
  if (!std::all_of(goal.files.begin(), goal.files.end(), [](std::uint8_t code) {
        return code == empty || code == white || code == black ||
               code == start_file_code;
      })) {
    return false;
  }
  if (found == nullptr) {
    return true;
  }
  for (int file = 0; file < 8; ++file) {
    std::uint8_t const code = goal.files[file];
    auto const take = [&](colour taker, int place) {
      found->steps[static_cast<std::size_t>(found->count++)] =
          step_of(step_kind::piece_takes_pawn, taker, file, place, file, place);
    };
    bool const white_gone = code == empty || code == black;
    if (white_gone) {
      take(colour::black, 0);
    }
    if (code == empty || code == white) {
      take(colour::white, white_gone ? 0 : 1);
    }
  }
  for (std::size_t side = 0; side < 2; ++side) {
    for (std::size_t kind = 0; kind < piece_class_count; ++kind) {
      found->by_pieces[side][kind] = static_cast<std::uint8_t>(
          start_pieces[kind] - goal.pieces[1 - side][kind]);
    }
  }
  return true;
}

} // namespace wendle
