/*
 * Reads the command line and prints fixed text, hands over to the batch run, or analyses one FEN
 * and reports on it. The arguments are passed over up to three times: for help and version, for
 * batch, then for the options of a single position. The last pass gathers settings in one request
 * and the FEN's parts in a fixed buffer, and judges combinations afterwards, so options may stand
 * in any order. The text then goes through reading and analysis into one output buffer, which is
 * written in one piece before the process ends.
 */
#include "options/run_options.hpp"

#include "batch/run_batch.hpp"
#include "command_line/search_options.hpp"
#include "output/failure_exit.hpp"
#include "output/output_buffer.hpp"
#include "position_reports/last_move_report.hpp"
#include "position_reports/sequence_report.hpp"
#include "position_reports/text_report.hpp"
#include "wendle/analyse_position.hpp"
#include "wendle/json_report.hpp"
#include "wendle/read_fen.hpp"
#include "wendle/text_buffer.hpp"

#include <array>
#include <cstdlib>
#include <string_view>

#ifndef WENDLE_VERSION
#error "WENDLE_VERSION is set by the build"
#endif

namespace {

// The search limit's default is plain text here, tied to no constant, so a changed default must be
// changed here too.
constexpr std::string_view help_text =
    "usage: wendle SQUARE SQUARE SQUARE SQUARE SQUARE SQUARE SQUARE SQUARE\n"
    "       wendle --fen FEN [--json | --explain] [--search-limit N]\n"
    "                  [--no-capture-search | --always-search]\n"
    "                  [--no-retractions]\n"
    "       wendle --batch [--format=tsv|json] [--jobs N] [--progress]\n"
    "                  [--search-limit N]\n"
    "                  [--no-capture-search | --always-search]\n"
    "                  [--no-retractions] [FILE...]\n"
    "       wendle --help | --version\n"
    "\n"
    "  SQUARE x 8     eight white pawns (a2 ... h7): the least number of\n"
    "                 captures they made, and their possible origin files\n"
    "  --fen FEN      analyse one position given as FEN or EPD; its fields\n"
    "                 may be one argument or several\n"
    "  --json         the analysis as one JSON object on one line\n"
    "  --explain      also show one capture sequence that reaches the\n"
    "                 position, or why none does, and the moves that can\n"
    "                 have been made last\n"
    "  --search-limit N\n"
    "                 states the capture search may expand for one position\n"
    "                 before it gives up undecided (default 3000000)\n"
    "  --no-capture-search\n"
    "                 leave out the search over capture sequences\n"
    "  --always-search\n"
    "                 run the capture search also where a cheaper check\n"
    "                 already proves the position impossible\n"
    "  --no-retractions\n"
    "                 leave out taking the last move back\n"
    "  --batch        analyse every line of each FILE (standard input when\n"
    "                 none is given, or for -): one output line per line\n"
    "  --format=F     batch output: tsv (the default) or json\n"
    "  --jobs N       batch threads (default: the online processors)\n"
    "  --progress     a live progress line when standard error is a "
    "terminal\n"
    "  --help         this text\n"
    "  --version      the program's version\n"
    "\n"
    "\"impossible\" is a proof; \"possible\" means no contradiction was "
    "found.\n";

// Status 0 is reached only after write_all has reported success on descriptor 1, standard output.
// The process ends inside this call, so output may view a buffer on the caller's stack.
[[noreturn]] void finish(std::string_view output) {
  if (!write_all(1, output)) {
    fail_to_write();
  }
  std::exit(0);
}

// Room for the text report of any position (96 origin lines at most),
// with the explanation's 46 steps and 40 last moves at most.
constexpr std::size_t report_room = 32768;
// Room for the FEN given as several arguments, joined by blanks.
constexpr std::size_t fen_room = 4096;

// At most one of json and explain may be set: run_fen looks at explain only in the text branch, so
// with both it would drop the explanation silently. run_options checks this first.
struct fen_request {
  bool json = false;
  bool explain = false;
  analysis_settings settings;
};

[[noreturn]] void run_fen(std::string_view fen, fen_request const& request) {
  fen_reading const reading = read_fen(fen);
  std::array<char, report_room> storage{};
  text_buffer out(storage.data(), storage.size());
  // Until here out is empty, so on a failed reading it holds the error's description alone.
  if (!reading.ok()) {
    describe_fen_error(reading.error, out);
    refuse({"FEN ", out.text()});
  }
  position_analysis const analysis =
      analyse_position(reading.position, request.settings);
  if (request.json) {
    write_position_json(reading.fields, analysis, out);
    out.put('\n');
  } else {
    write_text_report(reading.fields, reading.position, analysis, out);
    if (request.explain) {
      write_capture_explanation(reading.position, analysis, out);
      write_last_move_explanation(reading.position, analysis, out);
    }
  }
  finish(out.text());
}

// The FEN's fields after --fen at index, up to the next option, joined by
// blanks; index is left on the last of them.
void collect_fen(int argc, char const* const* argv, int& index,
                 text_buffer& fen) {
  // Only a double dash ends the FEN, since a single one is a field of its own: in "--fen
  // 8/8/8/8/8/8/8/8 w - - 0 1 --json" both dashes are kept, index stops on "1", and the caller's
  // loop step moves on to --json.
  while (index + 1 < argc &&
         !std::string_view(argv[index + 1]).starts_with("--")) {
    if (fen.size() != 0) {
      fen.put(' ');
    }
    fen.put(argv[++index]);
  }
}

} // namespace

void run_options(int argc, char const* const* argv) {
  // --help and --version win wherever they stand; then --batch takes the
  // whole command line.
  for (int index = 1; index < argc; ++index) {
    // The leftmost of the two wins: "--version --help" prints the version.
    std::string_view const argument = argv[index];
    if (argument == "--help") {
      finish(help_text);
    }
    if (argument == "--version") {
      // The literals are joined at compile time, so WENDLE_VERSION must itself be a string
      // literal.
      finish("wendle " WENDLE_VERSION "\n");
    }
  }
  for (int index = 1; index < argc; ++index) {
    // This is looked for before any option is parsed, so even "--fen X --batch" goes to run_batch,
    // with the arguments untouched.
    if (std::string_view(argv[index]) == "--batch") {
      run_batch(argc, argv);
    }
  }
  fen_request request;
  // Kept apart from the buffer's size, because "--fen --json" gives the option but no text, and
  // that has its own message.
  bool fen_given = false;
  std::array<char, fen_room> fen_storage{};
  text_buffer fen(fen_storage.data(), fen_storage.size());
  for (int index = 1; index < argc; ++index) {
    std::string_view const argument = argv[index];
    if (argument == "--json") {
      request.json = true;
    } else if (argument == "--explain") {
      request.explain = true;
    } else if (read_search_option(argc, argv, index, request.settings)) {
      continue;
    } else if (argument == "--fen") {
      if (fen_given) {
        refuse({"--fen is given twice"});
      }
      fen_given = true;
      collect_fen(argc, argv, index, fen);
    } else if (argument.starts_with("--")) {
      refuse({"unknown option ", argument});
    } else {
      refuse({"unexpected argument ", argument});
    }
  }
  if (!fen_given) {
    refuse({"no position given: use --fen FEN"});
  }
  if (fen.size() == 0) {
    refuse({"--fen needs a FEN"});
  }
  // collect_fen does not look for overflow itself, so it is checked here, before the text is read
  // as a FEN.
  if (fen.overflowed()) {
    refuse({"FEN too long"});
  }
  if (request.json && request.explain) {
    refuse({"--explain writes text and cannot be combined with --json"});
  }
  run_fen(fen.text(), request);
}
