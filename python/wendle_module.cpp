// The Python module wendle: analyse(fen) and analyse_many(fens, jobs=None)
// give the analysis as a dict with the content of `wendle --fen --json`;
// a FEN that cannot be read raises wendle.FenError, a ValueError whose
// message names the field at fault.
#include <wendle/wendle.hpp>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace py = pybind11;

namespace {

// Raised for input only: the text is not a FEN, or not text at all.
struct fen_failure {
  std::string message;
};

std::string describe(fen_error const& error) {
  std::array<char, 256> storage{};
  text_buffer out(storage.data(), storage.size());
  describe_fen_error(error, out);
  return std::string(out.text());
}

// A string, or what an object's fen() method returns (a python-chess
// Board, for one).
std::string fen_text(py::handle object) {
  if (py::isinstance<py::str>(object)) {
    return object.cast<std::string>();
  }
  if (py::hasattr(object, "fen")) {
    py::object const text = object.attr("fen")();
    if (py::isinstance<py::str>(text)) {
      return text.cast<std::string>();
    }
  }
  throw fen_failure{"not a FEN: a str, or an object with a fen() method, "
                    "is wanted"};
}

// The strings every result uses, made once: keys, reason codes, square
// names and every set of file letters. A result then costs its dicts and
// little else, which is most of what analyse_many spends holding the GIL.
struct result_strings {
  py::str fen{"fen"}, impossible{"impossible"}, reasons{"reasons"},
      undecided{"undecided"}, white{"white"}, black{"black"}, pawns{"pawns"},
      men{"men"}, opponent_missing{"opponent_missing"},
      pawn_captures{"pawn_captures"}, promotions{"promotions"},
      origins{"origins"};
  std::array<py::str, reason_count> codes;
  std::array<py::str, 64> squares;
  std::array<py::str, 256> file_sets;

  result_strings() {
    for (std::size_t index = 0; index < codes.size(); ++index) {
      codes[index] = py::str(std::string(reason_table[index].code));
    }
    for (int square = 0; square < 64; ++square) {
      std::array<char, 2> const name{
          static_cast<char>('a' + board_file(square)),
          static_cast<char>('0' + board_rank(square))};
      squares[static_cast<std::size_t>(square)] =
          py::str(name.data(), name.size());
    }
    for (unsigned set = 0; set < 256; ++set) {
      std::string letters;
      for (unsigned file = 0; file < 8; ++file) {
        if ((set & (1U << file)) != 0) {
          letters += static_cast<char>('a' + file);
        }
      }
      file_sets[set] = py::str(letters);
    }
  }
};

// Made under the GIL at first use, and never destroyed: a static object's
// destructor would drop its references after the interpreter has gone.
result_strings const& strings() {
  static auto const* const made = new result_strings();
  return *made;
}

// A dict with room for its items from the start: growing one as it fills
// costs more than filling it.
py::dict sized_dict(Py_ssize_t items) {
  return py::reinterpret_steal<py::dict>(_PyDict_NewPresized(items));
}

void set_item(py::dict const& dict, py::str const& key, py::handle value) {
  if (PyDict_SetItem(dict.ptr(), key.ptr(), value.ptr()) != 0) {
    throw py::error_already_set();
  }
}

py::dict colour_dict(colour_figures const& figures,
                     origin_listing const& listing) {
  result_strings const& names = strings();
  py::dict colour = sized_dict(6);
  set_item(colour, names.pawns, py::int_(figures.pawns));
  set_item(colour, names.men, py::int_(figures.men));
  set_item(colour, names.opponent_missing, py::int_(figures.opponent_missing));
  set_item(colour, names.pawn_captures,
           figures.origins.assignable
               ? py::object(py::int_(figures.origins.captures))
               : py::object(py::none()));
  set_item(colour, names.promotions, py::int_(figures.promotions));
  py::dict origins = sized_dict(listing.count);
  for (int pawn = 0; pawn < listing.count; ++pawn) {
    auto const index = static_cast<std::size_t>(pawn);
    set_item(origins,
             names.squares[static_cast<unsigned char>(listing.squares[index])],
             names.file_sets[listing.files[index]]);
  }
  set_item(colour, names.origins, origins);
  return colour;
}

// Both colours' origin listings, which need no Python and so can be made
// with the GIL released.
using listings = std::array<origin_listing, 2>;

listings list_both(position_analysis const& analysis) {
  return {list_origins(analysis.of(colour::white).origins),
          list_origins(analysis.of(colour::black).origins)};
}

// The dict of one analysed position, key for key the JSON object.
py::dict result_dict(fen_fields const& fields,
                     position_analysis const& analysis,
                     listings const& origins) {
  result_strings const& names = strings();
  py::dict result = sized_dict(5);
  std::array<char, 128> storage{};
  text_buffer fen(storage.data(), storage.size());
  write_fen_fields(fields, fen);
  set_item(result, names.fen, py::str(fen.text().data(), fen.size()));
  set_item(result, names.impossible, py::bool_(analysis.impossible()));
  py::list reasons;
  for (reason_entry const& entry : reason_table) {
    if (analysis.has(entry.which)) {
      reasons.append(names.codes[static_cast<std::size_t>(entry.which)]);
    }
  }
  set_item(result, names.reasons, reasons);
  // As in the JSON, present only when a check ran out of work.
  if (analysis.undecided != 0) {
    py::list open;
    for (reason_entry const& entry : reason_table) {
      if (analysis.left_open(entry.which)) {
        open.append(names.codes[static_cast<std::size_t>(entry.which)]);
      }
    }
    set_item(result, names.undecided, open);
  }
  set_item(result, names.white,
           colour_dict(analysis.of(colour::white), origins[0]));
  set_item(result, names.black,
           colour_dict(analysis.of(colour::black), origins[1]));
  return result;
}

py::dict analyse(py::handle object) {
  std::string const text = fen_text(object);
  fen_reading const reading = read_fen(text);
  if (!reading.ok()) {
    throw fen_failure{describe(reading.error)};
  }
  position_analysis const analysis = analyse_position(reading.position);
  return result_dict(reading.fields, analysis, list_both(analysis));
}

// One position of analyse_many: its text (kept, since the fields point
// into it), what reading it gave, and its analysis.
struct pending {
  std::string text;
  std::optional<std::string> failure;
  fen_reading reading;
  position_analysis analysis;
  listings origins;
};

// Yields the results of analyse_many in input order. Positions are taken
// from the iterable a block at a time; each block is read and analysed on
// the threads with the GIL released, and its dicts are made one by one as
// they are asked for.
class many_results {
public:
  many_results(py::iterator source, unsigned jobs)
      : source_(std::move(source)), jobs_(jobs == 0 ? 1 : jobs) {}
  // Moved into Python, never copied: it owns the block in hand.
  many_results(many_results const&) = delete;
  many_results& operator=(many_results const&) = delete;
  many_results(many_results&&) = default;
  many_results& operator=(many_results&&) = default;
  ~many_results() = default;

  py::dict next() {
    if (next_ == block_.size()) {
      fill();
      if (block_.empty()) {
        throw py::stop_iteration();
      }
    }
    pending const& item = *block_[next_++];
    if (item.failure) {
      throw fen_failure{*item.failure};
    }
    return result_dict(item.reading.fields, item.analysis, item.origins);
  }

private:
  void fill() {
    block_.clear();
    next_ = 0;
    std::size_t const wanted = std::size_t{512} * jobs_;
    while (block_.size() < wanted && source_ != py::iterator::sentinel()) {
      auto item = std::make_unique<pending>();
      try {
        item->text = fen_text(*source_);
      } catch (fen_failure const& failure) {
        item->failure = failure.message;
      }
      block_.push_back(std::move(item));
      ++source_;
    }
    py::gil_scoped_release const unlocked;
    std::vector<std::thread> threads;
    std::size_t const share = (block_.size() + jobs_ - 1) / jobs_;
    for (std::size_t first = 0; first < block_.size(); first += share) {
      std::size_t const last = std::min(block_.size(), first + share);
      threads.emplace_back([this, first, last] {
        for (std::size_t index = first; index < last; ++index) {
          pending& item = *block_[index];
          if (item.failure) {
            continue;
          }
          item.reading = read_fen(item.text);
          if (item.reading.ok()) {
            item.analysis = analyse_position(item.reading.position);
            item.origins = list_both(item.analysis);
          } else {
            item.failure = describe(item.reading.error);
          }
        }
      });
    }
    for (std::thread& thread : threads) {
      thread.join();
    }
  }

  py::iterator source_;
  std::size_t jobs_;
  std::vector<std::unique_ptr<pending>> block_;
  std::size_t next_ = 0;
};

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
  py::class_<many_results>(module, "_Results")
      .def("__iter__", [](many_results& self) -> many_results& { return self; })
      .def("__next__", &many_results::next);
  module.def(
      "analyse_many",
      [](py::iterable const& fens, std::optional<unsigned> jobs) {
        return many_results(py::iter(fens),
                            jobs ? *jobs : std::thread::hardware_concurrency());
      },
      py::arg("fens"), py::arg("jobs") = py::none(),
      "The analyses of many positions, in input order, worked out on all "
      "cores (or jobs threads) with the GIL released.");
}
