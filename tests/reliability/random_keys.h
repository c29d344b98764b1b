// The whole program under random keys, through the scripted device: a seed
// makes the keys, weighted towards what an operator presses (the log
// screen's keys, ENTER, menu digits, short words, F-keys after a pause),
// with long lines, commas, ALT keys and the odd Ctrl+C among them. After
// every step the files and the screen are checked; a run that ends (ESC,
// Ctrl+C) is started again on the same files. A failure names its seed, the
// keys that led to it and how to replay it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qsopad::test {

struct RandomKeysResult {
  uint64_t seed = 0;
  long keys = 0;        // keys played
  long steps = 0;       // times the program waited and the files were checked
  int starts = 0;       // runs of the program, the first one included
  int contacts = 0;     // contacts in the log at the end
  std::string failure;  // empty when every check held
};

// Plays `keys` random keys made from `seed` (a new data directory each time).
RandomKeysResult runRandomKeys(uint64_t seed, long keys);

// The command that replays a seed, for failure messages.
std::string replayCommand(uint64_t seed, long keys);

// Seeds as `make fuzz SEEDS=...` gives them: "7", "1000-1199", "3,9,12-15".
std::vector<uint64_t> parseSeeds(const std::string& text);

}  // namespace qsopad::test
