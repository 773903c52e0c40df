#include "verdict_values.hpp"

#include <array>
#include <cctype>
#include <string>

namespace wendle {

namespace py = pybind11;

namespace {

constexpr unsigned all_flags = error_flag << 1U;

// The type, and each value as it is first given; kept for the life of the
// process and never released, as the result strings are, so that nothing
// drops a reference after the interpreter has gone.
struct verdict_store {
  PyObject* type = nullptr;
  std::array<PyObject*, all_flags> values{};
};

verdict_store& store() {
  static auto* const made = new verdict_store();
  return *made;
}

std::string member_name(std::string_view code) {
  std::string name;
  for (char const character : code) {
    name += character == '-' ? '_'
                             : static_cast<char>(std::toupper(
                                   static_cast<unsigned char>(character)));
  }
  return name;
}

} // namespace

void add_verdict_type(py::module_& module) {
  py::list members;
  members.append(py::make_tuple("POSSIBLE", 0));
  unsigned reasons = 0;
  for (reason_entry const& entry : reason_table) {
    members.append(py::make_tuple(member_name(entry.code),
                                  unsigned{reason_bit(entry.which)}));
    reasons |= reason_bit(entry.which);
  }
  members.append(py::make_tuple("UNDECIDED", undecided_flag));
  members.append(py::make_tuple("ERROR", error_flag));
  // Any reason at all: verdict & Verdict.IMPOSSIBLE.
  members.append(py::make_tuple("IMPOSSIBLE", reasons));
  py::object const type = py::module_::import("enum").attr("IntFlag")(
      "Verdict", members, py::arg("module") = "wendle",
      py::arg("qualname") = "Verdict");
  type.attr("__doc__") =
      "What verdicts gives for a position: a flag of each reason that "
      "proves it impossible (Verdict.IMPOSSIBLE holds them all), UNDECIDED "
      "when a check ran out of work, ERROR for input that is not a FEN, "
      "POSSIBLE (0) when no contradiction was found.";
  store().type = type.inc_ref().ptr();
  module.add_object("Verdict", type);
}

unsigned verdict_flags(position_analysis const& analysis) {
  return analysis.reasons | (analysis.undecided != 0 ? undecided_flag : 0U);
}

py::object verdict_value(unsigned flags) {
  verdict_store& made = store();
  PyObject*& value = made.values[flags];
  if (value == nullptr) {
    value = PyObject_CallFunction(made.type, "I", flags);
    if (value == nullptr) {
      throw py::error_already_set();
    }
  }
  return py::reinterpret_borrow<py::object>(value);
}

} // namespace wendle
