// Random keys through the whole program: a handful of seeds in every test
// run; `make fuzz SEEDS=... KEYS=...` runs as many as asked.
#include "reliability/random_keys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <tuple>

namespace qsopad::test {

namespace {

void runSeeds(const std::vector<uint64_t>& seeds, long keys) {
  long played = 0;
  const auto start = std::chrono::steady_clock::now();
  int failed = 0;
  for (uint64_t seed : seeds) {
    // Said first, so that a sanitizer's abort still names the seed.
    std::fprintf(stderr, "random keys: seed %llu, %ld keys (replay: %s)\n", static_cast<unsigned long long>(seed), keys,
                 replayCommand(seed, keys).c_str());
    const auto began = std::chrono::steady_clock::now();
    const RandomKeysResult r = runRandomKeys(seed, keys);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::fprintf(stderr, "  %ld keys, %ld steps, %d starts, %d contacts in %.2f s (%.0f keys/s)\n", r.keys, r.steps,
                 r.starts, r.contacts, seconds, r.keys / seconds);
    played += r.keys;
    if (!r.failure.empty()) {
      ++failed;
      ADD_FAILURE() << r.failure;
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "random keys: %zu seeds, %ld keys in %.1f s (%.0f keys/s), %d failed\n", seeds.size(), played,
               seconds, played / seconds, failed);
}

}  // namespace

TEST(RandomKeys, AHandfulOfSeeds) { runSeeds({1, 2, 3, 4, 5, 6}, 3000); }

// `make fuzz`: QSOPAD_FUZZ_SEEDS and QSOPAD_FUZZ_KEYS say what to play.
TEST(RandomKeys, AsManyAsAsked) {
  const char* seeds = std::getenv("QSOPAD_FUZZ_SEEDS");
  if (!seeds || !*seeds) GTEST_SKIP() << "run by make fuzz (QSOPAD_FUZZ_SEEDS unset)";
  const char* keys = std::getenv("QSOPAD_FUZZ_KEYS");
  runSeeds(parseSeeds(seeds), keys && *keys ? std::atol(keys) : 20000);
}

// A replay shows what the failing run did: the same seed, the same run.
TEST(RandomKeys, ASeedPlaysTheSameEachTime) {
  const RandomKeysResult a = runRandomKeys(11, 1500), b = runRandomKeys(11, 1500);
  EXPECT_EQ(a.failure, "");
  EXPECT_EQ(std::tie(a.keys, a.steps, a.starts, a.contacts), std::tie(b.keys, b.steps, b.starts, b.contacts));
}

TEST(RandomKeys, SeedsAreReadAsListsAndRanges) {
  EXPECT_EQ(parseSeeds("7"), (std::vector<uint64_t>{7}));
  EXPECT_EQ(parseSeeds("3,9,12-15"), (std::vector<uint64_t>{3, 9, 12, 13, 14, 15}));
  EXPECT_EQ(parseSeeds(""), (std::vector<uint64_t>{}));
  EXPECT_EQ(replayCommand(42, 5000), "make fuzz SEEDS=42 KEYS=5000");
}

}  // namespace qsopad::test
