// The Python module wendle: analyse(fen) and analyse_many(fens, jobs=None)
// give the analysis as a dict with the content of `wendle --fen --json`;
// a FEN that cannot be read raises wendle.FenError, a ValueError whose
// message names the field at fault.
#include "fen_input.hpp"
#include "many_results.hpp"
#include "result_dicts.hpp"
#include "results_iterator.hpp"

#include <wendle/version.hpp>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <thread>

namespace py = pybind11;

namespace {

constexpr unsigned most_jobs = 512;

py::dict analyse(py::handle object) {
  fen_input const input = fen_input_of(object);
  analysed_position analysed;
  {
    // A search may take a while: other Python threads run meanwhile. The
    // text stays, since input holds its str.
    py::gil_scoped_release const unlocked;
    analyse_text(input.text, analysed);
  }
  if (!analysed.reading.ok()) {
    throw fen_failure{describe(analysed.reading.error)};
  }
  return result_dict(analysed, input.holder);
}

} // namespace

PYBIND11_MODULE(wendle, module) {
  module.doc() = "Chess retro-analysis: proves positions impossible.";
  module.attr("__version__") = WENDLE_VERSION_STRING;
  static py::exception<fen_failure> const fen_error_type(module, "FenError",
                                                         PyExc_ValueError);
  // pybind11 fixes the translator's signature, a copy included.
  // NOLINTNEXTLINE(performance-unnecessary-value-param)
  py::register_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) {
        std::rethrow_exception(thrown);
      }
    } catch (fen_failure const& failure) {
      PyErr_SetString(fen_error_type.ptr(), failure.message.c_str());
    }
  });
  module.def("analyse", &analyse, py::arg("fen"),
             "The analysis of one position, given as a FEN string or as an "
             "object with a fen() method, as a dict.");
  add_results_type(module, fen_error_type);
  module.def(
      "analyse_many",
      [](py::iterable const& fens, std::optional<unsigned> jobs) {
        // As many threads as --batch allows: a block holds 512 positions
        // a job, so a larger count asks for memory no one means to spend.
        if (jobs && *jobs > most_jobs) {
          throw py::value_error("analyse_many: jobs must be at most 512");
        }
        unsigned const cores = std::thread::hardware_concurrency();
        return results_iterator(std::make_unique<many_results>(
            py::iter(fens), jobs ? *jobs : std::min(cores, most_jobs)));
      },
      py::arg("fens"), py::arg("jobs") = py::none(),
      "The analyses of many positions, in input order, worked out on all "
      "cores (or jobs threads, 512 at most) with the GIL released, the "
      "next block's while this one's dicts are made.");
}
