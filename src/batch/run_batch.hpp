#pragma once

// wendle --batch [--format=tsv|json] [--jobs N] [--progress] [FILE...]:
// analyses every line of each FILE (standard input for none or for "-")
// and writes one output line per input line, in input order whatever the
// number of threads. Ends the process: status 0 when every line was read
// as a FEN, 1 when some were errors, 255 for a usage error, a file that
// cannot be read or output that cannot be written.
[[noreturn]] void run_batch(int argc, char const* const* argv);
