// Bytes appended where the compiler sees every step: an ADI record is made
// of some sixty small pieces, and each through std::string would be a call
// into the library.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace qsopad::adif {

class Bytes {
 public:
  void clear() { size_ = 0; }
  std::string_view view() const { return {data_.data(), size_}; }
  void add(char c) {
    room(1);
    data_[size_++] = c;
  }
  void add(std::string_view s) {
    if (s.empty()) return;
    room(s.size());
    std::memcpy(data_.data() + size_, s.data(), s.size());
    size_ += s.size();
  }
  // Room for `n` more bytes at the end, to be written and then given back
  // down to where the writing ended with shrinkTo.
  char* extend(size_t n) {
    room(n);
    char* at = data_.data() + size_;
    size_ += n;
    return at;
  }
  void shrinkTo(const char* end) { size_ = static_cast<size_t>(end - data_.data()); }

 private:
  // Inline where there is room, as there nearly always is.
  [[gnu::always_inline]] void room(size_t n) {
    if (size_ + n > data_.size()) [[unlikely]]
      grow(n);
  }
  [[gnu::noinline]] void grow(size_t n) { data_.resize(std::max(data_.size() * 2, size_ + n)); }
  std::vector<char> data_ = std::vector<char>(8192);
  size_t size_ = 0;
};

// Most pieces are a few bytes long: copied as two overlapping words rather
// than through a call. Gives the end of what was written.
[[gnu::always_inline]] inline char* copy(char* to, std::string_view s) {
  const char* from = s.data();
  const size_t n = s.size();
  if (n >= 8 && n <= 16) {
    uint64_t a, b;
    std::memcpy(&a, from, 8);
    std::memcpy(&b, from + n - 8, 8);
    std::memcpy(to, &a, 8);
    std::memcpy(to + n - 8, &b, 8);
  } else if (n >= 4 && n < 8) {
    uint32_t a, b;
    std::memcpy(&a, from, 4);
    std::memcpy(&b, from + n - 4, 4);
    std::memcpy(to, &a, 4);
    std::memcpy(to + n - 4, &b, 4);
  } else if (n < 4) {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
  } else {
    std::memcpy(to, from, n);
  }
  return to + n;
}

}  // namespace qsopad::adif
