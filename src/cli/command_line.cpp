#include "cli/command_line.hpp"

#include "cli/escaped_text.hpp"
#include "cli/whole_number.hpp"

#include <algorithm>
#include <cstdint>

namespace wendle {

namespace {

// The order is that of the rows in option_table, and each value also indexes the places and values
// of command_reader. A new option needs a name here, a row at the same place and a higher
// option_count.
enum class option_name : std::uint8_t {
  help,
  version,
  fen,
  batch,
  json,
  explain,
  exit_status,
  format,
  jobs,
  progress,
  keys,
  search_limit,
  no_capture_search,
  always_search,
  no_retractions,
  prove,
  proof_limit,
};
constexpr std::size_t option_count = 17;

// Tells read_option where an option's value comes from, and so how many arguments it uses up.
enum class option_value : std::uint8_t {
  none,
  required, // --name VALUE or --name=VALUE
  fields,   // --fen: the arguments after it up to the next option, or =FEN
};

// The forms an option belongs to, as bits.
constexpr std::uint8_t in_fen = 1;
constexpr std::uint8_t in_batch = 2;
// The bits are tested with a mask: in_both is 3, which meets either form, while in_batch & in_fen
// is 0 and marks an option as foreign to that form.
constexpr std::uint8_t in_both = in_fen | in_batch;

struct option_entry {
  std::string_view name; // after two dashes
  char letter;           // after one dash, or 0
  option_name which;
  option_value value;
  std::uint8_t forms;
};

constexpr std::array<option_entry, option_count> option_table{{
    {"help", 'h', option_name::help, option_value::none, in_both},
    {"version", 'V', option_name::version, option_value::none, in_both},
    {"fen", 0, option_name::fen, option_value::fields, in_fen},
    {"batch", 0, option_name::batch, option_value::none, in_batch},
    {"json", 0, option_name::json, option_value::none, in_fen},
    {"explain", 0, option_name::explain, option_value::none, in_both},
    {"exit-status", 0, option_name::exit_status, option_value::none, in_both},
    {"format", 0, option_name::format, option_value::required, in_batch},
    {"jobs", 0, option_name::jobs, option_value::required, in_batch},
    {"progress", 0, option_name::progress, option_value::none, in_batch},
    {"keys", 0, option_name::keys, option_value::none, in_batch},
    {"search-limit", 0, option_name::search_limit, option_value::required,
     in_both},
    {"no-capture-search", 0, option_name::no_capture_search, option_value::none,
     in_both},
    {"always-search", 0, option_name::always_search, option_value::none,
     in_both},
    {"no-retractions", 0, option_name::no_retractions, option_value::none,
     in_both},
    {"prove", 0, option_name::prove, option_value::none, in_both},
    {"proof-limit", 0, option_name::proof_limit, option_value::required,
     in_both},
}};

// A row stands at its own name's place, so that a name indexes the table.
constexpr bool rows_in_order() {
  for (std::size_t index = 0; index < option_count; ++index) {
    if (static_cast<std::size_t>(option_table[index].which) != index) {
      return false;
    }
  }
  return true;
}
static_assert(rows_in_order());

constexpr int most_jobs = 512;
constexpr std::int64_t most_search_limit = 1000000000000;
constexpr std::int64_t most_proof_limit = 1000000000000;

// What one pass over argv gathers: the options' places and raw values, the
// FEN's fields and the arguments no option took.
class command_reader {
public:
  // The FEN is joined directly in the command's own storage, so only its length is left to copy at
  // the end of the pass.
  command_reader(command& into, text_buffer& message)
      : into_(into), message_(message),
        fen_(into.fen.storage.data(), into.fen.storage.size()) {}

  // False at the first argument that is no option of any form, or an
  // option written wrongly.
  bool read(int argc, char const* const* argv) {
    // Starting at 1 passes over the program's name and leaves place 0 free to mean that an option
    // was not given.
    for (int index = 1; index < argc; ++index) {
      std::string_view const argument = argv[index];
      // Of the arguments with one dash only -h and -V count as options. The rest must reach the
      // test for FEN fields below, or "w - -" after --fen would be refused.
      bool const option =
          !files_only_ &&
          (argument.starts_with("--") || argument == "-h" || argument == "-V");
      // After a bare -- every argument is a file, even one that begins with a dash, and the FEN
      // takes no more fields.
      if (option && argument == "--") {
        files_only_ = true;
        in_fen_fields_ = false;
      } else if (option) {
        // The index is passed by reference: read_option moves it on when it takes the next
        // argument as a value.
        if (!read_option(argc, argv, index)) {
          return false;
        }
      } else if (!files_only_ && in_fen_fields_) {
        // A FEN's fields may begin with a dash: "-" for no castling or en
        // passant, "-1" as a clock the FEN reader then refuses.
        add_fen_field(argument);
      } else if (!files_only_ && argument.size() > 1 &&
                 argument.front() == '-') {
        return fail({"unknown option "}, argument);
      } else {
        // The pointer from argv is kept, not a view, because opening a file needs a terminated
        // name. argv must outlive the command.
        into_.batch.files.push_back(argv[index]);
      }
    }
    into_.fen.length = fen_.size();
    return true;
  }

  // The form, the values and the options' forms, judged once the whole
  // line is read.
  bool judge() {
    if (given(option_name::help) || given(option_name::version)) {
      return judge_help();
    }
    bool const fen = given(option_name::fen);
    bool const batch = given(option_name::batch);
    if (!fen && !batch) {
      option_entry const* const batch_only = first_outside(in_fen);
      if (batch_only != nullptr) {
        return fail({"--", batch_only->name, " is an option of --batch"});
      }
      return no_stray_argument() && fail({"no position given: use --fen FEN"});
    }
    if ((!batch && !no_stray_argument()) || !read_values()) {
      return false;
    }
    if (fen && batch) {
      return fail({"--fen and --batch cannot be combined"});
    }
    into_.form = fen ? program_form::fen : program_form::batch;
    option_entry const* const stranger = first_outside(fen ? in_fen : in_batch);
    if (stranger != nullptr) {
      return fen ? fail({"--", stranger->name,
                         " is an option of --batch, not of --fen"})
                 : fail({"--", stranger->name,
                         stranger->which == option_name::json
                             ? " is an option of --fen, not of --batch "
                               "(use --format=json)"
                             : " is an option of --fen, not of --batch"});
    }
    if (!fen && into_.batch.explain &&
        into_.batch.format != batch_format::json) {
      return fail({"--explain in --batch adds a member to each JSON line, "
                   "and needs --format=json"});
    }
    return fen ? judge_fen() : true;
  }

private:
  // The first of --help and --version wins; no other option is judged, but
  // an argument no form takes is still refused.
  bool judge_help() {
    // Places decide, not the order of the table: "--version --help" has places 1 and 2 and shows
    // the version.
    bool const help_first =
        given(option_name::help) &&
        (!given(option_name::version) ||
         place(option_name::help) < place(option_name::version));
    into_.form = help_first ? program_form::help : program_form::version;
    // With --batch the remaining arguments are its files, so they are let through here though
    // nothing will read them.
    return given(option_name::batch) || no_stray_argument();
  }

  bool read_option(int argc, char const* const* argv, int& index) {
    std::string_view const argument = argv[index];
    bool const is_long = argument[1] == '-';
    // Not substr, whose range check would pull in the C++ library's
    // exceptions.
    std::string_view name = argument;
    name.remove_prefix(is_long ? 2 : 1);
    std::size_t const equals = name.find('=');
    bool const has_inline = equals != std::string_view::npos;
    std::string_view inline_value;
    if (has_inline) {
      inline_value = {name.data() + equals + 1, name.size() - equals - 1};
      name = {name.data(), equals};
    }
    auto const* const found = std::find_if(
        option_table.begin(), option_table.end(), [&](option_entry const& row) {
          return is_long ? row.name == name
                         : row.letter != 0 && name.size() == 1 &&
                               row.letter == name.front();
        });
    if (found == option_table.end()) {
      return fail({"unknown option "}, argument);
    }
    option_entry const& option = *found;
    in_fen_fields_ = false;
    option_name const slot = option.which;
    if (places_[slot] == 0) {
      places_[slot] = index;
    } else if (option.which == option_name::fen) {
      return fail({"--fen is given twice"});
    }
    switch (option.value) {
    case option_value::none:
      if (has_inline) {
        return fail({"--", option.name, " takes no value"});
      }
      set_flag(option.which);
      break;
    case option_value::required:
      if (has_inline) {
        values_[slot] = inline_value;
      } else if (index + 1 < argc) {
        values_[slot] = argv[++index];
      } else {
        return fail({"--", option.name, " needs a value"});
      }
      break;
    case option_value::fields:
      in_fen_fields_ = true;
      if (!inline_value.empty()) {
        add_fen_field(inline_value);
      }
      break;
    }
    return true;
  }

  void set_flag(option_name which) {
    switch (which) {
    case option_name::json:
      into_.fen.json = true;
      break;
    case option_name::explain:
      into_.fen.explain = true;
      into_.batch.explain = true;
      break;
    case option_name::exit_status:
      into_.fen.verdict_status = true;
      into_.batch.verdict_status = true;
      break;
    case option_name::progress:
      into_.batch.progress = true;
      break;
    case option_name::keys:
      into_.batch.keys = true;
      break;
    case option_name::no_capture_search:
      into_.analysis.capture_search = false;
      break;
    case option_name::always_search:
      into_.analysis.search_always = true;
      break;
    case option_name::no_retractions:
      into_.analysis.last_move = false;
      break;
    case option_name::prove:
      into_.proof.prove = true;
      into_.analysis.capture_ranks = true;
      break;
    default: // the forms, read from the places
      break;
    }
  }

  // One space parts the fields, so a FEN quoted as one argument and one spread over six give the
  // same text. The fields are counted apart from the text because an empty argument counts as
  // given but adds no characters.
  void add_fen_field(std::string_view field) {
    if (fen_.size() != 0) {
      fen_.put(' ');
    }
    fen_.put(field);
    ++into_.fen.fields;
  }

  [[nodiscard]] bool given(option_name which) const {
    return places_[which] != 0;
  }
  [[nodiscard]] int place(option_name which) const { return places_[which]; }
  [[nodiscard]] std::string_view value(option_name which) const {
    return values_[which];
  }

  // The option given first of those that belong to none of the forms.
  [[nodiscard]] option_entry const* first_outside(std::uint8_t forms) const {
    // The whole table is walked and the smallest place kept, so the message names the option the
    // user typed first, not the one listed first. Null means that every option given fits.
    option_entry const* first = nullptr;
    for (option_entry const& option : option_table) {
      if (given(option.which) && (option.forms & forms) == 0 &&
          (first == nullptr || place(option.which) < place(first->which))) {
        first = &option;
      }
    }
    return first;
  }

  // The values, where the last of an option given twice wins.
  bool read_values() {
    if (given(option_name::format)) {
      std::string_view const format = value(option_name::format);
      if (format != "tsv" && format != "json") {
        return fail({"--format is tsv or json, not "}, format);
      }
      into_.batch.format =
          format == "json" ? batch_format::json : batch_format::tsv;
    }
    std::int64_t number = 0;
    if (given(option_name::jobs)) {
      if (!read_whole_number(value(option_name::jobs), 1, most_jobs, number)) {
        return fail({"--jobs needs a whole number from 1 to 512, not "},
                    value(option_name::jobs));
      }
      into_.batch.jobs = static_cast<int>(number);
    }
    if (given(option_name::search_limit)) {
      if (!read_whole_number(value(option_name::search_limit), 1,
                             most_search_limit, number)) {
        return fail({"--search-limit must be a positive whole number of "
                     "states (at most 1000000000000), not "},
                    value(option_name::search_limit));
      }
      into_.analysis.search_limit = number;
    }
    return read_proof_limit();
  }

  // A limit without --prove would set the work of a search that never
  // runs: refused, as a mistyped command line most likely is.
  bool read_proof_limit() {
    if (!given(option_name::proof_limit)) {
      return true;
    }
    std::int64_t number = 0;
    if (!read_whole_number(value(option_name::proof_limit), 1, most_proof_limit,
                           number)) {
      return fail({"--proof-limit must be a positive whole number of "
                   "positions (at most 1000000000000), not "},
                  value(option_name::proof_limit));
    }
    if (!given(option_name::prove)) {
      return fail({"--proof-limit sets the work of --prove, which is not "
                   "given"});
    }
    into_.proof.limit = number;
    return true;
  }

  bool judge_fen() {
    fen_options& fen = into_.fen;
    if (fen.fields == 0) {
      return fail({"--fen needs a FEN"});
    }
    if (fen_.overflowed()) {
      return fail({"FEN too long"});
    }
    if (fen.text() == "-") {
      fen.from_input = true;
    } else if (fen.text().starts_with("- ")) {
      return fail({"--fen - reads the FEN from standard input and takes no "
                   "fields after it"});
    }
    return true;
  }

  // The arguments no option took are the FILEs of --batch; any other form
  // takes none.
  bool no_stray_argument() {
    if (into_.batch.files.size() == 0) {
      return true;
    }
    return fail({"unexpected argument "}, into_.batch.files[0]);
  }

  // The message, with the argument at fault escaped after it.
  bool fail(std::initializer_list<std::string_view> parts,
            std::string_view argument = {}) {
    for (std::string_view const part : parts) {
      message_.put(part);
    }
    put_escaped(argument, message_);
    return false;
  }

  command& into_;
  text_buffer& message_;
  text_buffer fen_;
  // Each option's argv index (0 for not given) and its value.
  keyed_array<int, option_count, option_name> places_{};
  keyed_array<std::string_view, option_count, option_name> values_{};
  bool in_fen_fields_ = false;
  bool files_only_ = false;
};

} // namespace

// Looks at the first argument alone, with the same test that read applies to each, so the two
// should change together. No arguments at all is not the option form.
bool is_option_form(int argc, char const* const* argv) {
  if (argc < 2) {
    return false;
  }
  std::string_view const first = argv[1];
  return first.starts_with("--") || first == "-h" || first == "-V";
}

bool read_command_line(int argc, char const* const* argv, command& into,
                       text_buffer& message) {
  command_reader reader(into, message);
  // judge runs only after a full pass, as it needs every place and the FEN's final length. When
  // either fails, message holds the reason.
  return reader.read(argc, argv) && reader.judge();
}

} // namespace wendle
