#pragma once

namespace wendle {

// One line per pawn, in square order, with its candidate and group sets,
// then an empty line.
void print_origins();

} // namespace wendle
