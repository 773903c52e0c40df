// The one reader of the command line of the forms that begin with an
// option: --fen, --batch, --help and --version. Every option is a row of
// one table, with its names, whether it takes a value and the forms it
// belongs to; argv is read once, from left to right.
#pragma once

#include "cli/batch_line.hpp"
#include "cli/byte_store.hpp"
#include "cli/position_proof.hpp"
#include "wendle/analyse_position.hpp"
#include "wendle/text_buffer.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace wendle {

enum class program_form : std::uint8_t { help, version, fen, batch };

// Room for a FEN given as several arguments, joined by blanks.
inline constexpr std::size_t fen_room = 4096;

struct fen_options {
  std::array<char, fen_room> storage{}; // the FEN's fields joined by blanks
  std::size_t length = 0;
  int fields = 0;          // the arguments it was given as
  bool from_input = false; // --fen -: one line of standard input
  bool json = false;
  bool explain = false;
  bool verdict_status = false; // --exit-status

  [[nodiscard]] std::string_view text() const {
    return {storage.data(), length};
  }
};

struct batch_options {
  batch_format format = batch_format::tsv;
  int jobs = 0; // 0 for one a processor online
  bool progress = false;
  bool keys = false;              // --keys: each line's EPD key
  bool verdict_status = false;    // --exit-status: the worst line's
  bool explain = false;           // --explain, with --format=json
  plain_store<char const*> files; // in order; none for standard input
};

struct command {
  program_form form = program_form::help;
  analysis_settings analysis;
  proof_settings proof; // --prove, --proof-limit
  fen_options fen;
  batch_options batch;
};

// Whether the command line is one of the option forms: its first argument
// is -h or -V or begins with "--". Every other command line is the
// eight-square form.
bool is_option_form(int argc, char const* const* argv);

// Reads argv[1] to argv[argc - 1] into the command. On a usage error
// returns false with its message (without "wendle: ") in message.
// --help and --version win over everything but an unknown option and an
// argument no form takes.
bool read_command_line(int argc, char const* const* argv, command& into,
                       text_buffer& message);

} // namespace wendle
