/*
 * Pins the byte layout of the station, log and operating records and the way a record file counts,
 * reads and writes them. The layout tests fill a record through its fields and setters, then
 * compare its raw bytes with a string built by hand at fixed offsets, so a field that moves or
 * changes width shows up at once. The file tests work in a fresh temporary directory and cover the
 * edges: sizes that are not whole records, reads outside the file, and record numbers that are
 * refused.
 */
#include "frame/records.h"

#include <gtest/gtest.h>

#include <cstring>

#include "frame/record_file.h"
#include "support/scenario.h"

namespace qsopad::test {

namespace {
template <class R>
std::string bytesOf(const R& r) {
  // The raw memory is compared as the file image, so a padding byte or a reordered member would
  // change the result.
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}
// A fixture built by hand: the value at the offset, the rest untouched.
std::string place(std::string record, size_t offset, const std::string& value) {
  // Replaces as many bytes as it puts in, so the record keeps its length and the later offsets
  // still hold.
  record.replace(offset, value.size(), value);
  return record;
}
}  // namespace

TEST(Records, StationRecordOffsetsMatchAHandBuiltFixture) {
  StationRecord s{};
  setText(s.CallSign, "W1AW");
  setText(s.OwnerName, "HIRAM");
  setText(s.ZipCode, "06111-ab");
  // -2 in 16 bits is 0xFFFE, stored low byte first, hence FE FF at offset 127 below.
  s.UtcOffsetHours.set(-2);
  s.ColorDisplay[0] = 'Y';
  setText(s.CheckDefault, "ON ");
  setText(s.CountyDefault, "OFF");
  s.SplitEntry[0] = 'N';
  s.SoundEffects[0] = 'Y';
  setText(s.HfTransceiver, "TS-940");
  setText(s.VhfPower, "25");
  s.setAntennaSlot(1, "DIPOLE");
  s.setAntennaSlot(11, "YAGI-2M");
  s.setHeightSlot(11, "45");

  // Slots count from 1: antenna slot 11 lies at 172 + 10 * 10 = 272, and height slot 11, three
  // bytes wide, at 312, which ends the record at 315.
  std::string f(315, '\0');
  f = place(f, 0, "W1AW        ");
  f = place(f, 12, "HIRAM" + std::string(20, ' '));
  f = place(f, 112, "06111-ab       ");
  f = place(f, 127, "\xFE\xFF");
  f = place(f, 129, "Y");
  f = place(f, 130, "ON ");
  f = place(f, 139, "OFF");
  f = place(f, 142, "NY");
  f = place(f, 144, "TS-940    ");
  f = place(f, 168, "25  ");
  f = place(f, 172, "DIPOLE    ");
  f = place(f, 272, "YAGI-2M   ");
  f = place(f, 312, "45 ");
  EXPECT_EQ(bytesOf(s), f);
  EXPECT_EQ(s.UtcOffsetHours.get(), -2);
}

TEST(Records, LogAndOperatingRecordOffsets) {
  LogRecord r{};
  setText(r.HisCall, "K1ABC");
  setText(r.Band, "20");
  setText(r.Comments, "HELLO");
  setText(r.HisRst, "599");
  r.QslReceived[0] = 'D';
  setText(r.Mode, "SSB");
  setText(r.Date, "06-5-89");
  setText(r.UtcTime, "9:05:00");
  r.OperatingRecordNumber.set(5);
  std::string f(266, '\0');
  f = place(f, 0, "K1ABC       ");
  f = place(f, 161, "20 ");
  f = place(f, 164, "HELLO" + std::string(60, ' '));
  f = place(f, 229, "599");
  f = place(f, 236, "D");
  f = place(f, 237, "SSB");
  f = place(f, 240, "06-5-89 ");
  f = place(f, 248, "9:05:00 ");
  f = place(f, 264, std::string("\x05\x00", 2));
  EXPECT_EQ(bytesOf(r), f);
  EXPECT_TRUE(r.deleted());

  OperatingRecord o{};
  setText(o.Operator, "HIRAM");
  setText(o.Frequency, "14.205");
  setText(o.Band, "20");
  std::string g(62, '\0');
  g = place(g, 0, "HIRAM" + std::string(20, ' '));
  g = place(g, 35, "14.205 ");
  g = place(g, 59, "20 ");
  EXPECT_EQ(bytesOf(o), g);
}

TEST(Records, TextIsCutOrPadded) {
  Text<25> f{};
  setText(f, std::string(30, 'X'));
  EXPECT_EQ(getText(f), std::string(25, 'X'));
  setText(f, "ABC");
  EXPECT_EQ(getText(f), "ABC" + std::string(22, ' '));
  EXPECT_EQ(trimRight(getText(f)), "ABC");
}

TEST(RecordFile, CountRoundsHalfToEven) {
  // A tie goes to the even count: 133 / 266 = 0.5 gives 0, 399 / 266 = 1.5 gives 2, and 665 / 266
  // = 2.5 gives 2 again.
  struct Case {
    long long bytes;
    size_t len;
    int count;
  } cases[] = {{0, 266, 0}, {124, 62, 2}, {266 * 3, 266, 3}, {133, 266, 0}, {399, 266, 2},
               {400, 266, 2}, {665, 266, 2}, {31, 62, 0}, {93, 62, 2}, {64, 32, 2}, {33, 32, 1}};
  for (const auto& c : cases) EXPECT_EQ(RecordFile::countFor(c.bytes, c.len), c.count) << c.bytes;
}

TEST(RecordFile, ReadsZerosBeyondTheEndAndAppends) {
  TempDir dir;
  RecordFile f(62);
  f.open((dir.path() / "ScrDat.dat").string());
  EXPECT_EQ(f.count(), 0);
  OperatingRecord o{};
  setText(o.Operator, "X");
  f.read(1, o);
  EXPECT_EQ(getText(o.Operator), std::string(25, '\0'));
  setText(o.Operator, "FIRST");
  f.write(1, o);
  setText(o.Operator, "SECOND");
  f.write(2, o);
  EXPECT_EQ(f.count(), 2);
  OperatingRecord back{};
  f.read(1, back);
  EXPECT_EQ(trimRight(getText(back.Operator)), "FIRST");
  f.read(0, back);  // there is no record 0: zeros, not the first bytes
  EXPECT_EQ(back.Operator[0], '\0');
  // Two records of 62 bytes: the reads outside the file have not lengthened it.
  EXPECT_EQ(readFile(dir.path() / "ScrDat.dat").size(), 124u);
}

TEST(RecordFile, RefusesRecordsBeyondTheSixteenBitLimit) {
  TempDir dir;
  RecordFile f(266);
  f.open((dir.path() / "Loga.dat").string());
  LogRecord r{};
  EXPECT_THROW(f.write(kMaxRecords + 1, r), RecordLimit);
  EXPECT_THROW(f.write(0, r), std::invalid_argument);
  // Neither refused write may leave a record behind.
  EXPECT_EQ(f.count(), 0);
}

TEST(RecordFile, FileThatCannotBeOpenedIsAClearError) {
  TempDir dir;
  RecordFile f(32);
  try {
    f.open((dir.path() / "missing" / "DEFALT.DRV").string());
    FAIL();
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos);
  }
}

}  // namespace qsopad::test
