// The analysis of a position as one JSON object on one line.
#pragma once

#include "wendle/language_check.hpp"

#include "wendle/analyse_position.hpp"
#include "wendle/read_fen.hpp"
#include "wendle/text_buffer.hpp"

#include <string_view>

namespace wendle {

// A JSON string: quotes, backslashes, control bytes and DEL escaped, and
// each byte that is not part of valid UTF-8 written as U+FFFD.
void write_json_string(std::string_view text, text_buffer& out);

// The members of the position object without its braces, so that a caller
// can put members of its own before them:
// "fen":...,"impossible":...,"reasons":[...],"white":{...},"black":{...}
// The origins are the evidence's, from the same analysis.
void write_position_members(fen_fields const& fields,
                            position_analysis const& analysis,
                            position_evidence const& evidence,
                            text_buffer& out);

// The whole object, without a newline.
void write_position_json(fen_fields const& fields,
                         position_analysis const& analysis,
                         position_evidence const& evidence, text_buffer& out);

} // namespace wendle
