#include "result_dicts.hpp"

#include "cli/search_table_holder.hpp"
#include "report/explain_json.hpp"

#include <string>

namespace wendle {

namespace py = pybind11;

namespace {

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
          file_letter(board_file(square)),
          static_cast<char>('0' + board_rank(square))};
      squares[static_cast<std::size_t>(square)] =
          py::str(name.data(), name.size());
    }
    for (unsigned set = 0; set < 256; ++set) {
      std::string letters;
      for (int file = 0; file < 8; ++file) {
        if ((set & (1U << static_cast<unsigned>(file))) != 0) {
          letters += file_letter(file);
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

// The codes of the reasons in a set, in the table's order.
py::list reason_codes(reason_set set) {
  result_strings const& names = strings();
  py::list codes;
  for (reason_entry const& entry : reason_table) {
    if ((set & reason_bit(entry.which)) != 0) {
      codes.append(names.codes[static_cast<std::size_t>(entry.which)]);
    }
  }
  return codes;
}

// The str that was read, when the FEN as written is that very text; a
// str of a subclass is not reused, so that the value is always a str.
py::str fen_str(analysed_position const& position, py::handle given) {
  std::string_view const written = position.fen_text();
  if (PyUnicode_CheckExact(given.ptr()) != 0) {
    Py_ssize_t size = 0;
    char const* const text = PyUnicode_AsUTF8AndSize(given.ptr(), &size);
    if (text == nullptr) {
      PyErr_Clear();
    } else if (std::string_view(text, static_cast<std::size_t>(size)) ==
               written) {
      return py::reinterpret_borrow<py::str>(given);
    }
  }
  return {written.data(), written.size()};
}

analysis_settings with_table(analysis_settings settings) {
  if (settings.table == nullptr) {
    settings.table = thread_search_table();
  }
  return settings;
}

} // namespace

// One a thread, as the program keeps one a thread: Python's threads call
// in as they please, and a table is used by one search at a time.
capture_search_table* thread_search_table() {
  thread_local search_table_holder const holder;
  return holder.table();
}

void analyse_text(std::string_view text, analysis_settings const& given,
                  result_kind kind, analysed_position& out) {
  out.reading = read_fen(text);
  if (!out.reading.ok()) {
    return;
  }
  analysis_settings const settings = with_table(given);
  if (kind == result_kind::verdicts) {
    out.analysis = analyse_position(out.reading.position, settings);
    return;
  }
  out.analysis = analyse_position(out.reading.position, settings, out.evidence);
  text_buffer fen(out.fen.data(), out.fen.size());
  write_fen_fields(out.reading.fields, fen);
  out.fen_size = fen.size();
}

void analyse_explained(std::string_view text, analysis_settings const& given,
                       analysed_position& out, std::string& explanation) {
  out.reading = read_fen(text);
  if (!out.reading.ok()) {
    return;
  }
  analysis_settings const settings = with_table(given);
  position_explanation explained;
  out.analysis = analyse_position(out.reading.position, settings, out.evidence,
                                  &explained);
  text_buffer fen(out.fen.data(), out.fen.size());
  write_fen_fields(out.reading.fields, fen);
  out.fen_size = fen.size();
  std::string storage(explanation_json_room, '\0');
  text_buffer member(storage.data(), storage.size());
  write_explanation_member(out.reading.position, out.analysis, out.evidence,
                           explained, member);
  // The member's value, after ,"explanation":
  constexpr std::string_view name = ",\"explanation\":";
  std::string_view const written = member.text();
  explanation.assign(written.data() + name.size(),
                     written.size() - name.size());
}

py::dict result_dict(analysed_position const& position, py::handle given) {
  result_strings const& names = strings();
  position_analysis const& analysis = position.analysis;
  py::dict result = sized_dict(6);
  set_item(result, names.fen, fen_str(position, given));
  set_item(result, names.impossible, py::bool_(analysis.impossible()));
  set_item(result, names.reasons, reason_codes(analysis.reasons));
  // As in the JSON, present only when a check ran out of work.
  if (analysis.undecided != 0) {
    set_item(result, names.undecided, reason_codes(analysis.undecided));
  }
  set_item(
      result, names.white,
      colour_dict(analysis.of(colour::white), position.evidence.origins[0]));
  set_item(
      result, names.black,
      colour_dict(analysis.of(colour::black), position.evidence.origins[1]));
  return result;
}

} // namespace wendle
