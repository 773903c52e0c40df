// Positions from real play, each with its history: the files named in
// WENDLE_REAL_PLAY_FILES (colon-separated) hold one FEN or EPD line per
// position and a blank line after each game. No such position may be
// called impossible, and the pawn captures really made so far can never be
// fewer than the analysis says they must be.
#include "wendle/analyse_position.hpp"
#include "wendle/last_move.hpp"
#include "wendle/read_fen.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace wendle {

namespace {

std::vector<std::string> files_to_read() {
  char const* const list = std::getenv("WENDLE_REAL_PLAY_FILES");
  std::vector<std::string> files;
  std::stringstream stream(list == nullptr ? "" : list);
  for (std::string file; std::getline(stream, file, ':');) {
    if (!file.empty()) {
      files.push_back(file);
    }
  }
  return files;
}

// How many captures the pawns of the side that moved made in the move from
// before to after: a pawn that changed file, or promoted on another file.
int pawn_captures_of_move(board_position const& before,
                          board_position const& after) {
  colour const mover = before.side_to_move;
  square_set const pawns_before = before.of(mover, man_kind::pawn);
  square_set const pawns_after = after.of(mover, man_kind::pawn);
  square_set const left = pawns_before & ~pawns_after;
  if (left == 0) {
    return 0;
  }
  square_set arrived = pawns_after & ~pawns_before;
  if (arrived == 0) { // promoted: the new piece is where it arrived
    arrived = (after.all_of(mover) & ~pawns_after) &
              ~(before.all_of(mover) & ~pawns_before);
  }
  return board_file(std::countr_zero(left)) !=
                 board_file(std::countr_zero(arrived))
             ? 1
             : 0;
}

// Whether the move the game made last is among those taken back: some
// earlier position has the men where the game had them.
struct game_move {
  board_position const& before;
  board_position const& after;
};

bool has_true_last_move(game_move const& game, board_square just_stepped) {
  board_position const& before = game.before;
  board_position const& after = game.after;
  std::vector<retraction> moves(4096);
  int const count = find_last_moves(
      after, {just_stepped, moves.data(), static_cast<int>(moves.size())});
  for (int index = 0; index < count && index < 4096; ++index) {
    board_position const earlier =
        position_before(after, moves[static_cast<std::size_t>(index)]);
    if (earlier.men == before.men &&
        earlier.side_to_move == before.side_to_move) {
      return true;
    }
  }
  return false;
}

TEST(real_play, no_position_is_impossible_and_no_capture_count_too_high) {
  std::vector<std::string> const files = files_to_read();
  ASSERT_FALSE(files.empty()) << "WENDLE_REAL_PLAY_FILES names no file";
  long positions = 0;
  // Positions whose last move was made by a side that still holds a
  // castling right, and those of them where the side to move is in check
  // (where that right can decide the verdict): what the rights rules of
  // the last move are tried on.
  long moved_holding_right = 0;
  long checked_holding_right = 0;
  int failures = 0;
  for (std::string const& name : files) {
    std::ifstream input(name);
    ASSERT_TRUE(input.good()) << "cannot read " << name;
    bool in_game = false;
    board_position previous;
    std::array<int, 2> made{};
    for (std::string line; std::getline(input, line);) {
      if (line.empty()) {
        in_game = false;
        continue;
      }
      fen_reading const reading = read_fen(line);
      ASSERT_TRUE(reading.ok()) << name << ": " << line;
      if (!in_game) {
        made = {};
        in_game = true;
      } else {
        made[static_cast<std::size_t>(index_of(previous.side_to_move))] +=
            pawn_captures_of_move(previous, reading.position);
        position_analysis const cheap = analyse_position(
            reading.position, {.capture_search = false, .last_move = false});
        board_square const stepped = cheap.just_stepped();
        int const mover_rights = previous.side_to_move == colour::white
                                     ? white_kingside | white_queenside
                                     : black_kingside | black_queenside;
        if ((reading.position.castling & mover_rights) != 0) {
          ++moved_holding_right;
          checked_holding_right += cheap.checkers > 0 ? 1 : 0;
        }
        if (!has_true_last_move({previous, reading.position}, stepped) &&
            ++failures <= 20) {
          ADD_FAILURE() << name << ": " << line
                        << ": the game's last move is not among those taken "
                           "back";
        }
      }
      previous = reading.position;
      ++positions;

      position_analysis const analysis =
          analyse_position(reading.position, {.capture_ranks = true});
      // Its true history is a capture sequence, so the search must find one,
      // within its work limit.
      bool sound = !analysis.impossible() && analysis.undecided == 0 &&
                   analysis.search_nodes > 0;
      for (colour const side : both_colours) {
        pawn_origins const& origins = analysis.of(side).origins;
        sound =
            sound && origins.assignable &&
            origins.captures <= made[static_cast<std::size_t>(index_of(side))];
      }
      if (!sound && ++failures <= 20) {
        ADD_FAILURE() << name << ": " << line << " (reasons "
                      << analysis.reasons << ", undecided "
                      << analysis.undecided << ", white pawn captures "
                      << analysis.of(colour::white).origins.captures << " of "
                      << made[0] << ", black "
                      << analysis.of(colour::black).origins.captures << " of "
                      << made[1] << ")";
      }
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(positions, 1000);
  EXPECT_GT(moved_holding_right, 1000);
  EXPECT_GT(checked_holding_right, 100);
  std::printf("%ld positions from real play checked, %ld moved into by a "
              "side holding a castling right, %ld of them in check\n",
              positions, moved_holding_right, checked_holding_right);
}

} // namespace

} // namespace wendle
