#include "cli/eight_squares.hpp"

#include "cli/messages.hpp"
#include "cli/output_buffer.hpp"
#include "eight_squares/eight_pawns.hpp"
#include "eight_squares/pawn_report.hpp"
#include "eight_squares/solve_captures.hpp"
#include "wendle/text_buffer.hpp"

#include <array>
#include <string_view>

namespace wendle {

namespace {

constexpr int expected_argc = 1 + pawn_count;
// After the usage line or an argument message.
constexpr int message_status = -1;

// A report lost on the way to its reader must not end as a success; standard
// error is the one place left to say so.
int finish(bool written, int status) {
  return written ? status : fail_to_write();
}

// Only the first two characters count; the second is looked at only once
// the first has passed, so an empty argument is never read past its end.
bool read_square(char const* argument, board_square& square) {
  int const file = static_cast<unsigned char>(argument[0]) - 'a';
  if (file < 0 || file > 7) {
    return false;
  }
  int const rank_step = static_cast<unsigned char>(argument[1]) - '2';
  if (rank_step < 0 || rank_step > 5) {
    return false;
  }
  square = board_square_at(file, rank_step + 2);
  return true;
}

} // namespace

int run_eight_squares(int argc, char const* const* argv) {
  if (argc != expected_argc) {
    return finish(write_all(1, "usage: Wendle a2 b2 b4 b5 b6 c7 d6 e4\n"),
                  message_status);
  }
  eight_pawns pawns;
  for (int pawn = 0; pawn < pawn_count; ++pawn) {
    char const* const argument = argv[pawn + 1];
    if (!read_square(argument, pawns.squares[pawn])) {
      // Echoed whole, however long: the argument may not fit a buffer.
      return finish(write_all(1, argument) && write_all(1, " is incorrect\n"),
                    message_status);
    }
  }
  int const bound = solve_captures(pawns);
  // Not cleared first: the report is read back only as far as it was
  // written.
  std::array<char, pawn_report_room> storage;
  text_buffer report(storage.data(), storage.size());
  write_pawn_report(pawns, bound, report);
  return finish(write_all(1, report.text()), 0);
}

} // namespace wendle
