/*
 * Puts the moves that can have been made last into words and a short notation. One function writes
 * a single move and another the sentence for the outcome; the JSON explanation uses both, so the
 * two reports agree. The text section asks for the sentence first and falls back to the plain list
 * when there is none, while refuted moves get the sentence and a list with reasons.
 */
#include "report/last_move_report.hpp"

#include "core/table_index.hpp"
#include "report/square_names.hpp"
#include "wendle/last_move.hpp"
#include "wendle/reasons.hpp"

#include <array>
#include <string_view>

namespace wendle {

namespace {

// The letters stand in the same order of kinds as the names below, since both tables are indexed
// by the kind; a new kind needs an entry in each.
constexpr char letter_of(man_kind kind) {
  constexpr by_kind<char> letters{'K', 'Q', 'R', 'B', 'N', 'P'};
  return letters[kind];
}

constexpr std::string_view name_of(man_kind kind) {
  constexpr by_kind<std::string_view> names{"king",   "queen",  "rook",
                                            "bishop", "knight", "pawn"};
  return names[kind];
}

} // namespace

void write_move(retraction const& move, text_buffer& out) {
  if (move.kind == retraction_kind::castling) {
    // Files count from a as 0, so 6 is the g-file, where the king lands when castling on the
    // king's side.
    out.put(board_file(move.to) == 6 ? "O-O" : "O-O-O");
    return;
  }
  if (move.moved != man_kind::pawn) {
    out.put(letter_of(move.moved));
  }
  put_square_name(move.from, out);
  bool const capture = move.kind == retraction_kind::capture ||
                       move.kind == retraction_kind::promotion_capture ||
                       move.kind == retraction_kind::en_passant;
  out.put(capture ? 'x' : '-');
  put_square_name(move.to, out);
  if (move.kind == retraction_kind::promotion ||
      move.kind == retraction_kind::promotion_capture) {
    // The man that moved was a pawn and the one that arrived is the new piece. A pawn from e7
    // taking a rook on d8 and becoming a queen gives "e7xd8=Q (a rook)".
    out.put('=');
    out.put(letter_of(move.arrived));
  }
  // En passant can take nothing but a pawn, so the mark stands in place of the taken man's name.
  if (move.kind == retraction_kind::en_passant) {
    out.put(" e.p.");
  } else if (capture) {
    out.put(" (a ");
    out.put(name_of(move.taken));
    out.put(')');
  }
}

bool write_last_move_words(position_explanation const& explanation,
                           text_buffer& out) {
  switch (explanation.last_move) {
  case last_move_outcome::none:
    out.put("none: every move taken back leaves the side to move in check, "
            "or an impossible position");
    return true;
  case last_move_outcome::settled:
    out.put("not taken back: the checks above already prove the position "
            "impossible");
    return true;
  case last_move_outcome::refuted:
    out.put(explanation.move_count == 0
                ? "none: no move can be taken back"
                : "none: each move taken back leads from an impossible "
                  "position");
    return true;
  case last_move_outcome::listed:
    // An empty list is reported as a sentence, so that the caller does not print a heading with
    // nothing below it.
    if (explanation.move_count == 0) {
      out.put("none");
      return true;
    }
    return false;
  }
  return false;
}

namespace {

void put_move(retraction const& move, text_buffer& out) {
  write_move(move, out);
}

// Each move taken back, and the codes of the reasons its earlier position
// is impossible: "Bc4xf7 (a pawn): before it, capture-sequence".
void write_refuted_moves(position_explanation const& explanation,
                         text_buffer& out) {
  int const count = explanation.move_count;
  // The count can exceed the number of moves stored, so the loop needs both limits; the rest are
  // summed up in one line after it.
  for (int index = 0; index < count && index < most_listed_moves; ++index) {
    out.put("  ");
    put_move(explanation.moves[at(index)], out);
    out.put(": before it, ");
    reason_set const reasons = explanation.earlier[at(index)];
    std::string_view separator;
    for (reason_entry const& entry : reason_table) {
      if ((reasons & reason_bit(entry.which)) != 0) {
        out.put(separator);
        out.put(entry.code);
        separator = ", ";
      }
    }
    out.put('\n');
  }
  if (count > most_listed_moves) {
    out.put("  and ");
    out.put_number(count - most_listed_moves);
    out.put(" more, each before an impossible position\n");
  }
}

} // namespace

void write_last_move_explanation(position_explanation const& explanation,
                                 text_buffer& out) {
  out.put("\nlast moves\n");
  // The longest sentence is 87 characters, so it fits. A longer one needs more room here and in
  // the JSON explanation, which uses the same size.
  std::array<char, 128> storage{};
  text_buffer words(storage.data(), storage.size());
  if (write_last_move_words(explanation, words)) {
    out.put("  ");
    out.put(words.text());
    out.put('\n');
    // The sentence for refuted moves just sums up, so the moves follow it. With no moves at all
    // the list prints nothing.
    if (explanation.last_move == last_move_outcome::refuted) {
      write_refuted_moves(explanation, out);
    }
    return;
  }
  int const count = explanation.move_count;
  for (int index = 0; index < count && index < most_listed_moves; ++index) {
    out.put("  ");
    put_move(explanation.moves[at(index)], out);
    out.put('\n');
  }
  if (count > most_listed_moves) {
    out.put("  and ");
    out.put_number(count - most_listed_moves);
    out.put(" more\n");
  }
}

} // namespace wendle
