/*
 * Sorts the C++ exception being handled by type and sets the matching Python error, with input
 * failures raised as the class stored beforehand.
 */
#include "python_errors.hpp"

#include "fen_input.hpp"

#include <pybind11/pybind11.h>

#include <exception>
#include <new>

namespace wendle {

namespace py = pybind11;

namespace {

// No reference is taken here, so the type must be kept alive elsewhere.
PyObject* fen_error_class = nullptr;

} // namespace

void set_fen_error_type(PyObject* type) {
  fen_error_class = type;
}

PyObject* fen_error_type() {
  return fen_error_class;
}

void set_python_error() noexcept {
  try {
    throw;
  } catch (fen_failure const& failure) {
    PyErr_SetString(fen_error_class, failure.message.c_str());
  } catch (py::error_already_set& raised) {
    raised.restore();
  } catch (py::builtin_exception const& refused) {
    // Derives from std::exception, so caught before it; otherwise a ValueError would surface as
    // RuntimeError.
    refused.set_error();
  } catch (std::bad_alloc const&) {
    PyErr_NoMemory();
  } catch (std::exception const& failure) {
    PyErr_SetString(PyExc_RuntimeError, failure.what());
  } catch (...) {
    PyErr_SetString(PyExc_RuntimeError, "wendle: an unknown C++ failure");
  }
}

} // namespace wendle
