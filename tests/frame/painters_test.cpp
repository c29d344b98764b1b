/*
 * Checks what the log screen shows, in text and in colours, against a log built in memory. Most
 * tests call startWithLog, which turns records into file bytes, hands them to a Scenario and
 * starts the program on them; the empty-log test uses a first start instead. The tests then press
 * keys or let time pass and read the screen back by row and column, both counted from 1. The last
 * test skips the keys: it changes the running program's state and calls fullPainter itself.
 */
#include <gtest/gtest.h>

#include "frame/painters.h"
#include "support/record_bytes.h"
#include "support/scenario.h"

namespace qsopad::test {

namespace {

// The record is value-initialised before fill runs, so a field that fill leaves alone keeps its
// initial value and no stray memory gets into the file bytes.
std::string logRecordBytes(const std::function<void(LogRecord&)>& fill) {
  LogRecord r{};
  fill(r);
  return bytesOf(r);
}

// A started program with a profile, a set-up and `contacts` contacts.
void startWithLog(Scenario& s, char colour, int contacts) {
  // The files must be in place before start(). The owner and the operator have different names on
  // purpose: the tests tell by them which of the two records the screen took its operator from.
  StationRecord st{};
  setText(st.CallSign, "W1AW");
  setText(st.OwnerName, "HIRAM PERCY");
  st.ColorDisplay[0] = colour;
  setText(st.CheckDefault, "ON ");
  setText(st.WasDefault, "OFF");
  setText(st.TenTenDefault, "OFF");
  setText(st.CountyDefault, "OFF");
  st.SplitEntry[0] = 'N';
  st.SoundEffects[0] = 'Y';
  OperatingRecord op{};
  setText(op.Operator, "JOE");
  setText(op.Transceiver, "TS-940");
  setText(op.Frequency, "14.205");
  setText(op.Power, "100");
  setText(op.Antenna, "DIPOLE");
  setText(op.AntennaHeight, "40");
  setText(op.Band, "20");
  std::string log;
  for (int i = 1; i <= contacts; ++i)
    log += logRecordBytes([&](LogRecord& r) {
      // Only the call differs from contact to contact, so K7ABC on the screen proves that the
      // seventh of seven records is shown.
      setText(r.HisCall, "K" + std::to_string(i) + "ABC");
      setText(r.Name, "BOB");
      setText(r.Frequency, "7.15");
      setText(r.Band, "40");
      setText(r.Mode, "CW");
      setText(r.Date, "06-5-89");
      setText(r.UtcTime, "9:05:00");
      setText(r.TenTenNumber, "1234");
      // Records are numbered from 1, and this names the single set-up written to ScrDat.dat.
      r.OperatingRecordNumber.set(1);
    });
  s.withDrive("C:\\LOGS\\")
      .withFile("LOGS/DataSet.dat", bytesOf(st))
      .withFile("LOGS/ScrDat.dat", bytesOf(op))
      .withFile("LOGS/Loga.dat", log)
      .start()
      .enter();  // skips the setup
}

}  // namespace

TEST(LogScreen, ShowsTheLastContactAndTheCounters) {
  Scenario s;
  startWithLog(s, 'Y', 7);
  EXPECT_EQ(s.text(1, 28, 28), "QSOPAD AMATEUR RADIO LOGBOOK");
  EXPECT_EQ(s.text(9, 3, 20), "HIS CALL > K7ABC    ");
  EXPECT_EQ(s.text(19, 30, 19), "DISK ENTRIES >  7  ");
  EXPECT_EQ(s.text(16, 50, 12), "LOG # >  7  ");
  // The label takes 15 of the 19 columns read, so only the first four letters of the owner's name
  // fit.
  EXPECT_EQ(s.text(4, 40, 19), "OPERATOR IS >  HIRA");  // the owner until the first repaint
  EXPECT_EQ(s.text(7, 3, 11), "SPLIT > OFF");
  EXPECT_EQ(s.text(7, 66, 11), "SOUND > ON ");
  EXPECT_EQ(s.text(19, 3, 11), "CHECK > ON ");
  EXPECT_EQ(s.text(10, 69, 8), "06-5-89 ");
  EXPECT_EQ(s.text(16, 71, 8), "1234    ");
  EXPECT_EQ(s.text(5, 5, 21), "XCVR. IS > TS-940    ");
  EXPECT_EQ(s.text(6, 61, 16), "BAND IS > 20  M.");
  EXPECT_EQ(s.row(3), std::string(80, '~'));
  EXPECT_EQ(s.row(8), std::string(80, '~'));
  EXPECT_EQ(s.row(20), std::string(80, '~'));
  // The clock line comes with the first tick.
  EXPECT_EQ(s.row(2), std::string(80, ' '));
  s.wait(1.1);
  EXPECT_EQ(s.text(2, 12, 61), "DATE > 06-15-89                      UTC TIME IS > 12:00:01  ");
}

TEST(LogScreen, FullRepaintColoursCellByCell) {
  Scenario s;
  startWithLog(s, 'Y', 1);
  s.press(F5).enter();  // a side screen ends with the full painter
  // Each case gives row, column, foreground, background and character. The backgrounds form bands:
  // 1 at rows 1 and 2, 2 from row 3, 6 from row 8 and 3 from row 20. Within a band labels and
  // values differ: in row 4 the label's L is 0 on 2, the W of the call sign 15 on 2.
  struct Case {
    int row, col, fg, bg;
    char ch;
  } cases[] = {
      {1, 28, 14, 1, 'Q'},  {2, 12, 14, 1, 'D'},  {3, 1, 0, 2, '~'},   {4, 5, 0, 2, 'L'},   {4, 23, 15, 2, 'W'},
      {4, 55, 15, 2, 'J'},  {5, 42, 15, 2, '1'},  {7, 3, 14, 2, 'S'},  {8, 80, 0, 6, '~'},  {9, 3, 0, 6, 'H'},
      {9, 14, 15, 6, 'K'},  {10, 14, 15, 6, 'B'}, {11, 4, 0, 6, 'A'},  {18, 30, 14, 6, 'D'}, {19, 3, 11, 6, 'C'},
      {19, 30, 11, 6, 'D'}, {20, 1, 0, 3, '~'},   {21, 3, 0, 3, '\x18'}, {25, 80, 0, 3, ' '}, {16, 50, 0, 6, 'L'},
  };
  for (const auto& c : cases) {
    const Cell cell = s.cell(c.row, c.col);
    EXPECT_EQ(cell.ch, static_cast<unsigned char>(c.ch)) << c.row << "," << c.col;
    EXPECT_EQ(cell.fg, c.fg) << c.row << "," << c.col;
    EXPECT_EQ(cell.bg, c.bg) << c.row << "," << c.col;
  }
  EXPECT_EQ(s.text(4, 40, 18), "OPERATOR IS >  JOE");  // the set-up's operator after a repaint
  // \x18 and \x19 are the up and down arrows of the PC character set. The space after each ends
  // the escape; a hex digit there would be read as part of it.
  EXPECT_EQ(s.text(21, 3, 71), "\x18 -> STATION INFO.   \x19 -> LOG QSO    PgDn -> EDIT QSO   ESC -> EXIT LOG");
  EXPECT_EQ(s.text(22, 3, 75), "ALT-S -> TOGGLE SPLIT " + std::string(29, ' ') + "  CTRL-S -> TOGGLE SOUND");
  EXPECT_EQ(s.text(23, 3, 76), "F1-> CHECK      F2-> WAS    F3-> TEN/TEN  F4-> COUNTY   F5-> DSP. WAS-COUNTY");
  EXPECT_EQ(s.text(24, 3, 75), "F6-> SRCH. QSO  F7-> INFO.  F8-> PREFIX   F9-> PRINTER  F10-> CHG. SETTINGS");
}

TEST(LogScreen, MonochromeSetsNoColourButDrawsTheSameText) {
  Scenario s;
  startWithLog(s, 'N', 1);
  s.press(F5).enter();
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      // ASSERT stops at the first wrong cell, where EXPECT could report up to 2000.
      const Cell cell = s.cell(r, c);
      ASSERT_TRUE(cell.fg == 7 && cell.bg == 0) << r << "," << c;
    }
  EXPECT_EQ(s.row(3), std::string(80, '~'));
  EXPECT_EQ(s.text(23, 3, 10), "F1-> CHECK");
}

TEST(LogScreen, EmptyLogShowsEmptyCellsAndZeroCounters) {
  Scenario s;
  s.firstStart("Y");
    EXPECT_EQ(s.cell(9, 14).ch, 0);  // NUL cells, drawn blank
  EXPECT_EQ(s.text(19, 30, 18), "DISK ENTRIES >  0 ");
  EXPECT_EQ(s.text(16, 50, 11), "LOG # >  0 ");
  EXPECT_EQ(s.text(7, 1, 80), std::string(80, ' '));  // split and sound never set: nothing
}

TEST(FullPainter, EditNumberAndNonCurrentFlag) {
  Scenario s;
  startWithLog(s, 'Y', 7);
  // Lets the clock line appear, so that the blank row 2 below shows the painter removed it.
  s.wait(1.1);
  Program& p = s.program();
  // Neither 12 nor the 3 below fits the log of seven, so the results show which number the painter
  // takes over and which it sets anew.
  p.EditLogNumber = 12;
  p.NonCurrentFlag = 1;
  p.LastLogNumber = 3;
  // Empties the legend rows beforehand; otherwise the old legend would still stand in row 23 and
  // the check could not tell whether it was redrawn.
  s.console().screen().window(21, 25);
  s.console().screen().cls();
  fullPainter(p);
  EXPECT_EQ(s.text(16, 50, 12), "LOG # >  12 ");
  EXPECT_EQ(s.row(23), std::string(80, ' '));  // the legend is not redrawn during an edit
  EXPECT_EQ(s.row(2), std::string(80, ' '));   // no clock line
  EXPECT_EQ(s.cell(2, 12).bg, 1);
  EXPECT_EQ(p.LastLogNumber, 7);
  // With no edit number and a search chosen, LOG # comes from ScanLogNo. NonCurrentFlag is still 1
  // for this second paint.
  p.EditLogNumber = 0;
  p.SearchChoice = "1";
  p.ScanLogNo = 4;
  fullPainter(p);
  EXPECT_EQ(s.text(16, 50, 11), "LOG # >  4 ");
  p.SearchChoice.clear();
  p.NonCurrentFlag = 0;
}

}  // namespace qsopad::test
