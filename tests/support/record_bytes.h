// Records as the files hold them: the bytes of one or several records, and
// record n of a file's bytes.
#pragma once
#include <cstring>
#include <string>
#include <vector>

namespace qsopad::test {

template <class R>
std::string bytesOf(const R& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}
template <class R>
std::string bytesOf(const std::vector<R>& rs) {
  std::string out;
  for (const R& r : rs) out += bytesOf(r);
  return out;
}
// Record n (from 1) of a file's bytes; zeros where the file is shorter.
template <class R>
R recordOf(const std::string& file, int n) {
  R r{};
  const size_t at = static_cast<size_t>(n - 1) * sizeof r;
  if (file.size() >= at + sizeof r) std::memcpy(&r, file.data() + at, sizeof r);
  return r;
}

}  // namespace qsopad::test
