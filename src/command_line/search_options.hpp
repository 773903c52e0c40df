// The analysis options that --fen and --batch both take:
// --no-capture-search, --always-search, --search-limit N (or
// --search-limit=N) and --no-retractions.
#pragma once

#include "wendle/analyse_position.hpp"

// Reads the option at argv[index], and its value after it if it takes one
// (index is then left on the value); false when it is neither option. An
// unreadable limit ends the program with a message.
bool read_search_option(int argc, char const* const* argv, int& index,
                        analysis_settings& settings);
