// One output line of batch mode for one input line, as TSV or as JSON.
#pragma once

#include "cli/position_proof.hpp"
#include "wendle/analyse_position.hpp"
#include "wendle/proof_game.hpp"
#include "wendle/read_fen.hpp"
#include "wendle/text_buffer.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace wendle {

enum class batch_format { tsv, json };

// What one input line is for the batch's output: a line to analyse, or one
// the reader found too long.
struct batch_input {
  std::string_view text;
  long long number = 0; // 1-based, per file
  bool too_long = false;
};

struct batch_request {
  batch_format format = batch_format::tsv;
  analysis_settings analysis;
  bool keys = false;    // each line's EPD key: a TSV column, a JSON member
  proof_settings proof; // --prove: a proof_game column, JSON members
  proof_game_table* proof_table = nullptr; // the thread's, or null
  bool explain = false;                    // JSON lines: the explanation member
};

// The most a line's output can need beyond what it echoes: its input text
// and its file name, each byte of which takes 6 at most (\u00XX in JSON).
// A proof game takes 11 characters a ply at most, and 3,504 more hold the
// rest of a line.
inline constexpr std::size_t batch_line_room =
    std::size_t{11} * most_proof_plies + 3504;
constexpr std::size_t batch_output_room(std::size_t line_length,
                                        std::size_t file_length) {
  return (line_length + file_length) * 6 + batch_line_room;
}

// The TSV header line: six columns, then file when lines carry one (more
// than one FILE is read), key when asked and proof_game with --prove. The
// added columns come last, so that the first six stand where they always
// stood.
std::string_view tsv_header(bool file_column, bool key_column,
                            bool proof_column = false);

// What a line's output says, as the status of --exit-status: a batch's is
// the greatest of its lines'. A legal position is possible (0), and a line
// that is not a FEN comes last of all.
enum class line_verdict : std::uint8_t {
  possible = 0,
  impossible = 1,
  undecided = 2,
  not_a_fen = 3,
};

constexpr line_verdict verdict_of(position_analysis const& analysis,
                                  bool legal) {
  return legal                     ? line_verdict::possible
         : analysis.impossible()   ? line_verdict::impossible
         : analysis.undecided != 0 ? line_verdict::undecided
                                   : line_verdict::possible;
}

// The verdicts of many lines as a set, a bit each, gathered at the cost of
// an or a line; the worst is the highest bit.
using verdict_set = unsigned;

constexpr verdict_set verdict_bit(line_verdict verdict) {
  return 1U << static_cast<unsigned>(verdict);
}

constexpr line_verdict worst_in(verdict_set verdicts) {
  line_verdict worst = line_verdict::possible;
  for (unsigned verdict = 0; verdict < 4; ++verdict) {
    if ((verdicts & (1U << verdict)) != 0) {
      worst = static_cast<line_verdict>(verdict);
    }
  }
  return worst;
}

// Reads, analyses and writes one input line, newline included; file is the
// name of the FILE it comes from, empty when only one FILE is read.
// Returns what the line's output says, not_a_fen when it was not a FEN.
line_verdict write_batch_line(batch_input const& input, std::string_view file,
                              batch_request const& request, text_buffer& out);

// The output line of an analysed position, newline included; proof is the
// proof-game search's result with --prove, null without.
void write_tsv_line(batch_input const& input, std::string_view file,
                    bool key_column, fen_fields const& fields,
                    position_analysis const& analysis, text_buffer& out,
                    position_proof const* proof = nullptr);
// The board and the explanation an analysis made of it, for --explain.
struct explained_board {
  board_position const& board;
  position_explanation const& explanation;
};

// explained, when not null, adds the explanation member after the rest.
void write_json_line(batch_input const& input, std::string_view file, bool keys,
                     fen_fields const& fields,
                     position_analysis const& analysis,
                     position_evidence const& evidence, text_buffer& out,
                     position_proof const* proof = nullptr,
                     explained_board const* explained = nullptr);

} // namespace wendle
