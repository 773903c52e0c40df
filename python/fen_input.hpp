// What analyse and analyse_many accept as a position: a str, bytes or a
// bytearray (a line of a file opened 'rb'), or an object whose fen() method
// returns a str (a python-chess Board, for one).
#pragma once

#include <wendle/read_fen.hpp>

#include <pybind11/pybind11.h>

#include <string>
#include <string_view>

namespace wendle {

// Raised for input only, as wendle.FenError: the text is not a FEN, or
// not text at all.
struct fen_failure {
  std::string message;
};

// The text to read, and the str or bytes that holds it: the view stays
// valid while the holder is kept, so it can be read with the GIL released.
// Blanks and line ends at its end are left out, so that a line read from a file
// reads as --batch reads it.
struct fen_input {
  pybind11::object holder;
  std::string_view text;
};

// Throws fen_failure for what is not text, and passes on whatever a fen()
// method raises.
fen_input fen_input_of(pybind11::handle object);

std::string describe(fen_error const& error);

} // namespace wendle
