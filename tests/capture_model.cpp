/*
 * Replays a sequence of chess captures on a reduced board and reports the first way it fails to
 * reach a goal position. The model keeps each file's pawns as a column ordered from white's end to
 * black's, plus a count of pieces by class for each side, and no ranks. replay_fault starts from a
 * fresh model_state, feeds the steps in order to play, subtracts the captures made by pieces, then
 * compares the result with a goal such as model_goal_of reads from a board. The describe functions
 * turn steps into text for the reports.
 */
#include "capture_model.hpp"

#include <algorithm>
#include <cstddef>

namespace wendle {

namespace {

// Pieces per side at the start, in the order queen, rook, knight, light bishop, dark bishop.
// class_names and the lists in model_goal_of follow the same order, so all three must change
// together. Kings are not counted.
constexpr std::array<int, piece_class_count> start_pieces{1, 2, 2, 1, 1};

bool is_black(colour side) {
  return side == colour::black;
}

bool is_bishop(piece_class kind) {
  return kind == piece_class::light_bishop || kind == piece_class::dark_bishop;
}

bool in_range(int value, std::size_t size) {
  return value >= 0 && static_cast<std::size_t>(value) < size;
}

// Values a corrupt step could hold outside its enumerations.
bool well_formed(capture_step const& step) {
  // Accepts kinds up to promotion, so a kind added after it would be refused here. The classes are
  // checked even for kinds that ignore them, because play turns both into indices. The places
  // depend on the current columns and are left to play.
  return static_cast<int>(step.kind) <=
             static_cast<int>(step_kind::promotion) &&
         (step.side == colour::white || step.side == colour::black) &&
         static_cast<int>(step.taken) < piece_class_count &&
         static_cast<int>(step.promoted) < piece_class_count && step.from < 8 &&
         step.to < 8;
}

std::string square_name(int file, int rank) {
  return {static_cast<char>('a' + file), static_cast<char>('0' + rank)};
}

constexpr std::array<char const*, piece_class_count> class_names{
    "queen", "rook", "knight", "light bishop", "dark bishop"};

std::string class_name(piece_class kind) {
  auto const index = static_cast<std::size_t>(kind);
  if (index >= class_names.size()) {
    return "(no class)";
  }
  return class_names[index];
}

} // namespace

bool model_file::insert(std::size_t place, model_pawn pawn) {
  // A place equal to count appends; anything beyond it would leave a gap in the column.
  if (count == room || place > count) {
    return false;
  }
  // Source and destination overlap with the destination higher, so the copy must run from the back
  // or it would overwrite pawns not yet moved.
  std::copy_backward(pawns.begin() + static_cast<std::ptrdiff_t>(place),
                     pawns.begin() + static_cast<std::ptrdiff_t>(count),
                     pawns.begin() + static_cast<std::ptrdiff_t>(count + 1));
  pawns.at(place) = pawn;
  ++count;
  return true;
}

// Closes the gap by moving the later pawns down one place. There is no range check: the caller
// must pass a place below count, or count goes wrong.
void model_file::erase(std::size_t place) {
  std::copy(pawns.begin() + static_cast<std::ptrdiff_t>(place + 1),
            pawns.begin() + static_cast<std::ptrdiff_t>(count),
            pawns.begin() + static_cast<std::ptrdiff_t>(place));
  --count;
}

model_state::model_state() {
  // Each file starts as one white pawn at place 0 and one black pawn at place 1, both unmoved.
  for (model_file& file : files) {
    file.insert(0, {false, true});
    file.insert(1, {true, true});
  }
  pieces = {start_pieces, start_pieces};
}

// Class of bishop that can stand on the square where a pawn of this side promotes on this file. On
// file 0, white promotes on a8, a light square, and black on a1, a dark one.
piece_class bishop_on(int file, colour side) {
  return is_light_square(board_square_at(file, is_black(side) ? 1 : 8))
             ? piece_class::light_bishop
             : piece_class::dark_bishop;
}

// Place of the side's pawn with nothing ahead of it, if it has one there: the bottom for black,
// the top for white. An empty file gives -1 for white but 0 for black, so callers must test for
// emptiness themselves.
int last_place(model_file const& file, colour side) {
  return is_black(side) ? 0 : static_cast<int>(file.size()) - 1;
}

// Applies one step, or returns false with the state untouched. Every case finishes its checks
// before its first change, and new conditions must keep to that order.
bool play(model_state& state, capture_step const& step) {
  if (!well_formed(step)) {
    return false;
  }
  auto const mover = static_cast<std::size_t>(index_of(step.side));
  std::size_t const other = 1 - mover;
  bool const black = is_black(step.side);
  model_file& from = state.files[step.from];
  model_file& into = state.files[step.to];
  int const distance =
      step.to > step.from ? step.to - step.from : step.from - step.to;
  auto const taken = static_cast<std::size_t>(step.taken);
  auto const promoted = static_cast<std::size_t>(step.promoted);
  auto moving_pawn_ok = [&] {
    return in_range(step.from_place, from.size()) &&
           from[step.from_place].black == black;
  };
  switch (step.kind) {
  case step_kind::pawn_takes_pawn:
    if (distance != 1 || !moving_pawn_ok() ||
        !in_range(step.place, into.size()) || into[step.place].black == black) {
      return false;
    }
    // A distance of 1 means two different files, so this erase cannot shift step.place. The
    // capturing pawn inherits the captured pawn's place and counts as moved.
    from.erase(step.from_place);
    into[step.place] = {black, false};
    return true;
  case step_kind::pawn_takes_piece:
    // Six is the limit because pawns can stand only on ranks 2 to 7. Unlike a pawn capture, this
    // one lengthens the column, and place may equal the size to land on top.
    if (distance != 1 || !moving_pawn_ok() || into.size() >= 6 ||
        step.place > into.size() || state.pieces[other][taken] <= 0) {
      return false;
    }
    from.erase(step.from_place);
    // A pawn put below a white pawn (above a black one) means that one has
    // left its starting square.
    if (step.place == 0 && !into.empty() && !into.front().black) {
      into.front().unmoved = false;
    }
    if (step.place == into.size() && !into.empty() && into.back().black) {
      into.back().unmoved = false;
    }
    into.insert(step.place, model_pawn{black, false});
    state.pieces[other][taken]--;
    return true;
  case step_kind::piece_takes_pawn:
    // The capturing piece is not tracked, so both files must name the captured pawn's file, and
    // from_place is not read.
    if (step.from != step.to || !in_range(step.place, into.size()) ||
        into[step.place].black == black) {
      return false;
    }
    into.erase(step.place);
    return true;
  case step_kind::promotion_capture:
  case step_kind::promotion: {
    bool const capture = step.kind == step_kind::promotion_capture;
    // Only a pawn with none ahead of it on its own file may promote. The emptiness test comes
    // first because last_place means nothing on an empty file.
    if (from.empty() || step.from_place != last_place(from, step.side) ||
        !moving_pawn_ok() || distance != (capture ? 1 : 0)) {
      return false;
    }
    // Promotion and capture happen on the same square, so this one class limits both the bishop
    // that may appear and the bishop that may be taken.
    piece_class const bishop = bishop_on(step.to, step.side);
    if (is_bishop(step.promoted) && step.promoted != bishop) {
      return false;
    }
    if (capture) {
      if (state.pieces[other][taken] <= 0 ||
          (is_bishop(step.taken) && step.taken != bishop)) {
        return false;
      }
      state.pieces[other][taken]--;
    }
    from.erase(step.from_place);
    state.pieces[mover][promoted]++;
    return true;
  }
  }
  return false;
}

std::string column_of(model_file const& file) {
  std::string column;
  for (model_pawn const pawn : file) {
    column += pawn.black ? 'p' : 'P';
  }
  return column;
}

// Packs a column into bits, black as 1 and white as 0, with the bottom pawn lowest. The leading 1
// marks the length, so P gives 2 and PP gives 4 rather than both giving 0. Pp goes 1, 3, 6, and an
// empty file gives 1.
unsigned code_of(model_file const& file) {
  unsigned code = 1;
  for (std::size_t place = file.size(); place-- > 0;) {
    code = (code << 1U) | (file[place].black ? 1U : 0U);
  }
  return code;
}

std::vector<unsigned> codes_of(model_state const& state) {
  std::vector<unsigned> codes(state.files.size());
  std::transform(state.files.begin(), state.files.end(), codes.begin(),
                 code_of);
  return codes;
}

model_goal model_goal_of(board_position const& board, board_square just_stepped,
                         bool start_ranks) {
  model_goal goal;
  square_set const white = board.of(colour::white, man_kind::pawn);
  square_set const black = board.of(colour::black, man_kind::pawn);
  for (int file = 0; file < 8; ++file) {
    std::string& column = goal.columns[static_cast<std::size_t>(file)];
    // Ranks are read upwards so that the text has the same order as column_of, which replay_fault
    // compares with it.
    for (int rank = 1; rank <= 8; ++rank) {
      square_set const bit = square_bit(board_square_at(file, rank));
      if ((white & bit) != 0) {
        column += 'P';
      } else if ((black & bit) != 0) {
        column += 'p';
      }
    }
    // With start_ranks set, a white pawn on rank 2 or a black one on rank 7 must be its file's
    // original pawn. Otherwise the flags are not set here and just_stepped is ignored.
    if (start_ranks) {
      goal.fixed_bottom[static_cast<std::size_t>(file)] =
          (white & square_bit(board_square_at(file, 2))) != 0;
      goal.fixed_top[static_cast<std::size_t>(file)] =
          (black & square_bit(board_square_at(file, 7))) != 0;
    }
  }
  // The pawn on just_stepped is also held to its own file, whatever its rank: a white pawn on e4
  // sets fixed_bottom[4]. The flags are combined with "or" so that one already set by the start
  // rank survives.
  if (start_ranks && just_stepped != no_square) {
    auto const file = static_cast<std::size_t>(board_file(just_stepped));
    goal.fixed_bottom[file] =
        goal.fixed_bottom[file] || (white & square_bit(just_stepped)) != 0;
    goal.fixed_top[file] =
        goal.fixed_top[file] || (black & square_bit(just_stepped)) != 0;
  }
  for (colour const side : both_colours) {
    auto const index = static_cast<std::size_t>(index_of(side));
    square_set const bishops = board.of(side, man_kind::bishop);
    goal.pieces[index] = {count_of(board.of(side, man_kind::queen)),
                          count_of(board.of(side, man_kind::rook)),
                          count_of(board.of(side, man_kind::knight)),
                          count_of(bishops & light_squares),
                          count_of(bishops & ~light_squares)};
    goal.men[index] = count_of(board.all_of(side));
  }
  return goal;
}

std::string describe_step(capture_step const& step) {
  static constexpr std::array<char const*, 5> kind_names{
      "pawn takes pawn", "pawn takes piece", "piece takes pawn",
      "promotion capture", "promotion"};
  // Kind and classes are checked before they index a table, since replay_fault also describes
  // steps that play refused as malformed.
  auto const kind = static_cast<std::size_t>(step.kind);
  std::string text = is_black(step.side) ? "black " : "white ";
  text += kind < kind_names.size() ? kind_names[kind] : "(no kind)";
  text += " from file " + std::string(1, static_cast<char>('a' + step.from)) +
          " place " + std::to_string(step.from_place) + " to file " +
          std::string(1, static_cast<char>('a' + step.to)) + " place " +
          std::to_string(step.place);
  if (step.kind == step_kind::pawn_takes_piece ||
      step.kind == step_kind::promotion_capture) {
    text += ", taking a " + class_name(step.taken);
  }
  if (step.kind == step_kind::promotion ||
      step.kind == step_kind::promotion_capture) {
    text += ", promoting to a " + class_name(step.promoted) + " on " +
            square_name(step.to, is_black(step.side) ? 1 : 8);
  }
  return text;
}

std::string describe_sequence(capture_sequence const& sequence) {
  std::string text;
  // Clamping keeps the loop inside steps even when the count is out of range.
  int const count = std::clamp(sequence.count, 0, most_capture_steps);
  for (int index = 0; index < count; ++index) {
    text += "  " + std::to_string(index + 1) + ". " +
            describe_step(sequence.steps[static_cast<std::size_t>(index)]) +
            "\n";
  }
  for (std::size_t side = 0; side < 2; ++side) {
    for (std::size_t kind = 0; kind < piece_class_count; ++kind) {
      if (sequence.by_pieces[side][kind] != 0) {
        text += std::string("  then ") + (side == 0 ? "white" : "black") +
                "'s pieces take " +
                std::to_string(sequence.by_pieces[side][kind]) + " " +
                class_names[kind] + "\n";
      }
    }
  }
  return text;
}

// Returns an empty string when the sequence reaches the goal, otherwise a description of the first
// mismatch found.
std::string replay_fault(capture_sequence const& sequence,
                         model_goal const& goal) {
  if (sequence.count < 0 || sequence.count > most_capture_steps) {
    return "a sequence of " + std::to_string(sequence.count) + " steps";
  }
  model_state state;
  std::array<int, 2> captures{};
  for (int index = 0; index < sequence.count; ++index) {
    capture_step const& step = sequence.steps[static_cast<std::size_t>(index)];
    if (!play(state, step)) {
      return "step " + std::to_string(index + 1) + " (" + describe_step(step) +
             ") is not a step of the model there";
    }
    // A plain promotion is the only kind that takes nothing.
    if (step.kind != step_kind::promotion) {
      captures[static_cast<std::size_t>(index_of(step.side))]++;
    }
  }
  // by_pieces is indexed by the capturing side and the class taken, so it draws on the opponent's
  // counts. It is applied after all steps, which lets it include pieces gained by promotion.
  for (std::size_t side = 0; side < 2; ++side) {
    for (std::size_t kind = 0; kind < piece_class_count; ++kind) {
      int const taken = sequence.by_pieces[side][kind];
      if (taken > state.pieces[1 - side][kind]) {
        return std::string(side == 0 ? "white" : "black") + "'s pieces take " +
               std::to_string(taken) + " " + class_names[kind] + "s, of " +
               std::to_string(state.pieces[1 - side][kind]);
      }
      state.pieces[1 - side][kind] -= taken;
      captures[side] += taken;
    }
  }
  for (std::size_t file = 0; file < 8; ++file) {
    std::string const column = column_of(state.files[file]);
    if (column != goal.columns[file]) {
      return "file " + std::string(1, static_cast<char>('a' + file)) +
             " ends as " + column + ", not " + goal.columns[file];
    }
  }
  if (state.pieces != goal.pieces) {
    return "the pieces end other than the goal's";
  }
  // Each capture removes one enemy man from the initial 16. If black has 14 men in the goal, white
  // must have made exactly 2 captures.
  for (std::size_t side = 0; side < 2; ++side) {
    if (captures[side] != 16 - goal.men[1 - side]) {
      return std::string(side == 0 ? "white" : "black") + " makes " +
             std::to_string(captures[side]) + " captures, not " +
             std::to_string(16 - goal.men[1 - side]);
    }
  }
  // Matching columns do not show which pawn is which. A white pawn that captured its way to the
  // bottom of a file also reads as P, but its unmoved flag is false, so a fixed file rejects it.
  for (std::size_t file = 0; file < 8; ++file) {
    model_file const& pawns = state.files[file];
    bool const bottom_kept =
        !goal.fixed_bottom[file] ||
        (!pawns.empty() && !pawns.front().black && pawns.front().unmoved);
    bool const top_kept =
        !goal.fixed_top[file] ||
        (!pawns.empty() && pawns.back().black && pawns.back().unmoved);
    if (!bottom_kept || !top_kept) {
      return "the pawn that never moved on file " +
             std::string(1, static_cast<char>('a' + file)) +
             " is not its file's own";
    }
  }
  return {};
}

} // namespace wendle
