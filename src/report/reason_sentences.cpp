/*
 * Turns the reasons found by the analysis into report lines, English sentences and JSON codes. A
 * caller first lists the lines, one for a reason about the whole position or one for each colour
 * at fault, and then asks for the sentence of each. The sentence writer picks its method by the
 * reason and fills the caller's buffer, and hands each figure to a sink, if given, which writes it
 * as a JSON member. Lines and codes both follow the order of reason_table.
 */
#include "report/reason_sentences.hpp"

#include "core/table_index.hpp"
#include "report/square_names.hpp"

#include <array>
#include <bit>

namespace wendle {

// Writes the comma, name and colon, so a value must follow at once. The surrounding braces are the
// caller's, and a name used twice in one sentence would give the object a duplicate member.
void figure_sink::put_name(std::string_view name) {
  out_.put(first_ ? "\"" : ",\"");
  out_.put(name);
  out_.put("\":");
  first_ = false;
}

void figure_sink::number(std::string_view name, std::int64_t value) {
  put_name(name);
  out_.put_number(value);
}

// The values are the report's own words and square names: nothing in
// them needs escaping.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a name, its value
void figure_sink::text(std::string_view name, std::string_view value) {
  put_name(name);
  out_.put('"');
  out_.put(value);
  out_.put('"');
}

void figure_sink::squares(std::string_view name, square_set squares) {
  put_name(name);
  out_.put('[');
  // Clearing the lowest bit each round lists the squares in ascending order; an empty set gives
  // [].
  for (bool first = true; squares != 0; squares &= squares - 1) {
    out_.put(first ? "\"" : ",\"");
    put_square_name(std::countr_zero(squares), out_);
    out_.put('"');
    first = false;
  }
  out_.put(']');
}

namespace {

// "1 man", "3 men".
void put_count(std::int64_t count, std::string_view one, std::string_view many,
               text_buffer& out) {
  out.put_number(count);
  out.put(' ');
  // Anything but 1 takes the plural, 0 included.
  out.put(count == 1 ? one : many);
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

// A sentence's words, each figure in them given to the sink as it is
// written, so that the words and the figures never part.
struct sentence_writer {
  // The writer holds references to the caller's objects, so it must not outlive the call that made
  // it. Its methods are const and still write, because they change what the references name and
  // not the writer.
  board_position const& board;
  position_analysis const& analysis;
  position_evidence const& evidence;
  text_buffer& out;
  // Null when the caller wants the words alone; the helpers below test it, so the sentences need
  // not.
  figure_sink* figures;

  [[nodiscard]] colour_evidence const& share_of(colour side) const {
    return entry_of(evidence.colours, side);
  }

  // Records the figure and returns it unchanged, so a call can sit inside the one that prints it.
  // It writes no words itself, unlike side and square below.
  std::int64_t number(std::string_view name, std::int64_t value) const {
    if (figures != nullptr) {
      figures->number(name, value);
    }
    return value;
  }

  square_set squares(std::string_view name, square_set value) const {
    if (figures != nullptr) {
      figures->squares(name, value);
    }
    return value;
  }

  void side(std::string_view name, colour value) const {
    if (figures != nullptr) {
      figures->text(name, colour_name(value));
    }
    out.put(colour_name(value));
  }

  void square(std::string_view name, board_square value) const {
    // The sink takes finished text, so the name is written to a small buffer first and then used
    // for both. A square's name is two characters, such as "e4".
    std::array<char, 2> storage{};
    text_buffer written(storage.data(), storage.size());
    put_square_name(value, written);
    if (figures != nullptr) {
      figures->text(name, written.text());
    }
    out.put(written.text());
  }

  // ", but white is missing only 3 men", or ", but white has no man
  // missing".
  void missing(std::string_view side_words, std::int64_t count,
               std::string_view one, std::string_view many) const {
    out.put(", but ");
    out.put(side_words);
    // A count can fall below zero, as 8 less nine pawns gives -1, and "missing only -1 pawns"
    // would make no sense. The figure was recorded before this call, so the sink still gets -1.
    if (count <= 0) {
      out.put(" has no ");
      out.put(one);
      out.put(" missing");
    } else {
      out.put(" is missing only ");
      put_count(count, one, many, out);
    }
  }

  // Both counts are given whichever side is wrong, since this reason has no side of its own.
  void kings() const {
    out.put("white has ");
    put_count(number("white_kings", analysis.of(colour::white).kings), "king",
              "kings", out);
    out.put(", black has ");
    out.put_number(number("black_kings", analysis.of(colour::black).kings));
    out.put("; each side has exactly one");
  }

  void back_rank_pawn() const {
    out.put("pawns on rank 1 or 8: ");
    put_squares(squares("squares", analysis.back_rank_pawns), out);
  }

  void opponent_in_check() const {
    // The side in check is the one that has just moved, and no legal move leaves its own king
    // attacked.
    side("in_check", opponent_of(board.side_to_move));
    out.put(" is in check, but it is ");
    side("to_move", board.side_to_move);
    out.put(" to move");
  }

  void checkers() const {
    side("in_check", board.side_to_move);
    if (evidence.checks == check_fault::more_than_two) {
      out.put(" is in check from ");
      out.put_number(number("checkers", analysis.checkers));
      out.put(" men; no move gives more than two checks");
    } else {
      // The sentence spells the number out, so this call is made for the sink alone and its result
      // is dropped.
      number("checkers", 2);
      out.put(" is in check from two men, neither a queen, rook or bishop;"
              " a double check uncovers one of those");
    }
  }

  void castling() const {
    out.put("castling rights without their king and rook at home: ");
    constexpr std::string_view letters = "KQkq";
    std::array<char, 4> storage{};
    text_buffer rights(storage.data(), storage.size());
    for (unsigned bit = 0; bit < 4; ++bit) {
      // Bit 0 to bit 3 stand for K, Q, k and q in turn: binary 0101 has bits 0 and 2 set and gives
      // "Kk". The buffer holds all four.
      if ((analysis.bad_castling & (1U << bit)) != 0) {
        rights.put(letters[bit]);
      }
    }
    if (figures != nullptr) {
      figures->text("rights", rights.text());
    }
    out.put(rights.text());
  }

  void en_passant() const {
    double_step const& step = evidence.en_passant;
    out.put("en-passant square ");
    square("square", step.target);
    out.put(" needs ");
    // The colour to move must be the opponent of the one that made the double step. For white's
    // e2-e4 the sentence names e3 as the square, black to move, the pawn on e4, and e2 and e3
    // empty.
    side("to_move", opponent_of(step.side));
    out.put(" to move, a ");
    side("pawn_colour", step.side);
    out.put(" pawn on ");
    square("pawn", step.pawn);
    out.put(", and ");
    // The target is named a second time, so it goes straight to the words; passing it through
    // square again would write the member twice.
    put_square_name(step.target, out);
    out.put(" and ");
    square("start", step.start);
    out.put(" empty");
  }

  void promotions(colour at_fault) const {
    colour_figures const& counts = analysis.of(at_fault);
    side("side", at_fault);
    // Beyond eight pawns no count of promotions fits, not even none: the
    // fault is the count of pawns itself.
    if (share_of(at_fault).pawns_missing < 0) {
      // In this case the sink gets the count of pawns in place of promotions and pawns_missing, so
      // a reader of the figures must not expect those two here.
      out.put(" has ");
      out.put_number(number("pawns", counts.pawns));
      out.put(" pawns, more than the eight it starts with, so no count of "
              "promotions fits");
      return;
    }
    out.put(" needs at least ");
    put_count(number("promotions", counts.promotions), "promotion",
              "promotions", out);
    // The limit is the side's own missing pawns, as each promotion uses one up: 2 promotions with
    // 1 pawn missing cannot be.
    missing("it", number("pawns_missing", share_of(at_fault).pawns_missing),
            "pawn", "pawns");
  }

  void pawn_structure(colour at_fault) const {
    side("side", at_fault);
    // Nine pawns or more already settle it, and the count is the figure. Otherwise the fault lies
    // in how the pawns stand, and the side is the sole figure.
    if (share_of(at_fault).too_many_pawns) {
      out.put(" has ");
      out.put_number(number("pawns", analysis.of(at_fault).pawns));
      out.put(" pawns, one more than eight at least");
    } else {
      out.put(" pawns cannot all have distinct origin files");
    }
  }

  void pawn_captures(colour at_fault) const {
    colour_figures const& counts = analysis.of(at_fault);
    side("side", at_fault);
    out.put(" pawns need at least ");
    put_count(number("captures", counts.origins.captures), "capture",
              "captures", out);
    // Each capture by a pawn removes one of the opponent's men, so 4 captures against 3 missing
    // men is the contradiction the sentence states.
    missing(colour_name(opponent_of(at_fault)),
            number("opponent_missing", counts.opponent_missing), "man", "men");
  }

  void caged_man(colour at_fault) const {
    side("side", at_fault);
    out.put(" men that can have come from no square they started or were "
            "promoted on: ");
    // The evidence holds the caged men of both colours in one set, so it is cut down to the side
    // at fault. The blocked squares stay whole, since men of either colour can stand in the way.
    put_squares(squares("caged", evidence.caged & board.all_of(at_fault)), out);
    out.put("; blocked squares ");
    put_squares(squares("blocked", evidence.blocked), out);
  }

  void promotions_in_reach(colour at_fault) const {
    side("side", at_fault);
    out.put(" men need at least ");
    put_count(number("promotions", share_of(at_fault).promotions_in_reach),
              "promotion", "promotions", out);
    out.put(" to come from squares in reach");
    // Missing pawns are counted here from the board, as 8 less the pawns present, and recorded
    // under the same name as in the promotions sentence.
    missing("it", number("pawns_missing", 8 - analysis.of(at_fault).pawns),
            "pawn", "pawns");
    out.put("; blocked squares ");
    put_squares(squares("blocked", evidence.blocked), out);
  }

  void capture_sequence() const {
    out.put("no sequence of ");
    put_count(number("captures", evidence.captures), "capture", "captures",
              out);
    out.put(" and any promotions turns the starting pawn files and pieces "
            "into these (");
    // These are the states of the capture search itself; the sentence on ranks below has a count
    // of its own, kept with its evidence.
    put_count(number("states", analysis.search_nodes), "state", "states", out);
    out.put(" searched)");
  }

  void capture_ranks() const {
    out.put("none of the ");
    // The figures are the sequences that were tried against the ranks and the states that took.
    put_count(number("sequences", evidence.ranks.sequences), "capture sequence",
              "capture sequences", out);
    out.put(" found fits the pawns' ranks (");
    put_count(number("states", evidence.ranks.nodes), "state", "states", out);
    out.put(" searched)");
  }

  void no_last_move() const {
    // The last move was made by the side not on turn now, so that side is the one without a
    // possible move.
    side("moved_last", opponent_of(board.side_to_move));
    out.put(" has no move that can have led here: each one taken back leaves ");
    side("to_move", board.side_to_move);
    out.put(" in check, or an impossible position");
  }

  void put(reason_line const& line) const {
    // Reasons about a colour pass on the line's side; the others ignore it, as it is a filler
    // there. A new reason needs a case here, or its sentence stays empty.
    switch (line.which) {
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
      return promotions(line.side);
    case reason::pawn_structure:
      return pawn_structure(line.side);
    case reason::pawn_captures:
      return pawn_captures(line.side);
    case reason::capture_sequence:
      return capture_sequence();
    case reason::no_last_move:
      return no_last_move();
    case reason::caged_man:
      return caged_man(line.side);
    case reason::promotions_in_reach:
      return promotions_in_reach(line.side);
    case reason::capture_ranks:
      return capture_ranks();
    }
  }
};

// The reasons either colour can be at fault for, a sentence a colour.
constexpr reason_set of_colours =
    reason_bit(reason::promotions) | reason_bit(reason::pawn_structure) |
    reason_bit(reason::pawn_captures) | reason_bit(reason::caged_man) |
    reason_bit(reason::promotions_in_reach);

} // namespace

// Fills lines from the front and returns how many were used; a caller must not read past that
// count.
int list_reason_lines(position_analysis const& analysis,
                      position_evidence const& evidence, reason_lines& lines) {
  int count = 0;
  for (reason_entry const& entry : reason_table) {
    if (!analysis.has(entry.which)) {
      continue;
    }
    // Kings at fault give one line, while promotions at fault for both colours give two. A new
    // reason that either colour can break must join of_colours, or its sentence would name white
    // whichever side is at fault.
    if ((reason_bit(entry.which) & of_colours) == 0) {
      lines[at(count++)] = {entry.which, false, colour::white};
      continue;
    }
    for (colour const side : both_colours) {
      // The analysis says that the reason holds, and the evidence of each colour says for whom. A
      // reason set in neither colour's evidence gets no line.
      if ((entry_of(evidence.colours, side).reasons &
           reason_bit(entry.which)) != 0) {
        lines[at(count++)] = {entry.which, true, side};
      }
    }
  }
  return count;
}

void write_reason_sentence(board_position const& board,
                           position_analysis const& analysis,
                           position_evidence const& evidence,
                           reason_line const& line, text_buffer& out,
                           figure_sink* figures) {
  // The writer lives for this one call, which suits the references it holds. The sink may be null,
  // and the words are the same either way.
  sentence_writer const writer{board, analysis, evidence, out, figures};
  writer.put(line);
}

// ["code",...] of the reasons in the set, in the table's order.
void write_reason_codes(reason_set reasons, text_buffer& out) {
  out.put('[');
  bool first = true;
  for (reason_entry const& entry : reason_table) {
    // Each reason gives one code even when both colours are at fault, unlike the lines above. An
    // empty set gives [].
    if ((reasons & reason_bit(entry.which)) != 0) {
      out.put(first ? "\"" : ",\"");
      out.put(entry.code);
      out.put('"');
      first = false;
    }
  }
  out.put(']');
}

} // namespace wendle
