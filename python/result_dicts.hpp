// The dict of one analysed position, key for key the JSON object of
// `wendle --fen FEN --json`.
#pragma once

#include <wendle/wendle.hpp>

#include <pybind11/pybind11.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace wendle {

// All that one position's dict is made from, worked out with no Python
// and so with the GIL released: what reading gave, the analysis with its
// evidence (both colours' origin listings) and the FEN as the JSON writes
// it.
struct analysed_position {
  fen_reading reading;
  position_analysis analysis;
  position_evidence evidence;
  std::array<char, 128> fen{};
  std::size_t fen_size = 0;

  [[nodiscard]] std::string_view fen_text() const {
    return {fen.data(), fen_size};
  }
};

// What a result is made into: the dict of analyse, or the one flag value
// of verdicts, which needs neither the evidence nor the FEN.
enum class result_kind : unsigned char { dicts, verdicts };

// The calling thread's table for the capture search, made on its first
// use and kept while the thread lives; null where memory ran out.
capture_search_table* thread_search_table();

// Reads and analyses text, with the thread's table where given has none;
// where reading fails, only reading is set.
void analyse_text(std::string_view text, analysis_settings const& given,
                  result_kind kind, analysed_position& out);

// As analyse_text for a dict, with the explanation too: its JSON object as
// `wendle --fen FEN --json --explain` writes its "explanation" member.
void analyse_explained(std::string_view text, analysis_settings const& given,
                       analysed_position& out, std::string& explanation);

// given is the str that was read: when the FEN as written is the same
// text, the dict holds that str rather than a copy of it.
pybind11::dict result_dict(analysed_position const& position,
                           pybind11::handle given);

} // namespace wendle
