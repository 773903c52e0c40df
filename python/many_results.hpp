// The iterator analyse_many and verdicts return: results in input order,
// the positions analysed on worker threads with the GIL released.
#pragma once

#include "result_dicts.hpp"

#include <pybind11/pybind11.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <string>
#include <string_view>
#include <vector>

namespace wendle {

class many_results {
public:
  many_results(pybind11::object source, unsigned jobs,
               analysis_settings const& settings, result_kind kind);
  // Held where it was made: its workers point into its blocks.
  many_results(many_results const&) = delete;
  many_results& operator=(many_results const&) = delete;
  many_results(many_results&&) = delete;
  many_results& operator=(many_results&&) = delete;
  ~many_results();

  // The next result, or no object at the end: a dict, or a Verdict for
  // verdicts, where input that is not a FEN is a value like any other.
  pybind11::object next();

  // For Python's cycle collector: every object the results hold.
  int visit_objects(visitproc visit, void* arg) const;
  // Lets go of every object the results hold once the workers are done,
  // and ends them: how the collector breaks a cycle through the
  // iterable, and what the end does to free what it held at once.
  void release();

private:
  // One position of a block. The str is kept so that its text can be read
  // with the GIL released; refused or raised hold what the position gives
  // instead of a result, in its place.
  struct pending {
    pybind11::object holder;
    std::string_view text;
    std::optional<std::string> refused;
    std::optional<pybind11::error_already_set> raised;
    analysed_position analysed;
  };
  struct block {
    std::vector<pending> items;
    std::size_t count = 0;
    std::atomic<std::size_t> cursor = 0; // the next position to analyse
    bool in_flight = false;
  };

  static void forget(pending& item);
  void take(block& into);
  void start(block& work);
  void work_through(block& work) const;
  static pybind11::object verdict_of(pending const& item);
  void settle(block& work);
  void finish(block& work);
  void let_go();
  void serve(unsigned seen);
  // What a new worker is handed: its results, and the round it starts in.
  struct worker_start {
    many_results* results;
    unsigned seen;
  };
  static void* run_worker(void* start);
  block& in_hand() { return blocks_[hand_]; }
  block& ahead() { return blocks_[hand_ ^ 1U]; }

  pybind11::object source_;
  bool source_done_ = false;
  std::size_t jobs_;
  analysis_settings settings_;
  result_kind kind_;
  // Two blocks: the workers analyse the one ahead while the one in hand
  // becomes dicts.
  std::array<block, 2> blocks_;
  std::size_t hand_ = 0;
  std::size_t next_ = 0; // the next position in hand to give
  bool busy_ = false;

  // The workers, started at the first block and kept to the last. Each
  // block is one round: start opens it, and every worker reports done
  // once the block's positions are all taken.
  std::vector<pthread_t> workers_;
  std::mutex lock_;
  std::condition_variable woken_, round_done_;
  block* round_ = nullptr;
  unsigned rounds_ = 0;
  std::size_t working_ = 0;
  bool closing_ = false;
};

} // namespace wendle
