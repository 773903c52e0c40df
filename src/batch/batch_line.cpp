/*
 * Turns one input line into one output line, as TSV or JSON. write_batch_line reads the FEN and
 * analyses the position, then passes the result to the writer for the chosen format; a line that
 * is too long or not a FEN goes to write_error instead, so it still yields a line of output. All
 * text is appended to the caller's text_buffer, which must have room for the whole line.
 */
#include "batch/batch_line.hpp"

#include "batch/line_reader.hpp"
#include "wendle/analyse_position.hpp"
#include "wendle/json_report.hpp"
#include "wendle/read_fen.hpp"

#include <array>

namespace {

// A field of a TSV line holds no tab, newline or other control byte, so
// that cut, awk and spreadsheets split every line the same way.
void put_tsv_text(std::string_view text, text_buffer& out) {
  for (char const character : text) {
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, from comparing as negative where char
    // is signed and so turning into spaces.
    out.put(static_cast<unsigned char>(character) < 0x20 ? ' ' : character);
  }
}

void put_captures(pawn_origins const& origins, text_buffer& out) {
  if (origins.assignable) {
    out.put_number(origins.captures);
  } else {
    out.put('-');
  }
}

void put_reason_codes(position_analysis const& analysis, text_buffer& out) {
  if (!analysis.impossible()) {
    out.put('-');
    return;
  }
  bool first = true;
  for (reason_entry const& entry : reason_table) {
    if (analysis.has(entry.which)) {
      if (!first) {
        out.put(',');
      }
      out.put(entry.code);
      first = false;
    }
  }
}

// Leaves the object open and writes no comma after the number, so the caller puts the comma before
// its next member.
void put_json_start(batch_input const& input, std::string_view file,
                    text_buffer& out) {
  out.put('{');
  if (!file.empty()) {
    out.put("\"file\":");
    write_json_string(file, out);
    out.put(',');
  }
  out.put("\"line\":");
  out.put_number(input.number);
}

void write_error(batch_input const& input, std::string_view file,
                 batch_format format, fen_error const& error,
                 text_buffer& out) {
  std::array<char, 256> storage{};
  text_buffer message(storage.data(), storage.size());
  if (input.too_long) {
    message.put("line longer than ");
    message.put_number(static_cast<long long>(longest_line));
    message.put(" bytes");
  } else {
    message.put("FEN ");
    describe_fen_error(error, message);
  }
  if (format == batch_format::json) {
    put_json_start(input, file, out);
    out.put(",\"error\":");
    write_json_string(message.text(), out);
    out.put("}\n");
    return;
  }
  out.put_number(input.number);
  out.put('\t');
  if (!input.too_long) {
    put_tsv_text(input.text, out);
  }
  // The message takes the reasons column and two dashes fill the capture columns, so an error row
  // has the header's six fields.
  out.put("\terror\t");
  out.put(message.text());
  out.put("\t-\t-\n");
}

} // namespace

bool write_batch_line(batch_input const& input, std::string_view file,
                      batch_request const& request, text_buffer& out) {
  batch_format const format = request.format;
  fen_reading const reading =
      input.too_long ? fen_reading{} : read_fen(input.text);
  // A too-long line is tested first because its reading is only a default value; write_error
  // likewise checks too_long before it looks at the error.
  if (input.too_long || !reading.ok()) {
    write_error(input, file, format, reading.error, out);
    return false;
  }
  position_analysis const analysis =
      analyse_position(reading.position, request.analysis);
  if (format == batch_format::json) {
    write_json_line(input, file, reading.fields, analysis, out);
  } else {
    write_tsv_line(input.number, reading.fields, analysis, out);
  }
  return true;
}

void write_tsv_line(long long number, fen_fields const& fields,
                    position_analysis const& analysis, text_buffer& out) {
  out.put_number(number);
  out.put('\t');
  write_fen_fields(fields, out);
  // A proven impossibility wins over undecided checks; the question mark appears only when nothing
  // is impossible but something stayed undecided.
  out.put(analysis.impossible()     ? "\timpossible\t"
          : analysis.undecided != 0 ? "\tpossible?\t"
                                    : "\tpossible\t");
  put_reason_codes(analysis, out);
  out.put('\t');
  put_captures(analysis.of(colour::white).origins, out);
  out.put('\t');
  put_captures(analysis.of(colour::black).origins, out);
  out.put('\n');
}

void write_json_line(batch_input const& input, std::string_view file,
                     fen_fields const& fields,
                     position_analysis const& analysis, text_buffer& out) {
  put_json_start(input, file, out);
  out.put(',');
  write_position_members(fields, analysis, out);
  out.put("}\n");
}
