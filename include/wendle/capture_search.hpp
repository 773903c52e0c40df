// Whether some sequence of captures and promotions can turn the starting
// position into a position's own, in a model that keeps of each file only
// the order of its pawns' colours, and of each colour only how many pieces
// of each kind it has. Nothing but a capture or a promotion changes either,
// so a position no such sequence reaches is impossible.
#pragma once

#include "wendle/language_check.hpp"

#include "wendle/board_position.hpp"
#include "wendle/capture_sequence.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace wendle {

enum class search_verdict : std::uint8_t { found, none, undecided };

// The work limit: states expanded before a search gives up undecided.
inline constexpr std::int64_t default_search_limit = 3000000;

struct capture_search {
  search_verdict verdict = search_verdict::undecided;
  std::int64_t nodes = 0; // states expanded
};

// The verdicts of recent searches, for a caller that searches many
// positions in turn. The positions of one game share their files and piece
// counts over many moves (only a capture, a promotion or a pawn leaving its
// starting square changes what the search is given), and with them the
// verdict; and where moves change them, the goal found for a position
// before is a step of the model a move away, so a short search from it
// settles the new one. The caller owns it, one to a thread.
struct search_memory {
  struct entry {
    // What the search depends on: files, piece counts, captures each side
    // has made, the files whose end pawns never moved, the barred
    // promotion files, and the limit (0 for an entry never filled).
    std::array<std::uint8_t, 24> goal{};
    std::int64_t limit = 0;
    capture_search answer;
  };
  std::array<entry, 8> entries{};
  int next = 0; // the entry to fill next
  // The last position a capture sequence was found to fit on ranks, its
  // pieces by class, and the sequence (the analysis's rule of the ranks):
  // the positions after it whose pawns have only pushed on fit it too.
  struct fitted_ranks {
    bool filled = false;
    square_set white_pawns = 0;
    square_set black_pawns = 0;
    std::array<std::uint8_t, 8> files{}; // as file_codes_of gives them
    std::array<std::array<std::int8_t, 5>, 2> pieces{};
    capture_sequence sequence;
  };
  fitted_ranks ranks;
};

// The states a search has found to fail, each kept under its whole state,
// so that the search passes over a state it reaches again by another path:
// 2^19 states of 16 bytes and a stamp of 2 each, 9 MB. The caller owns it,
// one to a thread (a search uses it alone while it runs, and no search
// runs inside another), made once and handed to every search; the library
// never makes one. Its next_stamp is made 0 before its first search (a
// value-initialised table has it so; the rest may be left as malloc gives
// it): the search then clears the stamps itself, and each search stamps
// its entries, so that no entry the search has not written is read. A
// search handed none keeps nothing and decides the same, at more work:
// where it reaches its limit first, it is undecided where it would decide
// with a table.
struct capture_search_table {
  static constexpr unsigned bits = 19;
  static constexpr std::size_t size = std::size_t{1} << bits;
  struct state {
    std::uint64_t files;
    std::uint64_t pieces;
  };
  std::array<state, size> states;
  std::array<std::uint16_t, size> stamps; // 0: none
  // The stamp the next search takes; 0 in a table never searched. Starting
  // it near 0xFFFE brings the clearing of the stamps near.
  std::uint16_t next_stamp;
};

struct capture_search_request {
  // The pawn that has just made a double step (no_square for none): it
  // stood on its starting square until the last move.
  board_square just_stepped = no_square;
  std::int64_t limit = default_search_limit;
  capture_sequence* found = nullptr; // receives a sequence when not null
  // Looked in first and told the verdict after, when not null and no
  // sequence is asked for.
  search_memory* memory = nullptr;
  // The thread's table of failed states (see capture_search_table); null
  // for none.
  capture_search_table* table = nullptr;
  // The rule that a white pawn on rank 2 (a black one on rank 7) never
  // moved; only tests that compare with a model without it turn it off.
  bool start_ranks = true;
  // White's and black's files on whose far-rank square no pawn of the
  // colour can have promoted, by moving there or taking there: a man has
  // held the square all game.
  std::array<file_set, 2> barred_promotions{};
};

// The search for a board whose pawns all stand on ranks 2 to 7 and which
// has one king a side.
capture_search search_capture_sequence(board_position const& board,
                                       capture_search_request request = {});

} // namespace wendle
