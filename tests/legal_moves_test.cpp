// The legal move generator and copy-make: the rules one position at a
// time, and seeded random games move by move against the plain generator
// of mailbox_moves.hpp, lists and positions after each move alike.
#include "fen_position.hpp"
#include "generated_moves.hpp"
#include "mailbox_moves.hpp"
#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "moves/play_move.hpp"
#include "random_game.hpp"
#include "wendle/read_fen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace wendle {

namespace {

// Compares whole strings, so "a7a8" is not found in a list that holds only "a7a8q"; the promotion
// case counts on this to show that no pawn reaches the last rank unpromoted.
bool listed(std::vector<std::string> const& moves, std::string const& move) {
  return std::find(moves.begin(), moves.end(), move) != moves.end();
}

// Keeps the order and the duplicates it is given, so comparing two joined lists also demands the
// same order and the same number of copies of each move. An empty list gives "".
std::string joined(std::vector<std::string> const& moves) {
  std::string text;
  for (std::string const& move : moves) {
    text += (text.empty() ? "" : " ") + move;
  }
  return text;
}

struct rule_case {
  std::string what;
  std::string fen;
  // Coordinate moves separated by spaces, a promotion with its piece letter; an empty string asks
  // for nothing.
  std::string present; // moves that must be generated
  std::string absent;  // moves that must not
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
  // raw bytes.
  friend void PrintTo(rule_case const& entry, std::ostream* out) {
    *out << entry.what;
  }
};

std::vector<std::string> words(std::string const& text) {
  std::istringstream stream(text);
  std::vector<std::string> found;
  for (std::string word; stream >> word;) {
    found.push_back(word);
  }
  return found;
}

// clang-format off
std::vector<rule_case> const rule_cases{
  {"castling both ways", "4k3/8/8/8/8/8/8/R3K2R w KQ -", "e1g1 e1c1", ""},
  {"no castling out of check", "4k3/8/8/8/8/8/4r3/R3K2R w KQ -", "e1f1 e1d1", "e1g1 e1c1"},
  {"no castling over an attacked square", "4k3/8/8/8/8/4n3/8/R3K2R w KQ -", "e1f2 h1g1", "e1g1 e1c1"},
  {"no castling onto an attacked square", "4k3/8/8/8/8/8/7b/R3K2R w KQ -", "e1c1", "e1g1"},
  {"queenside castling past an attacked b1", "1r2k3/8/8/8/8/8/8/R3K3 w Q -", "e1c1", ""},
  {"no castling with a man between", "4k3/8/8/8/8/8/8/RN2K1NR w KQ -", "b1c3 g1f3", "e1g1 e1c1"},
  {"no castling without the right", "4k3/8/8/8/8/8/8/R3K2R w K -", "e1g1", "e1c1"},
  {"no castling with the rook gone", "4k3/8/8/8/8/8/8/4K2R w KQ -", "e1g1", "e1c1"},
  {"no castling with a bishop in the rook's corner", "4k3/8/8/8/8/8/8/B3K2R w KQ -", "e1g1", "e1c1"},
  {"black castles on its own rank", "r3k2r/8/8/8/8/8/8/4K3 b kq -", "e8g8 e8c8", ""},
  {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6 e5e6", ""},
  {"en passant from both sides", "4k3/8/8/8/pPp5/8/8/4K3 b - b3", "a4b3 c4b3", ""},
  {"no en passant that opens the king's rank", "8/8/8/K2pP2q/8/8/8/7k w - d6", "e5e6", "e5d6"},
  {"no en passant off a diagonal pin", "8/1k6/8/8/3Pp3/8/8/4K2B b - d3", "b7a7", "e4d3 e4e3"},
  {"en passant taking the checking pawn", "8/8/8/2k5/3Pp3/8/8/4K3 b - d3", "e4d3 c5d4", "e4e3"},
  {"en passant blocking a check", "5K2/8/8/3pP3/1b6/8/8/k7 w - d6", "e5d6 f8f7", "e5e6"},
  {"no en passant without the pawn that stepped", "4k3/8/8/4P3/8/8/8/4K3 w - d6", "e5e6", "e5d6"},
  {"an en-passant square with a man on it: a plain capture, once", "4k3/8/3n4/3pP3/8/8/8/4K3 w - d6", "e5d6", ""},
  {"a promotion to each piece", "8/P7/8/8/8/8/8/k6K w - -", "a7a8q a7a8r a7a8b a7a8n", "a7a8"},
  {"capturing promotions", "1n2k3/P7/8/8/8/8/8/4K3 w - -", "a7b8q a7b8r a7b8b a7b8n a7a8q", ""},
  {"black promotes on rank 1", "4k3/8/8/8/8/8/3p4/4K3 b - -", "d2d1q d2d1n", ""},
  {"no double step over a man", "4k3/8/8/8/8/4n3/4P3/4K3 w - -", "", "e2e3 e2e4"},
  {"a double step that blocks a check", "4k3/b7/8/8/8/8/3P4/6K1 w - -", "d2d4 g1h1", "d2d3"},
  {"a pinned rook moves on its line and takes the pinner", "4r1k1/8/8/8/8/8/4R3/4K3 w - -", "e2e8 e2e3", "e2d2"},
  {"a pinned knight stays", "4r1k1/8/8/8/8/8/4N3/4K3 w - -", "e1d1", "e2c3 e2g3"},
  {"a pinned pawn takes the pinner", "4k3/8/8/8/8/2b5/3P4/4K3 w - -", "d2c3", "d2d3 d2d4"},
  {"double check: the king alone moves", "4k3/8/8/8/8/3n4/1N6/r3K3 w - -", "e1e2 e1d2", "b2d3 b2d1"},
  {"the king steps back on a slider's line only off it", "4k3/8/8/8/8/8/8/r3K3 w - -", "e1e2", "e1f1"},
  {"a king takes what is not defended", "4k3/8/8/8/8/8/4r3/4K3 w - -", "e1e2", "e1f2 e1d2"},
  {"a king takes nothing defended", "4k3/8/8/8/8/8/3rr3/4K3 w - -", "e1f1", "e1e2 e1d2 e1d1"},
};
// clang-format on

class rule_test : public ::testing::TestWithParam<rule_case> {};

// The moves named by hand do not lean on the plain generator, so a mistake about them that both
// generators share still fails; the comparison of whole lists then catches differences the case
// does not name.
TEST_P(rule_test, moves_are_generated_as_the_rules_say) {
  rule_case const& entry = GetParam();
  std::vector<std::string> const moves =
      generated_moves(position_of(entry.fen));
  for (std::string const& move : words(entry.present)) {
    EXPECT_TRUE(listed(moves, move)) << move << " in " << joined(moves);
  }
  for (std::string const& move : words(entry.absent)) {
    EXPECT_FALSE(listed(moves, move)) << move << " in " << joined(moves);
  }
  EXPECT_EQ(joined(moves), joined(mailbox_moves(mailbox_from_fen(entry.fen))));
}

INSTANTIATE_TEST_SUITE_P(legal_moves, rule_test,
                         ::testing::ValuesIn(rule_cases));

// Copy-make, one case per kind of move: the whole position after it.
struct played_case {
  std::string fen;
  std::string move;
  // All four FEN fields count. For a1a8, KQkq becomes Kk: White loses Q because its rook leaves
  // a1, Black loses q because its rook on a8 is taken. A double step names the square passed over
  // even when no pawn can take there, as e3 after e2e4.
  std::string after;
};

// clang-format off
std::vector<played_case> const played_cases{
  {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "e1g1", "r3k2r/8/8/8/8/8/8/R4RK1 b kq -"},
  {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "e8c8", "2kr3r/8/8/8/8/8/8/R3K2R w KQ -"},
  {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "a1a8", "R3k2r/8/8/8/8/8/8/4K2R b Kk -"},
  {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "h1h2", "r3k2r/8/8/8/8/8/7R/R3K3 b Qkq -"},
  {"4k3/8/8/8/8/8/4P3/4K3 w - -", "e2e4", "4k3/8/8/8/4P3/8/8/4K3 b - e3"},
  {"4k3/4p3/8/8/8/8/8/4K3 b - -", "e7e5", "4k3/8/8/4p3/8/8/8/4K3 w - e6"},
  {"4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", "4k3/8/3P4/8/8/8/8/4K3 b - -"},
  {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3", "e4d3", "4k3/8/8/8/8/3p4/8/4K3 w - -"},
  {"1n2k2r/P7/8/8/8/8/8/4K3 w k -", "a7b8n", "1N2k2r/8/8/8/8/8/8/4K3 b k -"},
  {"4k3/8/8/8/8/8/6p1/4K2R b K -", "g2h1q", "4k3/8/8/8/8/8/8/4K2q w - -"},
};
// clang-format on

TEST(play_move, each_kind_of_move_leaves_the_position_the_rules_give) {
  for (played_case const& entry : played_cases) {
    board_position const before = position_of(entry.fen);
    move_list moves;
    generate_legal_moves(before, moves);
    // The move is taken from the generated list, not built from the text, so position_after gets
    // it just as the generator made it. The piece letter in the text singles out one of the four
    // promotions.
    auto const* const found =
        std::find_if(moves.begin(), moves.end(), [&](chess_move move) {
          return coordinates_of(move) == entry.move;
        });
    // Must stop the test here, since found is dereferenced next.
    ASSERT_NE(found, moves.end()) << entry.fen << " " << entry.move;
    EXPECT_EQ(mailbox_fen(mailbox_of(position_after(before, *found))),
              entry.after)
        << entry.fen << " " << entry.move;
  }
}

#ifdef WENDLE_SANITIZED
constexpr int random_games = 60;
#else
constexpr int random_games = 300;
#endif

// Every position of seeded random games, captures and promotions chosen
// half the time so that the games reach the endings with promoted pieces
// where castling, en passant and pins meet: both generators give the same
// moves, and each move played gives the same position.
TEST(legal_moves, random_games_agree_with_the_plain_generator) {
  // The fixed seed makes a failure repeatable. All games share this one stream, so adding or
  // dropping a single draw changes every later choice.
  random_draws random{2027};
  long positions = 0;
  for (int game = 0; game < random_games; ++game) {
    board_position board =
        position_of("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    // Converted from board only here; afterwards each board is advanced by its own code, so an
    // error in position_after cannot leak into the plain board and hide itself.
    mailbox_board plain = mailbox_of(board);
    // No draw rule ends a game, only the lack of a move or the cap of 300 plies. The break skips
    // the increments, so a game mated after 40 moves adds 40 to positions.
    for (int ply = 0; ply < 300; ++ply, ++positions) {
      std::vector<std::string> const moves = generated_moves(board);
      ASSERT_EQ(joined(moves), joined(mailbox_moves(plain)))
          << mailbox_fen(plain);
      if (moves.empty()) {
        break;
      }
      // generated_moves gave only texts; playing a move needs the chess_move itself.
      move_list list;
      generate_legal_moves(board, list);
      std::vector<chess_move> sharp;
      std::copy_if(list.begin(), list.end(), std::back_inserter(sharp),
                   [](chess_move move) {
                     return move.is_capture() || move.is_promotion();
                   });
      // The coin is drawn only when sharp has a move, and the break above keeps list from being
      // empty here. With 4 sharp moves among 20 and even draws, each sharp one has a chance of 1/8
      // + 1/40 = 0.15, each quiet one 0.025.
      chess_move const move =
          !sharp.empty() && random.below(2) == 0
              ? sharp[random.below(static_cast<std::uint32_t>(sharp.size()))]
              : *(list.begin() +
                  random.below(static_cast<std::uint32_t>(list.size())));
      // The two generators have different move types; the coordinate text is what they share, so
      // it finds the same move on the plain side.
      std::string const name = coordinates_of(move);
      std::vector<mailbox_move> const plain_moves = mailbox_legal_moves(plain);
      auto const plain_move =
          std::find_if(plain_moves.begin(), plain_moves.end(),
                       [&](mailbox_move const& other) {
                         return coordinates_of(other) == name;
                       });
      ASSERT_NE(plain_move, plain_moves.end()) << name;
      plain = mailbox_play(plain, *plain_move);
      board = position_after(board, move);
      // Compared after every move, so a wrong castling right or en-passant square fails at the
      // move that caused it, not plies later when it first alters a move list.
      ASSERT_EQ(mailbox_fen(mailbox_of(board)), mailbox_fen(plain))
          << "after " << name;
    }
  }
  // Guards against a run that passes because its games end early: 300 games must give more than
  // 15000 positions, 60 more than 3000.
  EXPECT_GT(positions, random_games * 50);
}

TEST(legal_moves, more_moves_than_room_are_counted_and_said_to_be_cut_short) {
  // Twenty-five queens round the edge, facing inwards: a board no game
  // reaches.
  std::string const fen = "1QQQQQQk/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/KQQQQQQQ w - -";
  move_list moves;
  generate_legal_moves(position_of(fen), moves);
  int const expected =
      static_cast<int>(mailbox_legal_moves(mailbox_from_fen(fen)).size());
  // Without more moves than room the checks below would prove nothing about overflow.
  ASSERT_GT(expected, move_list::room);
  EXPECT_EQ(moves.count, expected);
  EXPECT_FALSE(moves.complete());
  // count goes on past the room while size() stops at it, so a loop over the stored moves must be
  // bounded by size().
  EXPECT_EQ(moves.size(), move_list::room);
}

// White has no king on the first board and two on the second. The pawn on e2 has free squares
// ahead, so the zero comes from the kings and not from a blocked side.
TEST(legal_moves, a_side_without_one_king_has_no_move) {
  for (std::string const fen :
       {"8/8/8/8/8/8/4P3/7k w - -", "8/8/8/8/8/8/4P3/K1K4k w - -"}) {
    move_list moves;
    generate_legal_moves(position_of(fen), moves);
    EXPECT_EQ(moves.count, 0) << fen;
    EXPECT_FALSE(in_check(position_of(fen))) << fen;
  }
}

TEST(legal_moves, pawns_on_their_last_rank_do_not_move) {
  // A board can hold them; nothing may be read beyond the board's edge.
  std::string const fen = "P3k3/8/8/8/8/8/8/p3K3 w - -";
  // White to move tries the pawn on a8, which has no rank above it; the same board with Black to
  // move tries the one on a1, with none below.
  EXPECT_EQ(joined(generated_moves(position_of(fen))),
            joined(mailbox_moves(mailbox_from_fen(fen))));
  EXPECT_EQ(
      joined(generated_moves(position_of("P3k3/8/8/8/8/8/8/p3K3 b - -"))),
      joined(mailbox_moves(mailbox_from_fen("P3k3/8/8/8/8/8/8/p3K3 b - -"))));
}

} // namespace

} // namespace wendle
