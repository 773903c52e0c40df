/*
 * Writes the report from an analysis that is already complete; apart from choosing words it judges
 * nothing. write_text_report puts the verdict first, then the proof's lines and a note on a search
 * that stopped early, and after those the FEN, the figures of each colour, the pawn diagram and
 * the origin files. The sentences come from list_reason_lines and write_reason_sentence, so board,
 * analysis and evidence must belong to the same position.
 */
#include "report/text_report.hpp"

#include "core/table_index.hpp"
#include "report/reason_sentences.hpp"
#include "report/square_names.hpp"
#include "wendle/json_report.hpp"

#include <cstdint>
#include <string_view>

namespace wendle {

namespace {

constexpr std::string_view name_of(colour side) {
  return side == colour::white ? "white" : "black";
}

// "1 man", "3 men".
void put_count(std::int64_t count, std::string_view one, std::string_view many,
               text_buffer& out) {
  out.put_number(count);
  out.put(' ');
  out.put(count == 1 ? one : many);
}

void put_figures(colour side, colour_figures const& figures, text_buffer& out) {
  out.put(name_of(side));
  out.put(": ");
  put_count(figures.pawns, "pawn", "pawns", out);
  out.put(", ");
  put_count(figures.men, "man", "men", out);
  out.put("; ");
  // The missing men are the opponent's, since they bound what this side can have captured: if
  // black has 14 men, white's line says that black is missing 2.
  out.put(name_of(opponent_of(side)));
  out.put(" is missing ");
  put_count(figures.opponent_missing, "man", "men", out);
  out.put("; pawn captures ");
  // The capture count is printed only when the pawns could be given origin files; otherwise the
  // line says it is unknown.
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
      // Only pawns are drawn, so a dot can also be a square with another piece on it.
      out.put((white & bit) != 0 ? 'P' : (black & bit) != 0 ? 'p' : '.');
    }
    out.put('\n');
  }
  // Two spaces stand for the rank digit and the blank before each row, which puts every letter
  // under its file.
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
  // A proof outranks the analysis: when it is set, no reasons are listed.
  if (proof.legal) {
    out.put("legal: a game reaches it\n");
  } else if (analysis.impossible()) {
    out.put("impossible\n");
    // Has room for two lines a reason, one for each colour; only the first count entries are
    // filled in.
    reason_lines lines{};
    int const count = list_reason_lines(analysis, evidence, lines);
    for (int index = 0; index < count; ++index) {
      reason_line const& line = lines[at(index)];
      out.put("  ");
      out.put(entry_of(line.which).code);
      out.put(": ");
      write_reason_sentence(board, analysis, evidence, line, out);
      out.put('\n');
    }
  } else {
    out.put("possible: no contradiction found\n");
  }
  // Printed after any of the three verdicts, and it must bring its own line ends.
  out.put(proof.text);
  // Independent of the verdict above: an undecided search adds no reason, so this note can follow
  // "possible".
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
  // Index 0 holds white's pawns and index 1 black's, which the labels must match.
  put_origins('P', evidence.origins[0], out);
  put_origins('p', evidence.origins[1], out);
}

} // namespace wendle
