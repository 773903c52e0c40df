/*
 * Appends the explanation of a verdict to a JSON object the caller has open, as four members in a
 * fixed order: reasons, blocked men, capture sequence and last moves. Each helper writes straight
 * to the caller's buffer and balances its own braces, so they share no state beyond that buffer.
 * Sentences are first written to small local buffers by the report's wording functions and then
 * copied over as escaped strings. The steps of a capture sequence are replayed on a model of the
 * pawn files, which shows the files as each step leaves them.
 */
#include "report/explain_json.hpp"

#include "capture_model/capture_model.hpp"
#include "core/table_index.hpp"
#include "report/last_move_report.hpp"
#include "report/reason_sentences.hpp"
#include "report/sequence_report.hpp"
#include "report/square_names.hpp"
#include "wendle/json_report.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

namespace wendle {

namespace {

// The words of a report, as a JSON string: they hold no character JSON
// escapes, but are escaped all the same.
void put_words(std::string_view words, text_buffer& out) {
  write_json_string(words, out);
}

void put_reasons(board_position const& board, position_analysis const& analysis,
                 position_evidence const& evidence, text_buffer& out) {
  // No comma comes first, because this member directly follows the opening brace of the
  // explanation; the later parts each bring their own. Moving it behind another member would need
  // a comma here.
  out.put("\"reasons\":[");
  reason_lines lines{};
  int const count = list_reason_lines(analysis, evidence, lines);
  for (int index = 0; index < count; ++index) {
    reason_line const& line = lines[at(index)];
    out.put(index == 0 ? "{\"code\":\"" : ",{\"code\":\"");
    out.put(entry_of(line.which).code);
    out.put('"');
    // A reason about the whole position carries white merely as a filler side, so the side is
    // printed for lines of a colour alone.
    if (line.of_colour) {
      out.put(",\"side\":\"");
      out.put(colour_name(line.side));
      out.put('"');
    }
    // One call writes both the sentence and its figures, but the output needs the sentence
    // complete before the figures begin, hence two buffers. Both are new for each line, so no
    // figure of one reason leaks into the next.
    std::array<char, 512> storage{};
    text_buffer sentence(storage.data(), storage.size());
    std::array<char, 512> figure_storage{};
    text_buffer figure_text(figure_storage.data(), figure_storage.size());
    figure_sink figures(figure_text);
    write_reason_sentence(board, analysis, evidence, line, sentence, &figures);
    out.put(",\"sentence\":");
    put_words(sentence.text(), out);
    out.put(",\"figures\":{");
    // The sink has already written quoted names and values, so the text goes out as it is;
    // escaping it would turn the members into one string.
    out.put(figure_text.text());
    out.put("}}");
  }
  out.put(']');
}

// "Pe2","pa7": each man of the set, a letter and its square.
void put_men(board_position const& board, square_set squares,
             text_buffer& out) {
  out.put('[');
  // A square without a man has no letter to print, so empty squares are dropped first. If nothing
  // is left the result is [].
  squares &= board.occupied();
  // Each round names the lowest square and then clears its bit: from binary 10100 it names square
  // 2, keeps 10000, names square 4 and stops. The men therefore come in ascending order of square.
  for (bool first = true; squares != 0; squares &= squares - 1) {
    out.put(first ? "\"" : ",\"");
    put_man_name(board, std::countr_zero(squares), out);
    out.put('"');
    first = false;
  }
  out.put(']');
}

// The strings are values that readers of the JSON compare against. The return after the switch is
// reached by no listed outcome; it gives a value outside the enumeration a string too.
constexpr std::string_view search_name(search_outcome outcome) {
  switch (outcome) {
  case search_outcome::settled:
    return "settled";
  case search_outcome::left_out:
    return "left_out";
  case search_outcome::found:
    return "found";
  case search_outcome::none:
    return "none";
  case search_outcome::undecided:
    return "undecided";
  }
  return "settled";
}

constexpr std::string_view step_name(step_kind kind) {
  switch (kind) {
  case step_kind::pawn_takes_pawn:
    return "pawn_takes_pawn";
  case step_kind::pawn_takes_piece:
    return "pawn_takes_piece";
  case step_kind::piece_takes_pawn:
    return "piece_takes_pawn";
  case step_kind::promotion_capture:
    return "promotion_capture";
  case step_kind::promotion:
    return "promotion";
  }
  return "promotion";
}

// One step's object; state is the model's before it, and after it on
// return.
void put_step(capture_step const& step, capture_state& state,
              text_buffer& out) {
  out.put("{\"side\":\"");
  out.put(colour_name(step.side));
  out.put("\",\"kind\":\"");
  out.put(step_name(step.kind));
  out.put("\",\"from\":\"");
  out.put(file_letter(step.from));
  out.put("\",\"from_place\":");
  out.put_number(step.from_place);
  // A promotion without a capture stays on its file, so it has no file or place to go to and both
  // members are left out.
  if (step.kind != step_kind::promotion) {
    out.put(",\"to\":\"");
    out.put(file_letter(step.to));
    out.put("\",\"place\":");
    out.put_number(step.place);
  }
  // The taken class is written for the two kinds that take a piece; in the other captures the kind
  // itself already says that a pawn was taken.
  if (step.kind == step_kind::pawn_takes_piece ||
      step.kind == step_kind::promotion_capture) {
    out.put(",\"taken\":\"");
    out.put(piece_class_name(step.taken));
    out.put('"');
  }
  if (step.kind == step_kind::promotion ||
      step.kind == step_kind::promotion_capture) {
    out.put(",\"promoted\":\"");
    out.put(piece_class_name(step.promoted));
    out.put('"');
  }
  out.put(",\"words\":");
  std::array<char, 160> storage{};
  text_buffer words(storage.data(), storage.size());
  write_step_words(step, words);
  put_words(words.text(), out);
  // The files the step changed, as they are after it.
  apply_step(state, step);
  // At most two files change in a step, and the entries beyond the returned count are not read.
  // The pawns are taken from the state just advanced, so calling this for steps out of order would
  // print wrong files.
  std::array<int, 2> files{};
  int const changed = changed_files(step, files);
  out.put(",\"files\":{");
  for (int file = 0; file < changed; ++file) {
    out.put(file == 0 ? "\"" : ",\"");
    out.put(file_letter(files[at(file)]));
    out.put("\":\"");
    write_file_pawns(state.files, files[at(file)], out);
    out.put('"');
  }
  out.put("}}");
}

// {"queen":1,"rook":2}: the pieces of each class a colour takes with
// pieces.
void put_piece_counts(std::array<std::uint8_t, piece_class_count> const& taken,
                      text_buffer& out) {
  out.put('{');
  bool first = true;
  for (std::size_t kind = 0; kind < taken.size(); ++kind) {
    // Classes with no captures are skipped, so a colour whose pieces took nothing gives {}. The
    // comma hangs on first and not on the index, since class 0 may itself be skipped.
    if (taken[kind] == 0) {
      continue;
    }
    out.put(first ? "\"" : ",\"");
    out.put(piece_class_name(static_cast<piece_class>(kind)));
    out.put("\":");
    out.put_number(taken[kind]);
    first = false;
  }
  out.put('}');
}

void put_steps(capture_sequence const& sequence, text_buffer& out) {
  out.put(",\"steps\":[");
  // The replay begins at the start position's model, and put_step advances this one state by
  // reference, so every step must be written, in order, for the later ones to come out right.
  capture_state state = start_capture_state;
  for (int index = 0; index < sequence.count; ++index) {
    out.put(index == 0 ? "" : ",");
    put_step(sequence.steps[at(index)], state, out);
  }
  out.put("],\"by_pieces\":{\"white\":");
  put_piece_counts(entry_of(sequence.by_pieces, colour::white), out);
  out.put(",\"black\":");
  put_piece_counts(entry_of(sequence.by_pieces, colour::black), out);
  out.put('}');
}

void put_capture_sequence(position_analysis const& analysis,
                          position_evidence const& evidence,
                          position_explanation const& explanation,
                          text_buffer& out) {
  out.put(",\"capture_sequence\":{\"outcome\":\"");
  out.put(search_name(evidence.search));
  out.put("\",\"states\":");
  out.put_number(analysis.search_nodes);
  std::array<char, 256> storage{};
  text_buffer words(storage.data(), storage.size());
  // Either words explain why there are no steps to show, or the steps and the piece captures
  // follow; the two forms exclude each other. A reader can tell them apart by which member is
  // present.
  if (write_search_words(analysis, evidence, words)) {
    out.put(",\"words\":");
    put_words(words.text(), out);
  } else {
    put_steps(explanation.sequence, out);
  }
  out.put('}');
}

constexpr std::string_view last_move_name(last_move_outcome outcome) {
  switch (outcome) {
  case last_move_outcome::settled:
    return "settled";
  case last_move_outcome::none:
    return "none";
  case last_move_outcome::listed:
    return "listed";
  case last_move_outcome::refuted:
    return "refuted";
  }
  return "settled";
}

void put_last_moves(position_explanation const& explanation, text_buffer& out) {
  out.put(",\"last_moves\":{\"outcome\":\"");
  out.put(last_move_name(explanation.last_move));
  out.put("\",\"count\":");
  // This is the full count, which can be larger than the number of moves listed below, since that
  // list stops at most_listed_moves.
  out.put_number(explanation.move_count);
  std::array<char, 128> storage{};
  text_buffer words(storage.data(), storage.size());
  if (write_last_move_words(explanation, words)) {
    out.put(",\"words\":");
    put_words(words.text(), out);
  }
  bool const refuted = explanation.last_move == last_move_outcome::refuted;
  bool const listed = explanation.last_move == last_move_outcome::listed;
  // Refuted moves are listed as well as explained in words, so both members can appear together.
  // With a count of 0 the array is written empty.
  if (refuted || listed) {
    out.put(",\"moves\":[");
    for (int index = 0;
         index < explanation.move_count && index < most_listed_moves; ++index) {
      out.put(index == 0 ? "{\"move\":\"" : ",{\"move\":\"");
      write_move(explanation.moves[at(index)], out);
      out.put('"');
      // Each refuted move carries the codes of the reasons its earlier position is impossible; a
      // listed move has no such reasons, so it gets no member.
      if (refuted) {
        out.put(",\"earlier\":");
        write_reason_codes(explanation.earlier[at(index)], out);
      }
      out.put('}');
    }
    out.put(']');
  }
  out.put('}');
}

} // namespace

void write_explanation_member(board_position const& board,
                              position_analysis const& analysis,
                              position_evidence const& evidence,
                              position_explanation const& explanation,
                              text_buffer& out) {
  // The leading comma means the caller's object must already hold a member and still be open, as
  // write_position_members leaves it.
  out.put(",\"explanation\":{");
  put_reasons(board, analysis, evidence, out);
  // Both arrays are written even when empty, so a reader finds the same members for every
  // position, where the text report leaves the section out.
  out.put(",\"blocked\":{\"men\":");
  put_men(board, evidence.blocked, out);
  out.put(",\"caged\":");
  put_men(board, evidence.caged, out);
  out.put('}');
  put_capture_sequence(analysis, evidence, explanation, out);
  put_last_moves(explanation, out);
  out.put('}');
}

} // namespace wendle
