// The work limits are held in 64 bits from the command line down to the
// searches: a limit past 2^31 must reach them as given, whatever the width
// of long on the target (32 bits in WebAssembly and on 64-bit Windows).
#include "cli/command_line.hpp"
#include "wendle/analyse_position.hpp"
#include "wendle/capture_search.hpp"
#include "wendle/proof_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

namespace wendle {

namespace {

static_assert(
    std::is_same_v<decltype(analysis_settings::search_limit), std::int64_t>);
static_assert(
    std::is_same_v<decltype(position_analysis::search_nodes), std::int64_t>);
static_assert(
    std::is_same_v<decltype(capture_search_request::limit), std::int64_t>);
static_assert(
    std::is_same_v<decltype(proof_game_request::limit), std::int64_t>);
static_assert(std::is_same_v<decltype(proof_game::nodes), std::int64_t>);
static_assert(std::is_same_v<decltype(proof_settings::limit), std::int64_t>);

struct limit_case {
  std::vector<std::string> arguments;
  std::int64_t search_limit;
  std::int64_t proof_limit;
};

// Each limit as read, on both forms that take it; the default stays where
// a limit is not given.
std::vector<limit_case> const limit_cases{
    {{"--fen", "4k3/8/8/8/8/8/8/4K3 w - -", "--search-limit", "3000000000"},
     3000000000,
     default_proof_limit},
    {{"--batch", "--prove", "--proof-limit=3000000000"},
     default_search_limit,
     3000000000},
    {{"--batch", "--search-limit=4294967297", "--prove",
      "--proof-limit=2147483648"},
     4294967297,
     2147483648},
    {{"--fen", "4k3/8/8/8/8/8/8/4K3 w - -", "--prove", "--proof-limit",
      "1000000000000", "--search-limit", "1000000000000"},
     1000000000000,
     1000000000000},
};

TEST(limit_width, limits_past_two_to_the_31_are_kept) {
  for (limit_case const& entry : limit_cases) {
    std::vector<char const*> argv{"wendle"};
    std::transform(entry.arguments.begin(), entry.arguments.end(),
                   std::back_inserter(argv), [](std::string const& argument) {
                     return argument.c_str();
                   });
    command into;
    std::array<char, 1024> storage{};
    text_buffer message(storage.data(), storage.size());
    ASSERT_TRUE(read_command_line(static_cast<int>(argv.size()), argv.data(),
                                  into, message))
        << message.text();
    EXPECT_EQ(into.analysis.search_limit, entry.search_limit)
        << entry.arguments.back();
    EXPECT_EQ(into.proof.limit, entry.proof_limit) << entry.arguments.back();
  }
}

} // namespace

} // namespace wendle
