// The capture search's table of failed states, which the caller owns: the
// same answers from a table that has served many searches, across the
// clearing of its stamps, as from a fresh one; and from no table, the same
// verdicts where the search can still decide without it.

#include "capture_model.hpp"
#include "wendle/capture_search.hpp"
#include "wendle/read_fen.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wendle {

namespace {

// Searches of every kind the table serves: found with a sequence asked
// for, found, ruled out, and stopped at the limit; each past the work at
// which the search starts keeping states, so that each takes stamps.
struct searched_case {
  char const* what;
  char const* fen;
  long limit;
  bool sequence_wanted;
};

// clang-format off
searched_case const searched_cases[]{
  {"found, its sequence needing a piece to take a pawn first",
   "r1b1k1nr/1p1p2p1/3P4/P1n4p/P1QPPR1b/2P3p1/8/RNB1KBN1 b Qkq -", default_search_limit, true},
  {"ruled out: two white pawns on the f-file below a black one",
   "3b1Bq1/nrR2p2/qbQ2P2/r1B2r1Q/N1R2PNn/1Q2q1Kn/1n1k2b1/6B1 w - -", default_search_limit, false},
  {"found, at some cost",
   "4nQ2/3P4/B1QPP1p1/bN1pk1rP/Nr3Br1/2K3Rp/p2N3b/4R3 b - -", default_search_limit, true},
  {"found again, after searches that kept other states",
   "rn1qk2r/3n3p/3P3b/1pQ2b1P/pBp3p1/2p2p2/5K2/RN3BNR b kq -", default_search_limit, true},
  {"stopped at a limit short of its verdict",
   "BR1n1Bb1/2R4q/K1nrQ3/NN2b3/3P3Q/1rB3r1/2pp1nkq/1rRQ2b1 b - -", 20000, false},
};
// clang-format on

struct searched {
  capture_search answer;
  std::string sequence;
};

// Each case in turn with the table (or none), the sequences replayed; the
// table's next stamp after each search into stamps, when not null.
std::vector<searched> search_all(capture_search_table* table,
                                 std::vector<int>* stamps = nullptr) {
  std::vector<searched> all;
  for (searched_case const& test : searched_cases) {
    fen_reading const reading = read_fen(test.fen);
    EXPECT_TRUE(reading.ok()) << test.what;
    capture_sequence sequence;
    capture_search const answer = search_capture_sequence(
        reading.position, {.limit = test.limit,
                           .found = test.sequence_wanted ? &sequence : nullptr,
                           .table = table});
    if (test.sequence_wanted && answer.verdict == search_verdict::found) {
      EXPECT_EQ(replay_fault(sequence, model_goal_of(reading.position)), "")
          << test.what;
    }
    all.push_back({answer, describe_sequence(sequence)});
    if (stamps != nullptr) {
      stamps->push_back(table->next_stamp);
    }
  }
  return all;
}

std::unique_ptr<capture_search_table> fresh_table() {
  return std::make_unique<capture_search_table>();
}

void expect_same(std::vector<searched> const& got,
                 std::vector<searched> const& wanted, std::string const& how) {
  ASSERT_EQ(got.size(), wanted.size());
  for (std::size_t index = 0; index < got.size(); ++index) {
    char const* const what = searched_cases[index].what;
    EXPECT_EQ(got[index].answer.verdict, wanted[index].answer.verdict)
        << how << ": " << what;
    EXPECT_EQ(got[index].answer.nodes, wanted[index].answer.nodes)
        << how << ": " << what;
    EXPECT_EQ(got[index].sequence, wanted[index].sequence)
        << how << ": " << what;
  }
}

} // namespace

// The stamps run out at 0xFFFE and the table is cleared. The table is
// filled by the searches once, from stamp 1 on; then, for each search in
// turn, its stamps are started so that they run out as that search opens
// the table, and one stamp sooner, so that they run out within it (or as
// the next opens; the last takes more than two, so within it). The searches
// after the clearing take stamps from 1 again, those the entries left by the
// round before were written under, so a clearing that missed an entry would
// hand a search another's failed states. Each start must give every search the
// verdict, the work and the sequence of a fresh table.
TEST(search_table, answers_across_the_clearing_of_its_stamps_as_afresh) {
  auto const table = fresh_table();
  std::vector<int> stamps{1}; // before each search, then after the last
  std::vector<searched> const wanted = search_all(table.get(), &stamps);
  for (std::size_t clearing = 0; clearing + 1 < stamps.size(); ++clearing) {
    // Stamps the searches before the clearing take.
    int const before = stamps[clearing] - stamps[0];
    ASSERT_GT(stamps[clearing + 1], stamps[clearing])
        << "every search takes stamps: " << searched_cases[clearing].what;
    for (int sooner = 0; sooner < 2; ++sooner) {
      auto const start = static_cast<std::uint16_t>(0xFFFE - before - sooner);
      table->next_stamp = start;
      expect_same(search_all(table.get()), wanted,
                  "stamps from " + std::to_string(start));
      // The stamps have run out and started again.
      EXPECT_LT(table->next_stamp, start) << start;
    }
  }
}

// A table that has served other searches answers as a fresh one: each
// search reads only the entries it wrote itself.
TEST(search_table, answers_after_other_searches_as_afresh) {
  std::vector<searched> const wanted = search_all(fresh_table().get());
  auto const table = fresh_table();
  search_all(table.get());
  expect_same(search_all(table.get()), wanted, "the table used before");
}

// Without a table the search keeps no state and does more work: it comes
// to the same verdict where its limit allows, and is otherwise undecided,
// never the other verdict. Of these, two found ones decide without a
// table; the first, found with it in some tens of thousands of states,
// and the ruled-out one, which it rules out in well under the limit, stop
// at the limit without it.
TEST(search_table, decides_without_a_table_as_with_one_or_not_at_all) {
  std::vector<searched> const with = search_all(fresh_table().get());
  std::vector<searched> const without = search_all(nullptr);
  // clang-format off
  search_verdict const expected_without[]{
    search_verdict::undecided, search_verdict::undecided, search_verdict::found,
    search_verdict::found, search_verdict::undecided};
  // clang-format on
  ASSERT_EQ(without.size(), std::size(expected_without));
  for (std::size_t index = 0; index < without.size(); ++index) {
    char const* const what = searched_cases[index].what;
    EXPECT_EQ(without[index].answer.verdict, expected_without[index]) << what;
    if (without[index].answer.verdict != search_verdict::undecided) {
      EXPECT_EQ(without[index].answer.verdict, with[index].answer.verdict)
          << what;
    }
    EXPECT_GE(without[index].answer.nodes, with[index].answer.nodes) << what;
  }
}

} // namespace wendle
