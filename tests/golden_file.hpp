#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace wendle {

// A file under tests/golden, written by hand, whole.
inline std::string read_golden(std::string const& file_name) {
  std::ifstream file(std::string(WENDLE_GOLDEN_DIR) + "/" + file_name,
                     std::ios::binary);
  EXPECT_TRUE(file.good()) << "missing golden file " << file_name;
  return {std::istreambuf_iterator<char>(file),
          std::istreambuf_iterator<char>()};
}

} // namespace wendle
