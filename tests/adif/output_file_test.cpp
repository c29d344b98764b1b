#include "adif/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "adif/data_dir.h"

namespace qsopad::test {
namespace {

namespace fs = std::filesystem;

std::vector<LogRecord> oneContact() {
  return {logRecord({.call = "K2ABC", .band = "20", .mode = "CW", .date = "06-15-89", .time = "12:00:00"})};
}

// What -o names is written only when it is a file (or a character device
// such as /dev/null); anything else is refused at once and left as it is.
TEST(OutputFile, OnlyAFileOrACharacterDeviceIsWritten) {
  struct Case {
    const char* what;
    std::function<fs::path(const fs::path&)> make;  // in an empty directory
    std::string refusal;                            // empty: written
  };
  const Case cases[] = {
      {"a FIFO without a reader",
       [](const fs::path& d) {
         ::mkfifo((d / "out").c_str(), 0600);
         return d / "out";
       },
       "is a FIFO: not written"},
      {"a directory",
       [](const fs::path& d) {
         fs::create_directory(d / "out");
         return d / "out";
       },
       "is a directory: not written"},
      {"a link to a directory",
       [](const fs::path& d) {
         fs::create_directory(d / "sub");
         fs::create_directory_symlink(d / "sub", d / "out");
         return d / "out";
       },
       "is a directory: not written"},
      {"/dev/null", [](const fs::path&) { return fs::path("/dev/null"); }, ""},
      {"a new file", [](const fs::path& d) { return d / "out"; }, ""},
  };
  DataDir data(oneContact(), {});
  adif::LogFiles files{HostPaths(data.base.str())};
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path path = c.make(dir.path());
    std::string said;
    try {
      adif::Output out(path.string(), files);
      out.write("START\r\n");
      out.close();
    } catch (const adif::ExportError& e) {
      said = e.what();
    }
    if (c.refusal.empty()) {
      EXPECT_EQ(said, "") << c.what;
      if (path != "/dev/null") {
        EXPECT_EQ(readFile(path), "START\r\n") << c.what;
      }
    } else {
      EXPECT_NE(said.find(c.refusal), std::string::npos) << c.what << ": " << said;
      EXPECT_FALSE(fs::is_regular_file(path)) << c.what;
    }
  }
}

// An output given up before it is closed (an error on the way) leaves no
// part of the text: a file made for it goes, one that was there is empty.
TEST(OutputFile, AnOutputNotClosedLeavesNothingHalfWritten) {
  DataDir data(oneContact(), {});
  adif::LogFiles files{HostPaths(data.base.str())};
  TempDir dir;
  const fs::path made = dir.path() / "new.log", there = dir.path() / "old.log";
  writeFile(there, "an earlier log\n");
  for (const fs::path& path : {made, there}) {
    adif::Output out(path.string(), files);
    out.write("half of it");
  }
  EXPECT_FALSE(fs::exists(made));
  EXPECT_EQ(readFile(there), "");
}

// A long text reaches the file whole and in order, over what the file
// held before; a write that fails is told, never taken for a whole file.
TEST(OutputFile, ALongTextArrivesWholeAndAFailedWriteIsTold) {
  DataDir data(oneContact(), {});
  adif::LogFiles files{HostPaths(data.base.str())};
  TempDir dir;
  const fs::path there = dir.path() / "old.adi";
  writeFile(there, std::string(5 << 20, 'x'));
  std::string text;
  {
    adif::Output out(there.string(), files);
    for (int piece = 0; piece < 300; ++piece) {
      std::string line = "<CALL:6>K" + std::to_string(100000 + piece).substr(1) + " <EOR>\r\n";
      // Pieces of every size, one larger than several pieces together.
      std::string chunk = piece == 150 ? std::string(3 << 20, 'y') + line : line + std::string(piece * 97 % 5000, 'z');
      out.write(chunk);
      text += chunk;
    }
    out.close();
  }
  EXPECT_EQ(readFile(there), text);

  std::string said;
  try {
    adif::Output out("/dev/full", files);
    for (int i = 0; i < 8; ++i) out.write(std::string(1 << 20, 'x'));
    out.close();
  } catch (const adif::ExportError& e) {
    said = e.what();
  }
  EXPECT_EQ(said, "cannot write /dev/full: " + std::string(std::strerror(ENOSPC)));
}

}  // namespace
}  // namespace qsopad::test
