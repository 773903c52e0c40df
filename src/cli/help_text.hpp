// What wendle --help prints: the usage lines, the eight-square form's
// line and the options, in that order; python -m wendle --help prints its
// own usage lines before the same options.
#pragma once

#include <string_view>

namespace wendle {

// The usage lines of the program.
inline constexpr std::string_view help_usage =
    "usage: wendle SQUARE SQUARE SQUARE SQUARE SQUARE SQUARE SQUARE SQUARE\n"
    "       wendle --fen FEN [--json] [--explain] [--exit-status]\n"
    "                  [--search-limit N]\n"
    "                  [--no-capture-search | --always-search]\n"
    "                  [--no-retractions] [--prove [--proof-limit N]]\n"
    "       wendle --batch [--format=tsv|json] [--jobs N] [--progress]\n"
    "                  [--keys] [--explain] [--exit-status]\n"
    "                  [--search-limit N]\n"
    "                  [--no-capture-search | --always-search]\n"
    "                  [--no-retractions] [--prove [--proof-limit N]]\n"
    "                  [--] [FILE...]\n"
    "       wendle --help | -h | --version | -V\n";

// The eight-square form's line, which only the program itself has.
inline constexpr std::string_view help_squares =
    "\n"
    "  SQUARE x 8     eight white pawns (a2 ... h7): the least number of\n"
    "                 captures they made, and their possible origin files\n";

// What python -m wendle --help prints before the options: the batch form
// without --batch, and the FEN form as the program has it.
inline constexpr std::string_view module_usage =
    "usage: python -m wendle [OPTION...] [--] [FILE...]\n"
    "           as wendle --batch [OPTION...] [--] [FILE...]\n"
    "       python -m wendle --fen FEN [OPTION...]\n"
    "           as wendle --fen FEN [OPTION...]\n"
    "       python -m wendle --help | -h | --version | -V\n";

// The options of the forms that begin with one, and what the verdicts
// mean.
inline constexpr std::string_view help_options =
    "  --fen FEN      analyse one position given as FEN or EPD; its fields\n"
    "                 may be one argument or several; --fen=FEN works too,\n"
    "                 and --fen - reads one line of standard input\n"
    "  --json         the analysis as one JSON object on one line\n"
    "  --explain      also show one capture sequence that reaches the\n"
    "                 position, or why none does, and the moves that can\n"
    "                 have been made last; with --json (or --batch\n"
    "                 --format=json), the same and each reason's sentence\n"
    "                 as an \"explanation\" member\n"
    "  --exit-status  exit 0 when the position is possible or legal, 1 when\n"
    "                 it is impossible, 2 when the capture search stopped at\n"
    "                 its limit (255 for an error, as always); with\n"
    "                 --batch, the greatest of its lines' statuses, 3 for\n"
    "                 a line that is not a FEN\n"
    "  --search-limit N\n"
    "                 states the capture search may expand for one position\n"
    "                 before it gives up undecided (default 3000000)\n"
    "  --no-capture-search\n"
    "                 leave out the search over capture sequences\n"
    "  --always-search\n"
    "                 run the capture search also where a cheaper check\n"
    "                 already proves the position impossible\n"
    "  --no-retractions\n"
    "                 leave out taking the last move back\n"
    "  --prove        look for a proof game, a game from the start that\n"
    "                 reaches the position, where the analysis finds it not\n"
    "                 impossible; when one is found the verdict is legal and\n"
    "                 the game is shown\n"
    "  --proof-limit N\n"
    "                 positions the proof-game search may work through for\n"
    "                 one position before it gives up (default 20000000)\n"
    "  --batch        analyse every line of each FILE (standard input when\n"
    "                 none is given, or for -): one output line per line\n"
    "  --format=F     batch output: tsv (the default) or json\n"
    "  --jobs N       batch threads, 1 to 512 (default: the online\n"
    "                 processors)\n"
    "  --progress     a live progress line when standard error is a "
    "terminal\n"
    "  --keys         each line's key, its EPD id (or c0 comment): a TSV\n"
    "                 column, a JSON member\n"
    "  -h, --help     this text\n"
    "  -V, --version  the program's version\n"
    "\n"
    "\"impossible\" is a proof, and so is \"legal\" (a game reaches it);\n"
    "\"possible\" means no contradiction was found.\n";

} // namespace wendle
