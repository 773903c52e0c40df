#include "fen_input.hpp"

#include <array>

namespace wendle {

namespace py = pybind11;

namespace {

constexpr bool trailing(char character) {
  return character == ' ' || character == '\t' || character == '\n' ||
         character == '\r';
}

// A line as a file gives it: --batch reads blanks after the fields, and
// drops the line end and a carriage return before it.
fen_input line_of(py::object holder, char const* bytes, Py_ssize_t size) {
  std::string_view text(bytes, static_cast<std::size_t>(size));
  while (!text.empty() && trailing(text.back())) {
    text.remove_suffix(1);
  }
  return {std::move(holder), text};
}

fen_input text_of(py::object holder) {
  Py_ssize_t size = 0;
  // For an ASCII str this is the str's own storage, copied nowhere.
  char const* const bytes = PyUnicode_AsUTF8AndSize(holder.ptr(), &size);
  if (bytes == nullptr) {
    // A lone surrogate has no UTF-8 form; it is bad input like any other.
    PyErr_Clear();
    throw fen_failure{"not a FEN: the text is not valid Unicode"};
  }
  return line_of(std::move(holder), bytes, size);
}

// The bytes as --batch reads them, undecoded: a byte that is not ASCII is
// not in any FEN, and reading names it.
fen_input bytes_of(py::object holder) {
  if (PyByteArray_Check(holder.ptr()) != 0) {
    // Another thread may resize a bytearray while the GIL is released, so
    // it is read from a bytes copy that nothing else holds.
    holder = py::reinterpret_steal<py::object>(
        PyBytes_FromStringAndSize(PyByteArray_AS_STRING(holder.ptr()),
                                  PyByteArray_GET_SIZE(holder.ptr())));
    if (!holder) {
      throw py::error_already_set();
    }
  }
  char const* const bytes = PyBytes_AS_STRING(holder.ptr());
  Py_ssize_t const size = PyBytes_GET_SIZE(holder.ptr());
  return line_of(std::move(holder), bytes, size);
}

} // namespace

fen_input fen_input_of(py::handle object) {
  if (PyUnicode_Check(object.ptr()) != 0) {
    return text_of(py::reinterpret_borrow<py::object>(object));
  }
  if (PyBytes_Check(object.ptr()) != 0 ||
      PyByteArray_Check(object.ptr()) != 0) {
    return bytes_of(py::reinterpret_borrow<py::object>(object));
  }
  // A fen that is not a method is no fen() method: bad input, not a call
  // that fails.
  if (py::hasattr(object, "fen")) {
    py::object const method = object.attr("fen");
    if (PyCallable_Check(method.ptr()) != 0) {
      py::object text = method();
      if (PyUnicode_Check(text.ptr()) != 0) {
        return text_of(std::move(text));
      }
    }
  }
  throw fen_failure{"not a FEN: a str or bytes, or an object with a fen() "
                    "method, is wanted"};
}

std::string describe(fen_error const& error) {
  std::array<char, 256> storage{};
  text_buffer out(storage.data(), storage.size());
  describe_fen_error(error, out);
  return std::string(out.text());
}

} // namespace wendle
