// The eight-square form: wendle a2 b2 b4 b5 b6 c7 d6 e4.
#pragma once

namespace wendle {

// Checks the eight square arguments, analyses the pawns and prints the
// whole report; returns the status: 0 after a report, 255 (-1) after the
// usage line or an argument message, which go to standard output too.
int run_eight_squares(int argc, char const* const* argv);

} // namespace wendle
