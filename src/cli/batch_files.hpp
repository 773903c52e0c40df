// The FILEs of a batch run. Each is opened once: a FIFO or a process
// substitution opened to be checked and again to be read loses its writer,
// or what the writer wrote in between.
#pragma once

#include "cli/byte_store.hpp"

#include <string_view>

namespace wendle {

struct batch_file {
  char const* name;   // as given; "-" for standard input
  int descriptor;     // -1 until opened
  bool opened_at_use; // a FIFO, opened at its turn
};

// Checks every FILE before anything is written, and opens each but the
// FIFOs, whose open waits for a writer: a writer that fills the first of
// them must not wait for this to open the second. A name that cannot be
// opened, or names a directory, is refused with a message; false then,
// with the status to return in status.
bool open_batch_files(plain_store<char const*> const& names,
                      plain_store<batch_file>& files, int& status);

// Opens a FIFO at its turn, after the output of the files before it;
// false after a message, with the status in status.
bool open_at_use(batch_file& file, int& status);

// Closes whatever of the files is open.
void close_batch_files(plain_store<batch_file>& files);

// The name messages give the file.
std::string_view message_name(batch_file const& file);

} // namespace wendle
