/*
 * Turns one input line of a batch into one output line, TSV or JSON, appended to the caller's
 * buffer, and returns the line's verdict. The line is read as a FEN first; one that is too long or
 * cannot be read becomes an error line and goes no further. A readable one is analysed, then
 * explained or proved as the request asks, and the row or object is written from those results.
 * The TSV writers and the header must agree on which columns are there and in what order, since
 * nothing here checks one against the other.
 */
#include "cli/batch_line.hpp"

#include "cli/epd_key.hpp"
#include "cli/escaped_text.hpp"
#include "cli/line_reader.hpp"
#include "report/explain_json.hpp"
#include "wendle/analyse_position.hpp"
#include "wendle/json_report.hpp"
#include "wendle/read_fen.hpp"

#include <array>

namespace wendle {

namespace {

// A dash marks a side whose origins cannot be assigned, which keeps it apart from a side that made
// 0 captures.
void put_captures(pawn_origins const& origins, text_buffer& out) {
  if (origins.assignable) {
    out.put_number(origins.captures);
  } else {
    out.put('-');
  }
}

// The codes come in the order of reason_table, joined by commas with no space. A reason without an
// entry in that table does not show, and if it were the sole one the column would be empty instead
// of a dash.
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

// The columns after the six: the file, when there is more than one, and
// the key, when asked ("-" for a line without one).
void put_added_columns(std::string_view file, bool key_column,
                       epd_key const& key, text_buffer& out) {
  if (!file.empty()) {
    out.put('\t');
    put_escaped(file, out);
  }
  if (key_column) {
    out.put('\t');
    if (key.present) {
      put_escaped(key.text, out);
    } else {
      out.put('-');
    }
  }
}

// Leaves the object open and ends without a comma after the line number, so whatever follows must
// begin with its own comma and close the brace.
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

// The TSV error row fills the same columns as an analysed one: "error" stands in the verdict's
// place, the message in the reasons' place, and a dash for each side's captures.
void write_error(batch_input const& input, std::string_view file,
                 batch_request const& request, fen_error const& error,
                 text_buffer& out) {
  // The message is built apart from the line because the JSON form has to quote it as a string,
  // while the TSV form puts it in as it is.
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
  if (request.format == batch_format::json) {
    put_json_start(input, file, out);
    out.put(",\"error\":");
    write_json_string(message.text(), out);
    out.put("}\n");
    return;
  }
  out.put_number(input.number);
  out.put('\t');
  // The text of an overlong line is not echoed. Its column stays empty, but both tabs around it
  // are written, so the later columns keep their places.
  if (!input.too_long) {
    put_escaped(input.text, out);
  }
  out.put("\terror\t");
  out.put(message.text());
  out.put("\t-\t-");
  // No key is looked for in a line that failed, so a key column that was asked for gets the
  // default key.
  put_added_columns(file, request.keys, {}, out);
  // Keeps the row as wide as the header when there is a proof_game column.
  if (request.proof.prove) {
    out.put("\t-");
  }
  out.put('\n');
}

} // namespace

std::string_view tsv_header(bool file_column, bool key_column,
                            bool proof_column) {
  constexpr std::array<std::string_view, 8> headers{
      "#line\tfen\tverdict\treasons\twhite_pawn_captures\tblack_pawn_"
      "captures\n",
      "#line\tfen\tverdict\treasons\twhite_pawn_captures\tblack_pawn_"
      "captures\tfile\n",
      "#line\tfen\tverdict\treasons\twhite_pawn_captures\tblack_pawn_"
      "captures\tkey\n",
      "#line\tfen\tverdict\treasons\twhite_pawn_captures\tblack_pawn_"
      "captures\tfile\tkey\n",
      "#line\tfen\tverdict\treasons\twhite_pawn_captures\tblack_pawn_"
      "captures\tproof_game\n",
      "#line\tfen\tverdict\treasons\twhite_pawn_captures\tblack_pawn_"
      "captures\tfile\tproof_game\n",
      "#line\tfen\tverdict\treasons\twhite_pawn_captures\tblack_pawn_"
      "captures\tkey\tproof_game\n",
      "#line\tfen\tverdict\treasons\twhite_pawn_captures\tblack_pawn_"
      "captures\tfile\tkey\tproof_game\n"};
  // Each column asked for adds its own bit to the index, so the table's order must follow the
  // bits: file and proof without key give 1 + 4 = 5, the sixth header. The views point at string
  // literals, so they stay valid after the return.
  return headers[(file_column ? 1U : 0U) + (key_column ? 2U : 0U) +
                 (proof_column ? 4U : 0U)];
}

namespace {

// The TSV line, put in place at each caller: the plain line is the
// batch's inner loop.
[[gnu::always_inline]] inline void
put_tsv_line(batch_input const& input, std::string_view file, bool key_column,
             fen_fields const& fields, position_analysis const& analysis,
             text_buffer& out, position_proof const* proof) {
  out.put_number(input.number);
  out.put('\t');
  write_fen_fields(fields, out);
  // The order of the tests matters: a game that was found outranks what the analysis says, and an
  // impossible position is reported as such even if some check was left undecided. A proof that
  // was tried without success falls through to the analysis.
  out.put(proof != nullptr && proof->legal() ? "\tlegal\t"
          : analysis.impossible()            ? "\timpossible\t"
          : analysis.undecided != 0          ? "\tpossible?\t"
                                             : "\tpossible\t");
  put_reason_codes(analysis, out);
  out.put('\t');
  put_captures(analysis.of(colour::white).origins, out);
  out.put('\t');
  put_captures(analysis.of(colour::black).origins, out);
  // Most runs read one file and ask for no key: they pay a test, not a
  // call.
  if (!file.empty() || key_column) {
    put_added_columns(file, key_column,
                      key_column
                          ? find_epd_key(epd_operations(input.text, fields))
                          : epd_key{},
                      out);
  }
  // A null proof means none was asked for, and the column is left out; a proof that found no game
  // still gets its column.
  if (proof != nullptr) {
    out.put('\t');
    write_proof_column(*proof, out);
  }
  out.put('\n');
}

// With --prove: the search, and the line with its game. A proof and its
// game are big to make, so the plain line, far the most common, stays
// apart from them.
[[gnu::noinline]] line_verdict
write_proved_line(batch_input const& input, std::string_view file,
                  batch_request const& request, fen_reading const& reading,
                  position_analysis const& analysis, text_buffer& out) {
  position_proof const proof =
      prove_position(reading.position, analysis, request.proof,
                     request.proof_table, request.analysis.table);
  put_tsv_line(input, file, request.keys, reading.fields, analysis, out,
               &proof);
  // Takes the proof into account as the verdict column does.
  return verdict_of(analysis, proof.legal());
}

// With --explain: the explanation's part of the analysis, the costliest,
// and its member; apart, so that the plain JSON line never clears the
// explanation's room.
[[gnu::noinline]] line_verdict
write_explained_json(batch_input const& input, std::string_view file,
                     batch_request const& request, fen_reading const& reading,
                     text_buffer& out) {
  position_evidence evidence;
  position_explanation explanation;
  position_analysis const analysis = analyse_position(
      reading.position, request.analysis, evidence, &explanation);
  explained_board const explained{reading.position, explanation};
  position_proof proof;
  // When no proof is asked for, the default one stays in place for the verdict below, and the line
  // is given null so that it has no proof members.
  if (request.proof.prove) {
    proof = prove_position(reading.position, analysis, request.proof,
                           request.proof_table, request.analysis.table);
  }
  write_json_line(input, file, request.keys, reading.fields, analysis, evidence,
                  out, request.proof.prove ? &proof : nullptr, &explained);
  return verdict_of(analysis, proof.legal());
}

// A JSON line lists every pawn's origin files, which the analysis gives
// as evidence, and a TSV line does not.
[[gnu::noinline]] line_verdict write_analysed_json(batch_input const& input,
                                                   std::string_view file,
                                                   batch_request const& request,
                                                   fen_reading const& reading,
                                                   text_buffer& out) {
  // Comes before the analysis below because the explained form makes its own, and its own proof
  // too; asked later, the position would be analysed twice.
  if (request.explain) {
    return write_explained_json(input, file, request, reading, out);
  }
  position_evidence evidence;
  position_analysis const analysis =
      analyse_position(reading.position, request.analysis, evidence);
  // The plain line leaves here, before a proof is made.
  if (!request.proof.prove) {
    write_json_line(input, file, request.keys, reading.fields, analysis,
                    evidence, out);
    return verdict_of(analysis, false);
  }
  position_proof const proof =
      prove_position(reading.position, analysis, request.proof,
                     request.proof_table, request.analysis.table);
  write_json_line(input, file, request.keys, reading.fields, analysis, evidence,
                  out, &proof);
  return verdict_of(analysis, proof.legal());
}

} // namespace

line_verdict write_batch_line(batch_input const& input, std::string_view file,
                              batch_request const& request, text_buffer& out) {
  fen_reading const reading =
      input.too_long ? fen_reading{} : read_fen(input.text);
  // The length is tested by itself, so the outcome does not rest on what a default reading says of
  // itself. The error passed on is then unused, as write_error looks at the length first.
  if (input.too_long || !reading.ok()) {
    write_error(input, file, request, reading.error, out);
    return line_verdict::not_a_fen;
  }
  // JSON branches off before the analysis because it needs one that also gathers evidence.
  if (request.format == batch_format::json) {
    return write_analysed_json(input, file, request, reading, out);
  }
  position_analysis const analysis =
      analyse_position(reading.position, request.analysis);
  if (request.proof.prove) {
    return write_proved_line(input, file, request, reading, analysis, out);
  }
  put_tsv_line(input, file, request.keys, reading.fields, analysis, out,
               nullptr);
  return verdict_of(analysis, false);
}

// The same row for a caller that already has the analysis. The file, key_column and proof passed
// must match the header printed, as they decide which columns are written.
void write_tsv_line(batch_input const& input, std::string_view file,
                    bool key_column, fen_fields const& fields,
                    position_analysis const& analysis, text_buffer& out,
                    position_proof const* proof) {
  put_tsv_line(input, file, key_column, fields, analysis, out, proof);
}

void write_json_line(batch_input const& input, std::string_view file, bool keys,
                     fen_fields const& fields,
                     position_analysis const& analysis,
                     position_evidence const& evidence, text_buffer& out,
                     position_proof const* proof,
                     explained_board const* explained) {
  put_json_start(input, file, out);
  // Asked for, and present only for a line that names itself.
  epd_key const key =
      keys ? find_epd_key(epd_operations(input.text, fields)) : epd_key{};
  // Where TSV puts a dash for a line without a key, JSON leaves the member out.
  if (key.present) {
    out.put(",\"key\":");
    write_json_string(key.text, out);
  }
  // Separates the line number, or the key, from the position's members, which therefore start
  // without a comma.
  out.put(',');
  write_position_members(fields, analysis, evidence, out);
  if (proof != nullptr) {
    write_proof_members(*proof, out);
  }
  if (explained != nullptr) {
    write_explanation_member(explained->board, analysis, evidence,
                             explained->explanation, out);
  }
  out.put("}\n");
}

} // namespace wendle
