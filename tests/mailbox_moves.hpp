// A plainly written second move generator, apart from src/moves/, for
// checking it: the board is 64 characters as FEN writes the men, every
// move a man could make is tried, and those that leave its own king
// attacked are dropped. It reads its own FEN, knows nothing of square
// sets, and is slow on purpose only in being simple.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace wendle {

// squares[file + 8 * (rank - 1)]: a FEN letter, or '.' for an empty square.
struct mailbox_board {
  std::array<char, 64> squares{};
  bool white_to_move = true;
  std::string castling = "-"; // the FEN field, "KQkq" at most
  int en_passant = -1;        // the square, or -1
};

struct mailbox_move {
  int from = 0;
  int to = 0;
  char promotion = 0; // 'q', 'r', 'b', 'n' or 0
};

// The first four FEN fields (the clocks may follow and are ignored); the
// FEN must be well formed.
mailbox_board mailbox_from_fen(std::string const& fen);

std::vector<mailbox_move> mailbox_legal_moves(mailbox_board const& board);
mailbox_board mailbox_play(mailbox_board const& board,
                           mailbox_move const& move);
std::uint64_t mailbox_perft(mailbox_board const& board, int depth);

// "e2e4", "e7e8q"; castling as the king's move, "e1g1".
std::string coordinates_of(mailbox_move const& move);

// The first four FEN fields of the board.
std::string mailbox_fen(mailbox_board const& board);

} // namespace wendle
