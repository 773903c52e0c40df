// libFuzzer target: the bytes are a batch input. Every line goes through
// the line reader, the FEN reader, the analysis and the TSV, JSON and text
// printers; a printer that outgrows the room batch mode gives a line, or
// anything a sanitizer sees, is a failure.
#include "cli/batch_line.hpp"
#include "cli/line_reader.hpp"
#include "position_reports/text_report.hpp"
#include "wendle/analyse_position.hpp"
#include "wendle/read_fen.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

void check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

void try_line(batch_input const& input) {
  std::string_view const file = "seeds/input.epd";
  std::size_t const room =
      input.text.size() + file.size() * 6 + batch_line_room;
  std::vector<char> storage(room);
  // A small work limit keeps inputs fast; the limit's text is still made.
  analysis_settings const settings{.capture_search = true,
                                   .search_limit = 20000};
  for (batch_format const format : {batch_format::tsv, batch_format::json}) {
    text_buffer out(storage.data(), storage.size());
    write_batch_line(input, file, {format, settings}, out);
    check(!out.overflowed());
    check(out.size() > 0 && out.text().back() == '\n');
  }
  if (input.too_long) {
    return;
  }
  fen_reading const reading = read_fen(input.text);
  if (reading.ok()) {
    std::vector<char> report(16384);
    text_buffer out(report.data(), report.size());
    write_text_report(reading.fields, reading.position,
                      analyse_position(reading.position), out);
    check(!out.overflowed());
  }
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
  }
  close(descriptor);
  return 0;
}
