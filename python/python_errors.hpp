// How a C++ failure becomes the Python exception a caller sees, for the
// module's functions and the results' __next__, which Python calls as C.
#pragma once

#include <Python.h>

namespace wendle {

// Made once, when the module is: the type FenError raises as.
void set_fen_error_type(PyObject* type);
PyObject* fen_error_type();

// Called inside a catch block: sets the Python error for what was thrown.
// A fen_failure becomes FenError, an error Python raised is restored, one
// of pybind11's value or type errors becomes its Python kind.
void set_python_error() noexcept;

} // namespace wendle
