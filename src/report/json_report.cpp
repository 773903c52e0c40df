/*
 * Writes a verdict as JSON: the FEN, whether the position is impossible, the reason codes and the
 * figures of each colour. The members are written without braces by one function, so a caller can
 * add further members before closing the object, and another wraps them as a complete object.
 * String escaping stands on its own and serves other report code too.
 */
#include "wendle/json_report.hpp"

#include "core/utf8_sequence.hpp"
#include "report/reason_sentences.hpp"
#include "report/square_names.hpp"

namespace wendle {

namespace {

void write_colour(colour_figures const& figures, origin_listing const& origins,
                  text_buffer& out) {
  out.put("{\"pawns\":");
  out.put_number(figures.pawns);
  out.put(",\"men\":");
  out.put_number(figures.men);
  out.put(",\"opponent_missing\":");
  out.put_number(figures.opponent_missing);
  out.put(",\"pawn_captures\":");
  // Captures are counted for an assignment of pawns to origin files. Where there is none the value
  // is null, which a reader can tell from a true count of 0.
  if (figures.origins.assignable) {
    out.put_number(figures.origins.captures);
  } else {
    out.put("null");
  }
  out.put(",\"promotions\":");
  out.put_number(figures.promotions);
  out.put(",\"origins\":{");
  // Each pawn's square is a name and the letters of its origin files the value, as in "e4":"de".
  // The squares and files arrays run in step, and a colour without pawns gives {}.
  for (int pawn = 0; pawn < origins.count; ++pawn) {
    auto const index = static_cast<std::size_t>(pawn);
    if (pawn != 0) {
      out.put(',');
    }
    out.put('"');
    put_square_name(origins.squares[index], out);
    out.put("\":\"");
    put_file_letters(origins.files[index], out);
    out.put('"');
  }
  out.put("}}");
}

} // namespace

void write_json_string(std::string_view text, text_buffer& out) {
  constexpr std::string_view hex = "0123456789abcdef";
  out.put('"');
  std::size_t place = 0;
  while (place < text.size()) {
    char const character = text[place];
    // Plain char may be signed, and a byte from 0x80 up would then be negative and pass the test
    // for control characters.
    auto const byte = static_cast<unsigned char>(character);
    std::size_t length = 1;
    if (character == '"' || character == '\\') {
      out.put('\\');
      out.put(character);
    } else if (byte < 0x20 || byte == 0x7f) {
      out.put("\\u00");
      out.put(hex[byte >> 4U]);
      out.put(hex[byte & 15U]);
    } else if (byte < 0x80) {
      out.put(character);
    } else {
      // JSON text is Unicode and has no escape for a raw byte: one that is
      // not part of a UTF-8 sequence becomes the replacement character.
      length = utf8_sequence_length(
          std::string_view(text.data() + place, text.size() - place));
      // Just the one bad byte is consumed, so a valid character right after it is still read
      // whole. Setting the length to 1 also keeps the loop moving; with 0 it would never end.
      if (length == 0) {
        out.put("\\ufffd");
        length = 1;
      } else {
        out.put(std::string_view(text.data() + place, length));
      }
    }
    place += length;
  }
  out.put('"');
}

void write_position_members(fen_fields const& fields,
                            position_analysis const& analysis,
                            position_evidence const& evidence,
                            text_buffer& out) {
  out.put("\"fen\":\"");
  write_fen_fields(fields, out);
  out.put("\",\"impossible\":");
  out.put(analysis.impossible() ? "true" : "false");
  out.put(",\"reasons\":");
  write_reason_codes(analysis.reasons, out);
  // Present only when a check ran out of work.
  if (analysis.undecided != 0) {
    out.put(",\"undecided\":");
    write_reason_codes(analysis.undecided, out);
  }
  out.put(",\"white\":");
  // Index 0 of the origins belongs to white and 1 to black, and must match the colour whose
  // figures are passed beside it.
  write_colour(analysis.of(colour::white), evidence.origins[0], out);
  out.put(",\"black\":");
  write_colour(analysis.of(colour::black), evidence.origins[1], out);
}

void write_position_json(fen_fields const& fields,
                         position_analysis const& analysis,
                         position_evidence const& evidence, text_buffer& out) {
  out.put('{');
  write_position_members(fields, analysis, evidence, out);
  out.put('}');
}

} // namespace wendle
