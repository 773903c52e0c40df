#include "many_results.hpp"

#include "cli/thread_stack.hpp"
#include "fen_input.hpp"
#include "verdict_values.hpp"

#include <algorithm>
#include <utility>

namespace wendle {

namespace py = pybind11;

namespace {

// Positions a worker takes at a time: enough to make taking them cheap,
// few enough that a slow position does not leave the others idle.
constexpr std::size_t positions_a_take = 16;
// Positions a block holds for each job.
constexpr std::size_t positions_a_job = 512;

// What Py_VISIT does for one object, as a function.
int visit_object(py::handle object, visitproc visit, void* arg) {
  return object ? visit(object.ptr(), arg) : 0;
}

int visit_error(py::error_already_set const& error, visitproc visit,
                void* arg) {
  int status = visit_object(error.type(), visit, arg);
  if (status == 0) {
    status = visit_object(error.value(), visit, arg);
  }
  if (status == 0) {
    status = visit_object(error.trace(), visit, arg);
  }
  return status;
}

} // namespace

void many_results::forget(pending& item) {
  item.holder = py::object();
  item.text = {};
  item.refused.reset();
  item.raised.reset();
}

many_results::many_results(py::object source, unsigned jobs,
                           analysis_settings const& settings, result_kind kind)
    : source_(std::move(source)), jobs_(jobs == 0 ? 1 : jobs),
      settings_(settings), kind_(kind) {}

many_results::~many_results() {
  {
    std::lock_guard const held(lock_);
    closing_ = true;
  }
  woken_.notify_all();
  // The workers never take the GIL, so waiting for them holding it is safe.
  for (pthread_t const worker : workers_) {
    pthread_join(worker, nullptr);
  }
}

void* many_results::run_worker(void* start) {
  worker_start const given = *static_cast<worker_start*>(start);
  delete static_cast<worker_start*>(start);
  given.results->serve(given.seen);
  return nullptr;
}

// A worker: each round after the one it was started in, works through the
// block, then says so.
void many_results::serve(unsigned seen) {
  for (;;) {
    block* work = nullptr;
    {
      std::unique_lock held(lock_);
      woken_.wait(held, [&] { return closing_ || rounds_ != seen; });
      if (closing_) {
        return;
      }
      seen = rounds_;
      work = round_;
    }
    work_through(*work);
    std::lock_guard const held(lock_);
    if (--working_ == 0) {
      round_done_.notify_one();
    }
  }
}

// Takes the next block's positions from the iterable, under the GIL. An
// error the iterable raises ends it, in its place after the positions
// before it.
void many_results::take(block& into) {
  // What the block held before goes, so that nothing outlives its place.
  for (std::size_t index = 0; index < into.count; ++index) {
    forget(into.items[index]);
  }
  into.count = 0;
  std::size_t const wanted = positions_a_job * jobs_;
  if (into.items.size() < wanted) {
    into.items.resize(wanted);
  }
  while (into.count < wanted && !source_done_) {
    pending& item = into.items[into.count];
    PyObject* const taken = PyIter_Next(source_.ptr());
    if (taken == nullptr) {
      source_done_ = true;
      if (PyErr_Occurred() != nullptr) {
        item.raised.emplace();
        ++into.count;
      }
      break;
    }
    py::object const object = py::reinterpret_steal<py::object>(taken);
    try {
      fen_input input = fen_input_of(object);
      item.holder = std::move(input.holder);
      item.text = input.text;
    } catch (fen_failure& failure) {
      item.refused = std::move(failure.message);
    } catch (py::error_already_set& raised) {
      // A fen() method that raised: its error, in its place.
      item.raised.emplace(std::move(raised));
    }
    ++into.count;
  }
}

void many_results::work_through(block& work) const {
  // Positions of one game come in turn and share most searches.
  search_memory memory;
  analysis_settings settings = settings_;
  settings.memory = &memory;
  for (;;) {
    std::size_t const first = work.cursor.fetch_add(positions_a_take);
    if (first >= work.count) {
      return;
    }
    std::size_t const last = std::min(work.count, first + positions_a_take);
    for (std::size_t index = first; index < last; ++index) {
      pending& item = work.items[index];
      if (!item.refused && !item.raised) {
        analyse_text(item.text, settings, kind_, item.analysed);
      }
    }
  }
}

void many_results::start(block& work) {
  // Threads are started as blocks first need them, so that a few
  // positions cost a few threads.
  std::size_t const takes =
      (work.count + positions_a_take - 1) / positions_a_take;
  // POSIX threads, for a stack of the size the program gives its own: a
  // std::thread's is the process's limit (ulimit -s), which may be far
  // too small for the capture search. Fewer threads than asked for:
  // finish works through what is left.
  pthread_attr_t attributes{};
  if (pthread_attr_init(&attributes) == 0) {
    pthread_attr_setstacksize(&attributes, thread_stack_bytes);
    while (workers_.size() < std::min(jobs_, takes)) {
      auto* const start = new worker_start{this, rounds_};
      pthread_t worker{};
      if (pthread_create(&worker, &attributes, &run_worker, start) != 0) {
        delete start;
        break;
      }
      workers_.push_back(worker);
    }
    pthread_attr_destroy(&attributes);
  }
  work.cursor = 0;
  work.in_flight = true;
  {
    std::lock_guard const held(lock_);
    round_ = &work;
    ++rounds_;
    working_ = workers_.size();
  }
  woken_.notify_all();
}

// Works through what is left of the block and waits for the workers.
void many_results::settle(block& work) {
  work_through(work);
  std::unique_lock held(lock_);
  round_done_.wait(held, [this] { return working_ == 0; });
  work.in_flight = false;
}

// The same with the GIL released, for other Python threads to run.
void many_results::finish(block& work) {
  py::gil_scoped_release const unlocked;
  settle(work);
}

int many_results::visit_objects(visitproc visit, void* arg) const {
  int status = visit_object(source_, visit, arg);
  for (block const& work : blocks_) {
    for (std::size_t index = 0; status == 0 && index < work.count; ++index) {
      pending const& item = work.items[index];
      status = visit_object(item.holder, visit, arg);
      if (status == 0 && item.raised) {
        status = visit_error(*item.raised, visit, arg);
      }
    }
  }
  return status;
}

void many_results::release() {
  if (!busy_) { // in use, it is not garbage, and next() lets go at the end
    let_go();
  }
}

void many_results::let_go() {
  // The GIL stays held: the collector may be what called.
  for (block& work : blocks_) {
    if (work.in_flight) {
      settle(work);
    }
  }
  {
    std::lock_guard const held(lock_);
    closing_ = true;
  }
  woken_.notify_all();
  for (pthread_t const worker : workers_) {
    pthread_join(worker, nullptr);
  }
  workers_.clear();
  source_done_ = true;
  source_ = py::object();
  for (block& work : blocks_) {
    for (std::size_t index = 0; index < work.count; ++index) {
      forget(work.items[index]);
    }
    work.count = 0;
  }
  next_ = 0;
}

py::object many_results::next() {
  if (busy_) {
    throw py::value_error("analyse_many: already giving a result");
  }
  busy_ = true;
  struct not_busy {
    bool& flag;
    explicit not_busy(bool& busy) : flag(busy) {}
    not_busy(not_busy const&) = delete;
    not_busy& operator=(not_busy const&) = delete;
    not_busy(not_busy&&) = delete;
    not_busy& operator=(not_busy&&) = delete;
    ~not_busy() { flag = false; }
  } const idle_again{busy_};

  while (next_ == in_hand().count) {
    if (!ahead().in_flight) {
      if (source_done_) {
        let_go();
        return {};
      }
      take(ahead());
      start(ahead());
    }
    finish(ahead());
    hand_ ^= 1U;
    next_ = 0;
    // The next block is analysed while this one becomes dicts.
    if (!source_done_) {
      take(ahead());
      start(ahead());
    }
  }
  pending& item = in_hand().items[next_++];
  if (item.raised) {
    throw py::error_already_set(*std::exchange(item.raised, std::nullopt));
  }
  if (kind_ == result_kind::verdicts) {
    return verdict_of(item);
  }
  if (item.refused) {
    throw fen_failure{*item.refused};
  }
  if (!item.analysed.reading.ok()) {
    throw fen_failure{describe(item.analysed.reading.error)};
  }
  return result_dict(item.analysed, item.holder);
}

py::object many_results::verdict_of(pending const& item) {
  if (item.refused || !item.analysed.reading.ok()) {
    return verdict_value(error_flag);
  }
  return verdict_value(verdict_flags(item.analysed.analysis));
}

} // namespace wendle
