// The reasons page (docs/positions.md) and the manual page list every
// reason code, in the table's order, and no other: the table is where a code
// is added, and these two must follow it.

#include "wendle/reasons.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace wendle {

namespace {

std::vector<std::string> lines_of(char const* path) {
  std::ifstream file(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The codes of the page's table under "## Reasons": rows "| `code` |", up to
// the next heading.
std::vector<std::string> page_codes(std::vector<std::string> const& lines) {
  std::vector<std::string> codes;
  bool inside = false;
  for (std::string const& line : lines) {
    if (line.rfind('#', 0) == 0) {
      inside = line == "## Reasons";
      continue;
    }
    if (inside && line.rfind("| `", 0) == 0) {
      std::size_t const end = line.find('`', 3);
      codes.push_back(line.substr(3, end - 3));
    }
  }
  return codes;
}

// The codes of the manual page's REASONS section: the ".B code" that opens
// each ".TP" paragraph.
std::vector<std::string> manual_codes(std::vector<std::string> const& lines) {
  std::vector<std::string> codes;
  bool inside = false;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    std::string const& line = lines[index];
    if (line.rfind(".SH ", 0) == 0) {
      inside = line == ".SH REASONS";
      continue;
    }
    if (inside && line == ".TP" && index + 1 < lines.size() &&
        lines[index + 1].rfind(".B ", 0) == 0) {
      codes.push_back(lines[index + 1].substr(3));
    }
  }
  return codes;
}

std::vector<std::string> table_codes() {
  std::vector<std::string> codes(reason_table.size());
  std::transform(
      reason_table.begin(), reason_table.end(), codes.begin(),
      [](reason_entry const& entry) { return std::string(entry.code); });
  return codes;
}

TEST(reason_docs, reasons_page_lists_the_table_codes_in_order) {
  std::vector<std::string> const lines = lines_of(WENDLE_REASONS_PAGE);
  ASSERT_FALSE(lines.empty()) << WENDLE_REASONS_PAGE;
  EXPECT_EQ(page_codes(lines), table_codes());
}

TEST(reason_docs, manual_page_lists_the_table_codes_in_order) {
  std::vector<std::string> const lines = lines_of(WENDLE_MANUAL_PAGE);
  ASSERT_FALSE(lines.empty()) << WENDLE_MANUAL_PAGE;
  EXPECT_EQ(manual_codes(lines), table_codes());
}

} // namespace

} // namespace wendle
