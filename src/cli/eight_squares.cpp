#include "cli/eight_squares.hpp"

#include "analysis/position.hpp"
#include "analysis/solve_captures.hpp"
#include "cli/messages.hpp"
#include "output/standard_output.hpp"
#include "reports/board.hpp"
#include "reports/origins.hpp"

namespace wendle {

namespace {

constexpr int expected_argc = 1 + pawn_count;
// After the usage line or an argument message.
constexpr int message_status = -1;

// A report lost on the way to its reader must not end as a success; standard
// error is the one place left to say so.
int finish(int status) {
  return standard_output.flush() ? status : fail_to_write();
}

// Only the first two characters count; the second is looked at only once
// the first has passed, so an empty argument is never read past its end.
bool store_square(int pawn, char const* argument) {
  int const file = static_cast<unsigned char>(argument[0]) - 'a';
  if (file < 0 || file > 7) {
    return false;
  }
  int const rank_step = static_cast<unsigned char>(argument[1]) - '2';
  if (rank_step < 0 || rank_step > 5) {
    return false;
  }
  position.squares[pawn] = square_at(file, rank_step + 2);
  return true;
}

} // namespace

int run_eight_squares(int argc, char const* const* argv) {
  if (argc != expected_argc) {
    standard_output.put("usage: Wendle a2 b2 b4 b5 b6 c7 d6 e4\n");
    return finish(message_status);
  }
  for (int pawn = 0; pawn < pawn_count; ++pawn) {
    char const* const argument = argv[pawn + 1];
    if (!store_square(pawn, argument)) {
      standard_output.put(argument);
      standard_output.put(" is incorrect\n");
      return finish(message_status);
    }
  }
  int const bound = solve_captures();
  standard_output.put("Number of captures>=");
  standard_output.put_number(bound);
  standard_output.put('\n');
  print_board();
  print_fen();
  standard_output.put('\n');
  print_origins();
  return finish(0);
}

} // namespace wendle
