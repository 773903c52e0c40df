#include "call_options.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <thread>

namespace wendle {

namespace {

// The work limits' ranges, as --search-limit's and --proof-limit's.
constexpr long long most_search_limit = 1000000000000;
constexpr long long most_proof_limit = 1000000000000;

struct form_layout {
  char const* name;
  char const* format; // PyArg_ParseTupleAndKeywords's, the name after ':'
  std::array<char const*, 8> keywords;
};

// Each form's own arguments first, then the search keywords, in the order
// read_call takes them.
constexpr std::array<form_layout, 4> layouts{{
    {"analyse",
     "O|$OOOOO:analyse",
     {"fen", "search_limit", "capture_search", "retractions", "always_search",
      "explain", nullptr}},
    {"analyse_many",
     "O|O$OOOO:analyse_many",
     {"fens", "jobs", "search_limit", "capture_search", "retractions",
      "always_search", nullptr}},
    {"verdicts",
     "O|O$OOOO:verdicts",
     {"fens", "jobs", "search_limit", "capture_search", "retractions",
      "always_search", nullptr}},
    {"prove",
     "O|$OOOOO:prove",
     {"fen", "limit", "search_limit", "capture_search", "retractions",
      "always_search", nullptr}},
}};

// A keyword that is a switch takes True or False alone: any other value,
// "false" above all, would be read by its truth and mean the opposite of
// what it says.
bool read_switch(PyObject* value, char const* function, char const* what,
                 bool& out) {
  if (value == nullptr) {
    return true;
  }
  if (PyBool_Check(value) == 0) {
    PyErr_Format(PyExc_TypeError, "%s: %s must be a bool, not %s", function,
                 what, Py_TYPE(value)->tp_name);
    return false;
  }
  out = value == Py_True;
  return true;
}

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
  PyObject* proof_limit = nullptr;
  PyObject* limit = nullptr;
  PyObject* capture_search = nullptr;
  PyObject* retractions = nullptr;
  PyObject* always_search = nullptr;
  PyObject* explain = nullptr;
  bool parsed = false;
  switch (form) {
  case call_form::analyse:
    parsed = PyArg_ParseTupleAndKeywords(args, kwargs, layout.format, keywords,
                                         &options.positions, &limit,
                                         &capture_search, &retractions,
                                         &always_search, &explain) != 0;
    break;
  case call_form::analyse_many:
  case call_form::verdicts:
    parsed = PyArg_ParseTupleAndKeywords(args, kwargs, layout.format, keywords,
                                         &options.positions, &jobs, &limit,
                                         &capture_search, &retractions,
                                         &always_search) != 0;
    break;
  case call_form::prove:
    parsed = PyArg_ParseTupleAndKeywords(args, kwargs, layout.format, keywords,
                                         &options.positions, &proof_limit,
                                         &limit, &capture_search, &retractions,
                                         &always_search) != 0;
    break;
  }
  if (!parsed ||
      !read_switch(capture_search, layout.name, "capture_search",
                   options.analysis.capture_search) ||
      !read_switch(retractions, layout.name, "retractions",
                   options.analysis.last_move) ||
      !read_switch(always_search, layout.name, "always_search",
                   options.analysis.search_always) ||
      !read_switch(explain, layout.name, "explain", options.explain)) {
    return false;
  }
  if (limit != nullptr) {
    long long read = 0;
    if (!read_whole(limit, layout.name, "search_limit", false, 1,
                    most_search_limit, read)) {
      return false;
    }
    options.analysis.search_limit = static_cast<std::int64_t>(read);
  }
  if (proof_limit != nullptr) {
    long long read = 0;
    if (!read_whole(proof_limit, layout.name, "limit", false, 1,
                    most_proof_limit, read)) {
      return false;
    }
    options.proof_limit = static_cast<std::int64_t>(read);
  }
  // A proof-game search comes with the rank check of the capture
  // sequences, as the program's --prove does.
  if (form == call_form::prove) {
    options.analysis.capture_ranks = true;
  }
  if (form == call_form::analyse || form == call_form::prove) {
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
