// One output line of batch mode for one input line, as TSV or as JSON.
#pragma once

#include "wendle/analyse_position.hpp"
#include "wendle/read_fen.hpp"
#include "wendle/text_buffer.hpp"

#include <cstddef>
#include <string_view>

enum class batch_format { tsv, json };

// What one input line is for the batch's output: a line to analyse, or one
// the reader found too long.
struct batch_input {
  std::string_view text;
  long long number = 0; // 1-based, per file
  bool too_long = false;
};

// The most a line's output can need beyond its input text and file name.
inline constexpr std::size_t batch_line_room = 4096;

// The TSV header line.
inline constexpr std::string_view tsv_header =
    "#line\tfen\tverdict\treasons\twhite_pawn_captures\tblack_pawn_captures\n";

// The output line of an analysed position, newline included.
void write_tsv_line(long long number, fen_fields const& fields,
                    position_analysis const& analysis, text_buffer& out);
void write_json_line(batch_input const& input, std::string_view file,
                     fen_fields const& fields,
                     position_analysis const& analysis, text_buffer& out);

// Reads, analyses and writes one input line, newline included; file is the
// name to give in JSON (empty for none). Returns false when the line was
// not a FEN.
struct batch_request {
  batch_format format = batch_format::tsv;
  analysis_settings analysis;
};

bool write_batch_line(batch_input const& input, std::string_view file,
                      batch_request const& request, text_buffer& out);
