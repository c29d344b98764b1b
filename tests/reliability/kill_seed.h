// The seed of a harness that kills the program at random moments: the one
// QSOPAD_KILL_SEED gives, or a new one, told on standard error with the
// setting that replays it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace qsopad::test {

inline uint64_t killSeed(const char* what, uint64_t offset = 0, const char* replay = "") {
  const char* given = std::getenv("QSOPAD_KILL_SEED");
  const uint64_t base = given && *given ? std::strtoull(given, nullptr, 10) : std::random_device{}();
  const uint64_t seed = base + offset;
  std::fprintf(stderr, "%s: seed %llu (again: QSOPAD_KILL_SEED=%llu%s)\n", what, static_cast<unsigned long long>(seed),
               static_cast<unsigned long long>(base), replay);
  return seed;
}

}  // namespace qsopad::test
