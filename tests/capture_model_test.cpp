// The replay checker of tests/capture_model.hpp on sequences written by
// hand, each beside its goal: the right ones replay, and each wrong one is
// caught where it goes wrong. Every sequence the capture search finds is
// judged by this checker, so it must not let a wrong one through.
#include "capture_model.hpp"
#include "wendle/read_fen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wendle {

namespace {

using by_piece_counts =
    std::array<std::array<std::uint8_t, piece_class_count>, 2>;

// Builds one step from plain ints, so that the cases below can be written without casts. Places
// count from 0 at the bottom of a file: at the start, place 0 on each file is the white pawn and
// place 1 the black one. A step that neither takes a piece nor promotes can leave off the last two
// arguments.
capture_step step_of(step_kind kind, colour side, int from, int from_place,
                     int into, int place,
                     piece_class taken = piece_class::queen,
                     piece_class promoted = piece_class::queen) {
  // The values go in by position, so their order must stay that of the members of capture_step.
  // The casts are needed because braces refuse to narrow an int to a std::uint8_t.
  return {kind,
          side,
          static_cast<std::uint8_t>(from),
          static_cast<std::uint8_t>(from_place),
          static_cast<std::uint8_t>(into),
          static_cast<std::uint8_t>(place),
          taken,
          promoted};
}

constexpr colour white = colour::white;
constexpr colour black = colour::black;
// Files count from 0, so a bare 2 in the cases below is the c-file.
constexpr int file_a = 0;
constexpr int file_b = 1;
constexpr int file_h = 7;

// The white b-pawn has taken the black a-pawn.
constexpr char const* b_took_a =
    "rnbqkbnr/1ppppppp/8/8/8/P7/P1PPPPPP/RNBQKBNR w - - 0 1";
// The a-file holds two white pawns, one on a2, and black lacks its a-pawn
// and a knight.
constexpr char const* a2_kept =
    "r1bqkbnr/1ppppppp/8/8/P7/8/P1PPPPPP/RNBQKBNR w - - 0 1";
// Each side lacks a knight and its b-pawn.
constexpr char const* white_b_gone =
    "r1bqkbnr/pppppppp/8/8/8/8/P1PPPPPP/RNBQKBNR w - - 0 1";
// Here it is black that lacks the b-pawn and white the knight: the pawn took the knight on the
// a-file and was then taken there itself, one capture for each side. The a-file reads Pp again,
// just as at the start.
constexpr char const* black_b_gone =
    "rnbqkbnr/p1pppppp/8/8/8/8/PPPPPPPP/R1BQKBNR w - - 0 1";
// White's a-pawn has become a light bishop (a8 is light).
constexpr char const* a_promoted =
    "rnbqkbnr/1ppppppp/8/8/2B5/8/1PPPPPPP/RNBQKBNR w - - 0 1";
// White's a-pawn has taken a dark bishop on b8 and become a queen.
constexpr char const* took_on_b8 =
    "rnbqk1nr/1ppppppp/8/8/4Q3/8/1PPPPPPP/RNBQKBNR w - - 0 1";
// Black's h-pawn has become a rook on h1.
constexpr char const* h_promoted =
    "rnbqkbnr/ppppppp1/8/3r4/8/8/PPPPPPP1/RNBQKBNR w - - 0 1";
// Black's queen is gone.
constexpr char const* no_black_queen =
    "rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1";

// One sequence and the verdict expected on it. The fen and start_ranks make the goal; steps and
// by_pieces make the sequence. by_pieces is indexed by the side that takes and then by the class
// taken, so {{{1, 0, 0, 0, 0}, {}}} is one queen taken by white's pieces.
struct replay_case {
  char const* name;
  char const* fen;
  bool start_ranks;
  std::vector<capture_step> steps;
  by_piece_counts by_pieces;
  std::string fault; // what the message begins with; empty for none
};

// The a-file starts as Pp, so its black pawn is at place 1; the b-pawn takes that place and the
// file becomes PP.
capture_step const b_takes_a =
    step_of(step_kind::pawn_takes_pawn, white, file_b, 0, file_a, 1);
// No pawn travels in this step, so both files and both places name the pawn that is taken. The
// a-file is left as P, with its white pawn last in its direction of travel and free to promote.
capture_step const piece_takes_a7 =
    step_of(step_kind::piece_takes_pawn, white, file_a, 1, file_a, 1);
// Taking the white pawn at place 0 moves the black one down from place 1 to place 0, which is why
// the promotion that follows it names place 0.
capture_step const piece_takes_h2 =
    step_of(step_kind::piece_takes_pawn, black, file_h, 0, file_h, 0);

// Most wrong cases differ from a right one in a single detail, so that one rule alone can catch
// them. Steps in the messages count from 1. In the a2 cases the a-file is P once a7 is taken, and
// the arriving pawn makes it PP at place 1 and at place 0 alike; only the lost unmoved mark tells
// the two apart, and with start_ranks false both are right. In the case that fails at step 3, step
// 2 has already taken black's one light bishop.
std::vector<replay_case> const replay_cases{
    {"a pawn takes a pawn into its place", b_took_a, true, {b_takes_a}, {}, ""},
    {"a pawn takes its own colour",
     b_took_a,
     true,
     {step_of(step_kind::pawn_takes_pawn, white, file_b, 0, file_a, 0)},
     {},
     "step 1"},
    {"a pawn of the other colour moves",
     b_took_a,
     true,
     {step_of(step_kind::pawn_takes_pawn, black, file_b, 0, file_a, 1)},
     {},
     "step 1"},
    {"a pawn takes two files away",
     b_took_a,
     true,
     {step_of(step_kind::pawn_takes_pawn, white, 2, 0, file_a, 1)},
     {},
     "step 1"},
    {"no steps at all", b_took_a, true, {}, {}, "file a ends as Pp, not PP"},
    {"a capture by pieces too many",
     b_took_a,
     true,
     {b_takes_a},
     {{{1, 0, 0, 0, 0}, {}}},
     "the pieces end"},
    {"a kind of step that does not exist",
     b_took_a,
     true,
     {step_of(static_cast<step_kind>(9), white, file_b, 0, file_a, 1)},
     {},
     "step 1"},
    {"a pawn taking a piece goes above the pawn on a2",
     a2_kept,
     true,
     {piece_takes_a7, step_of(step_kind::pawn_takes_piece, white, file_b, 0,
                              file_a, 1, piece_class::knight)},
     {},
     ""},
    {"a pawn taking a piece goes below the pawn on a2",
     a2_kept,
     true,
     {piece_takes_a7, step_of(step_kind::pawn_takes_piece, white, file_b, 0,
                              file_a, 0, piece_class::knight)},
     {},
     "the pawn that never moved on file a"},
    {"below the pawn on a2 without the start-rank rule",
     a2_kept,
     false,
     {piece_takes_a7, step_of(step_kind::pawn_takes_piece, white, file_b, 0,
                              file_a, 0, piece_class::knight)},
     {},
     ""},
    {"a pawn has stood below the pawn on a2 and gone",
     black_b_gone,
     true,
     {step_of(step_kind::pawn_takes_piece, black, file_b, 1, file_a, 0,
              piece_class::knight),
      step_of(step_kind::piece_takes_pawn, white, file_a, 0, file_a, 0)},
     {},
     "the pawn that never moved on file a"},
    {"a pawn has stood above the pawn on a7 and gone",
     white_b_gone,
     true,
     {step_of(step_kind::pawn_takes_piece, white, file_b, 0, file_a, 2,
              piece_class::knight),
      step_of(step_kind::piece_takes_pawn, black, file_a, 2, file_a, 2)},
     {},
     "the pawn that never moved on file a"},
    {"a pawn has stood above a7 without the start-rank rule",
     white_b_gone,
     false,
     {step_of(step_kind::pawn_takes_piece, white, file_b, 0, file_a, 2,
              piece_class::knight),
      step_of(step_kind::piece_takes_pawn, black, file_a, 2, file_a, 2)},
     {},
     ""},
    {"a pawn takes a piece the other side no longer has",
     a2_kept,
     true,
     {piece_takes_a7,
      step_of(step_kind::pawn_takes_piece, white, file_b, 0, file_a, 1,
              piece_class::light_bishop),
      step_of(step_kind::pawn_takes_piece, white, 2, 0, file_b, 0,
              piece_class::light_bishop)},
     {},
     "step 3"},
    {"a promotion to a bishop of a8's colour",
     a_promoted,
     true,
     {piece_takes_a7, step_of(step_kind::promotion, white, file_a, 0, file_a, 0,
                              piece_class::queen, piece_class::light_bishop)},
     {},
     ""},
    {"a promotion to a bishop of the other colour",
     a_promoted,
     true,
     {piece_takes_a7, step_of(step_kind::promotion, white, file_a, 0, file_a, 0,
                              piece_class::queen, piece_class::dark_bishop)},
     {},
     "step 2"},
    {"a promotion below a pawn of the other side",
     a_promoted,
     true,
     {step_of(step_kind::promotion, white, file_a, 0, file_a, 0,
              piece_class::queen, piece_class::light_bishop),
      piece_takes_a7},
     {},
     "step 1"},
    {"a promotion taking a dark bishop on b8",
     took_on_b8,
     true,
     {piece_takes_a7, step_of(step_kind::promotion_capture, white, file_a, 0,
                              file_b, 0, piece_class::dark_bishop)},
     {},
     ""},
    {"a promotion taking a light bishop on b8",
     took_on_b8,
     true,
     {piece_takes_a7, step_of(step_kind::promotion_capture, white, file_a, 0,
                              file_b, 0, piece_class::light_bishop)},
     {},
     "step 2"},
    {"a promotion taking on a file two away",
     took_on_b8,
     true,
     {piece_takes_a7, step_of(step_kind::promotion_capture, white, file_a, 0, 2,
                              0, piece_class::dark_bishop)},
     {},
     "step 2"},
    {"black promotes from the bottom of its file",
     h_promoted,
     true,
     {piece_takes_h2, step_of(step_kind::promotion, black, file_h, 0, file_h, 0,
                              piece_class::queen, piece_class::rook)},
     {},
     ""},
    {"black promotes from the top of its file",
     h_promoted,
     true,
     {step_of(step_kind::promotion, black, file_h, 1, file_h, 1,
              piece_class::queen, piece_class::rook),
      piece_takes_h2},
     {},
     "step 1"},
    {"a queen taken by pieces",
     no_black_queen,
     true,
     {},
     {{{1, 0, 0, 0, 0}, {}}},
     ""},
    {"a rook taken by pieces in the queen's place",
     no_black_queen,
     true,
     {},
     {{{0, 1, 0, 0, 0}, {}}},
     "the pieces end"},
    {"two queens taken by pieces of one",
     no_black_queen,
     true,
     {},
     {{{2, 0, 0, 0, 0}, {}}},
     "white's pieces take 2 queens, of 1"},
};

// Each case is turned into a goal and a sequence and given to replay_fault, whose message is then
// compared with the expected one.
TEST(capture_model, replays_right_sequences_and_catches_wrong_ones) {
  for (replay_case const& test : replay_cases) {
    fen_reading const reading = read_fen(test.fen);
    // A failure here ends the whole test, not just this case, as there would be no board to make a
    // goal from.
    ASSERT_TRUE(reading.ok()) << test.name;
    capture_sequence sequence;
    // The steps lie in storage of a fixed size, so the count alone tells how many of them belong
    // to the sequence.
    sequence.count = static_cast<int>(test.steps.size());
    std::copy(test.steps.begin(), test.steps.end(), sequence.steps.begin());
    sequence.by_pieces = test.by_pieces;
    std::string const fault = replay_fault(
        sequence, model_goal_of(reading.position, no_square, test.start_ranks));
    // The empty case needs its own branch: a prefix of length 0 equals the empty string whatever
    // the message is, so the comparison below would pass on every fault.
    if (test.fault.empty()) {
      EXPECT_EQ(fault, "") << test.name;
    } else {
      // Only the beginning is compared, so a case can say "step 2" and leave the reason open. An
      // empty message still fails here, since its substr is empty and the expected text is not.
      EXPECT_EQ(fault.substr(0, test.fault.size()), test.fault)
          << test.name << ": " << fault;
    }
  }
}

// The count must be judged before any step is played, since a replay that trusted it would read
// past the last step there is room for.
TEST(capture_model, refuses_a_count_beyond_the_longest_sequence) {
  fen_reading const reading = read_fen(b_took_a);
  capture_sequence sequence;
  // The steps themselves stay as they are by default; the expected message names the count, 46 and
  // one more, and not a step that failed.
  sequence.count = most_capture_steps + 1;
  EXPECT_EQ(replay_fault(sequence, model_goal_of(reading.position)),
            "a sequence of 47 steps");
}

// Six pawns fill a file: ranks 2 to 7.
TEST(capture_model, puts_no_seventh_pawn_on_a_file) {
  // The a-file is emptied and refilled by hand, while the b-file keeps its opening Pp, whose white
  // pawn makes the captures below.
  model_state state;
  state.files[0] = model_file{};
  // Each place equals the file's current size, so every pawn goes on top; the sixth, at place 5,
  // is the last that fits.
  for (std::size_t place = 0; place < 6; ++place) {
    ASSERT_TRUE(state.files[0].insert(place, model_pawn{}));
  }
  model_state const before = state;
  // Place 6 is just above the top pawn and black still has the queen that is taken by default, so
  // the full file is the only ground for refusal.
  EXPECT_FALSE(play(state, step_of(step_kind::pawn_takes_piece, white, file_b,
                                   0, file_a, 6)));
  // The codes show that no pawn came or went on either file: six white pawns give 64, and the
  // b-file's Pp gives 6, where losing its white pawn would give 3.
  EXPECT_EQ(codes_of(state), codes_of(before));
  state.files[0].erase(5);
  // The same capture by the same pawn, which the refused step left on the b-file; with five pawns
  // there, place 5 is now the top.
  EXPECT_TRUE(play(state, step_of(step_kind::pawn_takes_piece, white, file_b, 0,
                                  file_a, 5)));
  EXPECT_EQ(column_of(state.files[0]), "PPPPPP");
}

// The just-stepped pawn has never moved before, as a pawn on its starting
// square has not.
TEST(capture_model, fixes_the_pawn_that_has_just_stepped) {
  fen_reading const reading =
      read_fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b - e3 0 1");
  ASSERT_TRUE(reading.ok());
  // board_square_at takes the file from 0 but the rank from 1, so (4, 4) is e4, where the pawn
  // stands.
  model_goal const goal =
      model_goal_of(reading.position, board_square_at(4, 4));
  // The pawn is on rank 4, so only the just-stepped square can make it fixed; the black pawn on e7
  // is fixed by its rank.
  EXPECT_TRUE(goal.fixed_bottom[4]);
  EXPECT_TRUE(goal.fixed_top[4]);
  // With start_ranks false, naming the just-stepped square fixes nothing either.
  EXPECT_FALSE(model_goal_of(reading.position, board_square_at(4, 4), false)
                   .fixed_bottom[4]);
  // Nothing has been taken, so a sequence without steps must reach this goal: all pawns are still
  // unmoved, as the fixed ones have to be.
  EXPECT_EQ(replay_fault(capture_sequence{}, goal), "");
}

} // namespace

} // namespace wendle
