// wendle_game_positions: a game's movetext replayed from the start, each
// move matched against the SAN of the legal moves of its position, so that
// the page can show the game one position at a time.
#include "moves/legal_moves.hpp"
#include "moves/play_move.hpp"
#include "notation/san.hpp"
#include "web/web_entry.hpp"
#include "wendle/proof_game.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace wendle {

namespace {

// Each ply's line takes at most 90 characters of fields, 12 of clocks and
// 8 of SAN; most_proof_plies of them and the start fit, with room for a
// longer game's first plies and the error line.
constexpr std::size_t positions_room =
    std::size_t{128} * (most_proof_plies + 2) + 512;
std::array<char, positions_room + 1> positions_storage{};

struct game_clocks {
  int halfmove = 0; // plies since the last capture or pawn move
  int fullmove = 1; // the number of the move to be played
};

void put_position_line(board_position const& position,
                       game_clocks const& clocks, std::string_view san,
                       text_buffer& out) {
  write_fen_fields(position, out, en_passant_field::when_capturable);
  out.put(' ');
  out.put_number(clocks.halfmove);
  out.put(' ');
  out.put_number(clocks.fullmove);
  out.put('\t');
  out.put(san);
  out.put('\n');
}

// A move number ("12.", "12...") or a result, which the replay passes over.
bool is_not_a_move(std::string_view word) {
  if (word == "1-0" || word == "0-1" || word == "1/2-1/2" || word == "*") {
    return true;
  }
  std::size_t digits = 0;
  while (digits < word.size() && word[digits] >= '0' && word[digits] <= '9') {
    ++digits;
  }
  return digits > 0 &&
         word.find_first_not_of('.', digits) == std::string_view::npos;
}

// The legal move whose SAN is word; false when none is.
bool find_move(board_position const& position, std::string_view word,
               chess_move& found) {
  move_list moves;
  generate_legal_moves(position, moves);
  for (chess_move const move : moves) {
    std::array<char, 16> storage{};
    text_buffer san(storage.data(), storage.size());
    write_san(position, move, san);
    if (san.text() == word) {
      found = move;
      return true;
    }
  }
  return false;
}

} // namespace

} // namespace wendle

extern "C" char const* wendle_game_positions(char const* movetext) {
  using namespace wendle;
  text_buffer out(positions_storage.data(), positions_room);
  board_position position = standard_start();
  game_clocks clocks;
  put_position_line(position, clocks, "-", out);
  std::string_view rest = movetext == nullptr ? "" : movetext;
  while (!rest.empty() && !out.overflowed()) {
    std::size_t const start = rest.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(start);
    std::size_t const length =
        std::min(rest.find_first_of(" \t\r\n"), rest.size());
    std::string_view const word = rest.substr(0, length);
    rest.remove_prefix(length);
    if (is_not_a_move(word)) {
      continue;
    }
    chess_move move{};
    if (!find_move(position, word, move)) {
      out.put("error\t");
      out.put(word);
      out.put('\n');
      break;
    }
    bool const resets =
        move.is_capture() ||
        man_on(position, position.side_to_move, move.from()) == man_kind::pawn;
    clocks.halfmove = resets ? 0 : clocks.halfmove + 1;
    if (position.side_to_move == colour::black) {
      ++clocks.fullmove;
    }
    position = position_after(position, move);
    put_position_line(position, clocks, word, out);
  }
  positions_storage[out.size()] = '\0';
  return positions_storage.data();
}
