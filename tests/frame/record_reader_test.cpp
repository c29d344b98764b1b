#include "frame/record_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/log_fixture.h"

namespace qsopad::test {

// Records of 4 bytes "r001", "r002", ...; the last one cut short.
TEST(RecordReader, ReadsAsTheRecordFileDoesAcrossChunks) {
  TempDir dir;
  std::string bytes;
  for (int n = 1; n <= 10; ++n) {
    char rec[5];
    std::snprintf(rec, sizeof rec, "r%03d", n);
    bytes += rec;
  }
  bytes.resize(bytes.size() - 2);  // record 10 is "r0" and two bytes missing
  writeFile(dir.path() / "f.dat", bytes);
  RecordFile file(4);
  file.open((dir.path() / "f.dat").string());

  struct Rec {
    char b[4];
  };
  RecordReader<Rec> reader(file, 3);
  auto read = [&](int n) { return std::string(reader.at(n).b, 4); };
  const struct {
    int n;
    std::string expected;
  } cases[] = {
      {1, "r001"}, {2, "r002"}, {3, "r003"}, {4, "r004"},          {9, "r009"},
      {10, std::string("r0\0\0", 4)},       {11, std::string(4, '\0')}, {2, "r002"},
      {0, std::string(4, '\0')},           {-1, std::string(4, '\0')},
  };
  for (const auto& c : cases) EXPECT_EQ(read(c.n), c.expected) << c.n;
}

// Reads that jump about (contacts naming old set-ups among new ones) give
// what the file holds, from the chunk read ahead or the small window.
TEST(RecordReader, JumpsReadWhatTheFileHolds) {
  struct Rec {
    char b[1024];  // four to a window, sixteen to a chunk
  };
  TempDir dir;
  std::string bytes;
  for (int n = 1; n <= 60; ++n) bytes += std::string(1024, static_cast<char>('@' + n % 50));
  writeFile(dir.path() / "f.dat", bytes);
  RecordFile file(sizeof(Rec));
  file.open((dir.path() / "f.dat").string());
  RecordReader<Rec> reader(file, 16);
  for (int n : {1, 2, 40, 3, 41, 42, 43, 44, 45, 46, 60, 17, 18, 61, 100, 5, 4, 59, 58, 1}) {
    Rec expected{};
    file.read(n, expected);
    EXPECT_EQ(std::string(reader.at(n).b, 1024), std::string(expected.b, 1024)) << n;
  }
}

// A reader of its own file refuses what is not a regular file, at once:
// a FIFO without a writer would otherwise hold the open for ever.
TEST(RecordReader, OwnFileThatIsNoRegularFileIsRefused) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  const struct {
    std::string path, said;
  } cases[] = {{(dir.path() / "fifo").string(), "is a FIFO"},
               {dir.str(), "is a directory"},
               {"/dev/null", "is a device"},
               {(dir.path() / "none").string(), "CANNOT OPEN"}};
  for (const auto& c : cases) {
    try {
      RecordReader<LogRecord> reader(c.path);
      ADD_FAILURE() << c.path << " was opened";
    } catch (const FileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
    }
  }
}

TEST(RecordReader, ClosedFileReadsZeros) {
  RecordFile file(sizeof(LogRecord));
  RecordReader<LogRecord> reader(file);
  LogRecord r = fixtureEntry(1);
  reader.read(1, r);
  EXPECT_TRUE(r.HisCall == LogRecord{}.HisCall);
}

}  // namespace qsopad::test
