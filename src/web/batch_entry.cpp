// wendle_batch_open and the rest: batch mode on one file of the module's
// file system, a part at a time, so that the page's worker can show its
// progress between parts. Each line is read, numbered and written by the
// command line's own batch code; this file only takes the place of its
// threads, one line after another.
#include "cli/batch_line.hpp"
#include "cli/line_reader.hpp"
#include "cli/position_proof.hpp"
#include "web/web_command.hpp"
#include "web/web_entry.hpp"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace wendle {

namespace {

// Room for a part: it ends before a line that might not fit, so one line
// of the longest kind always does.
constexpr std::size_t part_room =
    std::size_t{4} * 1024 * 1024 + batch_output_room(longest_line, 0);

struct batch_run {
  int descriptor = -1;
  std::optional<line_reader> reader;
  std::optional<proof_table_holder> table;
  // Read by the exports below, outside the namespace, where cppcheck
  // does not follow it.
  // cppcheck-suppress unusedStructMember
  batch_request settings;
  long long number = 0;  // the last line's, 1-based
  double bytes_read = 0; // kept once the reader is gone
  bool header_due = false;
  bool finished = true;
};

batch_run run;
std::array<char, part_room + 1> part_storage{};
std::array<char, 1024> message_storage{};

void close_run() {
  if (run.reader) {
    run.bytes_read = static_cast<double>(run.reader->bytes_read());
  }
  run.reader.reset();
  run.table.reset();
  if (run.descriptor >= 0) {
    ::close(run.descriptor);
  }
  run.descriptor = -1;
  run.finished = true;
}

int refuse_open(std::string_view first, std::string_view second) {
  text_buffer message(message_storage.data(), message_storage.size() - 1);
  message.put(first);
  message.put(second);
  message_storage[message.size()] = '\0';
  return -1;
}

} // namespace

} // namespace wendle

extern "C" int wendle_batch_open(char const* path, int flags,
                                 char const* search_limit,
                                 char const* proof_limit) {
  using namespace wendle;
  close_run();
  web_arguments arguments;
  arguments.add("wendle");
  arguments.add("--batch");
  arguments.add((flags & wendle_json) != 0 ? "--format=json" : "--format=tsv");
  if ((flags & wendle_prove) != 0) {
    arguments.add("--prove");
  }
  arguments.add_value("--search-limit", search_limit);
  arguments.add_value("--proof-limit", proof_limit);
  command request;
  text_buffer message(message_storage.data(), message_storage.size() - 1);
  if (!arguments.read(request, message)) {
    message_storage[message.size()] = '\0';
    return -1;
  }
  int const descriptor = ::open(path, O_RDONLY);
  if (descriptor < 0) {
    return refuse_open("cannot open the file: ", std::strerror(errno));
  }
  run.descriptor = descriptor;
  run.reader.emplace(descriptor);
  run.table.emplace(request.proof.prove);
  run.settings =
      batch_request{request.batch.format, request.analysis, request.batch.keys,
                    request.proof, run.table->table()};
  run.number = 0;
  run.bytes_read = 0;
  run.header_due = request.batch.format == batch_format::tsv;
  run.finished = false;
  return 0;
}

extern "C" char const* wendle_batch_next(int most_lines) {
  using namespace wendle;
  text_buffer out(part_storage.data(), part_room);
  if (run.header_due) {
    out.put(tsv_header(false, run.settings.keys, run.settings.proof.prove));
    run.header_due = false;
  }
  int written = 0;
  while (!run.finished && written < most_lines &&
         part_room - out.size() >= batch_output_room(longest_line, 0)) {
    std::string_view line;
    line_status const got = run.reader->next(line);
    if (got == line_status::end || got == line_status::read_error) {
      close_run();
      break;
    }
    ++run.number;
    if (passed_over(got, line)) {
      continue;
    }
    bool const too_long = got == line_status::too_long;
    write_batch_line(
        {too_long ? std::string_view() : line, run.number, too_long}, {},
        run.settings, out);
    ++written;
  }
  part_storage[out.size()] = '\0';
  return part_storage.data();
}

extern "C" char const* wendle_batch_message() {
  return wendle::message_storage.data();
}

extern "C" double wendle_batch_bytes_read() {
  using namespace wendle;
  return run.reader ? static_cast<double>(run.reader->bytes_read())
                    : run.bytes_read;
}

extern "C" void wendle_batch_close() {
  wendle::close_run();
}
