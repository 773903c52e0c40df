// What the capture search aims at, worked out once from the board: the
// goal's files and pieces, its pawns that never moved, and what the bounds
// read of them. Also the goals settled without a search: the start itself,
// and where pieces alone took what is missing.
#pragma once

#include "capture_model/capture_model.hpp"
#include "capture_search/column_bound.hpp"
#include "wendle/capture_search.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace wendle {

// The files of a side's pawns, one entry a pawn, in file order.
struct pawn_file_list {
  int count = 0;
  std::array<std::uint8_t, 16> files{};
};

inline pawn_file_list pawn_files_of(model_files const& files,
                                    std::size_t side) {
  pawn_file_list list;
  for (std::size_t file = 0; file < 8; ++file) {
    file_code::pawn_count const count = file_code::pawn_counts[files[file]];
    int const pawns = side == 0 ? count.whites : count.blacks;
    for (int pawn = 0; pawn < pawns; ++pawn) {
      list.files[static_cast<std::size_t>(list.count++)] =
          static_cast<std::uint8_t>(file);
    }
  }
  return list;
}

// The list without one pawn on each of the files.
inline void drop_files(pawn_file_list& list, file_set files) {
  int kept = 0;
  for (int pawn = 0; pawn < list.count; ++pawn) {
    auto const file = list.files[static_cast<std::size_t>(pawn)];
    file_set const bit = file_bit(file);
    if ((files & bit) != 0) {
      files = static_cast<file_set>(files & ~bit);
    } else {
      list.files[static_cast<std::size_t>(kept++)] = file;
    }
  }
  list.count = kept;
}

struct goal_facts {
  model_files files{};
  std::array<piece_counts, 2> pieces{};
  std::array<int, 2> pawns{};
  model_files whites{};
  model_files blacks{};
  // The goal's pawns but those that never move, and for each side and file
  // the fewest captures that bring a pawn there to a file it can promote
  // from.
  std::array<pawn_file_list, 2> moving_pawns{};
  std::array<std::array<std::uint8_t, 8>, 2> to_promote{};
  // Files whose lowest (highest) pawn has never moved: a white pawn on
  // rank 2 (a black one on rank 7), or the pawn that has just stepped two
  // squares from there. Nothing ever took it, it took nothing, and no pawn
  // ever stood below (above) it, so the search keeps it where it is.
  file_set fixed_bottom = 0;
  file_set fixed_top = 0;
  // Each side's files onto whose far-rank square it never promotes (the
  // request's barred_promotions).
  std::array<file_set, 2> barred{};
  // The goal's files without those pawns, for the column bound.
  std::array<column_bound::goal_column, 8> columns{};
};

// The files without the pawns that never move (the bottom one of the files
// in fixed_bottom, the top one of those in fixed_top), which stay where
// they are in every state.
model_files without_fixed_pawns(model_files const& files, file_set fixed_bottom,
                                file_set fixed_top);

// Whether a board with nothing taken (32 men) is the model's start, the
// only state there is with nothing taken: each file one white pawn below
// one black one, and the start's pieces.
bool start_reached(board_position const& board);

// What the shortcuts and the memory of searches read: the files, the
// counts and the pawns that never moved.
goal_facts goal_of(board_position const& board,
                   capture_search_request const& request);

// The rest, which only the search itself reads.
void complete_goal(goal_facts& goal);

// Whether pieces alone took every man missing, with no pawn off its file
// and no piece beyond the start's; found receives that sequence when not
// null.
bool taken_by_pieces(goal_facts const& goal, capture_sequence* found);

} // namespace wendle
