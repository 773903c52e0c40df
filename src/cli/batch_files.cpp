/*
 * Checks and opens the files of a batch in one pass, so that a bad name is refused before the
 * later ones are looked at. open_batch_files adds an entry for each name and passes it to
 * open_one; at the first refusal it closes what is open and leaves the status for the caller. A
 * FIFO is only checked there and keeps descriptor -1 until open_at_use is called for it.
 */
#include "cli/batch_files.hpp"

#include "cli/messages.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wendle {

namespace {

bool is_input(char const* name) {
  return std::string_view(name) == "-";
}

// Every named file is held open from the start, so the process may hold
// as many descriptors as the system lets it.
void raise_descriptor_limit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 &&
      limit.rlim_cur < limit.rlim_max) {
    // A process may raise its soft limit to the hard one without privilege. A failure is ignored:
    // an open that then runs out of descriptors is refused with its own errno.
    limit.rlim_cur = limit.rlim_max;
    static_cast<void>(setrlimit(RLIMIT_NOFILE, &limit));
  }
}

// A directory opens for reading, and fails only at the first read.
bool check_kind(batch_file const& file, struct stat const& kind, int& status) {
  if (S_ISDIR(kind.st_mode)) {
    status = refuse_file(file_failure::read, message_name(file), EISDIR);
    return false;
  }
  return true;
}

bool open_one(batch_file& file, int& status) {
  struct stat kind {};
  if (is_input(file.name)) {
    if (::fstat(0, &kind) != 0) {
      status = refuse_file(file_failure::read, message_name(file), errno);
      return false;
    }
    file.descriptor = 0;
    return check_kind(file, kind, status);
  }
  if (::stat(file.name, &kind) != 0) {
    status = refuse_file(file_failure::open, file.name, errno);
    return false;
  }
  // The open comes later, so access reports a missing read permission now.
  if (S_ISFIFO(kind.st_mode)) {
    if (::access(file.name, R_OK) != 0) {
      status = refuse_file(file_failure::open, file.name, errno);
      return false;
    }
    file.opened_at_use = true;
    return true;
  }
  if (!check_kind(file, kind, status)) {
    return false;
  }
  file.descriptor = ::open(file.name, O_RDONLY | O_CLOEXEC);
  if (file.descriptor < 0) {
    status = refuse_file(file_failure::open, file.name, errno);
    return false;
  }
  // The name may have changed hands between the two looks.
  if (::fstat(file.descriptor, &kind) != 0) {
    status = refuse_file(file_failure::read, file.name, errno);
    return false;
  }
  return check_kind(file, kind, status);
}

} // namespace

std::string_view message_name(batch_file const& file) {
  return is_input(file.name) ? "standard input" : file.name;
}

bool open_batch_files(plain_store<char const*> const& names,
                      plain_store<batch_file>& files, int& status) {
  raise_descriptor_limit();
  for (char const* const name : names) {
    files.push_back({name, -1, false});
    // The entry is looked up after push_back, which may move the whole store. Its descriptor is
    // kept there even when the check after the open fails, so close_batch_files finds it.
    if (!open_one(files[files.size() - 1], status)) {
      close_batch_files(files);
      return false;
    }
  }
  return true;
}

bool open_at_use(batch_file& file, int& status) {
  // A second call for a FIFO already open changes nothing.
  if (!file.opened_at_use || file.descriptor >= 0) {
    return true;
  }
  file.descriptor = ::open(file.name, O_RDONLY | O_CLOEXEC);
  if (file.descriptor < 0) {
    status = refuse_file(file_failure::open, file.name, errno);
    return false;
  }
  return true;
}

void close_batch_files(plain_store<batch_file>& files) {
  for (std::size_t index = 0; index < files.size(); ++index) {
    batch_file& file = files[index];
    // Standard input was not opened here and stays open; only its entry is reset.
    if (file.descriptor >= 0 && !is_input(file.name)) {
      ::close(file.descriptor);
    }
    file.descriptor = -1;
  }
}

} // namespace wendle
