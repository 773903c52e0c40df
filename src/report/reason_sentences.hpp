// Each reason of a verdict as a sentence with its figures: the one source
// both printers read, the text report a line a sentence and the JSON
// explanation an object with the sentence and the figures it states.
#pragma once

#include "wendle/analyse_position.hpp"
#include "wendle/board_position.hpp"
#include "wendle/chess_types.hpp"
#include "wendle/reasons.hpp"
#include "wendle/text_buffer.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace wendle {

// One sentence: its reason, and for the reasons either colour can be at
// fault for (promotions, pawn-structure, pawn-captures, caged-man,
// promotions-in-reach) the colour, each at fault a sentence of its own.
struct reason_line {
  reason which = reason::kings;
  bool of_colour = false;
  colour side = colour::white;
};

using reason_lines = std::array<reason_line, std::size_t{2} * reason_count>;

// The analysis's sentences in the table's order, white's before black's;
// their count.
int list_reason_lines(position_analysis const& analysis,
                      position_evidence const& evidence, reason_lines& lines);

// Where a sentence puts the figures it states, as JSON members
// "name":value, when the caller asks for them.
class figure_sink {
public:
  explicit figure_sink(text_buffer& out) : out_(out) {}
  void number(std::string_view name, std::int64_t value);
  void text(std::string_view name, std::string_view value);
  // A list of square names, ["e2","a7"], in the board's order.
  void squares(std::string_view name, square_set squares);

private:
  void put_name(std::string_view name);
  text_buffer& out_;
  bool first_ = true;
};

// The sentence, without the code before it or a line end ("white pawns
// need at least 1 capture, but black has no man missing"); each figure in
// it also goes to figures when not null.
void write_reason_sentence(board_position const& board,
                           position_analysis const& analysis,
                           position_evidence const& evidence,
                           reason_line const& line, text_buffer& out,
                           figure_sink* figures = nullptr);

// "white" or "black".
constexpr std::string_view colour_name(colour side) {
  return side == colour::white ? "white" : "black";
}

// ["code",...] of the reasons in the set, in the table's order.
void write_reason_codes(reason_set reasons, text_buffer& out);

} // namespace wendle
