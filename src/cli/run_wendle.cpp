/*
 * Sends the arguments down one of two paths: those not in option form go unparsed to the
 * eight-squares run, the rest are read into a request whose form picks what runs. The chosen
 * path's result is returned as the status.
 */
#include "cli/run_wendle.hpp"

#include "cli/command_line.hpp"
#include "cli/eight_squares.hpp"
#include "cli/fen_form.hpp"
#include "cli/help_text.hpp"
#include "cli/messages.hpp"
#include "cli/output_buffer.hpp"
#include "cli/run_batch.hpp"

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

} // namespace

int run_wendle(int argc, char const* const* argv) {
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
    return write_text(help_text);
  case program_form::version:
    return write_text("wendle " WENDLE_VERSION "\n");
  case program_form::fen:
    return run_fen_form(request.fen, request.analysis, request.proof);
  case program_form::batch:
    return run_batch(request.batch, request.analysis, request.proof);
  }
  // Reached only if form holds none of the four values above, since each case returns.
  return failure_status;
}

} // namespace wendle
