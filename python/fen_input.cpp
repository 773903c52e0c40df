#include "fen_input.hpp"

#include <array>

namespace wendle {

namespace py = pybind11;

namespace {

constexpr bool trailing(char character) {
  return character == ' ' || character == '\t' || character == '\n' ||
         character == '\r';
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
  std::string_view text(bytes, static_cast<std::size_t>(size));
  // A line as a file gives it: --batch reads blanks after the fields, and
  // drops the line end and a carriage return before it.
  while (!text.empty() && trailing(text.back())) {
    text.remove_suffix(1);
  }
  return {std::move(holder), text};
}

} // namespace

fen_input fen_input_of(py::handle object) {
  if (PyUnicode_Check(object.ptr()) != 0) {
    return text_of(py::reinterpret_borrow<py::object>(object));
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
  throw fen_failure{"not a FEN: a str, or an object with a fen() method, "
                    "is wanted"};
}

std::string describe(fen_error const& error) {
  std::array<char, 256> storage{};
  text_buffer out(storage.data(), storage.size());
  describe_fen_error(error, out);
  return std::string(out.text());
}

} // namespace wendle
