// The arguments analyse, analyse_many, verdicts and prove share, read and
// checked in one place: the position or positions, jobs for the many
// forms, explain for analyse, the proof limit for prove, and the keywords
// of the program's search options.
#pragma once

#include <wendle/analyse_position.hpp>
#include <wendle/proof_game.hpp>

#include <Python.h>

#include <cstdint>

namespace wendle {

struct call_options {
  PyObject* positions = nullptr; // borrowed from the call's arguments
  analysis_settings analysis;
  unsigned jobs = 0;    // for the many forms; 0 until read
  bool explain = false; // analyse: the explanation too
  std::int64_t proof_limit = default_proof_limit; // prove: the search's limit
};

enum class call_form : unsigned char { analyse, analyse_many, verdicts, prove };

// The most threads the many forms start, as --batch allows: a block holds
// 512 positions a job, so a larger count asks for memory no one means to
// spend.
inline constexpr unsigned most_jobs = 512;

// Reads a call's arguments into options; false with a Python error set
// (TypeError for a wrong kind of value or argument, a switch that is not
// a bool among them; ValueError for a number out of range; naming the
// function and the argument).
bool read_call(call_form form, PyObject* args, PyObject* kwargs,
               call_options& options);

} // namespace wendle
