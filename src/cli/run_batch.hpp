// wendle --batch [FILE...]: analyses every line of each FILE (standard
// input for none or for "-") and writes one output line per input line, in
// input order whatever the number of threads.
#pragma once

#include "cli/command_line.hpp"

namespace wendle {

// Returns the status: 0 when every line was read as a FEN, 1 when some
// were errors, 255 after a message: a file that cannot be read (every one
// is checked before anything is written), or output that cannot be
// written.
int run_batch(batch_options const& options, analysis_settings const& analysis,
              proof_settings const& proof);

} // namespace wendle
