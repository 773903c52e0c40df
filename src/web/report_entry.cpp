// wendle_report: one position's report, as wendle --fen writes it.
#include "cli/fen_form.hpp"
#include "web/web_command.hpp"
#include "web/web_entry.hpp"
#include "wendle/json_report.hpp"
#include "wendle/read_fen.hpp"

#include <array>
#include <cstddef>

namespace wendle {

namespace {

// The report and its terminating zero; kept until the next call.
std::array<char, fen_report_room + 1> report_storage{};

// The storage is one character longer than the room given to the buffer, so the zero has a place
// even when the buffer is full.
char const* finished(text_buffer const& out) {
  // The report always fits its room; the zero goes after what was kept.
  report_storage[out.size()] = '\0';
  return report_storage.data();
}

// Appends to out without clearing it, so the JSON form is one whole object only if out was empty
// before.
char const* refused(std::string_view text, bool json, text_buffer& out) {
  if (json) {
    out.put("{\"error\":");
    write_json_string(text, out);
    out.put("}\n");
  } else {
    out.put("error: ");
    out.put(text);
    out.put('\n');
  }
  return finished(out);
}

} // namespace

} // namespace wendle

// Turns the arguments into command-line words, parses them, then reads the FEN and writes the
// report; a failure at any stage comes back as text in the same storage, not as a null pointer.
extern "C" char const* wendle_report(char const* fen, int flags,
                                     char const* search_limit,
                                     char const* proof_limit) {
  using namespace wendle;
  // Taken from the flags, not from the parsed command, so that a refused command line is also
  // reported in the format asked for.
  bool const json = (flags & wendle_json) != 0;
  text_buffer out(report_storage.data(), fen_report_room);
  web_arguments arguments;
  arguments.add("wendle");
  arguments.add("--fen");
  // A null FEN still adds an empty word, so --fen does not take the next option as its value.
  arguments.add(fen == nullptr ? "" : fen);
  if (json) {
    arguments.add("--json");
  }
  if ((flags & wendle_explain) != 0) {
    arguments.add("--explain");
  }
  if ((flags & wendle_prove) != 0) {
    arguments.add("--prove");
  }
  arguments.add_value("--search-limit", search_limit);
  arguments.add_value("--proof-limit", proof_limit);
  command request;
  std::array<char, 1024> message_storage{};
  // No character is held back for a zero here, as the message is only read through text(), which
  // carries its length.
  text_buffer message(message_storage.data(), message_storage.size());
  if (!arguments.read(request, message)) {
    return refused(message.text(), json, out);
  }
  fen_reading const reading = read_fen(request.fen.text());
  if (!reading.ok()) {
    message.put("FEN ");
    describe_fen_error(reading.error, message);
    return refused(message.text(), json, out);
  }
  if (write_fen_report(reading, {request.fen.json, request.fen.explain},
                       request.analysis, request.proof, out)
          .table_lacking) {
    return refused("no memory for the proof-game table", json, out);
  }
  return finished(out);
}
