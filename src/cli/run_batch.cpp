#include "cli/run_batch.hpp"

#include "cli/batch_files.hpp"
#include "cli/batch_line.hpp"
#include "cli/byte_store.hpp"
#include "cli/escaped_text.hpp"
#include "cli/line_reader.hpp"
#include "cli/messages.hpp"
#include "cli/output_buffer.hpp"
#include "cli/search_table_holder.hpp"
#include "cli/thread_stack.hpp"
#include "report/explain_json.hpp"
#include "wendle/text_buffer.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <pthread.h>
#include <span>
#include <string_view>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace wendle {

namespace {

constexpr int most_jobs = 512;
// A chunk is the unit of work handed to a thread: enough lines to make the
// hand-over cheap, few enough that memory stays bounded by the jobs. A line
// may cost a million times another, so a thread that runs out of chunks
// takes over part of another thread's lines (worker_range).
constexpr std::size_t chunk_lines = 1024;
constexpr std::size_t chunk_bytes = std::size_t{256} * 1024;
// A chunk's pieces are written with one writev.
static_assert(chunk_lines <= IOV_MAX);
// Lines are taken over only from a thread that has been at them this long
// (seconds): longer than a chunk of positions from games takes, so that
// those stay on one thread and their output in one store, and short next
// to the lines worth sharing out (a search to its limit takes half a
// second).
constexpr double take_over_after = 0.02;
// Chunks a job may have filled ahead of the oldest one not yet written.
// The output goes out in order, so one costly chunk holds back every later
// one; with a single chunk a job ahead, the others ran out of work within a
// millisecond of such a chunk starting, and sat idle until it ended.
constexpr int chunks_ahead = 4;
// Slots for as many chunks, and for the one being filled and the one
// being written.
constexpr int most_slots = chunks_ahead * most_jobs + 2;

struct line_entry {
  std::size_t offset;
  std::size_t length;
  long long number;
  bool too_long;
};

double seconds_now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) +
         static_cast<double>(now.tv_nsec) / 1e9;
}

// The output of lines [first, end) of a chunk, which one thread analysed
// in a row: length bytes from offset in the chunk's output, or in its
// taken_output for lines taken over. Recorded at the entry of its first
// line, so that the writer steps from piece to piece in line order,
// whatever order they were finished in.
struct piece_entry {
  std::size_t offset;
  std::size_t length;
  std::size_t end;
  bool taken_over;
};

// Lines [next, end) of a chunk are the ones a worker still has to analyse
// of those it took from first on. The worker takes them one at a time; a
// worker without work takes the upper part by lowering end, so that a few
// costly lines in a row do not keep all the others waiting on one thread.
// next and end change under the mutex; they are atomic so that a worker
// looking for lines to take over can compare ranges without locking each.
struct alignas(64) worker_range {
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  std::size_t slot = 0;
  std::size_t first = 0;
  double taken_at = 0; // seconds_now() when the lines were taken
  std::atomic<std::size_t> next = 0;
  std::atomic<std::size_t> end = 0;

  // How many of the lines left another worker may take: the owner keeps
  // the one it takes next unless it is busy with a line already, and of
  // the others half.
  [[nodiscard]] std::size_t spare() const {
    std::size_t const from = next.load(std::memory_order_relaxed);
    std::size_t const until = end.load(std::memory_order_relaxed);
    std::size_t const left = from < until ? until - from : 0;
    return from == first ? left / 2 : (left + 1) / 2;
  }

  // The next of the owner's lines, taken; false when none is left.
  bool take_next(std::size_t& line) {
    pthread_mutex_lock(&mutex);
    std::size_t const from = next.load(std::memory_order_relaxed);
    bool const left = from < end.load(std::memory_order_relaxed);
    if (left) {
      line = from;
      next.store(from + 1, std::memory_order_relaxed);
    }
    pthread_mutex_unlock(&mutex);
    return left;
  }
};

// Lines of one file, their output, and what the output says. Each on
// cache lines of its own: threads write a chunk's counters at every
// piece, and a neighbour's thread must not have to fetch them back.
struct alignas(64) chunk {
  byte_store input;
  plain_store<line_entry> lines;
  byte_store output;               // of the thread that took the chunk, alone
  byte_store taken_output;         // of lines taken over, under the mutex
  plain_store<piece_entry> pieces; // at each piece's first line
  std::string_view file;           // the name JSON gives, empty for none
  long long input_end = 0;  // bytes of the run's input through its last line
  std::size_t finished = 0; // lines done, under the mutex
  verdict_set worst = 0;    // under the mutex

  void reset(std::string_view name) {
    input.clear();
    lines.clear();
    output.clear();
    taken_output.clear();
    file = name;
    finished = 0;
    worst = 0;
  }

  [[nodiscard]] bool full() const {
    return lines.size() >= chunk_lines || input.size() >= chunk_bytes;
  }

  // Room for a piece at every line: the table is filled as pieces finish.
  void open_pieces() {
    pieces.clear();
    pieces.room(lines.size());
    pieces.commit(lines.size());
  }

  // Appends the output of lines [first, end) to out; what they say, a bit
  // a verdict. The one place write_batch_line is called from, so that the
  // compiler inlines it here.
  verdict_set process(std::size_t first, std::size_t end,
                      batch_request const& request, byte_store& out) const {
    verdict_set read = 0;
    std::size_t const explained_room =
        file.size() * 6 + (request.explain ? explanation_json_room : 0);
    for (line_entry const& line :
         std::span(lines.begin() + first, end - first)) {
      batch_input const entry{
          std::string_view(input.data() + line.offset, line.length),
          line.number, line.too_long};
      std::size_t const room =
          batch_output_room(line.length, 0) + explained_room;
      text_buffer text(out.room(room), room);
      read |= verdict_bit(write_batch_line(entry, file, request, text));
      out.commit(text.size());
    }
    return read;
  }

  // All lines on the calling thread, as one piece; table is the thread's
  // proof-game table, or null without --prove.
  void process_all(batch_request const& request, proof_game_table* table) {
    search_memory memory;
    search_table_holder const search_table(request.analysis.capture_search ||
                                           request.proof.prove);
    batch_request remembering = request;
    remembering.analysis.memory = &memory;
    remembering.analysis.table = search_table.table();
    remembering.proof_table = table;
    worst = process(0, lines.size(), remembering, output);
    open_pieces();
    if (lines.size() != 0) {
      pieces[0] = {0, output.size(), lines.size(), false};
    }
    finished = lines.size();
  }
};

// "1h05m", "3m07s", "12s".
void put_duration(double seconds, text_buffer& out) {
  // Rounded by hand: the C library's rounding would load libm.
  auto whole = static_cast<long long>(seconds);
  whole += seconds - static_cast<double>(whole) >= 0.5 ? 1 : 0;
  auto const put_two = [&](long long value, char unit) {
    out.put(static_cast<char>('0' + value / 10));
    out.put(static_cast<char>('0' + value % 10));
    out.put(unit);
  };
  if (whole >= 3600) {
    out.put_number(whole / 3600);
    out.put('h');
    put_two(whole / 60 % 60, 'm');
  } else if (whole >= 60) {
    out.put_number(whole / 60);
    out.put('m');
    put_two(whole % 60, 's');
  } else {
    out.put_number(whole);
    out.put('s');
  }
}

// "\rwendle: 123456 positions, 98765 a second" on a terminal's standard
// error, a few times a second at most; when the input's size is known (all
// its files regular), also the share of it done and the time left at the
// rate so far.
class progress_line {
public:
  explicit progress_line(bool wanted)
      : shown_(wanted && isatty(2) == 1), started_(seconds_now()) {}

  // The bytes of input the run reads, or -1 when not known.
  void set_total(long long bytes) { total_ = bytes; }

  // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): two counts
  void update(long long positions, long long bytes_done, bool last) {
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
    if (total_ > 0 && bytes_done > 0) {
      long long const done = std::min(bytes_done, total_);
      line.put(", ");
      line.put_number(done * 100 / total_);
      line.put("% done");
      if (!last && done < total_) {
        line.put(", ");
        put_duration(elapsed * static_cast<double>(total_ - done) /
                         static_cast<double>(done),
                     line);
        line.put(" left");
      }
    }
    line.put(last ? "\n" : "\033[K");
    static_cast<void>(write_all(2, line.text()));
  }

private:
  bool shown_;
  double started_;
  double shown_at_ = 0;
  long long total_ = -1;
};

// A queue of slot numbers in a fixed ring.
class slot_ring {
public:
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
  std::array<std::size_t, most_slots> slots_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

// Chunks filled in order on the calling thread, analysed on the workers
// and written in the order they were filled. POSIX threads, not
// std::thread: the program stays off the C++ runtime.
class batch_pipeline {
public:
  batch_pipeline(batch_request const& request, int jobs, bool progress)
      : progress_(progress), slot_count_(static_cast<std::size_t>(
                                 jobs == 1 ? 1 : chunks_ahead * jobs + 2)),
        request_(request) {
    // Timed waits on the clock the ranges are timed by.
    pthread_condattr_t clock{};
    pthread_condattr_init(&clock);
    pthread_condattr_setclock(&clock, CLOCK_MONOTONIC);
    pthread_cond_init(&work_ready_, &clock);
    pthread_condattr_destroy(&clock);
    for (std::size_t slot = 0; slot < slot_count_; ++slot) {
      free_.push(slot);
    }
    // Each thread's proof-game table, taken here, before any line is read,
    // so that a lack of memory is known up front: fewer jobs then run, as
    // many as have a table, and none means no run at all.
    if (request.proof.prove) {
      for (int job = 0; job < jobs; ++job) {
        void* const table = std::malloc(sizeof(proof_game_table));
        if (table == nullptr) {
          break;
        }
        tables_[table_count_++] = static_cast<proof_game_table*>(table);
      }
      if (table_count_ < static_cast<std::size_t>(jobs)) {
        tables_lacking_ = jobs - static_cast<int>(table_count_);
        jobs = static_cast<int>(table_count_);
      }
    }
    if (jobs > 1) {
      pthread_attr_t attributes{};
      pthread_attr_init(&attributes);
      // A stack of its own size, not the process's limit: a thread's
      // default is taken from ulimit -s, which may be far too small for
      // the analysis, or needlessly large.
      pthread_attr_setstacksize(&attributes, thread_stack_bytes);
      for (int worker = 0; worker < jobs; ++worker) {
        if (pthread_create(&workers_[worker_count_], &attributes, &start_worker,
                           this) != 0) {
          break; // fewer threads still finish the work
        }
        ++worker_count_;
      }
      pthread_attr_destroy(&attributes);
    }
  }

  // With --prove: how many jobs found no memory for their table (and do
  // not run); when that is every one, nothing can run.
  [[nodiscard]] int tables_lacking() const { return tables_lacking_; }
  [[nodiscard]] bool runnable() const {
    return tables_lacking_ == 0 || table_count_ != 0;
  }

  batch_pipeline(batch_pipeline const&) = delete;
  batch_pipeline& operator=(batch_pipeline const&) = delete;
  batch_pipeline(batch_pipeline&&) = delete;
  batch_pipeline& operator=(batch_pipeline&&) = delete;

  ~batch_pipeline() {
    stop();
    for (worker_range& range : ranges_) {
      pthread_mutex_destroy(&range.mutex);
    }
    pthread_cond_destroy(&work_done_);
    pthread_cond_destroy(&work_ready_);
    pthread_mutex_destroy(&mutex_);
    for (std::size_t table = 0; table < table_count_; ++table) {
      std::free(tables_[table]);
    }
  }

  // The chunk to fill next, for lines of file.
  chunk& open_chunk(std::string_view file) {
    if (current_ == none) {
      if (free_.empty()) {
        write_oldest();
      }
      current_ = free_.pop();
      slots_[current_].reset(file);
    }
    return slots_[current_];
  }

  // The run's input taken so far, in bytes, for the progress line; set
  // before each chunk is submitted, not at each line.
  void mark_taken(long long bytes) { consumed_ = bytes; }
  [[nodiscard]] long long taken() const { return consumed_; }
  void set_total(long long bytes) { progress_.set_total(bytes); }

  void submit() {
    if (current_ == none) {
      return;
    }
    std::size_t const slot = current_;
    current_ = none;
    slots_[slot].input_end = consumed_;
    in_order_.push(slot);
    if (worker_count_ == 0) {
      slots_[slot].process_all(request_, tables_[0]);
      write_oldest();
      return;
    }
    slots_[slot].open_pieces();
    pthread_mutex_lock(&mutex_);
    todo_.push(slot);
    pthread_mutex_unlock(&mutex_);
    pthread_cond_signal(&work_ready_);
  }

  // Writes everything submitted; false on a write error.
  bool finish() {
    submit();
    // No more lines will come: from now on a worker without work takes
    // over lines at once, since no later chunk can keep it busy.
    pthread_mutex_lock(&mutex_);
    all_submitted_ = true;
    pthread_mutex_unlock(&mutex_);
    pthread_cond_broadcast(&work_ready_);
    while (!in_order_.empty() && !failed_) {
      write_oldest();
    }
    progress_.update(positions_, consumed_, true);
    return !failed_;
  }

  [[nodiscard]] bool failed() const { return failed_; }
  [[nodiscard]] verdict_set verdicts() const { return worst_; }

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

  // A worker's lines go to its own store first and join their chunk's
  // output when the piece is done: the chunk's output may move as it
  // grows, so only one thread at a time may append to it.
  void work() {
    byte_store lines_done;
    // Lines of one game come in turn, and mostly to one worker.
    search_memory memory;
    search_table_holder const search_table(request_.analysis.capture_search ||
                                           request_.proof.prove);
    batch_request request = request_;
    request.analysis.memory = &memory;
    request.analysis.table = search_table.table();
    pthread_mutex_lock(&mutex_);
    std::size_t const index = started_++;
    worker_range& own = ranges_[index];
    request.proof_table = tables_[index];
    for (;;) {
      bool more = false;
      double retry_at = 0;
      if (!take_lines(own, more, retry_at)) {
        if (closing_) {
          break;
        }
        if (retry_at == 0) {
          pthread_cond_wait(&work_ready_, &mutex_);
        } else {
          double const whole = std::floor(retry_at);
          timespec const until{static_cast<time_t>(whole),
                               static_cast<long>((retry_at - whole) * 1e9)};
          pthread_cond_timedwait(&work_ready_, &mutex_, &until);
        }
        continue;
      }
      // An idle worker may take the next chunk, or from what is left of
      // these lines, or of the ones they were taken from, in time; it
      // wakes the next in turn.
      if (more) {
        pthread_cond_signal(&work_ready_);
      }
      pthread_mutex_unlock(&mutex_);

      chunk& into = slots_[own.slot];
      bool const taken_over = own.first != 0;
      byte_store& out = taken_over ? lines_done : into.output;
      lines_done.clear();
      verdict_set read = 0;
      std::size_t line = 0;
      while (own.take_next(line)) {
        read |= into.process(line, line + 1, request, out);
      }

      pthread_mutex_lock(&mutex_);
      // No one lowers end once next has reached it, and a piece has a line
      // at least: a chunk is submitted with one, and a worker that takes
      // over lines leaves the owner the one it is busy with or takes next.
      if (taken_over) {
        into.pieces[own.first] = {into.taken_output.size(), lines_done.size(),
                                  own.end, true};
        into.taken_output.append(lines_done.text());
      } else {
        into.pieces[0] = {0, into.output.size(), own.end, false};
      }
      into.worst |= read;
      into.finished += own.end - own.first;
      if (into.finished == into.lines.size()) {
        pthread_cond_signal(&work_done_);
      }
    }
    pthread_mutex_unlock(&mutex_);
  }

  // Under mutex_: new lines for a worker, the oldest chunk nobody took
  // yet, else the spare lines of the worker with the most of those that
  // have been at theirs for take_over_after; false when there are none.
  // more says whether lines are, or will be, left for another; retry_at,
  // when not 0, when some that are spare now can be taken over.
  bool take_lines(worker_range& own, bool& more, double& retry_at) {
    double const now = seconds_now();
    if (!todo_.empty()) {
      std::size_t const slot = todo_.pop();
      set_range(own, slot, 0, slots_[slot].lines.size(), now);
      more = !todo_.empty() || own.spare() != 0;
      return true;
    }
    for (;;) {
      worker_range* victim = nullptr;
      std::size_t most = 0;
      retry_at = 0;
      for (std::size_t index = 0; index < started_; ++index) {
        worker_range& other = ranges_[index];
        std::size_t const spare = &other == &own ? 0 : other.spare();
        double const ripe =
            all_submitted_ ? now : other.taken_at + take_over_after;
        if (spare != 0 && ripe > now) {
          retry_at = retry_at == 0 ? ripe : std::min(retry_at, ripe);
        } else if (spare > most) {
          most = spare;
          victim = &other;
        }
      }
      if (victim == nullptr) {
        return false;
      }
      // The owner may have gone on since: take what is spare now.
      pthread_mutex_lock(&victim->mutex);
      std::size_t const spare = victim->spare();
      std::size_t const end = victim->end.load(std::memory_order_relaxed);
      std::size_t const slot = victim->slot;
      victim->end.store(end - spare, std::memory_order_relaxed);
      more = victim->spare() != 0;
      pthread_mutex_unlock(&victim->mutex);
      if (spare != 0) {
        set_range(own, slot, end - spare, end, now);
        more = more || own.spare() != 0;
        return true;
      }
    }
  }

  static void set_range(worker_range& own, std::size_t slot, std::size_t first,
                        std::size_t end, double now) {
    pthread_mutex_lock(&own.mutex);
    own.slot = slot;
    own.first = first;
    own.taken_at = now;
    own.next = first;
    own.end = end;
    pthread_mutex_unlock(&own.mutex);
  }

  void write_oldest() {
    std::size_t const slot = in_order_.pop();
    chunk const& written = slots_[slot];
    if (worker_count_ != 0) {
      pthread_mutex_lock(&mutex_);
      while (written.finished != written.lines.size()) {
        pthread_cond_wait(&work_done_, &mutex_);
      }
      pthread_mutex_unlock(&mutex_);
    }
    if (!failed_ && !write_pieces(written)) {
      failed_ = true;
    }
    worst_ |= written.worst;
    positions_ += static_cast<long long>(written.lines.size());
    progress_.update(positions_, written.input_end, false);
    free_.push(slot);
  }

  // A chunk's output in line order, with one writev for all its pieces
  // (pieces that lie in order in the output are one part), through short
  // writes and interruptions; false when standard output refuses it.
  bool write_pieces(chunk const& written) {
    std::size_t parts = 0;
    for (std::size_t line = 0; line < written.lines.size();
         line = written.pieces[line].end) {
      piece_entry const& piece = written.pieces[line];
      byte_store const& store =
          piece.taken_over ? written.taken_output : written.output;
      // writev's parts are not const, but it only reads them.
      char* const start = const_cast<char*>(store.data()) + piece.offset;
      if (parts != 0 && static_cast<char*>(gathered_[parts - 1].iov_base) +
                                gathered_[parts - 1].iov_len ==
                            start) {
        gathered_[parts - 1].iov_len += piece.length;
      } else {
        gathered_[parts++] = {start, piece.length};
      }
    }
    iovec* part = gathered_.data();
    while (parts != 0) {
      ssize_t const sent = ::writev(1, part, static_cast<int>(parts));
      if (sent < 0) {
        if (errno == EINTR) {
          continue;
        }
        return false;
      }
      auto left = static_cast<std::size_t>(sent);
      while (parts != 0 && left >= part->iov_len) {
        left -= part->iov_len;
        ++part;
        --parts;
      }
      if (left != 0) {
        part->iov_base = static_cast<char*>(part->iov_base) + left;
        part->iov_len -= left;
      }
    }
    return true;
  }

  std::array<chunk, most_slots> slots_{};
  std::array<pthread_t, most_jobs> workers_{};
  std::array<worker_range, most_jobs> ranges_{}; // each under its mutex
  std::array<iovec, chunk_lines> gathered_{};
  std::array<proof_game_table*, most_jobs> tables_{}; // null without --prove
  std::size_t table_count_ = 0;
  int tables_lacking_ = 0;
  slot_ring free_;
  slot_ring in_order_;
  slot_ring todo_; // chunks with lines nobody took yet, under mutex_
  pthread_mutex_t mutex_ = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t work_ready_{}; // on CLOCK_MONOTONIC
  pthread_cond_t work_done_ = PTHREAD_COND_INITIALIZER;
  progress_line progress_;
  std::size_t slot_count_;
  std::size_t current_ = none;
  std::size_t worker_count_ = 0;
  std::size_t started_ = 0; // workers that have a range, under mutex_
  long long positions_ = 0;
  long long consumed_ = 0;
  batch_request request_;
  bool closing_ = false;       // under mutex_
  bool all_submitted_ = false; // under mutex_
  bool failed_ = false;
  verdict_set worst_ = 0;
};

// "cannot read NAME: it ended after 1000 of its 2000 bytes".
int refuse_short_read(batch_file const& file, std::size_t got, off_t expected) {
  std::array<char, 64> storage{};
  text_buffer counts(storage.data(), storage.size());
  counts.put_number(static_cast<long long>(got));
  counts.put(" of its ");
  counts.put_number(static_cast<long long>(expected));
  counts.put(" bytes");
  std::array<char, 768> name_storage{};
  text_buffer name(name_storage.data(), name_storage.size());
  put_escaped(message_name(file), name);
  return refuse(
      {"cannot read ", name.text(), ": it ended after ", counts.text()});
}

// Reads one file's lines into chunks; false on a read error or a read
// that ended short of the size the file had, after the output of the
// lines before it.
bool read_file(batch_file const& file, std::string_view json_name,
               batch_pipeline& pipeline, int& status) {
  // A regular file's end must come where its size says; a reader that
  // stops short has lost lines, whatever the cause.
  struct stat kind {};
  off_t expected = -1;
  if (::fstat(file.descriptor, &kind) == 0 && S_ISREG(kind.st_mode)) {
    off_t const offset = ::lseek(file.descriptor, 0, SEEK_CUR);
    expected = offset < 0 ? -1 : kind.st_size - offset;
  }
  line_reader reader(file.descriptor);
  long long const before = pipeline.taken(); // by the files before it
  long long number = 0;
  std::string_view line;
  for (;;) {
    line_status const got = reader.next(line);
    if (got == line_status::end) {
      break;
    }
    if (got == line_status::read_error) {
      pipeline.finish();
      pipeline.stop();
      status =
          refuse_file(file_failure::read, message_name(file), reader.error());
      return false;
    }
    ++number;
    bool const too_long = got == line_status::too_long;
    if (passed_over(got, line)) {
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
      pipeline.mark_taken(before +
                          static_cast<long long>(reader.bytes_taken()));
      pipeline.submit();
    }
    if (pipeline.failed()) {
      return true;
    }
  }
  pipeline.mark_taken(before + static_cast<long long>(reader.bytes_taken()));
  pipeline.submit();
  if (expected >= 0 &&
      reader.bytes_read() < static_cast<std::size_t>(expected)) {
    pipeline.finish();
    pipeline.stop();
    status = refuse_short_read(file, reader.bytes_read(), expected);
    return false;
  }
  return true;
}

// With --prove, memory for fewer tables than jobs: the run goes on with
// as many jobs as have one, and says so, since it runs slower than asked.
void report_fewer_jobs(int jobs, int lacking) {
  std::array<char, 160> storage{};
  text_buffer message(storage.data(), storage.size());
  message.put("--prove: no memory for ");
  message.put_number(lacking);
  message.put(" of the ");
  message.put_number(jobs);
  message.put(" proof-game tables; running ");
  message.put_number(jobs - lacking);
  message.put(jobs - lacking == 1 ? " job" : " jobs");
  static_cast<void>(refuse({message.text()}));
}

// The bytes left to read in all the files, or -1 when one of them is not a
// regular file (or a FIFO not opened yet): its size is not known.
long long input_size(plain_store<batch_file> const& files) {
  long long total = 0;
  for (batch_file const& file : files) {
    struct stat kind {};
    if (file.descriptor < 0 || ::fstat(file.descriptor, &kind) != 0 ||
        !S_ISREG(kind.st_mode)) {
      return -1;
    }
    off_t const offset = ::lseek(file.descriptor, 0, SEEK_CUR);
    total += static_cast<long long>(kind.st_size - (offset < 0 ? 0 : offset));
  }
  return total;
}

int online_jobs() {
  long const online = sysconf(_SC_NPROCESSORS_ONLN);
  return online < 1 ? 1
                    : static_cast<int>(online > most_jobs ? most_jobs : online);
}

// The pipeline over every file, once they are all open; the status.
int read_files(plain_store<batch_file>& files, batch_options const& options,
               batch_request const& request) {
  bool const named = files.size() > 1;
  // Large (a slot per possible job), so on the heap, not the stack.
  void* const memory = std::malloc(sizeof(batch_pipeline));
  if (memory == nullptr) {
    std::abort();
  }
  int const pipeline_jobs = options.jobs == 0 ? online_jobs() : options.jobs;
  batch_pipeline& pipeline =
      *new (memory) batch_pipeline(request, pipeline_jobs, options.progress);
  if (!pipeline.runnable()) {
    pipeline.~batch_pipeline();
    std::free(memory);
    return refuse_proof_table(pipeline_jobs);
  }
  if (pipeline.tables_lacking() != 0) {
    report_fewer_jobs(pipeline_jobs, pipeline.tables_lacking());
  }
  if (options.progress) {
    pipeline.set_total(input_size(files));
  }
  bool written = true;
  if (options.format == batch_format::tsv) {
    written =
        write_all(1, tsv_header(named, options.keys, request.proof.prove));
  }
  int status = 0;
  bool read = true;
  for (std::size_t index = 0; index < files.size() && read; ++index) {
    if (!written || pipeline.failed()) {
      break;
    }
    batch_file& file = files[index];
    if (!open_at_use(file, status)) {
      pipeline.finish();
      pipeline.stop();
      read = false;
      break;
    }
    read = read_file(file,
                     named ? std::string_view(file.name) : std::string_view(),
                     pipeline, status);
  }
  // A failed read has written what came before it already.
  written = (read ? pipeline.finish() : !pipeline.failed()) && written;
  line_verdict const worst = worst_in(pipeline.verdicts());
  pipeline.~batch_pipeline();
  std::free(memory);
  if (!read) {
    return status;
  }
  if (!written) {
    return fail_to_write();
  }
  if (options.verdict_status) {
    return static_cast<int>(worst);
  }
  return worst == line_verdict::not_a_fen ? 1 : 0;
}

} // namespace

int run_batch(batch_options const& options, analysis_settings const& analysis,
              proof_settings const& proof) {
  plain_store<char const*> standard_input;
  if (options.files.size() == 0) {
    standard_input.push_back("-");
  }
  // Every file is checked before anything is written, so that a misspelt
  // name costs no partial output.
  plain_store<batch_file> files;
  int status = 0;
  if (!open_batch_files(options.files.size() == 0 ? standard_input
                                                  : options.files,
                        files, status)) {
    return status;
  }
  status = read_files(files, options,
                      batch_request{options.format, analysis, options.keys,
                                    proof, nullptr, options.explain});
  close_batch_files(files);
  return status;
}

} // namespace wendle
