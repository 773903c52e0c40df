// The extension wendle._wendle, which the package wendle (python/wendle)
// gives out as its own: analyse(fen) gives the analysis as a dict with the
// content of `wendle --fen --json`, analyse_many(fens) and verdicts(fens)
// iterators of dicts or of Verdict values; a FEN that cannot be read
// raises wendle.FenError, a ValueError whose message names the field.
//
// The functions are plain C functions of the module, not pybind11's: those
// keep their state in a capsule, which pickle cannot take, so that
// multiprocessing and Dask could not send them to another process, and
// they have no signature for inspect. These pickle by name as
// wendle.analyse and so on, and their docstrings carry their signatures.
#include "call_options.hpp"
#include "cli/position_proof.hpp"
#include "cli/run_wendle.hpp"
#include "fen_input.hpp"
#include "many_results.hpp"
#include "python_errors.hpp"
#include "result_dicts.hpp"
#include "results_iterator.hpp"
#include "verdict_values.hpp"

#include <wendle/version.hpp>

#include <pybind11/pybind11.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace wendle;

namespace py = pybind11;

namespace {

// JSON text the program writes, as the dicts and lists json.loads makes of
// it: the one writer of the explanation serves both.
py::object loaded(std::string const& text) {
  static py::object const* const loads =
      new py::object(py::module_::import("json").attr("loads"));
  return (*loads)(py::str(text));
}

PyObject* analyse(PyObject* /*module*/, PyObject* args, PyObject* kwargs) {
  call_options options;
  if (!read_call(call_form::analyse, args, kwargs, options)) {
    return nullptr;
  }
  try {
    fen_input const input = fen_input_of(options.positions);
    analysed_position analysed;
    std::string explanation;
    {
      // A search may take a while: other Python threads run meanwhile. The
      // text stays, since input holds its str.
      py::gil_scoped_release const unlocked;
      if (options.explain) {
        analyse_explained(input.text, options.analysis, analysed, explanation);
      } else {
        analyse_text(input.text, options.analysis, result_kind::dicts,
                     analysed);
      }
    }
    if (!analysed.reading.ok()) {
      throw fen_failure{describe(analysed.reading.error)};
    }
    py::dict result = result_dict(analysed, input.holder);
    if (options.explain) {
      result["explanation"] = loaded(explanation);
    }
    return result.release().ptr();
  } catch (...) {
    set_python_error();
  }
  return nullptr;
}

// The analysis, and where it leaves the position not impossible the
// proof-game search, as `wendle --fen FEN --json --prove` runs them.
PyObject* prove(PyObject* /*module*/, PyObject* args, PyObject* kwargs) {
  call_options options;
  if (!read_call(call_form::prove, args, kwargs, options)) {
    return nullptr;
  }
  try {
    fen_input const input = fen_input_of(options.positions);
    analysed_position analysed;
    position_proof proof;
    bool lacking = false;
    {
      py::gil_scoped_release const unlocked;
      analyse_text(input.text, options.analysis, result_kind::dicts, analysed);
      if (analysed.reading.ok()) {
        // The table the program gives each thread, for this call alone;
        // without it the search would miss games it finds with one.
        proof_table_holder const table(!analysed.analysis.impossible());
        lacking = table.lacking();
        if (!lacking) {
          proof = prove_position(analysed.reading.position, analysed.analysis,
                                 {true, options.proof_limit}, table.table(),
                                 thread_search_table());
        }
      }
    }
    if (!analysed.reading.ok()) {
      throw fen_failure{describe(analysed.reading.error)};
    }
    if (lacking) {
      PyErr_SetString(PyExc_MemoryError,
                      "prove: no memory for the proof-game table");
      return nullptr;
    }
    py::dict result = result_dict(analysed, input.holder);
    result["legal"] = py::bool_(proof.legal());
    if (proof.legal()) {
      std::string game(std::size_t{11} * most_proof_plies, '\0');
      text_buffer movetext(game.data(), game.size());
      write_proof_game_pgn(proof.game, movetext);
      result["proof_game"] = py::str(movetext.text().data(), movetext.size());
    } else {
      result["proof_game"] = py::none();
    }
    return result.release().ptr();
  } catch (...) {
    set_python_error();
  }
  return nullptr;
}

PyObject* many(call_form form, result_kind kind, PyObject* args,
               PyObject* kwargs) {
  call_options options;
  if (!read_call(form, args, kwargs, options)) {
    return nullptr;
  }
  try {
    auto source =
        py::reinterpret_steal<py::object>(PyObject_GetIter(options.positions));
    if (!source) {
      throw py::error_already_set();
    }
    return results_iterator(
               std::make_unique<many_results>(std::move(source), options.jobs,
                                              options.analysis, kind))
        .release()
        .ptr();
  } catch (...) {
    set_python_error();
  }
  return nullptr;
}

PyObject* analyse_many(PyObject* /*module*/, PyObject* args, PyObject* kwargs) {
  return many(call_form::analyse_many, result_kind::dicts, args, kwargs);
}

PyObject* verdicts(PyObject* /*module*/, PyObject* args, PyObject* kwargs) {
  return many(call_form::verdicts, result_kind::verdicts, args, kwargs);
}

// python -m wendle ARG...: the program itself, as `wendle --batch ARG...`
// (or as `wendle --fen ...` when --fen is given); it returns the program's
// status, with which __main__ ends the process. The
// arguments are passed as the system gave them (os.fsencode), so that any file
// name works.
PyObject* run_batch_form(PyObject* /*module*/, PyObject* arguments) {
  try {
    auto const items =
        py::reinterpret_steal<py::object>(PySequence_List(arguments));
    if (!items) {
      throw py::error_already_set();
    }
    std::vector<py::object> encoded;
    std::vector<char const*> argv{"wendle"};
    for (py::handle const item : items) {
      PyObject* bytes = nullptr;
      if (PyUnicode_FSConverter(item.ptr(), &bytes) == 0) {
        throw py::error_already_set();
      }
      encoded.push_back(py::reinterpret_steal<py::object>(bytes));
      argv.push_back(PyBytes_AS_STRING(bytes));
    }
    argv.push_back(nullptr);
    int const status =
        run_wendle_module(static_cast<int>(argv.size() - 1), argv.data());
    return PyLong_FromLong(status);
  } catch (...) {
    set_python_error();
  }
  return nullptr;
}

// A function of positional and keyword arguments as the method table holds
// it, cast through a function type of no parameters as the C API expects.
PyCFunction as_method(PyObject* (*function)(PyObject*, PyObject*, PyObject*)) {
  return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

// The keywords every form takes, as the signature in a docstring shows
// them: the default limit is the library's own.
std::string const& search_keywords() {
  static std::string const keywords =
      "search_limit=" + std::to_string(default_search_limit) +
      ", capture_search=True, retractions=True, always_search=False";
  return keywords;
}

// A docstring that begins with the signature, in the form inspect reads
// from a C function ("$module" stands for the module it is called on).
char const* with_signature(char const* name, std::string const& parameters,
                           char const* text) {
  // Made once, when the module is, and kept: the method table points into
  // them.
  static auto* const docs = new std::vector<std::unique_ptr<std::string>>();
  docs->push_back(std::make_unique<std::string>(
      std::string(name) + "($module, " + parameters + ")\n--\n\n" + text));
  return docs->back()->c_str();
}

constexpr char const* analyse_text_doc =
    "The analysis of one position, as a dict with the keys of the JSON "
    "object of `wendle --fen FEN --json`.\n\n"
    "fen is a FEN or EPD string, a str or bytes (blanks and a line end "
    "after it are ignored, as --batch ignores them), or an object with a "
    "fen() method, such as a python-chess Board. search_limit is the capture "
    "search's "
    "work limit in states; capture_search=False leaves the search out, "
    "retractions=False leaves out taking the last move back and "
    "always_search=True runs the search also where a cheaper check proves "
    "the position impossible, as the program's --search-limit, "
    "--no-capture-search, --no-retractions and --always-search do. "
    "explain=True adds the key \"explanation\": each reason's sentence and "
    "figures, the capture sequence or why there is none, and the last "
    "moves, as `wendle --fen FEN --json --explain` gives them. Each switch "
    "takes True or False alone. Raises FenError, naming the field at "
    "fault, for input that is not a FEN.";

constexpr char const* prove_text_doc =
    "The analysis of one position and a proof game for it, as a dict with "
    "the keys of `wendle --fen FEN --json --prove`: those of analyse, "
    "\"legal\" (True when a game from the start reaches the position) and "
    "\"proof_game\" (its movetext in SAN, \"1. e4 e5 2. Nf3\", or None).\n\n"
    "The search runs only where the analysis leaves the position not "
    "impossible, on positions of work up to limit (the program's "
    "--proof-limit); it takes a table of some 22 MB for the call, and "
    "raises MemoryError when it cannot. No game found proves nothing. The "
    "other keywords are analyse's.";

constexpr char const* analyse_many_text_doc =
    "The analyses of many positions: an iterator of the dicts analyse "
    "gives, in input order.\n\n"
    "fens is any iterable of what analyse takes, such as a file opened "
    "in text or binary mode. The positions are taken a "
    "block at a time and analysed on jobs threads (1 to 512; None for one "
    "a core) with the GIL released, the next block while this one's dicts "
    "are made. A position that is not a FEN raises FenError in its place, "
    "and an error the iterable or a fen() method raises comes in its place "
    "too; the iterator goes on after a FenError. The keywords are "
    "analyse's, but for explain.";

constexpr char const* verdicts_text_doc =
    "One Verdict for each of many positions, in input order: the fast path "
    "for filtering long lists.\n\n"
    "As analyse_many, but each result is a Verdict, a flag value shared "
    "between results, and no dict is made: verdict & Verdict.IMPOSSIBLE "
    "for an impossible position, Verdict.PAWN_CAPTURES in verdict for one "
    "of its reasons, Verdict.UNDECIDED when a check ran out of work, "
    "Verdict.POSSIBLE (0) when no contradiction was found. Input that is "
    "not a FEN is Verdict.ERROR, not an exception; an error the iterable "
    "or a fen() method raises comes in its place.";

constexpr char const* run_batch_text_doc =
    "Runs the program as `wendle --batch ARGUMENTS...` (as `wendle "
    "ARGUMENTS...` when they hold --fen or --batch) and gives its status: "
    "what python -m wendle does.";

} // namespace

PYBIND11_MODULE(_wendle, module) {
  module.doc() = "Chess retro-analysis: proves positions impossible. The "
                 "package wendle gives out what this module holds.";
  module.attr("__version__") = WENDLE_VERSION_STRING;
  PyObject* const fen_error = PyErr_NewExceptionWithDoc(
      "wendle.FenError",
      "A FEN that cannot be read, or input that is not text: a ValueError "
      "whose message names the field at fault.",
      PyExc_ValueError, nullptr);
  if (fen_error == nullptr) {
    throw py::error_already_set();
  }
  set_fen_error_type(fen_error); // kept for the life of the process
  module.add_object("FenError", fen_error);
  add_verdict_type(module);
  add_results_type(module);
  // Each reason's code and sentence, in the order the reports list them.
  py::dict reasons;
  for (reason_entry const& entry : reason_table) {
    reasons[py::str(entry.code.data(), entry.code.size())] =
        py::str(entry.sentence.data(), entry.sentence.size());
  }
  module.attr("REASONS") = reasons;

  std::string const many_parameters =
      "fens, jobs=None, *, " + search_keywords();
  // The C API takes the table's entries as non-const, and keeps them.
  static std::array<PyMethodDef, 5> functions{{
      {"analyse", as_method(&analyse), METH_VARARGS | METH_KEYWORDS,
       with_signature("analyse",
                      "fen, *, " + search_keywords() + ", explain=False",
                      analyse_text_doc)},
      {"prove", as_method(&prove), METH_VARARGS | METH_KEYWORDS,
       with_signature("prove",
                      "fen, *, limit=" + std::to_string(default_proof_limit) +
                          ", " + search_keywords(),
                      prove_text_doc)},
      {"analyse_many", as_method(&analyse_many), METH_VARARGS | METH_KEYWORDS,
       with_signature("analyse_many", many_parameters, analyse_many_text_doc)},
      {"verdicts", as_method(&verdicts), METH_VARARGS | METH_KEYWORDS,
       with_signature("verdicts", many_parameters, verdicts_text_doc)},
      {"_run_batch", &run_batch_form, METH_O,
       with_signature("_run_batch", "arguments, /", run_batch_text_doc)},
  }};
  // The package's name as the functions' module, where pickle finds them.
  py::str const package("wendle");
  for (PyMethodDef& function : functions) {
    auto const made = py::reinterpret_steal<py::object>(
        PyCFunction_NewEx(&function, module.ptr(), package.ptr()));
    if (!made) {
      throw py::error_already_set();
    }
    module.add_object(function.ml_name, made);
  }
}
