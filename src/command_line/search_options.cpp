/*
 * Matches one argument against the analysis options and records a hit in settings. A false result
 * leaves both index and settings as they were, so the caller can still try the argument as
 * something else.
 */
#include "command_line/search_options.hpp"

#include "command_line/whole_number.hpp"
#include "output/failure_exit.hpp"

#include <string_view>

namespace {

constexpr std::string_view limit_option = "--search-limit";
constexpr long most_search_limit = 1000000000000;

} // namespace

bool read_search_option(int argc, char const* const* argv, int& index,
                        analysis_settings& settings) {
  std::string_view const argument = argv[index];
  if (argument == "--no-capture-search") {
    settings.capture_search = false;
    return true;
  }
  if (argument == "--always-search") {
    settings.search_always = true;
    return true;
  }
  if (argument == "--no-retractions") {
    settings.last_move = false;
    return true;
  }
  if (!argument.starts_with(limit_option)) {
    return false;
  }
  std::string_view value;
  // "--search-limit 500" takes the next argument and moves index onto it; "--search-limit=500" has
  // 18 characters, so its value is the 3 after the first 15.
  if (argument.size() == limit_option.size()) {
    value = index + 1 < argc ? std::string_view(argv[++index]) : "";
  } else if (argument[limit_option.size()] == '=') {
    // Not substr, whose range check would pull in the C++ library's
    // exceptions: the '=' is known to be there.
    value = {argument.data() + limit_option.size() + 1,
             argument.size() - limit_option.size() - 1};
  } else {
    // A longer name with the same beginning, such as --search-limits, is not this option.
    return false;
  }
  if (!read_whole_number(value, 1, most_search_limit, settings.search_limit)) {
    refuse({"--search-limit needs a whole number of states, not ", value});
  }
  return true;
}
