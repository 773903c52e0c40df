#include "batch/run_batch.hpp"

#include "batch/batch_line.hpp"
#include "batch/byte_store.hpp"
#include "batch/line_reader.hpp"
#include "command_line/search_options.hpp"
#include "command_line/whole_number.hpp"
#include "output/failure_exit.hpp"
#include "output/output_buffer.hpp"
#include "wendle/text_buffer.hpp"

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <pthread.h>
#include <string_view>
#include <unistd.h>

namespace {

constexpr int most_jobs = 512;
// A chunk is the unit of work handed to a thread: enough lines to make the
// hand-over cheap, few enough that memory stays bounded by the jobs.
constexpr std::size_t chunk_lines = 1024;
constexpr std::size_t chunk_bytes = std::size_t{256} * 1024;

// "wendle: cannot open NAME: No such file or directory".
[[noreturn]] void refuse_file(std::string_view what, char const* name,
                              int error) {
  refuse({what, name, ": ", std::strerror(error)});
}

struct batch_settings {
  batch_format format = batch_format::tsv;
  analysis_settings analysis;
  int jobs = 1;
  bool progress = false;
  plain_store<char const*> files;
};

// The value of --name=VALUE or of --name VALUE.
std::string_view option_value(int argc, char const* const* argv, int& index,
                              std::size_t name_length) {
  std::string_view const argument = argv[index];
  // Callers match only the start of the argument, so equal length means the bare name; the value
  // is then the next argument, and index moves past it.
  if (argument.size() == name_length && index + 1 < argc) {
    return argv[++index];
  }
  if (argument.size() > name_length && argument[name_length] == '=') {
    return {argument.data() + name_length + 1,
            argument.size() - name_length - 1};
  }
  refuse({"unknown option ", argument});
}

void read_settings(int argc, char const* const* argv,
                   batch_settings& settings) {
  // sysconf gives -1 when the count is unknown, which becomes one job; 600 processors become 512.
  long const online = sysconf(_SC_NPROCESSORS_ONLN);
  settings.jobs =
      online < 1 ? 1
                 : static_cast<int>(online > most_jobs ? most_jobs : online);
  bool files_only = false;
  for (int index = 1; index < argc; ++index) {
    std::string_view const argument = argv[index];
    if (files_only || argument == "-" || !argument.starts_with("-")) {
      settings.files.push_back(argv[index]);
    } else if (argument == "--") {
      files_only = true;
    } else if (argument == "--batch") {
      continue;
    } else if (argument == "--progress") {
      settings.progress = true;
    } else if (argument.starts_with("--format")) {
      std::string_view const value =
          option_value(argc, argv, index, std::string_view("--format").size());
      if (value == "tsv") {
        settings.format = batch_format::tsv;
      } else if (value == "json") {
        settings.format = batch_format::json;
      } else {
        refuse({"--format is tsv or json, not ", value});
      }
    } else if (argument.starts_with("--jobs")) {
      std::string_view const value =
          option_value(argc, argv, index, std::string_view("--jobs").size());
      long jobs = 0;
      if (!read_whole_number(value, 1, most_jobs, jobs)) {
        refuse({"--jobs needs a whole number from 1 to 512, not ", value});
      }
      settings.jobs = static_cast<int>(jobs);
    } else if (!read_search_option(argc, argv, index, settings.analysis)) {
      refuse({"unknown option ", argument, " (with --batch)"});
    }
  }
  if (settings.files.size() == 0) {
    settings.files.push_back("-");
  }
}

// Where a line lies in its chunk's input. An offset, unlike a pointer, stays right if the store's
// memory moves as it grows. A too-long line has length 0.
struct line_entry {
  std::size_t offset;
  std::size_t length;
  long long number;
  bool too_long;
};

// Lines of one file, their output, and what the output says. Each on
// cache lines of its own: a thread writes its chunk's counters at every
// line, and a neighbour's thread must not have to fetch them back.
struct alignas(64) chunk {
  byte_store input;
  plain_store<line_entry> lines;
  byte_store output;
  std::string_view file; // the name JSON gives, empty for none
  bool had_errors = false;

  void reset(std::string_view name) {
    input.clear();
    lines.clear();
    output.clear();
    file = name;
    had_errors = false;
  }

  [[nodiscard]] bool full() const {
    return lines.size() >= chunk_lines || input.size() >= chunk_bytes;
  }

  void process(batch_request const& request) {
    for (line_entry const& line : lines) {
      batch_input const entry{
          std::string_view(input.data() + line.offset, line.length),
          line.number, line.too_long};
      std::size_t const room = line.length + file.size() * 6 + batch_line_room;
      text_buffer out(output.room(room), room);
      // The call stands left of || so that it still runs, and writes its line, after an earlier
      // line has set had_errors.
      had_errors = !write_batch_line(entry, file, request, out) || had_errors;
      output.commit(out.size());
    }
  }
};

double seconds_now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) +
         static_cast<double>(now.tv_nsec) / 1e9;
}

// "\rwendle: 123456 positions, 98765 a second" on a terminal's standard
// error, a few times a second at most.
class progress_line {
public:
  explicit progress_line(bool wanted)
      : shown_(wanted && isatty(2) == 1), started_(seconds_now()) {}

  void update(long long positions, bool last) {
    if (!shown_) {
      return;
    }
    double const now = seconds_now();
    if (!last && now - shown_at_ < 0.25) {
      return;
    }
    shown_at_ = now;
    double const elapsed = now - started_;
    std::array<char, 128> storage{};
    text_buffer line(storage.data(), storage.size());
    line.put("\rwendle: ");
    line.put_number(positions);
    line.put(" positions, ");
    line.put_number(elapsed > 0 ? static_cast<long long>(
                                      static_cast<double>(positions) / elapsed)
                                : 0);
    line.put(" a second");
    // Between updates the escape sequence clears what a longer earlier text left on the row.
    line.put(last ? "\n" : "\033[K");
    static_cast<void>(write_all(2, line.text()));
  }

private:
  bool shown_;
  double started_;
  double shown_at_ = 0;
};

// A queue of slot numbers in a fixed ring.
class slot_ring {
public:
  // The ring cannot overflow: it has as many places as there can be slots, and a slot is in a
  // given ring at most once. With head_ 513 and count_ 2 the new slot goes to (513 + 2) % 514 = 1.
  void push(std::size_t slot) {
    slots_[(head_ + count_++) % slots_.size()] = slot;
  }
  std::size_t pop() {
    std::size_t const slot = slots_[head_];
    head_ = (head_ + 1) % slots_.size();
    --count_;
    return slot;
  }
  [[nodiscard]] std::size_t front() const { return slots_[head_]; }
  [[nodiscard]] bool empty() const { return count_ == 0; }

private:
  std::array<std::size_t, most_jobs + 2> slots_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

// Chunks filled in order on the calling thread, analysed on the workers
// and written in the order they were filled. POSIX threads, not
// std::thread: the program stays off the C++ runtime.
class batch_pipeline {
public:
  // One job needs one slot, as its chunk is analysed and written at once. With more, two slots
  // beyond the workers' let one chunk be filled and one wait for writing while every worker is
  // busy: 8 jobs give 10 slots.
  batch_pipeline(batch_request const& request, int jobs, bool progress)
      : progress_(progress),
        slot_count_(static_cast<std::size_t>(jobs == 1 ? 1 : jobs + 2)),
        request_(request) {
    for (std::size_t slot = 0; slot < slot_count_; ++slot) {
      free_.push(slot);
    }
    if (jobs > 1) {
      for (int worker = 0; worker < jobs; ++worker) {
        if (pthread_create(&workers_[worker_count_], nullptr, &start_worker,
                           this) != 0) {
          break; // fewer threads still finish the work
        }
        // Counts only threads that started, so stop joins valid handles. If none start, submit
        // falls back to the calling thread.
        ++worker_count_;
      }
    }
  }

  batch_pipeline(batch_pipeline const&) = delete;
  batch_pipeline& operator=(batch_pipeline const&) = delete;
  batch_pipeline(batch_pipeline&&) = delete;
  batch_pipeline& operator=(batch_pipeline&&) = delete;

  ~batch_pipeline() {
    // Workers must be joined before the mutex and conditions they use are destroyed.
    stop();
    pthread_cond_destroy(&work_done_);
    pthread_cond_destroy(&work_ready_);
    pthread_mutex_destroy(&mutex_);
  }

  // The chunk to fill next, for lines of file.
  chunk& open_chunk(std::string_view file) {
    if (current_ == none) {
      // With no slot free and none being filled, all are in in_order_, so there is an oldest one
      // to write. Waiting here for the workers keeps a fast reader from filling memory.
      if (free_.empty()) {
        write_oldest();
      }
      current_ = free_.pop();
      slots_[current_].reset(file);
    }
    return slots_[current_];
  }

  void submit() {
    if (current_ == none) {
      return;
    }
    std::size_t const slot = current_;
    current_ = none;
    in_order_.push(slot);
    if (worker_count_ == 0) {
      slots_[slot].process(request_);
      done_[slot] = true;
      write_oldest();
      return;
    }
    pthread_mutex_lock(&mutex_);
    // A reused slot still has done_ true from its last round. It must be cleared before a worker
    // can take the slot, or write_oldest could write output that is not finished.
    done_[slot] = false;
    todo_.push(slot);
    pthread_mutex_unlock(&mutex_);
    pthread_cond_signal(&work_ready_);
  }

  // Writes everything submitted; false on a write error.
  bool finish() {
    submit();
    while (!in_order_.empty() && !failed_) {
      write_oldest();
    }
    progress_.update(positions_, true);
    return !failed_;
  }

  [[nodiscard]] bool failed() const { return failed_; }
  [[nodiscard]] bool had_errors() const { return had_errors_; }

  // Lets the workers finish the chunks still queued, then joins them. A second call, as from the
  // destructor, finds worker_count_ 0 and joins nothing.
  void stop() {
    pthread_mutex_lock(&mutex_);
    closing_ = true;
    pthread_mutex_unlock(&mutex_);
    pthread_cond_broadcast(&work_ready_);
    for (std::size_t worker = 0; worker < worker_count_; ++worker) {
      pthread_join(workers_[worker], nullptr);
    }
    worker_count_ = 0;
  }

private:
  static constexpr std::size_t none = ~std::size_t{0};

  static void* start_worker(void* pipeline) {
    static_cast<batch_pipeline*>(pipeline)->work();
    return nullptr;
  }

  void work() {
    for (;;) {
      pthread_mutex_lock(&mutex_);
      while (!closing_ && todo_.empty()) {
        pthread_cond_wait(&work_ready_, &mutex_);
      }
      // An empty queue here means closing_ is set; a closing pipeline with chunks left goes on
      // working.
      if (todo_.empty()) {
        pthread_mutex_unlock(&mutex_);
        return;
      }
      std::size_t const slot = todo_.pop();
      pthread_mutex_unlock(&mutex_);
      // Runs unlocked so that workers proceed in parallel; the slot is this worker's alone until
      // done_ is set.
      slots_[slot].process(request_);
      pthread_mutex_lock(&mutex_);
      // Setting the flag under the mutex also makes the chunk's output visible to the thread that
      // reads the flag there.
      done_[slot] = true;
      pthread_mutex_unlock(&mutex_);
      pthread_cond_broadcast(&work_done_);
    }
  }

  void write_oldest() {
    std::size_t const slot = in_order_.pop();
    if (worker_count_ != 0) {
      pthread_mutex_lock(&mutex_);
      // work_done_ is signalled for any slot, so the wait goes on until this one is done.
      while (!done_[slot]) {
        pthread_cond_wait(&work_done_, &mutex_);
      }
      pthread_mutex_unlock(&mutex_);
    }
    chunk const& written = slots_[slot];
    // Once a write has failed nothing more is written, yet the slot is still returned to free_.
    if (!failed_ && !write_all(1, written.output.text())) {
      failed_ = true;
    }
    had_errors_ = had_errors_ || written.had_errors;
    positions_ += static_cast<long long>(written.lines.size());
    progress_.update(positions_, false);
    free_.push(slot);
  }

  std::array<chunk, most_jobs + 2> slots_{};
  std::array<pthread_t, most_jobs> workers_{};
  slot_ring free_;
  slot_ring in_order_;
  slot_ring todo_; // under mutex_
  pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t work_ready_ = PTHREAD_COND_INITIALIZER;
  pthread_cond_t work_done_ = PTHREAD_COND_INITIALIZER;
  progress_line progress_;
  std::size_t slot_count_;
  std::size_t current_ = none;
  std::size_t worker_count_ = 0;
  long long positions_ = 0;
  batch_request request_;
  std::array<bool, most_jobs + 2> done_{}; // under mutex_ while workers run
  bool closing_ = false;                   // under mutex_
  bool failed_ = false;
  bool had_errors_ = false;
};

// Reads one file's lines into chunks; a read error ends the run, after the
// output of the lines before it.
void read_file(char const* name, std::string_view json_name,
               batch_pipeline& pipeline) {
  bool const is_input = std::string_view(name) == "-";
  int const descriptor = is_input ? 0 : ::open(name, O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    refuse_file("cannot open ", name, errno);
  }
  line_reader reader(descriptor);
  long long number = 0;
  std::string_view line;
  for (;;) {
    line_status const status = reader.next(line);
    if (status == line_status::end) {
      break;
    }
    if (status == line_status::read_error) {
      // The workers are joined before refuse_file, which does not return and so would leave them
      // running during exit.
      pipeline.finish();
      pipeline.stop();
      refuse_file("cannot read ", is_input ? "standard input" : name,
                  reader.error());
    }
    // Counts blank and comment lines too, so the reported numbers match the file: a FEN after one
    // comment and one blank line is number 3.
    ++number;
    bool const too_long = status == line_status::too_long;
    if (!too_long && (line.empty() || line.front() == '#')) {
      continue;
    }
    chunk& filling = pipeline.open_chunk(json_name);
    std::size_t const offset = filling.input.size();
    if (!too_long) {
      filling.input.append(line);
    }
    filling.lines.push_back(
        {offset, too_long ? 0 : line.size(), number, too_long});
    if (filling.full()) {
      pipeline.submit();
    }
    if (pipeline.failed()) {
      break;
    }
  }
  // The last chunk goes out even if part full, since a chunk carries one file name and the next
  // file must open its own.
  pipeline.submit();
  if (!is_input) {
    ::close(descriptor);
  }
}

} // namespace

// Does not return: the exit status is 1 if any line was too long or not a FEN, else 0, unless a
// failed write leads to fail_to_write.
void run_batch(int argc, char const* const* argv) {
  batch_settings settings;
  read_settings(argc, argv, settings);
  // Every file is checked before anything is written, so that a misspelt
  // name costs no partial output.
  for (char const* const name : settings.files) {
    if (std::string_view(name) == "-") {
      continue;
    }
    int const descriptor = ::open(name, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
      refuse_file("cannot open ", name, errno);
    }
    ::close(descriptor);
  }

  bool written = true;
  if (settings.format == batch_format::tsv) {
    written = write_all(1, tsv_header);
  }
  // Large (a slot per possible job), so on the heap, not the stack.
  void* const memory = std::malloc(sizeof(batch_pipeline));
  if (memory == nullptr) {
    std::abort();
  }
  batch_pipeline& pipeline = *new (memory) batch_pipeline(
      batch_request{settings.format, settings.analysis}, settings.jobs,
      settings.progress);
  bool const named = settings.files.size() > 1;
  for (char const* const name : settings.files) {
    if (!written || pipeline.failed()) {
      break;
    }
    read_file(name, named ? std::string_view(name) : std::string_view(),
              pipeline);
  }
  // finish stands left of && so that it runs even when the header could not be written.
  written = pipeline.finish() && written;
  bool const had_errors = pipeline.had_errors();
  // Placement new leaves the destructor to be called by hand; it joins the workers before their
  // memory is freed.
  pipeline.~batch_pipeline();
  std::free(memory);
  if (!written) {
    fail_to_write();
  }
  std::exit(had_errors ? 1 : 0);
}
