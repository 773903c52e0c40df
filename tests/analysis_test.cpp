#include "wendle/analyse_position.hpp"
#include "wendle/read_fen.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include <fstream>
#include <numeric>
#include <string>
#include <vector>

namespace wendle {

namespace {

// Every rule on, the rank check of the sequences among them.
position_analysis analysed(std::string const& fen) {
  fen_reading const reading = read_fen(fen);
  EXPECT_TRUE(reading.ok()) << fen;
  return analyse_position(reading.position, {.capture_ranks = true});
}

// Codes come out in the order of reason_table, so a row of the table file must list its reasons in
// that order to match.
std::string codes_of(position_analysis const& analysis) {
  std::string codes;
  for (reason_entry const& entry : reason_table) {
    if (analysis.has(entry.which)) {
      if (!codes.empty()) {
        codes += ',';
      }
      codes += entry.code;
    }
  }
  return codes;
}

struct verdict_case {
  std::string what;
  std::string fen;
  std::string reasons; // comma-separated codes, empty when possible
  friend void PrintTo(verdict_case const& entry, std::ostream* out) {
    *out << entry.what;
  }
};

// Each reason alone with a possible twin beside it, then reasons together;
// the Python module's tests read the same table.
std::vector<verdict_case> read_verdict_cases() {
  std::vector<verdict_case> cases;
  std::ifstream table(WENDLE_VERDICT_CASES);
  EXPECT_TRUE(table.good()) << "missing " << WENDLE_VERDICT_CASES;
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line.front() == '#') {
      continue;
    }
    // A row is a description, a FEN and the reasons, split at the first two tabs; a lone - becomes
    // the empty string that codes_of gives when there is no reason.
    std::size_t const first = line.find('\t');
    std::size_t const second = line.find('\t', first + 1);
    std::string reasons = line.substr(second + 1);
    cases.push_back({line.substr(0, first),
                     line.substr(first + 1, second - first - 1),
                     reasons == "-" ? "" : reasons});
  }
  return cases;
}

std::vector<verdict_case> const verdict_cases = read_verdict_cases();

class verdict_test : public ::testing::TestWithParam<verdict_case> {};

TEST_P(verdict_test, finds_exactly_its_reasons) {
  verdict_case const& expected = GetParam();
  EXPECT_EQ(codes_of(analysed(expected.fen)), expected.reasons)
      << expected.what;
}

// The analysis that gathers evidence is the verdict's own with more put
// down: it must judge every case as that does, under each setting that
// changes what runs, and its facts must agree with the reasons it found.
TEST_P(verdict_test, judges_alike_while_gathering_evidence) {
  fen_reading const reading = read_fen(GetParam().fen);
  ASSERT_TRUE(reading.ok());
  constexpr reason_set either_colour =
      reason_bit(reason::promotions) | reason_bit(reason::pawn_structure) |
      reason_bit(reason::pawn_captures) | reason_bit(reason::caged_man) |
      reason_bit(reason::promotions_in_reach);
  for (analysis_settings const settings :
       {analysis_settings{}, analysis_settings{.capture_ranks = true},
        analysis_settings{.search_always = true},
        analysis_settings{.capture_search = false, .last_move = false}}) {
    position_analysis const plain =
        analyse_position(reading.position, settings);
    position_evidence evidence;
    position_explanation explanation;
    position_analysis const full =
        analyse_position(reading.position, settings, evidence, &explanation);
    EXPECT_EQ(codes_of(full), codes_of(plain));
    EXPECT_EQ(full.undecided, plain.undecided);
    EXPECT_EQ(full.search_nodes, plain.search_nodes);
    EXPECT_EQ(full.checkers, plain.checkers);
    EXPECT_EQ(full.just_stepped(), plain.just_stepped());
    EXPECT_EQ(evidence.colours[0].reasons | evidence.colours[1].reasons,
              plain.reasons & either_colour);
    for (colour const side : both_colours) {
      auto const index = static_cast<std::size_t>(index_of(side));
      pawn_origins const& origins = plain.of(side).origins;
      EXPECT_EQ(full.of(side).origins.assignable, origins.assignable);
      EXPECT_EQ(full.of(side).origins.captures, origins.captures);
      origin_listing const expected = list_origins(origins);
      origin_listing const& listed = evidence.origins[index];
      ASSERT_EQ(listed.count, expected.count);
      for (int pawn = 0; pawn < expected.count; ++pawn) {
        auto const place = static_cast<std::size_t>(pawn);
        EXPECT_EQ(listed.squares[place], expected.squares[place]);
        EXPECT_EQ(listed.files[place], expected.files[place]);
      }
    }
    // Every man gone from the board was taken by some step of the
    // sequence found, or by a piece after them.
    if (evidence.search == search_outcome::found) {
      int taken = 0;
      for (int step = 0; step < explanation.sequence.count; ++step) {
        taken +=
            explanation.sequence.steps[static_cast<std::size_t>(step)].kind !=
                    step_kind::promotion
                ? 1
                : 0;
      }
      for (auto const& by_pieces : explanation.sequence.by_pieces) {
        taken = std::accumulate(by_pieces.begin(), by_pieces.end(), taken);
      }
      EXPECT_EQ(taken, evidence.captures);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(positions, verdict_test,
                         ::testing::ValuesIn(verdict_cases));

TEST(analysis, counts_men_and_missing_men) {
  // Black has seven pieces and seven pawns, 14 men, so White's opponent_missing is 16 - 14 = 2;
  // White's own losses, a rook and a pawn, appear in Black's figures.
  position_analysis const analysis =
      analysed("r1bqkbnr/pppp1ppp/8/8/8/8/PPPPPPP1/RNBQKBN1 w");
  colour_figures const& white = analysis.of(colour::white);
  colour_figures const& black = analysis.of(colour::black);
  EXPECT_EQ(white.pawns, 7);
  EXPECT_EQ(white.men, 14);
  EXPECT_EQ(white.opponent_missing, 2);
  EXPECT_EQ(black.pawns, 7);
  EXPECT_EQ(black.men, 14);
  EXPECT_EQ(black.opponent_missing, 2);
}

// The eight-square bound is 5 here, but every assignment costs 7.
TEST(analysis, pawn_captures_are_the_exact_least_file_change) {
  // The pawns on e2 and g2 keep their files, which leaves f3 only f. File h is then within reach
  // of just the two d pawns and costs 4. The pawns on a4, c6 and e4 and the other d pawn share
  // files a to d for at least 3, for instance a, b, d and c at 0, 1, 1 and 1, so the total is 4 +
  // 3 = 7.
  position_analysis const analysis =
      analysed("4k3/3P4/2PP4/8/P3P3/5P2/4P1P1/4K3 w");
  EXPECT_TRUE(analysis.of(colour::white).origins.assignable);
  EXPECT_EQ(analysis.of(colour::white).origins.captures, 7);
}

TEST(analysis, the_double_stepped_pawn_keeps_its_own_file) {
  origin_listing const just_stepped = list_origins(
      analysed("4k3/8/8/8/3P4/8/8/4K3 b - d3").of(colour::white).origins);
  ASSERT_EQ(just_stepped.count, 1);
  // Bit 0 is file a, so bit 3 alone is file d.
  EXPECT_EQ(just_stepped.files[0], 1 << 3);
  origin_listing const free = list_origins(
      analysed("4k3/8/8/8/3P4/8/8/4K3 b - -").of(colour::white).origins);
  // A white pawn on rank 4 has made at most 4 - 2 = 2 captures, so from d it reaches two files
  // either way, bits 1 to 5.
  EXPECT_EQ(free.files[0], 0x3E); // b to f
  // A square that does not fit pins nothing.
  origin_listing const unfit = list_origins(
      analysed("4k3/8/8/8/3P4/8/8/4K3 w - d3").of(colour::white).origins);
  // With White to move, d3 cannot name a step White has just made, so double_stepped_pawn gives
  // no_square and the pawn keeps its full reach.
  EXPECT_EQ(unfit.files[0], 0x3E);
}

} // namespace

} // namespace wendle
