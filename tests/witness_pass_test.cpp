// The quick pass for a capture sequence: what it finds replays in the
// tests' own model of the captures, it never finds one where the
// reference's complete search proves none, it keeps to its limit, and it
// gives the capture search's own answer where that search settles a goal
// at once.

#include "analysis/blocked_men.hpp"
#include "capture_model.hpp"
#include "capture_search/witness_pass.hpp"
#include "search_table.hpp"
#include "wendle/read_fen.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace wendle {

namespace {

struct sample_line {
  board_position board;
  std::string verdict; // the second column: a reference's or a count
};

// The lines of a TSV of the tests' data whose first column reads as a
// FEN, the comment lines left out.
std::vector<sample_line> sample_of(std::string const& path) {
  std::ifstream input(path);
  EXPECT_TRUE(input.good()) << path;
  std::vector<sample_line> lines;
  for (std::string line; std::getline(input, line);) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    std::size_t const tab = line.find('\t');
    fen_reading const reading = read_fen(line.substr(0, tab));
    if (reading.ok()) {
      lines.push_back({reading.position,
                       tab == std::string::npos ? "" : line.substr(tab + 1)});
    }
  }
  return lines;
}

// The pawn that has just stepped two squares, as the analysis reads the
// en-passant square.
board_square stepped_pawn(board_position const& board) {
  if (board.en_passant == no_square) {
    return no_square;
  }
  return board.en_passant + (board_rank(board.en_passant) == 3 ? 8 : -8);
}

// Whether the board is one the search is for: one king a side, pawns on
// ranks 2 to 7.
bool in_model(board_position const& board) {
  square_set const pawns = board.of(colour::white, man_kind::pawn) |
                           board.of(colour::black, man_kind::pawn);
  return count_of(board.of(colour::white, man_kind::king)) == 1 &&
         count_of(board.of(colour::black, man_kind::king)) == 1 &&
         (pawns & back_ranks) == 0;
}

std::string const data_dir =
    std::string(WENDLE_UNIFORM_SAMPLE)
        .substr(0, std::string(WENDLE_UNIFORM_SAMPLE).rfind('/') + 1);

// Positions of styled random games (every one reached by a game) with
// the promotions the blocked squares bar, as the analysis asks: each
// sequence found replays to the board, with its unmoved pawns unmoved.
TEST(witness_pass, finds_sequences_of_games_that_replay) {
  std::vector<sample_line> const lines =
      sample_of(data_dir + "styled_games.tsv");
  int searched = 0;
  int found = 0;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    board_position const& board = lines[index].board;
    if (!in_model(board)) {
      continue;
    }
    board_square const just_stepped = stepped_pawn(board);
    capture_sequence sequence;
    capture_search answer;
    bool const made =
        quick_capture_search(board,
                             {.just_stepped = just_stepped,
                              .found = &sequence,
                              .barred_promotions = barred_promotions(board)},
                             answer);
    ++searched;
    if (!made) {
      EXPECT_EQ(sequence.count, 0) << "line " << index;
      continue;
    }
    ASSERT_EQ(answer.verdict, search_verdict::found) << "line " << index;
    EXPECT_LE(answer.nodes, witness_pass_nodes) << "line " << index;
    ++found;
    EXPECT_EQ(replay_fault(sequence, model_goal_of(board, just_stepped)), "")
        << "line " << index << "\n"
        << describe_sequence(sequence);
  }
  // A few it may leave to the search.
  EXPECT_GT(found * 100, searched * 99) << found << " of " << searched;
}

// The uniform sample in order, with one memory as the batch keeps: where
// the reference's complete search of the model (which does not know the
// start-rank rule, so it proves no more than the model) finds no sequence,
// the pass must find none either, also when it follows the memory's goals;
// where it finds one, the sequence replays.
TEST(witness_pass, finds_none_where_the_reference_proves_none) {
  std::vector<sample_line> const lines = sample_of(data_dir + "uniform2k.tsv");
  ASSERT_GT(lines.size(), 1000U);
  search_memory memory;
  int impossible = 0;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    board_position const& board = lines[index].board;
    if (!in_model(board)) {
      continue;
    }
    bool const none = lines[index].verdict == "impossible";
    impossible += none ? 1 : 0;
    board_square const just_stepped = stepped_pawn(board);
    // A small limit keeps the test cheap: the pass stops at it where it
    // finds nothing, which is everywhere the reference proves none.
    capture_search_request request{.just_stepped = just_stepped,
                                   .limit = 1000,
                                   .memory = &memory,
                                   .start_ranks = false};
    capture_search answer;
    if (quick_capture_search(board, request, answer)) {
      EXPECT_NE(answer.verdict, search_verdict::undecided) << "line " << index;
      EXPECT_FALSE(none && answer.verdict == search_verdict::found)
          << "line " << index << " with the memory";
      EXPECT_LE(answer.nodes, request.limit) << "line " << index;
    }
    capture_sequence sequence;
    request.memory = nullptr;
    request.found = &sequence;
    bool const made = quick_capture_search(board, request, answer) &&
                      answer.verdict == search_verdict::found;
    EXPECT_FALSE(none && made) << "line " << index;
    if (made) {
      EXPECT_EQ(
          replay_fault(sequence, model_goal_of(board, just_stepped, false)), "")
          << "line " << index << "\n"
          << describe_sequence(sequence);
    }
  }
  EXPECT_GT(impossible, 500);
}

// Boards whose goal the capture search settles without a search, or that
// the memory already holds: the pass gives the search's own answer.
struct settled_case {
  char const* what;
  char const* fen;
  bool remembered; // the search has told the memory its verdict first
  search_verdict expected;
};

// clang-format off
settled_case const settled_cases[]{
  {"nothing taken",
   "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -", false,
   search_verdict::found},
  {"nothing taken, but a queen for a knight",
   "rqbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -", false,
   search_verdict::none},
  {"pieces alone took, no pawn off its file",
   "rnbqkb1r/ppp1pppp/8/8/8/8/PPPP1PPP/R1BQKBNR w KQkq -", false,
   search_verdict::found},
  {"a goal the memory holds as found",
   "r1b1k1nr/1p1p2p1/3P4/P1n4p/P1QPPR1b/2P3p1/8/RNB1KBN1 b Qkq -", true,
   search_verdict::found},
  {"a goal the memory holds as ruled out: white's h-pawn can have become "
   "the queen only by passing black's g-pawn, which never moved",
   "r1bqkbnr/pppppppp/8/8/3Q4/8/PPPPPPP1/RNBQKBNR w - -", true,
   search_verdict::none},
};
// clang-format on

TEST(witness_pass, answers_settled_goals_as_the_search) {
  for (settled_case const& test : settled_cases) {
    fen_reading const reading = read_fen(test.fen);
    ASSERT_TRUE(reading.ok()) << test.what;
    search_memory memory;
    capture_search_request const request{.memory = &memory,
                                         .table = test_search_table()};
    if (test.remembered) {
      ASSERT_EQ(search_capture_sequence(reading.position, request).verdict,
                test.expected)
          << test.what;
    }
    capture_search const searched =
        search_capture_sequence(reading.position, request);
    capture_search quick;
    ASSERT_TRUE(quick_capture_search(reading.position, request, quick))
        << test.what;
    EXPECT_EQ(quick.verdict, test.expected) << test.what;
    EXPECT_EQ(quick.verdict, searched.verdict) << test.what;
    EXPECT_EQ(quick.nodes, searched.nodes) << test.what;
  }
}

// A found goal is told to the memory, and the search then recalls it.
TEST(witness_pass, tells_the_memory_what_it_found) {
  fen_reading const reading =
      read_fen("rn1qk2r/3n3p/3P3b/1pQ2b1P/pBp3p1/2p2p2/5K2/RN3BNR b kq -");
  ASSERT_TRUE(reading.ok());
  search_memory memory;
  capture_search_request const request{.memory = &memory};
  capture_search quick;
  ASSERT_TRUE(quick_capture_search(reading.position, request, quick));
  EXPECT_EQ(quick.verdict, search_verdict::found);
  EXPECT_GT(quick.nodes, 1);
  capture_search const recalled =
      search_capture_sequence(reading.position, request);
  EXPECT_EQ(recalled.verdict, search_verdict::found);
  EXPECT_EQ(recalled.nodes, quick.nodes);
}

// The limit holds the pass too: on a board the model does not reach, it
// stops at the limit given, finding nothing.
TEST(witness_pass, stops_at_the_limit) {
  fen_reading const reading =
      read_fen("bnq1b2k/B1P4P/3BB2q/3K1b2/r1N2q1n/R3bn1p/2r1PBp1/2Q2q2 w - -");
  ASSERT_TRUE(reading.ok());
  for (long const limit : {1L, 50L, 5000L}) {
    capture_search quick;
    EXPECT_FALSE(
        quick_capture_search(reading.position, {.limit = limit}, quick))
        << limit;
  }
}

} // namespace

} // namespace wendle
