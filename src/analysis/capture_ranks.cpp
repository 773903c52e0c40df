// Why a position none of whose capture sequences fits the ranks is
// impossible. A game's captures and promotions, in the order they were
// made, are a sequence of the capture model that ends in the position's
// files and pieces (its pieces' captures of pieces put last, which changes
// no file). The capture search, run to the end with past_goal, meets that
// sequence or one that stands for it (capture_search's shortcuts each keep
// a sequence of every game in some form: queens, rooks and knights swapped,
// a piece's capture of a pawn made as soon as the pawn has arrived, a run
// of one colour's pawns on a file moved from its lowest pawn); and the
// looser rank check (sequence_may_fit) refuses a sequence only where no
// game stands behind it in any of those forms, as its file says. So a
// complete search all of whose sequences the check refused finds no game.
// A search stopped at its limit proves nothing, and neither does a check
// that gave up on too many choices (it takes the sequence then).

#include "analysis/capture_ranks.hpp"

#include "capture_model/capture_model.hpp"
#include "capture_search/sequence_filter.hpp"
#include "capture_search/sequence_ranks.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace wendle {

namespace {

// The filter's context, which it counts in.
struct rank_check {
  board_position const* target;
  capture_sequence* first_refused;
  mutable std::int64_t sequences = 0;
  mutable std::int64_t refused = 0;
};

bool fits_ranks(capture_sequence const& sequence, void const* context) {
  auto const& check = *static_cast<rank_check const*>(context);
  ++check.sequences;
  if (sequence_may_fit(sequence, *check.target)) {
    return true;
  }
  if (check.refused++ == 0 && check.first_refused != nullptr) {
    *check.first_refused = sequence;
  }
  return false;
}

// The pawns of a file from rank 2 up, as (rank, colour) in a byte each.
struct file_pawns {
  std::array<std::uint8_t, 6> pawns{};
  int count = 0;
};

file_pawns pawns_on(square_set white, square_set black, int file) {
  file_pawns found;
  for (int rank = 2; rank <= 7; ++rank) {
    square_set const bit = square_bit(board_square_at(file, rank));
    if (((white | black) & bit) != 0) {
      found.pawns[static_cast<std::size_t>(found.count++)] =
          static_cast<std::uint8_t>(rank * 2 + ((black & bit) != 0 ? 1 : 0));
    }
  }
  return found;
}

constexpr square_set filled_up(square_set squares) {
  squares |= squares << 8U;
  squares |= squares << 16U;
  return squares | squares << 32U;
}
constexpr square_set filled_down(square_set squares) {
  squares |= squares >> 8U;
  squares |= squares >> 16U;
  return squares | squares >> 32U;
}

// The same as the loop below, by whole sets, where no file holds two pawns
// of a colour: the files' colours in the same order, and each pawn on or
// beyond the square of the one of its colour on its file before.
bool pushed_singly(search_memory::fitted_ranks const& fitted,
                   board_position const& board) {
  square_set const white = fitted.white_pawns;
  square_set const black = fitted.black_pawns;
  if ((white & filled_up(white << 8U)) != 0 ||
      (black & filled_up(black << 8U)) != 0 ||
      file_codes_of(board) != fitted.files) {
    return false;
  }
  return (board.of(colour::white, man_kind::pawn) & ~filled_up(white)) == 0 &&
         (board.of(colour::black, man_kind::pawn) & ~filled_down(black)) == 0;
}

// Whether each file's pawns, white and black, are the remembered ones in
// the same order, each as far as before or further.
bool pushed_file_by_file(search_memory::fitted_ranks const& fitted,
                         square_set white, square_set black) {
  for (int file = 0; file < 8; ++file) {
    file_pawns const now = pawns_on(white, black, file);
    file_pawns const then =
        pawns_on(fitted.white_pawns, fitted.black_pawns, file);
    if (now.count != then.count) {
      return false;
    }
    for (std::size_t pawn = 0; pawn < static_cast<std::size_t>(now.count);
         ++pawn) {
      int const colour_bit = now.pawns[pawn] & 1;
      int const ahead = (now.pawns[pawn] >> 1) - (then.pawns[pawn] >> 1);
      if (colour_bit != (then.pawns[pawn] & 1) ||
          (colour_bit == 0 ? ahead < 0 : ahead > 0)) {
        return false;
      }
    }
  }
  return true;
}

bool promotes_onto_barred(capture_sequence const& sequence,
                          capture_search_request const& request) {
  for (int index = 0; index < sequence.count; ++index) {
    capture_step const& step = sequence.steps[static_cast<std::size_t>(index)];
    bool const promotes = step.kind == step_kind::promotion ||
                          step.kind == step_kind::promotion_capture;
    if (promotes && has_file(request.barred_promotions[static_cast<std::size_t>(
                                 index_of(step.side))],
                             step.to)) {
      return true;
    }
  }
  return false;
}

// Whether the board follows the remembered position by pushes alone: each
// file's pawns the same colours in the same order, each as far as before
// or further; no more pieces of any class; no pawn just stepped two
// squares (which the search keeps where it is); and no promotion of the
// remembered sequence on a file the board bars. Then the sequence reaches
// the board's files and pieces, its ranks fit the board's pawns as they
// fit the remembered ones with the pushes made after the last step, and it
// is one the search over every sequence would meet in some form (the
// board's pawns that never moved are among the remembered position's); so
// the search would not prove the board impossible, and its verdict is the
// same with or without the memory.
// Where it does, the memory takes the board's pawns and pieces, the files
// being the same.
bool follows_by_pushes(search_memory::fitted_ranks& fitted,
                       board_position const& board,
                       capture_search_request const& request) {
  if (!fitted.filled || request.just_stepped != no_square) {
    return false;
  }
  std::array<piece_counts, 2> counts{};
  for (colour const side : both_colours) {
    auto const index = static_cast<std::size_t>(index_of(side));
    counts[index] = pieces_by_class(board, side);
    for (std::size_t kind = 0; kind < piece_class_count; ++kind) {
      if (counts[index][kind] > fitted.pieces[index][kind]) {
        return false;
      }
    }
  }
  square_set const white = board.of(colour::white, man_kind::pawn);
  square_set const black = board.of(colour::black, man_kind::pawn);
  bool const same_pawns =
      (white == fitted.white_pawns && black == fitted.black_pawns) ||
      pushed_singly(fitted, board);
  if (!same_pawns && !pushed_file_by_file(fitted, white, black)) {
    return false;
  }
  if (promotes_onto_barred(fitted.sequence, request)) {
    return false;
  }
  fitted.white_pawns = white;
  fitted.black_pawns = black;
  for (std::size_t side = 0; side < 2; ++side) {
    std::copy(counts[side].begin(), counts[side].end(),
              fitted.pieces[side].begin());
  }
  return true;
}

void remember_fitted(search_memory::fitted_ranks& fitted,
                     board_position const& board,
                     capture_sequence const& sequence) {
  fitted.filled = true;
  fitted.files = file_codes_of(board);
  fitted.white_pawns = board.of(colour::white, man_kind::pawn);
  fitted.black_pawns = board.of(colour::black, man_kind::pawn);
  for (colour const side : both_colours) {
    piece_counts const counts = pieces_by_class(board, side);
    std::copy(counts.begin(), counts.end(),
              fitted.pieces[static_cast<std::size_t>(index_of(side))].begin());
  }
  fitted.sequence = sequence;
}

} // namespace

capture_ranks judge_capture_ranks(board_position const& board,
                                  capture_search_request request) {
  capture_sequence* const wanted = request.found;
  search_memory* const memory = request.memory;
  if (wanted != nullptr) {
    *wanted = capture_sequence{};
  }
  if (memory != nullptr && follows_by_pushes(memory->ranks, board, request)) {
    return {search_verdict::found, 0, 0, 0};
  }
  capture_sequence found;
  request.found = &found;
  request.memory = nullptr;
  rank_check check{&board, wanted};
  capture_search const search =
      search_every_sequence(board, request, fits_ranks, &check);
  if (memory != nullptr && search.verdict == search_verdict::found) {
    remember_fitted(memory->ranks, board, found);
  }
  return {search.verdict, search.nodes, check.sequences, check.refused};
}

} // namespace wendle
