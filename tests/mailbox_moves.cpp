/*
 * Generates and plays chess moves on a plain array of 64 characters and converts that board to and
 * from FEN text. Move generation has two stages: move_maker collects candidates by how the men
 * move, then mailbox_legal_moves plays each one on a copy and keeps it if the mover's king is not
 * attacked there. The attack test serves both that filter and castling, and mailbox_perft recurses
 * over the filtered moves to count positions. Boards are passed by const reference and
 * mailbox_play returns a new one, so a caller's position stays unchanged while moves are tried.
 */
#include "mailbox_moves.hpp"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <iterator>
#include <numeric>
#include <sstream>

namespace wendle {

namespace {

struct step {
  int file;
  int rank;
};

constexpr std::array<step, 8> knight_steps{
    {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}}};
// Also serves as the queen's eight directions, and as the rays that attacked_by follows.
constexpr std::array<step, 8> king_steps{
    {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
constexpr std::array<step, 4> rook_steps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
constexpr std::array<step, 4> bishop_steps{
    {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};

int file_of(int square) {
  return square % 8;
}
int rank_of(int square) {
  return square / 8 + 1;
}
// Files count from 0 but ranks from 1, so e4 is file 4, rank 4 and gives 4 + 8 * 3 = 28.
int square_of(int file, int rank) {
  return file + 8 * (rank - 1);
}
// Has to be asked before square_of, which does not notice a file off the edge: file 8 on rank 1
// would give 8, the square a2.
bool on_board(int file, int rank) {
  return file >= 0 && file < 8 && rank >= 1 && rank <= 8;
}

char at(mailbox_board const& board, int square) {
  return board.squares[static_cast<std::size_t>(square)];
}
void put(mailbox_board& board, int square, char man) {
  board.squares[static_cast<std::size_t>(square)] = man;
}

bool is_white(char man) {
  return std::isupper(man) != 0;
}
bool is_black(char man) {
  return std::islower(man) != 0;
}
// An empty square's '.' is neither upper nor lower case, so it belongs to neither side. A false
// result therefore does not mean that an enemy stands there.
bool belongs_to(char man, bool white) {
  return white ? is_white(man) : is_black(man);
}
char kind_of(char man) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(man)));
}

// Whether a man of the side white attacks square.
bool attacked_by(mailbox_board const& board, int square, bool white) {
  int const file = file_of(square);
  int const rank = rank_of(square);
  // Off-board coordinates count as not holding the man, so the pawn, knight and king tests below
  // can pass any offset without checking it first.
  auto const holds = [&](int on_file, int on_rank, char kind) {
    if (!on_board(on_file, on_rank)) {
      return false;
    }
    char const man = at(board, square_of(on_file, on_rank));
    return belongs_to(man, white) && kind_of(man) == kind;
  };
  // Looks backwards from the target: a white pawn attacks one rank up, so for a target on e4 the
  // white pawns that matter stand on d3 and f3.
  int const pawn_rank = white ? rank - 1 : rank + 1;
  if (holds(file - 1, pawn_rank, 'p') || holds(file + 1, pawn_rank, 'p')) {
    return true;
  }
  auto const leaper_on = [&](std::array<step, 8> const& steps, char kind) {
    return std::any_of(steps.begin(), steps.end(), [&](step const jump) {
      return holds(file + jump.file, rank + jump.rank, kind);
    });
  };
  if (leaper_on(knight_steps, 'n') || leaper_on(king_steps, 'k')) {
    return true;
  }
  // Walks outwards until the first man in each direction. A queen counts on any line, a rook on
  // straight ones and a bishop on diagonals; any other man, of either side, shields the square
  // from what lies behind it.
  for (step const line : king_steps) {
    bool const straight = line.file == 0 || line.rank == 0;
    int on_file = file + line.file;
    int on_rank = rank + line.rank;
    while (on_board(on_file, on_rank)) {
      char const man = at(board, square_of(on_file, on_rank));
      if (man != '.') {
        char const kind = kind_of(man);
        if (belongs_to(man, white) &&
            (kind == 'q' || kind == (straight ? 'r' : 'b'))) {
          return true;
        }
        break;
      }
      on_file += line.file;
      on_rank += line.rank;
    }
  }
  return false;
}

// Returns -1 when that side has no king, which mailbox_legal_moves takes to mean that no move can
// expose it.
int king_square(mailbox_board const& board, bool white) {
  for (int square = 0; square < 64; ++square) {
    if (at(board, square) == (white ? 'K' : 'k')) {
      return square;
    }
  }
  return -1;
}

bool has_right(mailbox_board const& board, char right) {
  return board.castling.find(right) != std::string::npos;
}

// Holds references to the board and to the output list, so both must outlive it. Its moves may
// still leave the king attacked. The field white is initialised from board and relies on board
// being declared first.
struct move_maker {
  mailbox_board const& board;
  std::vector<mailbox_move>& moves;
  bool white = board.white_to_move;

  [[nodiscard]] bool enemy_on(int square) const {
    return belongs_to(at(board, square), !white);
  }
  [[nodiscard]] bool empty(int square) const {
    return at(board, square) == '.';
  }

  // Reaching the last rank yields four moves, one per piece, instead of one. The piece letter is
  // lower case for both sides; mailbox_play raises it for White.
  void pawn_to(int from, int target) {
    if (rank_of(target) == (white ? 8 : 1)) {
      constexpr std::array<char, 4> pieces{'q', 'r', 'b', 'n'};
      std::transform(pieces.begin(), pieces.end(), std::back_inserter(moves),
                     [&](char piece) {
                       return mailbox_move{from, target, piece};
                     });
    } else {
      moves.push_back({from, target, 0});
    }
  }

  void pawn(int from) {
    int const direction = white ? 1 : -1;
    int const file = file_of(from);
    int const rank = rank_of(from);
    // A pawn already on the last rank in its direction has no square ahead, and square_of would
    // give an index outside the board.
    if (!on_board(file, rank + direction)) {
      return;
    }
    int const ahead = square_of(file, rank + direction);
    if (empty(ahead)) {
      pawn_to(from, ahead);
      int const start = white ? 2 : 7;
      // Nested in the test of the square ahead, so a man directly in front blocks the double step
      // too. It can never promote, hence the plain push.
      if (rank == start && empty(square_of(file, rank + 2 * direction))) {
        moves.push_back({from, square_of(file, rank + 2 * direction), 0});
      }
    }
    for (int const side : {-1, 1}) {
      if (!on_board(file + side, rank + direction)) {
        continue;
      }
      int const target = square_of(file + side, rank + direction);
      if (enemy_on(target)) {
        // The en passant square alone is not enough: an enemy pawn must also stand beside the
        // capturing one. For a white pawn on e5 and the square d6, that is a black pawn on d5.
        pawn_to(from, target);
      } else if (target == board.en_passant && empty(target) &&
                 at(board, square_of(file + side, rank)) ==
                     (white ? 'p' : 'P')) {
        moves.push_back({from, target, 0});
      }
    }
  }

  // Shared by every man but the pawn. With slides false each direction is tried for one step. An
  // own man ends the line before its square is added, an enemy man just after, so captures are
  // included but nothing beyond them.
  template <std::size_t count>
  void lines(int from, std::array<step, count> const& steps, bool slides) {
    for (step const line : steps) {
      int file = file_of(from) + line.file;
      int rank = rank_of(from) + line.rank;
      while (on_board(file, rank)) {
        int const target = square_of(file, rank);
        if (belongs_to(at(board, target), white)) {
          break;
        }
        moves.push_back({from, target, 0});
        if (!empty(target) || !slides) {
          break;
        }
        file += line.file;
        rank += line.rank;
      }
    }
  }

  // The king, its rook and the squares between as the rules want them;
  // whether the king is in check and crosses an attacked square is looked
  // at here, whether it ends on one with the other moves.
  void castlings(int from) {
    int const rank = white ? 1 : 8;
    if (from != square_of(4, rank) || attacked_by(board, from, !white)) {
      return;
    }
    char const rook = white ? 'R' : 'r';
    if (has_right(board, white ? 'K' : 'k') &&
        at(board, square_of(7, rank)) == rook && empty(square_of(5, rank)) &&
        empty(square_of(6, rank)) &&
        !attacked_by(board, square_of(5, rank), !white)) {
      moves.push_back({from, square_of(6, rank), 0});
    }
    // The b-file square must be empty for the rook to pass, but it is not tested for attack,
    // because the king crosses only the d-file square.
    if (has_right(board, white ? 'Q' : 'q') &&
        at(board, square_of(0, rank)) == rook && empty(square_of(1, rank)) &&
        empty(square_of(2, rank)) && empty(square_of(3, rank)) &&
        !attacked_by(board, square_of(3, rank), !white)) {
      moves.push_back({from, square_of(2, rank), 0});
    }
  }

  void all() {
    for (int from = 0; from < 64; ++from) {
      char const man = at(board, from);
      if (!belongs_to(man, white)) {
        continue;
      }
      switch (kind_of(man)) {
      case 'p':
        pawn(from);
        break;
      case 'n':
        lines(from, knight_steps, false);
        break;
      case 'b':
        lines(from, bishop_steps, true);
        break;
      case 'r':
        lines(from, rook_steps, true);
        break;
      case 'q':
        lines(from, king_steps, true);
        break;
      default: // the king
        lines(from, king_steps, false);
        castlings(from);
        break;
      }
    }
  }
};

} // namespace

mailbox_board mailbox_from_fen(std::string const& fen) {
  std::istringstream fields(fen);
  std::string placement;
  std::string side = "w";
  std::string castling = "-";
  std::string en_passant = "-";
  // A field absent from the end of the text leaves its string at the default set above: White to
  // move, no castling rights, no en passant square.
  fields >> placement >> side >> castling >> en_passant;
  mailbox_board board;
  int file = 0;
  int rank = 8;
  // FEN lists rank 8 first and files from a, so file grows with each square written and a slash
  // drops one rank. Nothing checks the bounds here; a row describing more than eight squares would
  // spill into other squares.
  for (char const character : placement) {
    if (character == '/') {
      file = 0;
      --rank;
    } else if (std::isdigit(static_cast<unsigned char>(character)) != 0) {
      for (int gap = 0; gap < character - '0'; ++gap) {
        put(board, square_of(file++, rank), '.');
      }
    } else {
      put(board, square_of(file++, rank), character);
    }
  }
  board.white_to_move = side != "b";
  board.castling = castling;
  board.en_passant = en_passant == "-"
                         ? -1
                         : square_of(en_passant[0] - 'a', en_passant[1] - '0');
  return board;
}

// Does not test legality. Questions about the position before the move are put to board, since
// after is already changing while they are asked.
mailbox_board mailbox_play(mailbox_board const& board,
                           mailbox_move const& move) {
  mailbox_board after = board;
  char const man = at(board, move.from);
  char const kind = kind_of(man);
  int const file_change = file_of(move.to) - file_of(move.from);
  put(after, move.from, '.');
  put(after, move.to, man);
  if (move.promotion != 0) {
    put(after, move.to,
        board.white_to_move ? static_cast<char>(std::toupper(
                                  static_cast<unsigned char>(move.promotion)))
                            : move.promotion);
  }
  // A pawn that changes file onto an empty square takes en passant the
  // pawn beside the square it left.
  if (kind == 'p' && file_change != 0 && at(board, move.to) == '.') {
    // From e5 (36) to d6 (43), the captured pawn is on the new file and the old rank: d5, square
    // 35.
    put(after, square_of(file_of(move.to), rank_of(move.from)), '.');
  }
  // A king's two-square move brings the rook of that corner over it.
  if (kind == 'k' && (file_change == 2 || file_change == -2)) {
    int const rank = rank_of(move.from);
    int const corner = square_of(file_change > 0 ? 7 : 0, rank);
    int const crossed = square_of(file_change > 0 ? 5 : 3, rank);
    put(after, crossed, at(board, corner));
    put(after, corner, '.');
  }
  // A right goes with any move from or to its king's or its rook's square.
  struct home {
    char right;
    int king;
    int rook;
  };
  std::string kept;
  // King and rook home squares by index: e1 is 4 with h1 at 7 and a1 at 0, e8 is 60 with h8 at 63
  // and a8 at 56. Testing move.to as well drops the right when a rook is captured at home.
  for (home const entry : {home{'K', 4, 7}, home{'Q', 4, 0}, home{'k', 60, 63},
                           home{'q', 60, 56}}) {
    bool const touched = move.from == entry.king || move.to == entry.king ||
                         move.from == entry.rook || move.to == entry.rook;
    if (has_right(board, entry.right) && !touched) {
      kept += entry.right;
    }
  }
  after.castling = kept.empty() ? "-" : kept;
  int const rank_change = rank_of(move.to) - rank_of(move.from);
  // The square passed over is the midpoint: e2 to e4 is 12 to 28, giving 20, e3. It is set after
  // every double step, whether or not an enemy pawn could capture there.
  after.en_passant = kind == 'p' && (rank_change == 2 || rank_change == -2)
                         ? (move.from + move.to) / 2
                         : -1;
  after.white_to_move = !board.white_to_move;
  return after;
}

std::vector<mailbox_move> mailbox_legal_moves(mailbox_board const& board) {
  std::vector<mailbox_move> tried;
  move_maker{board, tried}.all();
  std::vector<mailbox_move> legal;
  for (mailbox_move const& move : tried) {
    mailbox_board const after = mailbox_play(board, move);
    // Playing the move flips the turn in after, so the mover's colour has to come from board.
    int const king = king_square(after, board.white_to_move);
    if (king < 0 || !attacked_by(after, king, !board.white_to_move)) {
      legal.push_back(move);
    }
  }
  return legal;
}

// Counts the move sequences of exactly depth plies. A position without legal moves before that
// depth adds 0. Only depth 0 ends the count by itself, so callers must not start below it.
std::uint64_t mailbox_perft(mailbox_board const& board, int depth) {
  if (depth == 0) {
    return 1;
  }
  std::vector<mailbox_move> const moves = mailbox_legal_moves(board);
  return std::accumulate(
      moves.begin(), moves.end(), std::uint64_t{0},
      [&](std::uint64_t nodes, mailbox_move const& move) {
        return nodes + mailbox_perft(mailbox_play(board, move), depth - 1);
      });
}

std::string coordinates_of(mailbox_move const& move) {
  std::string text{static_cast<char>('a' + file_of(move.from)),
                   static_cast<char>('0' + rank_of(move.from)),
                   static_cast<char>('a' + file_of(move.to)),
                   static_cast<char>('0' + rank_of(move.to))};
  if (move.promotion != 0) {
    text += move.promotion;
  }
  return text;
}

std::string mailbox_fen(mailbox_board const& board) {
  std::string fen;
  for (int rank = 8; rank >= 1; --rank) {
    int gap = 0;
    for (int file = 0; file < 8; ++file) {
      char const man = at(board, square_of(file, rank));
      if (man == '.') {
        ++gap;
        continue;
      }
      if (gap > 0) {
        fen += static_cast<char>('0' + gap);
        gap = 0;
      }
      fen += man;
    }
    // Flushes the empty squares that end a rank, which no man follows to trigger the write above.
    // A rank with nothing on it becomes 8 this way.
    if (gap > 0) {
      fen += static_cast<char>('0' + gap);
    }
    fen += rank > 1 ? "/" : "";
  }
  fen += board.white_to_move ? " w " : " b ";
  fen += board.castling;
  fen += ' ';
  if (board.en_passant < 0) {
    fen += '-';
  } else {
    fen += static_cast<char>('a' + file_of(board.en_passant));
    fen += static_cast<char>('0' + rank_of(board.en_passant));
  }
  return fen;
}

} // namespace wendle
