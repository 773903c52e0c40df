#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace wendle {

// A file in the temporary directory with the given text, removed with the
// object; its name begins with prefix, which may hold any byte but '/'
// and NUL.
class input_file {
public:
  explicit input_file(std::string const& text,
                      char const* prefix = "wendle-batch-") {
    std::string const pattern = std::string("/tmp/") + prefix + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int const descriptor = mkstemp(name.data());
    EXPECT_GE(descriptor, 0);
    path_ = name.data();
    EXPECT_EQ(write(descriptor, text.data(), text.size()),
              static_cast<ssize_t>(text.size()));
    close(descriptor);
  }
  input_file(input_file const&) = delete;
  input_file& operator=(input_file const&) = delete;
  input_file(input_file&&) = delete;
  input_file& operator=(input_file&&) = delete;
  ~input_file() { static_cast<void>(std::remove(path_.c_str())); }
  [[nodiscard]] std::string const& path() const { return path_; }

private:
  std::string path_;
};

// What a command line that cannot be read leaves on standard error.
inline std::string usage_error(std::string const& message) {
  return "wendle: " + message + "\nTry 'wendle --help' for more information.\n";
}

} // namespace wendle
