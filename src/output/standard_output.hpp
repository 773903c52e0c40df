// The program's standard output. The eight-square report and the command
// line's messages are written through it, one thread at a time.
#pragma once

#include "output/output_buffer.hpp"

namespace wendle {

inline output_buffer standard_output{1};

} // namespace wendle
