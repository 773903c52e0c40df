#include "cli/run_wendle.hpp"

#include "cli/byte_store.hpp"
#include "cli/command_line.hpp"
#include "cli/eight_squares.hpp"
#include "cli/fen_form.hpp"
#include "cli/help_text.hpp"
#include "cli/messages.hpp"
#include "cli/output_buffer.hpp"
#include "cli/run_batch.hpp"
#include "cli/thread_stack.hpp"

#include <array>
#include <string_view>

namespace wendle {

#ifndef WENDLE_VERSION
#error "WENDLE_VERSION is set by the build"
#endif

namespace {

int write_text(std::string_view text) {
  // Descriptor 1 is standard output; a failed write gives fail_to_write's status instead of 0.
  return write_all(1, text) ? 0 : fail_to_write();
}

int write_help(std::string_view usage, std::string_view squares) {
  bool const written = write_all(1, usage) && write_all(1, squares) &&
                       write_all(1, help_options);
  return written ? 0 : fail_to_write();
}

int run_here(int argc, char const* const* argv) {
  if (!is_option_form(argc, argv)) {
    return run_eight_squares(argc, argv);
  }
  command request;
  std::array<char, 1024> storage{};
  text_buffer message(storage.data(), storage.size());
  if (!read_command_line(argc, argv, request, message)) {
    return refuse_usage(message.text());
  }
  switch (request.form) {
  case program_form::help:
    return write_help(help_usage, help_squares);
  case program_form::version:
    return write_text("wendle " WENDLE_VERSION "\n");
  case program_form::fen:
    return run_fen_form(request.fen, request.analysis, request.proof);
  case program_form::batch:
    return run_batch(request.batch, request.analysis, request.proof);
  }
  return failure_status;
}

// python -m wendle: the program's own command line where it names the FEN
// form or the batch form, else the batch form's with --batch put first;
// and its own usage lines for --help, since the program's name forms the
// module does not take.
int run_module_here(int argc, char const* const* argv) {
  bool named = false;
  int help = 0;
  int version = 0;
  for (int index = 1; index < argc; ++index) {
    std::string_view const argument = argv[index];
    if (argument == "--") {
      break;
    }
    named = named || argument == "--fen" || argument.starts_with("--fen=") ||
            argument == "--batch";
    if (help == 0 && (argument == "--help" || argument == "-h")) {
      help = index;
    }
    if (version == 0 && (argument == "--version" || argument == "-V")) {
      version = index;
    }
  }
  if (named) {
    return run_here(argc, argv);
  }
  if (help != 0 && (version == 0 || help < version)) {
    return write_help(module_usage, "\n");
  }
  plain_store<char const*> batch;
  batch.push_back(argc > 0 ? argv[0] : "wendle");
  batch.push_back("--batch");
  for (int index = 1; index < argc; ++index) {
    batch.push_back(argv[index]);
  }
  batch.push_back(nullptr);
  return run_here(argc + 1, batch.begin());
}

} // namespace

int run_wendle(int argc, char const* const* argv) {
  // The eight-square form needs little stack, and a thread would cost it
  // more than its own work.
  if (!is_option_form(argc, argv)) {
    return run_eight_squares(argc, argv);
  }
  return run_on_own_stack(&run_here, argc, argv);
}

int run_wendle_module(int argc, char const* const* argv) {
  return run_on_own_stack(&run_module_here, argc, argv);
}

} // namespace wendle
