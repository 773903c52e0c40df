// The capture sequence behind a verdict, for --explain: one sequence of
// captures and promotions that reaches a possible position, step by step
// with the files each step changes, or why there is none, as the analysis
// that judged the position found it.
#pragma once

#include "capture_model/capture_model.hpp"
#include "wendle/analyse_position.hpp"
#include "wendle/board_position.hpp"
#include "wendle/text_buffer.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace wendle {

// "queen", "light-squared bishop".
std::string_view piece_class_name(piece_class kind);

// A step in words: "black pawn b takes a queen on a".
void write_step_words(capture_step const& step, text_buffer& out);

// The files a step changes, the lower first: the pawn's own, and the one
// it captures onto; their count.
int changed_files(capture_step const& step, std::array<int, 2>& files);

// A file's pawns from rank 1 upward, "PpP", "-" for none.
void write_file_pawns(model_files const& files, int file, text_buffer& out);

// "white takes a queen and 2 rooks with pieces"; false, writing nothing,
// when the colour takes nothing with pieces.
bool write_piece_captures(
    colour side, std::array<std::uint8_t, piece_class_count> const& taken,
    text_buffer& out);

// Why the explanation shows no sequence ("none: every sequence ... was
// tried, in 12 states, ..."); false, writing nothing, when the search
// found one.
bool write_search_words(position_analysis const& analysis,
                        position_evidence const& evidence, text_buffer& out);

void write_capture_explanation(position_analysis const& analysis,
                               position_evidence const& evidence,
                               position_explanation const& explanation,
                               text_buffer& out);

} // namespace wendle
