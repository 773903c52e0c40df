#include "cli/output_buffer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace wendle {

namespace {

// A pipe read back after the buffer is flushed; large enough for these cases.
class piped_output : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(pipe(ends_.data()), 0); }
  void TearDown() override {
    close(ends_[0]);
    close(ends_[1]);
  }
  int writer() const { return ends_[1]; }
  std::string read_back() {
    std::string text;
    std::array<char, 4096> chunk{};
    fcntl(ends_[0], F_SETFL, O_NONBLOCK);
    for (ssize_t got = 0;
         (got = read(ends_[0], chunk.data(), chunk.size())) > 0;) {
      text.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return text;
  }

private:
  std::array<int, 2> ends_{};
};

TEST_F(piped_output, writes_numbers_in_decimal) {
  output_buffer out(writer());
  for (long long const value :
       {0LL, 7LL, -1LL, 15LL, -16LL, 1000000LL, LLONG_MAX, LLONG_MIN}) {
    out.put_number(value);
    out.put(' ');
  }
  ASSERT_TRUE(out.flush());
  EXPECT_EQ(read_back(), "0 7 -1 15 -16 1000000 9223372036854775807 "
                         "-9223372036854775808 ");
}

TEST_F(piped_output, keeps_the_order_around_a_text_larger_than_the_buffer) {
  output_buffer out(writer());
  std::string const large(10000, 'z');
  out.put("before ");
  out.put(large);
  out.put(" after");
  for (int count = 0; count < 5000; ++count) {
    out.put('.');
  }
  ASSERT_TRUE(out.flush());
  EXPECT_EQ(read_back(), "before " + large + " after" + std::string(5000, '.'));
}

// A failed write must not be forgotten by a later one that has nothing to
// write, or the lost text would end as a success.
TEST(output_buffer, a_failure_is_kept) {
  int const full = open("/dev/full", O_WRONLY);
  EXPECT_GE(full, 0);
  output_buffer out(full);
  out.put(std::string(10000, 'z'));
  bool const failed_at_once = out.failed();
  bool const first_flush = out.flush();
  out.put('x');
  bool const second_flush = out.flush();
  close(full);
  EXPECT_TRUE(failed_at_once);
  EXPECT_FALSE(first_flush);
  EXPECT_FALSE(second_flush);

  output_buffer small(-1);
  small.put("lost");
  EXPECT_FALSE(small.failed());
  EXPECT_FALSE(small.flush());
  EXPECT_TRUE(small.failed());
}

} // namespace

} // namespace wendle
