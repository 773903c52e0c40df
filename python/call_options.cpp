#include "call_options.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <thread>

namespace wendle {

namespace {

// The work limit's range, as --search-limit's.
constexpr long long most_search_limit = 1000000000000;

struct form_layout {
  char const* name;
  char const* format; // PyArg_ParseTupleAndKeywords's, the name after ':'
  std::array<char const*, 6> keywords;
};

constexpr std::array<form_layout, 3> layouts{{
    {"analyse",
     "O|$Opp:analyse",
     {"fen", "search_limit", "capture_search", "retractions", nullptr}},
    {"analyse_many",
     "O|O$Opp:analyse_many",
     {"fens", "jobs", "search_limit", "capture_search", "retractions",
      nullptr}},
    {"verdicts",
     "O|O$Opp:verdicts",
     {"fens", "jobs", "search_limit", "capture_search", "retractions",
      nullptr}},
}};

// A whole number from least to most, or a Python error naming what it is
// for (or_none: None is allowed too, and read by the caller). A bool is
// refused: True for a count is a slip, not a 1. The value is quoted only
// when it is a number of a sensible size, so that a message never repeats
// a huge input.
bool read_whole(PyObject* value, char const* function, char const* what,
                bool or_none, long long least, long long most, long long& out) {
  char const* const none_too = or_none ? " or None" : "";
  if (PyBool_Check(value) != 0 || PyIndex_Check(value) == 0) {
    PyErr_Format(PyExc_TypeError, "%s: %s must be an int%s, not %s", function,
                 what, none_too, Py_TYPE(value)->tp_name);
    return false;
  }
  PyObject* const number = PyNumber_Index(value);
  if (number == nullptr) {
    return false;
  }
  int overflow = 0;
  long long const read = PyLong_AsLongLongAndOverflow(number, &overflow);
  Py_DECREF(number);
  if (read == -1 && PyErr_Occurred() != nullptr) {
    return false;
  }
  if (overflow != 0) {
    PyErr_Format(PyExc_ValueError,
                 "%s: %s must be a whole number from %lld to %lld%s, not a "
                 "number that large",
                 function, what, least, most, none_too);
    return false;
  }
  if (read < least || read > most) {
    PyErr_Format(PyExc_ValueError,
                 "%s: %s must be a whole number from %lld to %lld%s, not "
                 "%lld",
                 function, what, least, most, none_too, read);
    return false;
  }
  out = read;
  return true;
}

} // namespace

bool read_call(call_form form, PyObject* args, PyObject* kwargs,
               call_options& options) {
  form_layout const& layout = layouts[static_cast<unsigned char>(form)];
  // The C API takes the keyword list as char**, and only reads it.
  auto** const keywords = const_cast<char**>(layout.keywords.data());
  PyObject* jobs = Py_None;
  PyObject* limit = nullptr;
  int capture_search = 1;
  int retractions = 1;
  bool const parsed =
      form == call_form::analyse
          ? PyArg_ParseTupleAndKeywords(args, kwargs, layout.format, keywords,
                                        &options.positions, &limit,
                                        &capture_search, &retractions) != 0
          : PyArg_ParseTupleAndKeywords(args, kwargs, layout.format, keywords,
                                        &options.positions, &jobs, &limit,
                                        &capture_search, &retractions) != 0;
  if (!parsed) {
    return false;
  }
  options.analysis.capture_search = capture_search != 0;
  options.analysis.last_move = retractions != 0;
  if (limit != nullptr) {
    long long read = 0;
    if (!read_whole(limit, layout.name, "search_limit", false, 1,
                    most_search_limit, read)) {
      return false;
    }
    options.analysis.search_limit = static_cast<std::int64_t>(read);
  }
  if (form == call_form::analyse) {
    return true;
  }
  // The count of cores is read from the system at each call, so only for
  // the forms that start threads.
  if (jobs == Py_None) {
    unsigned const cores = std::thread::hardware_concurrency();
    options.jobs = std::clamp(cores, 1U, most_jobs);
    return true;
  }
  long long read = 0;
  if (!read_whole(jobs, layout.name, "jobs", true, 1, most_jobs, read)) {
    return false;
  }
  options.jobs = static_cast<unsigned>(read);
  return true;
}

} // namespace wendle
