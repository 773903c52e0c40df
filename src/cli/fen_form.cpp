#include "cli/fen_form.hpp"

#include "cli/byte_store.hpp"
#include "cli/epd_key.hpp"
#include "cli/escaped_text.hpp"
#include "cli/line_reader.hpp"
#include "cli/messages.hpp"
#include "cli/output_buffer.hpp"
#include "cli/position_proof.hpp"
#include "report/blocked_report.hpp"
#include "report/last_move_report.hpp"
#include "report/sequence_report.hpp"
#include "report/text_report.hpp"
#include "wendle/json_report.hpp"
#include "wendle/read_fen.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace wendle {

namespace {

// The proof lines: 11 characters a ply of the game at most (4,400 for the
// longest game), the FEN and the lines' labels.
constexpr std::size_t proof_room = std::size_t{11} * most_proof_plies + 256;

// --exit-status: the verdict as the status.
constexpr int impossible_status = 1;
constexpr int undecided_status = 2;

// All of standard input, read to its end.
bool read_input(byte_store& input, int& status) {
  for (;;) {
    constexpr std::size_t block = 65536;
    ssize_t const got = ::read(0, input.room(block), block);
    if (got > 0) {
      input.commit(static_cast<std::size_t>(got));
    } else if (got == 0) {
      return true;
    } else if (errno != EINTR) {
      status = refuse({"cannot read standard input: ", std::strerror(errno)});
      return false;
    }
  }
}

// The one line of standard input that is not empty or a comment, its
// line end (LF or CRLF, none for the last) dropped, as batch mode reads
// lines; false after a message. Batch mode's reader is not used: its loop
// stays inlined there while that is its one caller.
bool read_input_line(byte_store& input, std::string_view& line, int& status) {
  if (!read_input(input, status)) {
    return false;
  }
  std::string_view rest = input.text();
  bool found = false;
  while (!rest.empty()) {
    std::size_t const newline = rest.find('\n');
    std::size_t const length =
        newline == std::string_view::npos ? rest.size() : newline;
    std::string_view text(rest.data(), length);
    rest.remove_prefix(length == rest.size() ? length : length + 1);
    if (!text.empty() && text.back() == '\r') {
      text.remove_suffix(1);
    }
    if (text.empty() || text.front() == '#') {
      continue;
    }
    if (found) {
      status = refuse({"--fen - reads one position, and standard input holds "
                       "more (use --batch for several)"});
      return false;
    }
    if (text.size() > longest_line) {
      status = refuse({"standard input: line longer than 65536 bytes"});
      return false;
    }
    line = text;
    found = true;
  }
  if (!found) {
    status = refuse({"--fen -: no FEN on standard input"});
  }
  return found;
}

// A FEN that cannot be read, and, when it names a file, the form that
// reads one.
int refuse_fen(fen_options const& fen, std::string_view text,
               fen_error const& error) {
  std::array<char, 512> storage{};
  text_buffer message(storage.data(), storage.size());
  describe_fen_error(error, message);
  int const status = refuse({"FEN ", message.text()});
  struct stat file {};
  // The one argument is in the storage, its zero after it when it fits.
  if (fen.from_input || fen.fields != 1 || fen.length >= fen.storage.size() ||
      ::stat(fen.storage.data(), &file) != 0 ||
      (!S_ISREG(file.st_mode) && !S_ISFIFO(file.st_mode))) {
    return status;
  }
  std::array<char, 1024> name_storage{};
  text_buffer name(name_storage.data(), name_storage.size());
  put_escaped(text, name);
  return refuse({name.text(),
                 " is a file: to analyse the FENs in it, use "
                 "wendle --batch ",
                 name.text()});
}

// legal gives 0, as possible does: the position is not impossible.
int verdict_status(position_analysis const& analysis) {
  if (analysis.impossible()) {
    return impossible_status;
  }
  return analysis.undecided != 0 ? undecided_status : 0;
}

} // namespace

position_analysis write_fen_report(fen_reading const& reading,
                                   fen_report_form form,
                                   analysis_settings const& settings,
                                   proof_settings const& proof_request,
                                   text_buffer& out) {
  // One analysis gives the report all it prints; the explanation's part,
  // the costliest, only when asked for.
  position_evidence evidence;
  position_explanation explanation;
  position_analysis const analysis =
      analyse_position(reading.position, settings, evidence,
                       form.explain ? &explanation : nullptr);
  proof_table_holder const table(proof_request.prove);
  position_proof const proof =
      prove_position(reading.position, analysis, proof_request, table.table());
  if (form.json) {
    out.put('{');
    write_position_members(reading.fields, analysis, evidence, out);
    if (proof_request.prove) {
      write_proof_members(proof, out);
    }
    out.put("}\n");
  } else {
    std::array<char, proof_room> proof_storage{};
    text_buffer proof_text(proof_storage.data(), proof_storage.size());
    write_proof_lines(proof, reading.position, proof_text);
    write_text_report(reading.fields, reading.position, analysis, evidence, out,
                      {proof.legal(), proof_text.text()});
    if (form.explain) {
      write_blocked_explanation(reading.position, evidence, out);
      write_capture_explanation(analysis, evidence, explanation, out);
      write_last_move_explanation(explanation, out);
    }
  }
  return analysis;
}

int run_fen_form(fen_options const& fen, analysis_settings const& settings,
                 proof_settings const& proof_request) {
  byte_store input;
  std::string_view text = fen.text();
  if (fen.from_input) {
    int status = 0;
    if (!read_input_line(input, text, status)) {
      return status;
    }
  }
  fen_reading const reading = read_fen(text);
  if (!reading.ok()) {
    return refuse_fen(fen, text, reading.error);
  }
  // What comes after the fields is taken for EPD operations; a whole
  // second position there is not one, but two positions given to a form
  // that takes one.
  if (holds_a_placement(epd_operations(text, reading.fields))) {
    return refuse_usage("--fen takes one position, and a second FEN follows "
                        "the first (use --batch for several)");
  }
  std::array<char, fen_report_room> storage{};
  text_buffer out(storage.data(), storage.size());
  position_analysis const analysis = write_fen_report(
      reading, {fen.json, fen.explain}, settings, proof_request, out);
  if (!write_all(1, out.text())) {
    return fail_to_write();
  }
  return fen.verdict_status ? verdict_status(analysis) : 0;
}

} // namespace wendle
