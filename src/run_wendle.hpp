#pragma once

// Checks the eight square arguments, analyses the position, prints the whole
// report and ends the process: status 0 after a report, -1 after a message.
[[noreturn]] void run_wendle(int argc, char const* const* argv);
