// The capture search against the plain model of tests/capture_model.hpp:
// random sequences are played in the model, turned into a board, and the
// search must find a sequence to that board, one that the model replays
// step by step to the board's files and pieces. And the file tables
// against a direct count.
#include "capture_model.hpp"
#include "capture_model/file_codes.hpp"
#include "capture_search/column_bound.hpp"
#include "capture_search/witness_pass.hpp"
#include "search_table.hpp"
#include "wendle/capture_search.hpp"
#include "wendle/read_fen.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace wendle {

namespace {

// A random step, played if the model allows it.
bool play_random(model_state& state, std::mt19937& random) {
  auto pick = [&](int below) {
    return below <= 0
               ? 0
               : std::uniform_int_distribution<int>(0, below - 1)(random);
  };
  capture_step step;
  step.side = pick(2) == 0 ? colour::white : colour::black;
  step.from = static_cast<std::uint8_t>(pick(8));
  step.to = static_cast<std::uint8_t>(
      std::clamp(step.from + (pick(2) == 0 ? -1 : 1), 0, 7));
  auto const from_size =
      static_cast<int>(state.files[static_cast<std::size_t>(step.from)].size());
  auto const to_size =
      static_cast<int>(state.files[static_cast<std::size_t>(step.to)].size());
  step.from_place = static_cast<std::uint8_t>(pick(from_size));
  step.taken = static_cast<piece_class>(pick(piece_class_count));
  step.promoted = static_cast<piece_class>(pick(piece_class_count));
  switch (pick(6)) {
  case 0:
    step.kind = step_kind::pawn_takes_pawn;
    step.place = static_cast<std::uint8_t>(pick(to_size));
    break;
  case 1:
    step.kind = step_kind::pawn_takes_piece;
    step.place = static_cast<std::uint8_t>(pick(to_size + 1));
    break;
  case 2:
    step.kind = step_kind::piece_takes_pawn;
    step.to = step.from;
    step.place = static_cast<std::uint8_t>(pick(from_size));
    break;
  case 3:
    step.kind = step_kind::promotion_capture;
    step.from_place = static_cast<std::uint8_t>(last_place(
        state.files[static_cast<std::size_t>(step.from)], step.side));
    break;
  case 4:
    step.kind = step_kind::promotion;
    step.to = step.from;
    step.from_place = static_cast<std::uint8_t>(last_place(
        state.files[static_cast<std::size_t>(step.from)], step.side));
    break;
  default: {
    // A piece takes a piece.
    auto const other = static_cast<std::size_t>(1 - index_of(step.side));
    auto& count = state.pieces[other][static_cast<std::size_t>(step.taken)];
    if (count <= 0) {
      return false;
    }
    --count;
    return true;
  }
  }
  return play(state, step);
}

struct made_board {
  board_position board;
  board_square just_stepped = no_square;
};

// The model's state as a board: pawns on rising ranks, a white pawn on
// rank 2 (a black one on rank 7) only if it never moved, sometimes as a
// pawn that has just stepped two squares; pieces and kings on free squares.
std::optional<made_board> board_of(model_state const& state,
                                   std::mt19937& random) {
  made_board made;
  square_set used = 0;
  for (int file = 0; file < 8; ++file) {
    model_file const& pawns = state.files[static_cast<std::size_t>(file)];
    auto const count = static_cast<int>(pawns.size());
    std::vector<int> ranks;
    for (int attempt = 0; attempt < 50 && ranks.empty(); ++attempt) {
      std::vector<int> chosen;
      int rank = 1;
      bool fits = true;
      for (int place = 0; place < count && fits; ++place) {
        model_pawn const& pawn = pawns[static_cast<std::size_t>(place)];
        int const room = 7 - (count - place - 1);
        int lowest = rank + 1;
        int const highest = room;
        if (lowest > highest) {
          fits = false;
          break;
        }
        rank = std::uniform_int_distribution<int>(lowest, highest)(random);
        if ((!pawn.black && rank == 2 && !pawn.unmoved) ||
            (pawn.black && rank == 7 && !pawn.unmoved)) {
          fits = false;
        }
        chosen.push_back(rank);
      }
      if (fits) {
        ranks = chosen;
      }
    }
    if (count > 0 && ranks.empty()) {
      return std::nullopt;
    }
    for (int place = 0; place < count; ++place) {
      board_square const square =
          board_square_at(file, ranks[static_cast<std::size_t>(place)]);
      made.board.place(pawns[static_cast<std::size_t>(place)].black
                           ? colour::black
                           : colour::white,
                       man_kind::pawn, square);
      used |= square_bit(square);
    }
    // The white pawn still at the bottom since the start may have just
    // stepped two squares, if nothing stands on ranks 2 to 4 above it.
    if (made.just_stepped == no_square && count > 0 && !pawns[0].black &&
        pawns[0].unmoved &&
        std::uniform_int_distribution<int>(0, 3)(random) == 0) {
      board_square const bottom = board_square_at(file, ranks[0]);
      board_square const four = board_square_at(file, 4);
      square_set const path = square_bit(board_square_at(file, 2)) |
                              square_bit(board_square_at(file, 3)) |
                              square_bit(four);
      if (((used & ~square_bit(bottom)) & path) == 0) {
        made.board.men[man_index(colour::white, man_kind::pawn)] &=
            ~square_bit(bottom);
        used &= ~square_bit(bottom);
        made.board.place(colour::white, man_kind::pawn, four);
        used |= square_bit(four);
        made.just_stepped = four;
      }
    }
  }
  auto put = [&](colour side, man_kind kind, square_set allowed) {
    std::vector<board_square> free;
    for (board_square square = 0; square < 64; ++square) {
      if ((allowed & square_bit(square) & ~used) != 0) {
        free.push_back(square);
      }
    }
    board_square const square = free[std::uniform_int_distribution<std::size_t>(
        0, free.size() - 1)(random)];
    made.board.place(side, kind, square);
    used |= square_bit(square);
  };
  constexpr std::array<man_kind, piece_class_count> kinds{
      man_kind::queen, man_kind::rook, man_kind::knight, man_kind::bishop,
      man_kind::bishop};
  for (colour const side : both_colours) {
    put(side, man_kind::king, ~square_set{0});
    for (std::size_t kind = 0; kind < piece_class_count; ++kind) {
      square_set const allowed = kind == 3   ? light_squares
                                 : kind == 4 ? ~light_squares
                                             : ~square_set{0};
      for (int count = 0;
           count < state.pieces[static_cast<std::size_t>(index_of(side))][kind];
           ++count) {
        put(side, kinds[kind], allowed);
      }
    }
  }
  return made;
}

TEST(capture_search, finds_a_sequence_to_the_end_of_every_random_one) {
  std::mt19937 random(20261222);
  int tried = 0;
  int undecided = 0;
  for (int sample = 0; sample < 3000; ++sample) {
    model_state state;
    int const steps = std::uniform_int_distribution<int>(0, 40)(random);
    for (int step = 0; step < steps; ++step) {
      play_random(state, random);
    }
    std::optional<made_board> const made = board_of(state, random);
    if (!made) {
      continue;
    }
    ++tried;
    capture_sequence sequence;
    capture_search const search = search_capture_sequence(
        made->board, {.just_stepped = made->just_stepped,
                      .limit = 2000000,
                      .found = &sequence});
    // Reachable, so never ruled out; the work limit may leave a few open.
    ASSERT_NE(search.verdict, search_verdict::none)
        << "sample " << sample << " after " << steps << " steps";
    if (search.verdict == search_verdict::undecided) {
      ++undecided;
      continue;
    }
    // The board's files are the model's, and the sequence found replays
    // in the model to the board's files and pieces.
    std::array<std::uint8_t, 8> const files = file_codes_of(made->board);
    EXPECT_EQ(std::vector<unsigned>(files.begin(), files.end()),
              codes_of(state))
        << "sample " << sample;
    EXPECT_EQ(
        replay_fault(sequence, model_goal_of(made->board, made->just_stepped)),
        "")
        << "sample " << sample << ", the sequence:\n"
        << describe_sequence(sequence);
  }
  EXPECT_GT(tried, 2000);
  EXPECT_LE(undecided * 100, tried) << undecided << " of " << tried;
}

int men_of(model_state const& state, std::size_t side) {
  int men = 1; // the king
  for (model_file const& file : state.files) {
    for (std::size_t place = 0; place < file.size(); ++place) {
      men += file[place].black == (side == 1) ? 1 : 0;
    }
  }
  return std::accumulate(state.pieces[side].begin(), state.pieces[side].end(),
                         men);
}

int pawns_of_side(model_state const& state, std::size_t side) {
  int pawns = 0;
  for (model_file const& file : state.files) {
    pawns += static_cast<int>(
        std::count_if(file.begin(), file.end(), [&](auto const& pawn) {
          return pawn.black == (side == 1);
        }));
  }
  return pawns;
}

// What a state of the model has left on the way to the goal, as the search
// works it out.
column_bound::limits limits_between(model_state const& state,
                                    model_state const& goal) {
  column_bound::limits left;
  for (std::size_t side = 0; side < 2; ++side) {
    std::size_t const other = 1 - side;
    left.captures[side] = men_of(state, other) - men_of(goal, other);
    int needed = 0;
    for (std::size_t kind = 0; kind < piece_class_count; ++kind) {
      needed += std::max(0, goal.pieces[side][kind] - state.pieces[side][kind]);
    }
    left.promotions[side] = needed;
    left.spare_pawns[side] =
        pawns_of_side(state, side) - pawns_of_side(goal, side) - needed;
    auto const short_of = [&](piece_class kind) {
      auto const index = static_cast<std::size_t>(kind);
      return std::max(0, goal.pieces[side][index] - state.pieces[side][index]);
    };
    left.light_bishops[side] = short_of(piece_class::light_bishop);
    left.dark_bishops[side] = short_of(piece_class::dark_bishop);
  }
  return left;
}

// A random sequence of the model from the start, every state on the way.
std::vector<model_state> random_path(std::mt19937& random) {
  std::vector<model_state> path{model_state{}};
  int const steps = std::uniform_int_distribution<int>(0, 40)(random);
  for (int step = 0; step < steps; ++step) {
    model_state next = path.back();
    if (play_random(next, random)) {
      path.push_back(next);
    }
  }
  return path;
}

std::array<column_bound::goal_column, 8> columns_of(model_state const& goal) {
  std::vector<unsigned> const goal_codes = codes_of(goal);
  std::array<column_bound::goal_column, 8> columns{};
  for (std::size_t file = 0; file < 8; ++file) {
    columns[file].code = static_cast<std::uint8_t>(goal_codes[file]);
  }
  return columns;
}

std::array<std::uint8_t, 8> bound_codes_of(model_state const& state) {
  std::vector<unsigned> const codes = codes_of(state);
  std::array<std::uint8_t, 8> now{};
  std::copy(codes.begin(), codes.end(), now.begin());
  return now;
}

// The column bound along random sequences of the model: from every state
// of a sequence the rest of it reaches the end, so the bound must let that
// state through, whatever the search would make of it.
TEST(column_bound, lets_through_every_state_of_a_sequence_to_the_goal) {
  std::mt19937 random(20261223);
  int checked = 0;
  for (int sample = 0; sample < 20000; ++sample) {
    std::vector<model_state> const path = random_path(random);
    model_state const& goal = path.back();
    column_bound::bound bound(columns_of(goal));
    for (model_state const& state : path) {
      ASSERT_GE(bound.slack(bound_codes_of(state), limits_between(state, goal)),
                0)
          << "sample " << sample << ": a state " << path.size() - 1
          << " random steps lead from is ruled out, goal "
          << ::testing::PrintToString(codes_of(goal));
      ++checked;
    }
  }
  EXPECT_GT(checked, 100000);
}

// A bound remembers its answers: asked about the same files under limits
// that differ in one count at a time, in turn, it must answer each as a
// bound that has seen nothing else does.
TEST(column_bound, answers_from_memory_as_afresh) {
  std::mt19937 random(20261224);
  using limit_field = std::array<int, 2> column_bound::limits::*;
  constexpr std::array<limit_field, 5> fields{
      &column_bound::limits::captures, &column_bound::limits::spare_pawns,
      &column_bound::limits::promotions, &column_bound::limits::light_bishops,
      &column_bound::limits::dark_bishops};
  int differing = 0;
  for (int sample = 0; sample < 300; ++sample) {
    std::vector<model_state> const path = random_path(random);
    model_state const& goal = path.back();
    auto const columns = columns_of(goal);
    column_bound::bound remembering(columns);
    for (model_state const& state : path) {
      std::array<std::uint8_t, 8> const now = bound_codes_of(state);
      column_bound::limits const left = limits_between(state, goal);
      int const plain = remembering.slack(now, left);
      for (std::size_t which = 0; which < fields.size(); ++which) {
        limit_field const field = fields[which];
        for (std::size_t side = 0; side < 2; ++side) {
          for (int const change : {-1, 1}) {
            column_bound::limits changed = left;
            (changed.*field)[side] += change;
            auto const fresh = std::make_unique<column_bound::bound>(columns);
            int const expected = fresh->slack(now, changed);
            ASSERT_EQ(remembering.slack(now, changed), expected)
                << "sample " << sample << ", limit " << which << " of side "
                << side << " changed by " << change;
            differing += expected != plain ? 1 : 0;
          }
        }
      }
    }
  }
  // The changes must matter somewhere, or the test shows nothing.
  EXPECT_GT(differing, 100);
}

// Boards with a known way there, each of a kind a bound or a shortcut once
// got wrong or might: the search must find a sequence, and the model must
// replay it to the board.
struct reached_case {
  char const* what;
  char const* fen;
};

// clang-format off
reached_case const reached_cases[]{
  {"nothing taken: the start's own files",
   "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3"},
  {"only pieces took, and no pawn left its file",
   "rnbqkb1r/ppp1pppp/8/8/8/8/PPPP1PPP/R1BQKBNR w KQkq -"},
  {"two pawns of neighbouring files swapped them, a capture each",
   "3n4/PPK2p1p/Np3P2/3pb2P/2Ppp1pr/qBkP2P1/p3Rr2/Q5n1 b - c3"},
  {"the same on f and g",
   "Q1B5/3pB3/p1pPp1Pp/1brK1P1N/P1Pn1ppP/1p2P1b1/1P6/k2r1n1q b - a3"},
  {"an arrival on e that a leaver from f serves",
   "1n3R2/p1p1p3/2PpP1Pp/2b1rkRp/r2P1P1P/Pp1bpN2/1P1n4/B2Q2qK b - f3"},
  {"two promotions freed by one capture of pawn by pawn, one of them a bishop",
   "4nQ2/3P4/B1QPP1p1/bN1pk1rP/Nr3Br1/2K3Rp/p2N3b/4R3 b - -"},
};
// clang-format on

TEST(capture_search, finds_sequences_that_replay_to_known_boards) {
  for (reached_case const& known : reached_cases) {
    fen_reading const reading = read_fen(known.fen);
    ASSERT_TRUE(reading.ok()) << known.what;
    board_position const& board = reading.position;
    board_square just_stepped = no_square;
    if (board.en_passant != no_square) {
      just_stepped =
          board.en_passant + (board_rank(board.en_passant) == 3 ? 8 : -8);
    }
    capture_sequence sequence;
    capture_search const search = search_capture_sequence(
        board, {.just_stepped = just_stepped, .found = &sequence});
    ASSERT_EQ(search.verdict, search_verdict::found) << known.what;
    EXPECT_EQ(replay_fault(sequence, model_goal_of(board, just_stepped)), "")
        << known.what << "\n"
        << describe_sequence(sequence);
  }
}

// Positions of random games (their histories known, so a sequence exists),
// each of whose sequences needs a piece to take a pawn before any pawn
// moves: the column bound's order alone goes astray on them for millions
// of states, the passes by distance find one in a few tens of thousands.
// clang-format off
reached_case const game_cases[]{
  {"white's f-pawn crossed to d, while pieces took black's c- and e-pawns",
   "r1b1k1nr/1p1p2p1/3P4/P1n4p/P1QPPR1b/2P3p1/8/RNB1KBN1 b Qkq -"},
  {"black's a- and b-pawns swapped files, as did its f- and g-pawns",
   "rn1qk2r/3n3p/3P3b/1pQ2b1P/pBp3p1/2p2p2/5K2/RN3BNR b kq -"},
};
// clang-format on

TEST(capture_search, finds_sequences_of_games_within_a_small_limit) {
  for (reached_case const& known : game_cases) {
    fen_reading const reading = read_fen(known.fen);
    ASSERT_TRUE(reading.ok()) << known.what;
    capture_sequence sequence;
    capture_search const search = search_capture_sequence(
        reading.position, {.found = &sequence, .table = test_search_table()});
    ASSERT_EQ(search.verdict, search_verdict::found) << known.what;
    EXPECT_LT(search.nodes, 100000) << known.what;
    EXPECT_EQ(replay_fault(sequence, model_goal_of(reading.position)), "")
        << known.what << "\n"
        << describe_sequence(sequence);
  }
}

// A position an exhaustive search of the model rules out, whose narrow
// passes (which can only find) must leave the complete search enough of
// the limit to prove it.
TEST(capture_search, rules_out_within_the_limit_after_the_narrow_passes) {
  fen_reading const reading =
      read_fen("bnq1b2k/B1P4P/3BB2q/3K1b2/r1N2q1n/R3bn1p/2r1PBp1/2Q2q2 w - -");
  ASSERT_TRUE(reading.ok());
  EXPECT_EQ(
      search_capture_sequence(reading.position, {.table = test_search_table()})
          .verdict,
      search_verdict::none);
}

// Positions an exhaustive search of the model rules out where the complete
// search needs millions of states more than the default limit without the
// failed states kept exactly and the children known to lead nowhere passed
// over: each must be ruled out within the default limit, and well within
// it. About a second for the three on one core.
// clang-format off
reached_case const ruled_out_cases[]{
  {"one white pawn, two black ones on the second rank, promotions enough",
   "BR1n1Bb1/2R4q/K1nrQ3/NN2b3/3P3Q/1rB3r1/2pp1nkq/1rRQ2b1 b - -"},
  {"two white pawns, four black ones, three of them on the d-file",
   "2n3KR/2R1N1b1/3p4/2Np1PP1/1nBp1n2/1Q2p1n1/rN2Q1kB/r1bQ3b b - -"},
  {"two white pawns on the f-file below a black one",
   "3b1Bq1/nrR2p2/qbQ2P2/r1B2r1Q/N1R2PNn/1Q2q1Kn/1n1k2b1/6B1 w - -"},
};
// clang-format on

TEST(capture_search, rules_out_hard_positions_within_the_default_limit) {
  for (reached_case const& known : ruled_out_cases) {
    fen_reading const reading = read_fen(known.fen);
    ASSERT_TRUE(reading.ok()) << known.what;
    capture_search const search = search_capture_sequence(
        reading.position, {.table = test_search_table()});
    EXPECT_EQ(search.verdict, search_verdict::none) << known.what;
    EXPECT_LT(search.nodes, default_search_limit / 2) << known.what;
  }
}

// Searches in turn with one memory: each must give what it gives without
// one, though the boards share their files and counts, and differ only in
// what the memory's key must hold.
struct recall_case {
  char const* what;
  char const* fen;
  long limit;
  search_verdict expected;
  bool start_ranks;
  bool sequence_wanted;
};

// White's h-pawn promoted after taking a knight on g; with the pawns on
// ranks 2 and 7 taken as never moved, it had nowhere to go above g7.
constexpr char const* promoted_past_g7 =
    "r1bqkbnr/pppppppp/8/8/3Q4/8/PPPPPPP1/RNBQKBNR w - -";
constexpr char const* costly =
    "4nQ2/3P4/B1QPP1p1/bN1pk1rP/Nr3Br1/2K3Rp/p2N3b/4R3 b - -";

// clang-format off
recall_case const recall_cases[]{
  {"found in the model without the start-rank rule",
   promoted_past_g7, default_search_limit, search_verdict::found, false, false},
  {"none with it: the files that never moved are in the key",
   promoted_past_g7, default_search_limit, search_verdict::none, true, false},
  {"a sequence asked for is searched, not recalled",
   promoted_past_g7, default_search_limit, search_verdict::found, false, true},
  {"stopped at a small limit",
   costly, 100, search_verdict::undecided, true, false},
  {"found at the default limit: the limit is in the key",
   costly, default_search_limit, search_verdict::found, true, false},
  {"stopped again at the small one, as without a memory",
   costly, 100, search_verdict::undecided, true, false},
};
// clang-format on

TEST(capture_search, memory_recalls_only_the_same_search) {
  search_memory memory;
  for (recall_case const& test : recall_cases) {
    fen_reading const reading = read_fen(test.fen);
    ASSERT_TRUE(reading.ok()) << test.what;
    capture_sequence sequence;
    capture_search_request request{.limit = test.limit,
                                   .found = test.sequence_wanted ? &sequence
                                                                 : nullptr,
                                   .start_ranks = test.start_ranks};
    capture_search const alone =
        search_capture_sequence(reading.position, request);
    request.memory = &memory;
    capture_search const recalled =
        search_capture_sequence(reading.position, request);
    EXPECT_EQ(alone.verdict, test.expected) << test.what;
    EXPECT_EQ(recalled.verdict, test.expected) << test.what;
    // The same work, or more where the memory's found goals were tried
    // first.
    EXPECT_GE(recalled.nodes, alone.nodes) << test.what;
    if (test.sequence_wanted) {
      EXPECT_GT(sequence.count, 0) << test.what;
      EXPECT_EQ(replay_fault(sequence,
                             model_goal_of(reading.position, no_square, false)),
                "")
          << test.what;
    }
  }
}

// A board changed at random from one the model reaches: a pawn moved to
// another square, rank or file, or to its start rank, given the other
// colour or made a piece; a piece added or a man taken off. Some of these
// the model still reaches, many not.
board_position changed_at_random(board_position board, std::mt19937& random) {
  auto pick = [&](int below) {
    return std::uniform_int_distribution<int>(0, below - 1)(random);
  };
  auto one_of = [&](square_set squares) {
    std::vector<board_square> listed;
    for (; squares != 0; squares &= squares - 1) {
      listed.push_back(std::countr_zero(squares));
    }
    return listed.empty() ? no_square
                          : listed[static_cast<std::size_t>(
                                pick(static_cast<int>(listed.size())))];
  };
  auto any_piece = [&] {
    constexpr std::array<man_kind, 4> pieces{
        man_kind::queen, man_kind::rook, man_kind::bishop, man_kind::knight};
    return pieces[static_cast<std::size_t>(pick(4))];
  };
  constexpr square_set pawn_ranks = 0x00FFFFFFFFFFFF00U;
  square_set const empty = ~board.occupied();
  colour const side = pick(2) == 0 ? colour::white : colour::black;
  square_set& pawns = board.men[man_index(side, man_kind::pawn)];
  board_square const pawn = one_of(pawns);
  // The pawn to the square, if it is an empty one of ranks 2 to 7.
  auto move_pawn = [&](board_square target) {
    if (pawn != no_square && target >= 0 && target < 64 &&
        (empty & pawn_ranks & square_bit(target)) != 0) {
      pawns &= ~square_bit(pawn);
      pawns |= square_bit(target);
    }
  };
  int const file = pawn == no_square ? 0 : board_file(pawn);
  switch (pick(8)) {
  case 0: // a pawn elsewhere
    move_pawn(one_of(empty & pawn_ranks));
    break;
  case 1: // a pawn a rank up or down, on its file
    move_pawn(pawn + (pick(2) == 0 ? 8 : -8));
    break;
  case 2: // a pawn of the other colour
    if (pawn != no_square) {
      pawns &= ~square_bit(pawn);
      board.place(opponent_of(side), man_kind::pawn, pawn);
    }
    break;
  case 3: // a pawn on a neighbouring file, as if by a capture
    if (int const side_step = pick(2) == 0 ? 1 : -1;
        file + side_step >= 0 && file + side_step < 8) {
      move_pawn(pawn + side_step);
    }
    break;
  case 4: // a pawn on its start rank, as if it had never moved
    move_pawn(board_square_at(file, side == colour::white ? 2 : 7));
    break;
  case 5: // a pawn made a piece, as if by a promotion
    if (pawn != no_square) {
      pawns &= ~square_bit(pawn);
      board.place(side, any_piece(), pawn);
    }
    break;
  case 6: // one piece more
    if (board_square const square = one_of(empty); square != no_square) {
      board.place(side, any_piece(), square);
    }
    break;
  default: // one man fewer
    if (board_square const man =
            one_of(board.all_of(side) & ~board.of(side, man_kind::king));
        man != no_square) {
      std::transform(board.men.begin(), board.men.end(), board.men.begin(),
                     [&](square_set men) { return men & ~square_bit(man); });
    }
    break;
  }
  return board;
}

// A memory that holds goals found may settle a goal a step or two on from
// one of them by a short search from it; it must never find a goal that a
// search without it rules out. Boards along random sequences of the model,
// each searched in turn with one memory: every one is reached; and each
// changed at random, whose verdict with the memory must be the one
// without it.
TEST(capture_search, memory_follows_found_goals_only_to_goals_reached) {
  std::mt19937 random(20261224);
  constexpr long limit = 200000;
  int ruled_out = 0;
  for (int sample = 0; sample < 300; ++sample) {
    std::vector<model_state> const path = random_path(random);
    search_memory memory;
    for (std::size_t step = 0; step < path.size(); ++step) {
      std::optional<made_board> const made = board_of(path[step], random);
      if (!made) {
        continue;
      }
      capture_search const reached = search_capture_sequence(
          made->board, {.just_stepped = made->just_stepped,
                        .limit = limit,
                        .memory = &memory});
      ASSERT_NE(reached.verdict, search_verdict::none)
          << "sample " << sample << ", step " << step;
      board_position const changed = changed_at_random(made->board, random);
      capture_search const alone =
          search_capture_sequence(changed, {.limit = limit});
      capture_search const remembered =
          search_capture_sequence(changed, {.limit = limit, .memory = &memory});
      if (alone.verdict != search_verdict::undecided) {
        EXPECT_EQ(remembered.verdict, alone.verdict)
            << "sample " << sample << ", step " << step;
      }
      ruled_out += alone.verdict == search_verdict::none ? 1 : 0;
    }
  }
  EXPECT_GT(ruled_out, 0);
}

// The same for the quick pass, which follows the memory's found goals as
// the search does, on the boards of the same kind of random sequences:
// where it finds a goal, a search without the memory must not rule it out,
// and where it finds none the search still reaches the path's own boards.
TEST(witness_pass, follows_found_goals_only_to_goals_reached) {
  std::mt19937 random(20270104);
  constexpr long limit = 200000;
  int ruled_out = 0;
  int found = 0;
  for (int sample = 0; sample < 300; ++sample) {
    std::vector<model_state> const path = random_path(random);
    search_memory memory;
    for (std::size_t step = 0; step < path.size(); ++step) {
      std::optional<made_board> const made = board_of(path[step], random);
      if (!made) {
        continue;
      }
      capture_search_request const request{.just_stepped = made->just_stepped,
                                           .limit = limit,
                                           .memory = &memory};
      capture_search quick;
      if (!quick_capture_search(made->board, request, quick)) {
        quick = search_capture_sequence(made->board, request);
      }
      ASSERT_NE(quick.verdict, search_verdict::none)
          << "sample " << sample << ", step " << step;
      board_position const changed = changed_at_random(made->board, random);
      capture_search const alone =
          search_capture_sequence(changed, {.limit = limit});
      bool const followed =
          quick_capture_search(changed, {.limit = limit, .memory = &memory},
                               quick) &&
          quick.verdict == search_verdict::found;
      EXPECT_FALSE(followed && alone.verdict == search_verdict::none)
          << "sample " << sample << ", step " << step;
      ruled_out += alone.verdict == search_verdict::none ? 1 : 0;
      found += followed ? 1 : 0;
    }
  }
  EXPECT_GT(ruled_out, 0);
  EXPECT_GT(found, 0);
}

// The same board but for black's g-pawn, on g6: it has moved, so the
// h-pawn can have come in above it and promoted.
constexpr char const* promoted_past_g6 =
    "r1bqkbnr/pppppp1p/6p1/8/3Q4/8/PPPPPPP1/RNBQKBNR w - -";

// The goal found with the g-pawn moved has the same files and counts as the
// one with it on g7, which a pawn that never moved makes none: a memory
// holding the first must not find the second.
// Positions of random games some moves apart, the later one costly to
// search afresh: after the earlier one, the memory settles it by a short
// search from the earlier one's goal.
struct later_case {
  char const* what;
  char const* earlier;
  char const* later;
};

// clang-format off
later_case const later_cases[]{
  {"seven plies on: white's c- and f-pawns took black pawns on b5 and g3",
   "2bk1b2/2n5/r1n5/1p2p1Nr/NpP4P/BB1P2pR/5PP1/3RK3 w - -",
   "n1bk1bn1/8/r7/1P2p1Nr/Np5P/B2P2PR/B5P1/3RK3 b - -"},
  {"four plies on: white's a-pawn took on b4, its d-pawn a knight on c6",
   "r3k1B1/p1pbb3/q1n1p3/1p1P2P1/8/Pp2P3/3Q4/RNB1KBNr w Q -",
   "r3k1B1/p1pbb3/2P1p3/6P1/1P6/1p2P3/3Qq3/RNB1KBNr w Q -"},
};
// clang-format on

TEST(capture_search, memory_follows_found_goals_some_moves_on) {
  for (later_case const& test : later_cases) {
    search_memory memory;
    for (char const* const fen : {test.earlier, test.later}) {
      fen_reading const reading = read_fen(fen);
      ASSERT_TRUE(reading.ok()) << fen;
      capture_search const search =
          search_capture_sequence(reading.position, {.memory = &memory});
      ASSERT_EQ(search.verdict, search_verdict::found) << test.what;
      EXPECT_LT(search.nodes, 1000) << test.what << ": " << fen;
    }
  }
}

TEST(capture_search, memory_follows_no_goal_whose_unmoved_pawns_had_moved) {
  search_memory memory;
  for (auto const& [fen, expected] :
       {std::pair{promoted_past_g6, search_verdict::found},
        std::pair{promoted_past_g7, search_verdict::none}}) {
    fen_reading const reading = read_fen(fen);
    ASSERT_TRUE(reading.ok()) << fen;
    EXPECT_EQ(search_capture_sequence(reading.position).verdict, expected)
        << fen;
    EXPECT_EQ(
        search_capture_sequence(reading.position, {.memory = &memory}).verdict,
        expected)
        << fen;
  }
}

// A board reached by steps the model forbids stays unreached: white pawns
// on all files below black ones, but with a white pawn above a black one
// on one file and no capture made by anyone.
TEST(capture_search, finds_none_where_pawns_passed_without_captures) {
  board_position board;
  for (int file = 0; file < 8; ++file) {
    board.place(colour::white, man_kind::pawn,
                board_square_at(file, file == 4 ? 5 : 2));
    board.place(colour::black, man_kind::pawn,
                board_square_at(file, file == 4 ? 4 : 7));
  }
  board.place(colour::white, man_kind::king, board_square_at(4, 1));
  board.place(colour::black, man_kind::king, board_square_at(4, 8));
  for (colour const side : both_colours) {
    int const rank = side == colour::white ? 1 : 8;
    for (int file : {0, 7}) {
      board.place(side, man_kind::rook, board_square_at(file, rank));
    }
    for (int file : {1, 6}) {
      board.place(side, man_kind::knight, board_square_at(file, rank));
    }
    for (int file : {2, 5}) {
      board.place(side, man_kind::bishop, board_square_at(file, rank));
    }
    board.place(side, man_kind::queen, board_square_at(3, rank));
  }
  EXPECT_EQ(search_capture_sequence(board).verdict, search_verdict::none);
}

// The longest common subsequences of two pawn files by plain recursion.
int common(std::string const& first, std::string const& second, char counted) {
  if (first.empty() || second.empty()) {
    return 0;
  }
  int best = std::max(common(first.substr(1), second, counted),
                      common(first, second.substr(1), counted));
  if (first.front() == second.front()) {
    int const weight = counted == '*' || counted == first.front() ? 1 : 0;
    best = std::max(
        best, weight + common(first.substr(1), second.substr(1), counted));
  }
  return best;
}

std::string pawns_of(unsigned code) {
  std::string pawns;
  for (int place = 0; place < file_code::length(code); ++place) {
    pawns += file_code::colour_at(code, place) != 0 ? 'p' : 'P';
  }
  return pawns;
}

TEST(capture_search, file_tables_agree_with_a_direct_count) {
  for (unsigned from = 1; from < file_code::code_count; ++from) {
    std::string const from_pawns = pawns_of(from);
    ASSERT_EQ(file_code::pawn_counts[from].blacks,
              std::count(from_pawns.begin(), from_pawns.end(), 'p'));
    for (unsigned to = 1; to < file_code::code_count; to += 3) {
      std::string const to_pawns = pawns_of(to);
      file_code::file_match const& match = file_code::match(from, to);
      ASSERT_EQ(match.whites, common(from_pawns, to_pawns, 'P'))
          << from_pawns << " " << to_pawns;
      ASSERT_EQ(match.blacks, common(from_pawns, to_pawns, 'p'))
          << from_pawns << " " << to_pawns;
      ASSERT_EQ(match.both, common(from_pawns, to_pawns, '*'))
          << from_pawns << " " << to_pawns;
    }
  }
}

} // namespace

} // namespace wendle
