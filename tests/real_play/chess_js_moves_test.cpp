// The move generator and the SAN writer against chess.js: the file named
// in WENDLE_MOVE_LISTS holds a line a position, its FEN, a tab, and each
// legal move chess.js gives, in coordinates and in SAN, all space-separated
// (tests/real_play/legal_move_lists.js writes it). The moves must be the
// same, and so must each move's SAN.
#include "../generated_moves.hpp"
#include "moves/legal_moves.hpp"
#include "moves/move_list.hpp"
#include "notation/san.hpp"
#include "wendle/read_fen.hpp"
#include "wendle/text_buffer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace wendle {

namespace {

// Moves of each kind of notation seen, so that the test can say that the
// games held every kind it claims to check.
struct notation_seen {
  int castling = 0;
  int en_passant = 0;
  int promotions = 0;
  int checks = 0;
  int mates = 0;
  int by_file = 0; // "Nbd2"
  int by_rank = 0; // "N1b3"

  void count(std::string const& san, bool en_passant_capture) {
    castling += san.starts_with("O-O") ? 1 : 0;
    en_passant += en_passant_capture ? 1 : 0;
    promotions += san.find('=') != std::string::npos ? 1 : 0;
    checks += san.ends_with('+') ? 1 : 0;
    mates += san.ends_with('#') ? 1 : 0;
    bool const piece =
        std::string_view("KQRBN").find(san[0]) != std::string_view::npos;
    std::size_t const square = san.find_first_of("abcdefgh", 1);
    if (piece && square != std::string::npos) {
      // The destination's file is the last file letter; one before it
      // (other than the capture's x) tells the mover apart.
      std::size_t const last = san.find_last_of("abcdefgh");
      by_file += last != square ? 1 : 0;
      by_rank += std::isdigit(static_cast<unsigned char>(san[1])) != 0 ? 1 : 0;
    }
  }
};

TEST(chess_js, moves_and_their_san_are_those_of_chess_js) {
  char const* const file = std::getenv("WENDLE_MOVE_LISTS");
  ASSERT_NE(file, nullptr) << "WENDLE_MOVE_LISTS is not set";
  std::ifstream input(file);
  ASSERT_TRUE(input) << file;
  notation_seen seen;
  int positions = 0;
  for (std::string line; std::getline(input, line);) {
    std::size_t const tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    std::string const fen = line.substr(0, tab);
    std::map<std::string, std::string> expected; // coordinates to SAN
    std::istringstream words(line.substr(tab + 1));
    for (std::string move, san; words >> move >> san;) {
      expected[move] = san;
    }
    fen_reading const reading = read_fen(fen);
    ASSERT_TRUE(reading.ok()) << fen;
    move_list moves;
    generate_legal_moves(reading.position, moves);
    std::map<std::string, std::string> written;
    for (chess_move const move : moves) {
      std::array<char, 16> storage{};
      text_buffer out(storage.data(), storage.size());
      write_san(reading.position, move, out);
      written[coordinates_of(move)] = std::string(out.text());
      seen.count(std::string(out.text()), move.kind() == move_kind::en_passant);
    }
    ASSERT_EQ(written, expected) << fen;
    ++positions;
  }
  // The seeded games hold every kind of notation at least once.
  EXPECT_GT(positions, 1000);
  EXPECT_GT(seen.castling, 0);
  EXPECT_GT(seen.en_passant, 0);
  EXPECT_GT(seen.promotions, 0);
  EXPECT_GT(seen.checks, 0);
  EXPECT_GT(seen.mates, 0);
  EXPECT_GT(seen.by_file, 0);
  EXPECT_GT(seen.by_rank, 0);
}

} // namespace

} // namespace wendle
