#include "cli/fen_form.hpp"

#include "cli/batch_line.hpp"
#include "cli/byte_store.hpp"
#include "cli/epd_key.hpp"
#include "cli/escaped_text.hpp"
#include "cli/line_reader.hpp"
#include "cli/messages.hpp"
#include "cli/output_buffer.hpp"
#include "cli/position_proof.hpp"
#include "cli/search_table_holder.hpp"
#include "report/blocked_report.hpp"
#include "report/explain_json.hpp"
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

// Lines of standard input as batch mode reads them (LF or CRLF, none for
// the last), a block at a time: only the line being read is kept, and of
// it at most longest_line bytes, so that input of any size costs a block
// and a line. Batch mode's reader is not used: its loop stays inlined there
// while that is its one caller.
class input_lines {
public:
  // Feeds the block's bytes; false once the input is refused (status set).
  bool take(std::string_view block, int& status) {
    while (!block.empty()) {
      std::size_t const newline = block.find('\n');
      std::size_t const length =
          newline == std::string_view::npos ? block.size() : newline;
      append(std::string_view(block.data(), length));
      if (newline == std::string_view::npos) {
        return true;
      }
      block.remove_prefix(length + 1);
      if (!end_line(status)) {
        return false;
      }
    }
    return true;
  }

  // The input's end: its last line, if it has no line end; false after a
  // message.
  bool finish(int& status) {
    if ((current_.size() != 0 || too_long_) && !end_line(status)) {
      return false;
    }
    if (!found_) {
      status = refuse({"--fen -: no FEN on standard input"});
    }
    return found_;
  }

  [[nodiscard]] std::string_view line() const { return line_.text(); }

private:
  // A line past the limit keeps a byte more, for its carriage return.
  void append(std::string_view part) {
    std::size_t const room = longest_line + 1 - current_.size();
    if (part.size() > room) {
      too_long_ = true;
      part = std::string_view(part.data(), room);
    }
    current_.append(part);
  }

  bool end_line(int& status) {
    std::string_view text = current_.text();
    if (!text.empty() && text.back() == '\r') {
      text.remove_suffix(1);
    }
    bool const too_long = too_long_ || text.size() > longest_line;
    bool const blank = !too_long && (text.empty() || text.front() == '#');
    current_.clear();
    too_long_ = false;
    if (blank) {
      return true;
    }
    if (too_long) {
      status = refuse({"standard input: line longer than 65536 bytes"});
      return false;
    }
    if (found_) {
      status = refuse({"--fen - reads one position, and standard input holds "
                       "more (use --batch for several)"});
      return false;
    }
    line_.append(text);
    found_ = true;
    return true;
  }

  byte_store current_;
  byte_store line_;
  bool too_long_ = false;
  bool found_ = false;
};

// The one line of standard input that is not empty or a comment, into
// lines; false after a message.
bool read_input_line(input_lines& lines, int& status) {
  constexpr std::size_t block = 65536;
  byte_store storage;
  char* const data = storage.room(block);
  for (;;) {
    ssize_t const got = ::read(0, data, block);
    if (got > 0) {
      if (!lines.take(std::string_view(data, static_cast<std::size_t>(got)),
                      status)) {
        return false;
      }
    } else if (got == 0) {
      return lines.finish(status);
    } else if (errno != EINTR) {
      status = refuse({"cannot read standard input: ", std::strerror(errno)});
      return false;
    }
  }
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

} // namespace

fen_report write_fen_report(fen_reading const& reading, fen_report_form form,
                            analysis_settings const& settings,
                            proof_settings const& proof_request,
                            text_buffer& out) {
  // One analysis gives the report all it prints; the explanation's part,
  // the costliest, only when asked for.
  position_evidence evidence;
  position_explanation explanation;
  fen_report report;
  report.analysis = analyse_position(reading.position, settings, evidence,
                                     form.explain ? &explanation : nullptr);
  position_analysis const& analysis = report.analysis;
  // The table only where the search runs; without it the search would
  // skip the rounds that find most games, so a lack of memory is an error.
  proof_table_holder const table(proof_request.prove && !analysis.impossible());
  if (table.lacking()) {
    report.table_lacking = true;
    return report;
  }
  position_proof const proof = prove_position(
      reading.position, analysis, proof_request, table.table(), settings.table);
  report.legal = proof.legal();
  if (form.json) {
    out.put('{');
    write_position_members(reading.fields, analysis, evidence, out);
    if (proof_request.prove) {
      write_proof_members(proof, out);
    }
    if (form.explain) {
      write_explanation_member(reading.position, analysis, evidence,
                               explanation, out);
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
  return report;
}

int run_fen_form(fen_options const& fen, analysis_settings const& settings,
                 proof_settings const& proof_request) {
  input_lines input;
  std::string_view text = fen.text();
  if (fen.from_input) {
    int status = 0;
    if (!read_input_line(input, status)) {
      return status;
    }
    text = input.line();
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
  search_table_holder const search_table;
  analysis_settings with_table = settings;
  with_table.table = search_table.table();
  fen_report const report = write_fen_report(reading, {fen.json, fen.explain},
                                             with_table, proof_request, out);
  if (report.table_lacking) {
    return refuse_proof_table(1);
  }
  if (!write_all(1, out.text())) {
    return fail_to_write();
  }
  // legal gives 0, as possible does: the position is not impossible.
  return fen.verdict_status
             ? static_cast<int>(verdict_of(report.analysis, report.legal))
             : 0;
}

} // namespace wendle
