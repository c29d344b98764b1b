#include "frame/record_reader.h"

#include <gtest/gtest.h>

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

TEST(RecordReader, ClosedFileReadsZeros) {
  RecordFile file(sizeof(LogRecord));
  RecordReader<LogRecord> reader(file);
  LogRecord r = fixtureEntry(1);
  reader.read(1, r);
  EXPECT_TRUE(r.HisCall == LogRecord{}.HisCall);
}

}  // namespace qsopad::test
