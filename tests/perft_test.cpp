// perft: the move generator against published counts, and on positions of
// castling, en passant and promotion against the plain generator of
// mailbox_moves.hpp, split by first move so that a difference is located.
#include "fen_position.hpp"
#include "generated_moves.hpp"
#include "mailbox_moves.hpp"
#include "moves/perft.hpp"
#include "wendle/read_fen.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace wendle {

namespace {

// The sanitizers and an unoptimised build make the generator many times
// slower; there the deepest counts are left out.
#if defined(WENDLE_SANITIZED) || !defined(__OPTIMIZE__)
constexpr bool shortened = true;
#else
constexpr bool shortened = false;
#endif

struct published_case {
  std::string name;
  std::string fen;
  std::vector<std::uint64_t> counts; // depth 1, 2, ...
  std::size_t shortened_depth;       // the depths kept when shortened
  friend void PrintTo(published_case const& entry, std::ostream* out) {
    *out << entry.name;
  }
};

// clang-format off
std::vector<published_case> const published_cases{
  {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", {20, 400, 8'902, 197'281, 4'865'609}, 4},
  {"castling_and_pins", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", {48, 2'039, 97'862, 4'085'603}, 3},
  {"en_passant_and_rook_ending", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", {14, 191, 2'812, 43'238, 674'624}, 4},
};
// clang-format on

class published_test : public ::testing::TestWithParam<published_case> {};

TEST_P(published_test, counts_are_the_published_ones) {
  published_case const& entry = GetParam();
  board_position const position = position_of(entry.fen);
  std::size_t const depths =
      shortened ? entry.shortened_depth : entry.counts.size();
  for (std::size_t depth = 1; depth <= depths; ++depth) {
    EXPECT_EQ(perft(position, static_cast<int>(depth)), entry.counts[depth - 1])
        << "depth " << depth;
  }
}

INSTANTIATE_TEST_SUITE_P(perft, published_test,
                         ::testing::ValuesIn(published_cases),
                         [](auto const& param_info) {
                           return param_info.param.name;
                         });

struct own_case {
  std::string name;
  std::string fen;
  int depth;
  int shortened_depth;
  friend void PrintTo(own_case const& entry, std::ostream* out) {
    *out << entry.name;
  }
};

// Not every one has a game behind it: the generator takes any board with
// a king a side, and these put the rules where they meet.
// clang-format off
std::vector<own_case> const own_cases{
  {"castling_everywhere", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", 4, 3},
  {"castling_past_attacked_files", "r3k2r/8/8/8/8/8/8/1R1K2R1 b kq -", 4, 3},
  {"castling_over_a_knight_s_squares", "r3k2r/8/8/8/8/4n3/8/R3K2R w KQkq -", 4, 3},
  {"rooks_taken_by_promotions", "r3k2r/1P4P1/8/8/8/8/1p4p1/R3K2R w KQkq -", 3, 2},
  {"en_passant_pinned_along_the_rank", "8/8/8/K2pP2q/8/8/8/7k w - d6", 5, 3},
  {"en_passant_pinned_on_a_diagonal", "8/1k6/8/8/3Pp3/8/8/4K2B b - d3", 5, 3},
  {"en_passant_taking_a_checker", "8/8/8/2k5/3Pp3/8/8/4K3 b - d3", 5, 3},
  {"en_passant_blocking_a_check", "5K2/8/8/3pP3/1b6/8/8/k7 w - d6", 5, 3},
  {"double_steps_beside_pawns", "4k3/pppppppp/8/1P1P1P1P/p1p1p1p1/8/PPPPPPPP/4K3 w - -", 4, 3},
  {"promotions_on_both_sides", "r1b1k3/1P1P4/8/8/8/8/1p1p4/R1B1K3 w Qq -", 3, 2},
  {"promotions_and_knights", "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - -", 3, 2},
};
// clang-format on

using divide = std::map<std::string, std::uint64_t>;

divide generated_divide(board_position const& position, int depth) {
  std::vector<divided_count> counts(256);
  int const count =
      perft_divided(position, depth, counts.data(), static_cast<int>(256));
  EXPECT_LE(count, 256);
  divide split;
  for (int index = 0; index < count; ++index) {
    divided_count const& entry = counts[static_cast<std::size_t>(index)];
    split[coordinates_of(entry.move)] = entry.nodes;
  }
  return split;
}

divide mailbox_divide(mailbox_board const& board, int depth) {
  divide split;
  for (mailbox_move const& move : mailbox_legal_moves(board)) {
    split[coordinates_of(move)] =
        mailbox_perft(mailbox_play(board, move), depth - 1);
  }
  return split;
}

// The first moves below which the two differ, with both counts.
std::string differences(divide const& generated, divide const& plain) {
  std::string found;
  auto const count_in = [](divide const& split, std::string const& move) {
    auto const entry = split.find(move);
    return entry == split.end() ? std::string("none")
                                : std::to_string(entry->second);
  };
  divide both = generated;
  both.insert(plain.begin(), plain.end());
  for (auto const& [move, nodes] : both) {
    std::string const mine = count_in(generated, move);
    std::string const theirs = count_in(plain, move);
    if (mine != theirs) {
      found += " ";
      found += move;
      found += ": ";
      found += mine;
      found += " against ";
      found += theirs;
      found += ";";
    }
  }
  return found;
}

class own_test : public ::testing::TestWithParam<own_case> {};

TEST_P(own_test, counts_match_the_plain_generator_below_every_first_move) {
  own_case const& entry = GetParam();
  board_position const position = position_of(entry.fen);
  mailbox_board const board = mailbox_from_fen(entry.fen);
  ASSERT_EQ(mailbox_fen(mailbox_of(position)), mailbox_fen(board));
  int const depths = shortened ? entry.shortened_depth : entry.depth;
  for (int depth = 1; depth <= depths; ++depth) {
    divide const generated = generated_divide(position, depth);
    divide const plain = mailbox_divide(board, depth);
    EXPECT_EQ(differences(generated, plain), "") << "depth " << depth;
    std::uint64_t total = 0;
    for (auto const& [move, nodes] : plain) {
      total += nodes;
    }
    EXPECT_EQ(perft(position, depth), total) << "depth " << depth;
  }
}

INSTANTIATE_TEST_SUITE_P(perft, own_test, ::testing::ValuesIn(own_cases),
                         [](auto const& param_info) {
                           return param_info.param.name;
                         });

// The published figures for the last of the positions above, a check on
// the plain generator itself.
TEST(perft, the_plain_generator_gives_published_counts) {
  mailbox_board const board =
      mailbox_from_fen("n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - -");
  std::vector<std::uint64_t> const counts{24, 496, 9'483};
  for (std::size_t depth = 1; depth <= counts.size(); ++depth) {
    EXPECT_EQ(mailbox_perft(board, static_cast<int>(depth)), counts[depth - 1])
        << "depth " << depth;
  }
}

} // namespace

} // namespace wendle
