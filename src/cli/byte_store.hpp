// A growable array of plain values on the C library's heap, never cleared
// value by value: room is handed out uninitialised and kept between uses,
// so a batch chunk costs allocations only while it grows to its largest
// size. malloc, not operator new, keeps the program off the C++ runtime.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string_view>
#include <type_traits>

namespace wendle {

template <typename value> class plain_store {
  static_assert(std::is_trivially_copyable_v<value>);

public:
  plain_store() = default;
  plain_store(plain_store const&) = delete;
  plain_store& operator=(plain_store const&) = delete;
  plain_store(plain_store&&) = delete;
  plain_store& operator=(plain_store&&) = delete;
  ~plain_store() { std::free(data_); }

  // At least count writable values after the end; the program ends when
  // memory runs out, as there is no smaller way to go on.
  value* room(std::size_t count) {
    if (capacity_ - size_ < count) {
      std::size_t const wanted = std::max(capacity_ * 2, size_ + count);
      void* const grown = std::realloc(data_, wanted * sizeof(value));
      if (grown == nullptr) {
        std::abort();
      }
      data_ = static_cast<value*>(grown);
      capacity_ = wanted;
    }
    return data_ + size_;
  }
  void commit(std::size_t count) { size_ += count; }
  void push_back(value const& item) {
    *room(1) = item;
    commit(1);
  }
  void clear() { size_ = 0; }

  [[nodiscard]] value const* begin() const { return data_; }
  [[nodiscard]] value const* end() const { return data_ + size_; }
  [[nodiscard]] value const& operator[](std::size_t index) const {
    return data_[index];
  }
  [[nodiscard]] value& operator[](std::size_t index) { return data_[index]; }
  [[nodiscard]] std::size_t size() const { return size_; }

private:
  value* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

class byte_store : public plain_store<char> {
public:
  void append(std::string_view text) {
    std::copy(text.begin(), text.end(), room(text.size()));
    commit(text.size());
  }
  [[nodiscard]] char const* data() const { return begin(); }
  [[nodiscard]] std::string_view text() const { return {begin(), size()}; }
};

} // namespace wendle
