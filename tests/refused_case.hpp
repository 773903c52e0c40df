#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace wendle {

// A command line and the one line it must leave on standard error.
struct refused_case {
  std::vector<std::string> arguments;
  std::string message;
  friend void PrintTo(refused_case const& entry, std::ostream* out) {
    for (std::string const& argument : entry.arguments) {
      *out << argument << ' ';
    }
  }
};

} // namespace wendle
