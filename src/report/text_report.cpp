#include "report/text_report.hpp"

#include "core/table_index.hpp"
#include "report/square_names.hpp"
#include "wendle/json_report.hpp"

#include <bit>
#include <string_view>

namespace wendle {

namespace {

constexpr std::string_view name_of(colour side) {
  return side == colour::white ? "white" : "black";
}

// "1 man", "3 men".
void put_count(long count, std::string_view one, std::string_view many,
               text_buffer& out) {
  out.put_number(count);
  out.put(' ');
  out.put(count == 1 ? one : many);
}

// ", but white is missing only 3 men", or ", but white has no man missing".
void put_missing(std::string_view side, int count, std::string_view one,
                 std::string_view many, text_buffer& out) {
  out.put(", but ");
  out.put(side);
  if (count <= 0) {
    out.put(" has no ");
    out.put(one);
    out.put(" missing");
  } else {
    out.put(" is missing only ");
    put_count(count, one, many, out);
  }
}

void put_squares(square_set squares, text_buffer& out) {
  for (bool first = true; squares != 0; squares &= squares - 1) {
    if (!first) {
      out.put(' ');
    }
    put_square_name(std::countr_zero(squares), out);
    first = false;
  }
}

// Each reason's figures in words, after "  code: ". Reasons that either
// colour can be at fault for take a line per colour at fault.
struct reason_lines {
  board_position const& board;
  position_analysis const& analysis;
  position_evidence const& evidence;
  text_buffer& out;

  [[nodiscard]] colour_evidence const& share_of(colour side) const {
    return entry_of(evidence.colours, side);
  }

  [[nodiscard]] bool holds_for(colour side, reason which) const {
    return (share_of(side).reasons & reason_bit(which)) != 0;
  }

  void start(reason which) const {
    out.put("  ");
    out.put(entry_of(which).code);
    out.put(": ");
  }

  void kings() const {
    start(reason::kings);
    out.put("white has ");
    put_count(analysis.of(colour::white).kings, "king", "kings", out);
    out.put(", black has ");
    out.put_number(analysis.of(colour::black).kings);
    out.put("; each side has exactly one\n");
  }

  void back_rank_pawn() const {
    start(reason::back_rank_pawn);
    out.put("pawns on rank 1 or 8: ");
    put_squares(analysis.back_rank_pawns, out);
    out.put('\n');
  }

  void opponent_in_check() const {
    start(reason::opponent_in_check);
    out.put(name_of(opponent_of(board.side_to_move)));
    out.put(" is in check, but it is ");
    out.put(name_of(board.side_to_move));
    out.put(" to move\n");
  }

  void checkers() const {
    start(reason::checkers);
    out.put(name_of(board.side_to_move));
    if (evidence.checks == check_fault::more_than_two) {
      out.put(" is in check from ");
      out.put_number(analysis.checkers);
      out.put(" men; no move gives more than two checks\n");
    } else {
      out.put(" is in check from two men, neither a queen, rook or bishop;"
              " a double check uncovers one of those\n");
    }
  }

  void castling() const {
    start(reason::castling);
    out.put("castling rights without their king and rook at home: ");
    constexpr std::string_view letters = "KQkq";
    for (unsigned bit = 0; bit < 4; ++bit) {
      if ((analysis.bad_castling & (1U << bit)) != 0) {
        out.put(letters[bit]);
      }
    }
    out.put('\n');
  }

  void en_passant() const {
    start(reason::en_passant);
    double_step const& step = evidence.en_passant;
    out.put("en-passant square ");
    put_square_name(step.target, out);
    out.put(" needs ");
    out.put(name_of(opponent_of(step.side)));
    out.put(" to move, a ");
    out.put(name_of(step.side));
    out.put(" pawn on ");
    put_square_name(step.pawn, out);
    out.put(", and ");
    put_square_name(step.target, out);
    out.put(" and ");
    put_square_name(step.start, out);
    out.put(" empty\n");
  }

  void promotions(colour side) const {
    if (!holds_for(side, reason::promotions)) {
      return;
    }
    colour_figures const& figures = analysis.of(side);
    start(reason::promotions);
    out.put(name_of(side));
    // Beyond eight pawns no count of promotions fits, not even none: the
    // fault is the count of pawns itself.
    if (share_of(side).pawns_missing < 0) {
      out.put(" has ");
      out.put_number(figures.pawns);
      out.put(" pawns, more than the eight it starts with, so no count of "
              "promotions fits\n");
      return;
    }
    out.put(" needs at least ");
    put_count(figures.promotions, "promotion", "promotions", out);
    put_missing("it", share_of(side).pawns_missing, "pawn", "pawns", out);
    out.put('\n');
  }

  void pawn_structure(colour side) const {
    if (!holds_for(side, reason::pawn_structure)) {
      return;
    }
    start(reason::pawn_structure);
    out.put(name_of(side));
    if (share_of(side).too_many_pawns) {
      out.put(" has ");
      out.put_number(analysis.of(side).pawns);
      out.put(" pawns, one more than eight at least\n");
    } else {
      out.put(" pawns cannot all have distinct origin files\n");
    }
  }

  void pawn_captures(colour side) const {
    if (!holds_for(side, reason::pawn_captures)) {
      return;
    }
    colour_figures const& figures = analysis.of(side);
    start(reason::pawn_captures);
    out.put(name_of(side));
    out.put(" pawns need at least ");
    put_count(figures.origins.captures, "capture", "captures", out);
    put_missing(name_of(opponent_of(side)), figures.opponent_missing, "man",
                "men", out);
    out.put('\n');
  }

  void caged_man(colour side) const {
    if (!holds_for(side, reason::caged_man)) {
      return;
    }
    start(reason::caged_man);
    out.put(name_of(side));
    out.put(" men that can have come from no square they started or were "
            "promoted on: ");
    put_squares(evidence.caged & board.all_of(side), out);
    out.put("; blocked squares ");
    put_squares(evidence.blocked, out);
    out.put('\n');
  }

  void promotions_in_reach(colour side) const {
    if (!holds_for(side, reason::promotions_in_reach)) {
      return;
    }
    start(reason::promotions_in_reach);
    out.put(name_of(side));
    out.put(" men need at least ");
    put_count(share_of(side).promotions_in_reach, "promotion", "promotions",
              out);
    out.put(" to come from squares in reach");
    put_missing("it", 8 - analysis.of(side).pawns, "pawn", "pawns", out);
    out.put("; blocked squares ");
    put_squares(evidence.blocked, out);
    out.put('\n');
  }

  void capture_sequence() const {
    start(reason::capture_sequence);
    out.put("no sequence of ");
    put_count(evidence.captures, "capture", "captures", out);
    out.put(" and any promotions turns the starting pawn files and pieces "
            "into these (");
    put_count(analysis.search_nodes, "state", "states", out);
    out.put(" searched)\n");
  }

  void no_last_move() const {
    start(reason::no_last_move);
    out.put(name_of(opponent_of(board.side_to_move)));
    out.put(" has no move that can have led here: each one taken back leaves ");
    out.put(name_of(board.side_to_move));
    out.put(" in check, or an impossible position\n");
  }

  void put_share(reason which, colour side) const {
    switch (which) {
    case reason::promotions:
      return promotions(side);
    case reason::pawn_structure:
      return pawn_structure(side);
    case reason::pawn_captures:
      return pawn_captures(side);
    case reason::caged_man:
      return caged_man(side);
    default:
      return promotions_in_reach(side);
    }
  }

  void put(reason which) const {
    switch (which) {
    case reason::capture_sequence:
      return capture_sequence();
    case reason::no_last_move:
      return no_last_move();
    case reason::kings:
      return kings();
    case reason::back_rank_pawn:
      return back_rank_pawn();
    case reason::opponent_in_check:
      return opponent_in_check();
    case reason::checkers:
      return checkers();
    case reason::castling:
      return castling();
    case reason::en_passant:
      return en_passant();
    case reason::promotions:
    case reason::pawn_structure:
    case reason::pawn_captures:
    case reason::caged_man:
    case reason::promotions_in_reach:
      for (colour const side : both_colours) {
        put_share(which, side);
      }
      return;
    }
  }
};

void put_figures(colour side, colour_figures const& figures, text_buffer& out) {
  out.put(name_of(side));
  out.put(": ");
  put_count(figures.pawns, "pawn", "pawns", out);
  out.put(", ");
  put_count(figures.men, "man", "men", out);
  out.put("; ");
  out.put(name_of(opponent_of(side)));
  out.put(" is missing ");
  put_count(figures.opponent_missing, "man", "men", out);
  out.put("; pawn captures ");
  if (figures.origins.assignable) {
    out.put("at least ");
    out.put_number(figures.origins.captures);
  } else {
    out.put("unknown (no assignment of origin files)");
  }
  out.put("; promotions at least ");
  out.put_number(figures.promotions);
  out.put('\n');
}

void put_diagram(board_position const& board, text_buffer& out) {
  square_set const white = board.of(colour::white, man_kind::pawn);
  square_set const black = board.of(colour::black, man_kind::pawn);
  for (int rank = 8; rank >= 1; --rank) {
    out.put(static_cast<char>('0' + rank));
    out.put(' ');
    for (int file = 0; file < 8; ++file) {
      square_set const bit = square_bit(board_square_at(file, rank));
      out.put((white & bit) != 0 ? 'P' : (black & bit) != 0 ? 'p' : '.');
    }
    out.put('\n');
  }
  out.put("  abcdefgh\n");
}

void put_origins(char label, origin_listing const& origins, text_buffer& out) {
  for (int pawn = 0; pawn < origins.count; ++pawn) {
    out.put(label);
    put_square_name(origins.squares[at(pawn)], out);
    out.put(": ");
    put_file_view(origins.files[at(pawn)], out);
    out.put('\n');
  }
}

} // namespace

void write_text_report(fen_fields const& fields, board_position const& board,
                       position_analysis const& analysis,
                       position_evidence const& evidence, text_buffer& out,
                       proof_lines const& proof) {
  if (proof.legal) {
    out.put("legal: a game reaches it\n");
  } else if (analysis.impossible()) {
    out.put("impossible\n");
    reason_lines const lines{board, analysis, evidence, out};
    for (reason_entry const& entry : reason_table) {
      if (analysis.has(entry.which)) {
        lines.put(entry.which);
      }
    }
  } else {
    out.put("possible: no contradiction found\n");
  }
  out.put(proof.text);
  if (analysis.left_open(reason::capture_sequence)) {
    out.put("undecided: capture-sequence: the capture search stopped at its "
            "limit of ");
    put_count(analysis.search_nodes, "state", "states", out);
    out.put(", proving nothing\n");
  }
  out.put("\nfen: ");
  write_fen_fields(fields, out);
  out.put('\n');
  put_figures(colour::white, analysis.of(colour::white), out);
  put_figures(colour::black, analysis.of(colour::black), out);
  out.put("\npawns\n");
  put_diagram(board, out);
  out.put("\norigin files\n");
  put_origins('P', evidence.origins[0], out);
  put_origins('p', evidence.origins[1], out);
}

} // namespace wendle
