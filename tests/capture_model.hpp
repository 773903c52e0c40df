// A plain model of the captures and promotions the capture search works
// with, written apart from src/capture_search/ so that what the search
// finds can be checked against it. A file is the column of its pawns from
// rank 1 upward, with no ranks; each colour has counts of queens, rooks,
// knights and bishops by square colour. The steps:
// - a pawn takes a pawn on a neighbouring file and takes its place there;
// - a pawn takes a piece and goes into a neighbouring file at any place,
//   if that file holds fewer than six pawns;
// - a piece takes a pawn;
// - the pawn last in its direction of travel (the top one for white, the
//   bottom one for black) promotes, on its own file or by taking a piece on
//   the last-rank square of a neighbouring file; a bishop promoted or taken
//   there has that square's colour (a8 is light, a1 dark);
// - pieces take pieces, which the search puts last (by_pieces).
// Each side makes exactly 16 less the other side's men captures.
#pragma once

#include "wendle/board_position.hpp"
#include "wendle/capture_search.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace wendle {

// A pawn of the model; unmoved while it is its file's original pawn, has
// never moved, and nothing has been put below it (above it, for black):
// only such a pawn can stand on its starting square.
struct model_pawn {
  bool black = false;
  bool unmoved = false;
};

// A file's pawns from the bottom up. Six at most fit (ranks 2 to 7), and
// there is room for no more, so that a state is a plain value, copied
// without allocation by the searches that go through many.
struct model_file {
  static constexpr std::size_t room = 6;
  std::array<model_pawn, room> pawns{};
  std::size_t count = 0;

  [[nodiscard]] std::size_t size() const { return count; }
  [[nodiscard]] bool empty() const { return count == 0; }
  [[nodiscard]] model_pawn const* begin() const { return pawns.data(); }
  [[nodiscard]] model_pawn const* end() const { return pawns.data() + count; }
  model_pawn& operator[](std::size_t place) { return pawns.at(place); }
  model_pawn const& operator[](std::size_t place) const {
    return pawns.at(place);
  }
  model_pawn& front() { return pawns.front(); }
  model_pawn& back() { return pawns.at(count - 1); }
  [[nodiscard]] model_pawn const& front() const { return pawns.front(); }
  [[nodiscard]] model_pawn const& back() const { return pawns.at(count - 1); }
  // False, with the file unchanged, when it is full or the place is beyond
  // its top.
  bool insert(std::size_t place, model_pawn pawn);
  void erase(std::size_t place);
};

// pieces[side][class], side 0 for white.
using model_pieces = std::array<std::array<int, piece_class_count>, 2>;

struct model_state {
  std::array<model_file, 8> files;
  model_pieces pieces{};

  // The start: on every file an unmoved white pawn below an unmoved black
  // one, and each colour's queen, two rooks, two knights and two bishops.
  model_state();
};

// The class of a bishop of side on the last rank (for side) of the file.
piece_class bishop_on(int file, colour side);

// The place of the pawn that is last in its side's direction of travel.
int last_place(model_file const& file, colour side);

// Plays one step; false, with the state unchanged, when the model does not
// allow it.
bool play(model_state& state, capture_step const& step);

// The file as text from the bottom up, 'P' for white and 'p' for black.
std::string column_of(model_file const& file);

// A file as file_codes_of writes it: the pawns' colours from the bottom,
// bit set for black, a bit above the last.
unsigned code_of(model_file const& file);
std::vector<unsigned> codes_of(model_state const& state);

// What a board asks of the model.
struct model_goal {
  std::array<std::string, 8> columns; // as column_of writes them
  model_pieces pieces{};
  std::array<int, 2> men{}; // kings included
  // Files whose bottom white (top black) pawn has never moved: on rank 2
  // (rank 7), or the pawn that has just stepped two squares.
  std::array<bool, 8> fixed_bottom{};
  std::array<bool, 8> fixed_top{};
};

// The goal of a board; with start_ranks false no pawn is fixed.
model_goal model_goal_of(board_position const& board,
                         board_square just_stepped = no_square,
                         bool start_ranks = true);

// Replays a sequence from the start: every step must play, the pieces
// taken by pieces must be there to take, the files and pieces must end as
// the goal's, each side must have made exactly 16 less the other side's men
// captures, and a fixed pawn must be still unmoved. Empty when all hold,
// else what failed first.
std::string replay_fault(capture_sequence const& sequence,
                         model_goal const& goal);

// A step in words, for messages, and a whole sequence, a line a step.
std::string describe_step(capture_step const& step);
std::string describe_sequence(capture_sequence const& sequence);

} // namespace wendle
