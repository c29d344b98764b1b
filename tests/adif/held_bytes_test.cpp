// What the import holds before it appends: every byte comes back as it was
// added, from the file of no name or from memory, and a file that cannot
// be made or that fills up only keeps the rest in memory.
#include "adif/held_bytes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace qsopad::test {
namespace {

namespace fs = std::filesystem;

// Bytes no two pieces of which are alike, as records of 266 bytes.
std::string records(size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    std::string r = std::to_string(i) + ":";
    while (r.size() < 266) r += static_cast<char>('a' + (i + r.size()) % 26);
    out += r;
  }
  return out;
}

void expectHolds(const adif::HeldBytes& held, const std::string& added, const std::string& where) {
  ASSERT_EQ(held.size(), added.size()) << where;
  std::string back, why;
  ASSERT_TRUE(held.each([&](std::string_view piece) { back.append(piece); }, why)) << why;
  EXPECT_TRUE(back == added) << where;
  // Pieces of every place, in the file, in memory and across the two.
  for (size_t at = 0; at + 29 <= added.size(); at += 13) {
    char piece[29];
    held.get(at, piece, sizeof piece);
    if (std::string(piece, sizeof piece) != added.substr(at, 29)) {
      ADD_FAILURE() << where << ": the bytes at " << at;
      return;
    }
  }
}

TEST(HeldBytes, EveryByteComesBackWhereverItIsHeld) {
  const fs::path dir = fs::temp_directory_path() / ("qsopad-held-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string added = records(3000);  // three pieces and more
  for (const std::string& where : {dir.string(), (dir / "no such directory").string()}) {
    adif::HeldBytes held(where);
    for (size_t at = 0; at < added.size(); at += 266) held.append(added.data() + at, 266);
    expectHolds(held, added, where);
  }
  // Nothing of it is left beside the files.
  EXPECT_TRUE(fs::is_empty(dir));
  fs::remove_all(dir);
}

// A full disk while the bytes are held: what reached the file stays
// there, the rest in memory.
TEST(HeldBytes, AFullDiskKeepsTheRestInMemory) {
  const fs::path dir = fs::temp_directory_path() / ("qsopad-held-full-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string added = records(3000);
  struct sigaction ignore {
  }, before{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &before);
  rlimit was{};
  getrlimit(RLIMIT_FSIZE, &was);
  const rlimit small{300 * 1024, was.rlim_max};  // the first piece fits, the second only in part
  setrlimit(RLIMIT_FSIZE, &small);
  {
    adif::HeldBytes held(dir.string());
    for (size_t at = 0; at < added.size(); at += 266) held.append(added.data() + at, 266);
    setrlimit(RLIMIT_FSIZE, &was);
    expectHolds(held, added, "a full disk");
  }
  setrlimit(RLIMIT_FSIZE, &was);
  sigaction(SIGXFSZ, &before, nullptr);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qsopad::test
