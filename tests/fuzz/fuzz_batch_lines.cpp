// libFuzzer target: the bytes are a batch input. Every line goes through
// the line reader, the FEN reader, the analysis at the default work limit
// and every writer of a position: the batch TSV line (with its file and
// key columns and without) and JSON line, the JSON object of --fen --json,
// the text report and the explanation of --explain. A writer that outgrows
// the room its caller gives it, a line that is not valid UTF-8 or holds a
// control byte where its format allows none, or anything a sanitizer
// sees, is a failure.
#include "cli/batch_line.hpp"
#include "cli/line_reader.hpp"
#include "core/utf8_sequence.hpp"
#include "report/last_move_report.hpp"
#include "report/sequence_report.hpp"
#include "report/text_report.hpp"
#include "wendle/analyse_position.hpp"
#include "wendle/json_report.hpp"
#include "wendle/read_fen.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using namespace wendle;

namespace {

void check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

// Valid UTF-8 throughout, with no control byte but the tabs a TSV line
// separates its fields with and the newline that ends it.
void check_line(std::string_view text, bool tabs_allowed) {
  check(!text.empty() && text.back() == '\n');
  text.remove_suffix(1);
  while (!text.empty()) {
    std::size_t const length = utf8_sequence_length(text);
    check(length != 0);
    auto const byte = static_cast<unsigned char>(text.front());
    check(byte >= 0x20 || (tabs_allowed && byte == '\t'));
    check(byte != 0x7f);
    text.remove_prefix(length);
  }
}

// A file name with every kind of byte the escaping must handle.
constexpr std::string_view file = "seeds/\x01input\xff\xc3\xa9.epd";

// The report room of --fen and --explain (cli/fen_form.cpp).
constexpr std::size_t report_room = 32768;

void try_line(batch_input const& input) {
  std::size_t const room = batch_output_room(input.text.size(), file.size());
  std::vector<char> storage(room);
  fen_reading const reading =
      input.too_long ? fen_reading{} : read_fen(input.text);
  if (input.too_long || !reading.ok()) {
    // Lines that are not FENs go the whole way; no analysis is made.
    for (batch_format const format : {batch_format::tsv, batch_format::json}) {
      for (std::string_view const name : {std::string_view(), file}) {
        text_buffer out(storage.data(), storage.size());
        check(write_batch_line(input, name, {.format = format, .keys = true},
                               out) == line_verdict::not_a_fen);
        check(!out.overflowed());
        check_line(out.text(), format == batch_format::tsv);
      }
    }
    return;
  }
  // One analysis at the default limit serves every writer, as one serves
  // each form of the program.
  position_evidence evidence;
  position_explanation explanation;
  position_analysis const analysis =
      analyse_position(reading.position, {}, evidence, &explanation);
  for (std::string_view const name : {std::string_view(), file}) {
    for (bool const keys : {false, true}) {
      text_buffer out(storage.data(), storage.size());
      write_tsv_line(input, name, keys, reading.fields, analysis, out);
      check(!out.overflowed());
      check_line(out.text(), true);
    }
    for (bool const keys : {false, true}) {
      text_buffer out(storage.data(), storage.size());
      write_json_line(input, name, keys, reading.fields, analysis, evidence,
                      out);
      check(!out.overflowed());
      check_line(out.text(), false);
    }
  }
  std::vector<char> report(report_room);
  text_buffer json(report.data(), report.size());
  write_position_json(reading.fields, analysis, evidence, json);
  check(!json.overflowed());
  text_buffer text(report.data(), report.size());
  write_text_report(reading.fields, reading.position, analysis, evidence, text);
  write_capture_explanation(analysis, evidence, explanation, text);
  write_last_move_explanation(explanation, text);
  check(!text.overflowed());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data,
                                      std::size_t size) {
  int const descriptor = memfd_create("fuzz-input", 0);
  check(descriptor >= 0);
  check(write(descriptor, data, size) == static_cast<ssize_t>(size));
  check(lseek(descriptor, 0, SEEK_SET) == 0);
  {
    line_reader reader(descriptor);
    std::string_view line;
    long long number = 0;
    for (line_status status = reader.next(line); status != line_status::end;
         status = reader.next(line)) {
      check(status != line_status::read_error);
      ++number;
      try_line({line, number, status == line_status::too_long});
    }
    check(reader.bytes_read() == size);
  }
  close(descriptor);
  return 0;
}
