/*
 * Starts the program on a stored profile, stops at the welcome question, and checks the screen's
 * look and what each answer leads to. A yes goes on to the wizard's first prompt; other answers go
 * to the log screen with the data file untouched. The profile comes from the shared fixture, and
 * the tests look at the screen, the files on disk and the program's loaded records.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "setup/setup_fixture.h"

namespace qsopad::test {

namespace {

// One record as raw bytes, so that several can be joined into a file. Fields not set here stay
// zero from the value initialization.
std::string operatingRecord(const std::string& op) {
  OperatingRecord r{};
  setText(r.Operator, op);
  setText(r.Transceiver, "TS-940S");
  setText(r.Frequency, "14.250");
  setText(r.Power, "100");
  setText(r.Antenna, "DIPOLE");
  setText(r.AntennaHeight, "30");
  setText(r.Band, "20");
  return bytesOf(r);
}

}  // namespace

// Fixes the frame by exact character codes, and each framed row at 80 columns: one edge character,
// 78 between and one edge. Row 23 is only required not to be blank, so its wording may change
// freely.
TEST(WelcomeScreen, FramedInYellowOnLightBlue) {
  Scenario s;
  laterStart(s, storedProfile());
  const Cell corner = s.cell(1, 1);
  EXPECT_EQ(corner.ch, 0xDC);
  EXPECT_EQ(corner.fg, 14);
  EXPECT_EQ(corner.bg, 9);
  EXPECT_EQ(s.row(1), std::string(80, '\xDC'));
  EXPECT_EQ(s.row(2), "\xDD" + std::string(78, ' ') + "\xDE");
  EXPECT_EQ(s.row(4), "\xDD" + std::string(78, '_') + "\xDE");
  EXPECT_EQ(s.row(24), std::string(80, '\xDF'));
  EXPECT_NE(s.row(3).find("VERSION 1.5"), std::string::npos) << s.dump();
  EXPECT_NE(s.text(23, 4, 70), std::string(70, ' '));
  EXPECT_EQ(s.text(9, 10, 22), "WELCOME TO QSOPAD.....");
  EXPECT_EQ(s.text(12, 10, 41), "CALLSIGN , QTH , AND STATION YOU NEED TO ");
  EXPECT_EQ(s.text(16, 10, 58), "BE SURE THE COMPUTERS TIME DATE FUNCTIONS ARE SET CORRECT.");
  EXPECT_EQ(s.text(18, 10, 58), "DO YOU WISH TO DO THE SETUP (PRESS ENTER TO SKIP SETUP) ? ");
  EXPECT_EQ(s.cell(18, 10).fg, 14);
  EXPECT_EQ(s.cell(18, 10).bg, 9);
}

// The same two spots as in the colour test, the frame's corner and the question's first letter,
// must now be 7 on 0; the characters themselves stay.
TEST(WelcomeScreen, NoColoursWithoutAColourDisplay) {
  StationRecord profile = storedProfile();
  setText(profile.ColorDisplay, "N");
  Scenario s;
  laterStart(s, profile);
  EXPECT_EQ(s.cell(1, 1), (Cell{0xDC, 7, 0}));
  EXPECT_EQ(s.cell(18, 10), (Cell{'D', 7, 0}));
}

// Only an answer beginning with Y runs the setup; every other reads the
// profile as stored and goes on to the log screen.
TEST(WelcomeScreen, SetupAnswers) {
  // The blank in " y" counts as the first character, so that answer skips the setup. The wizard's
  // own switch prompts differ: they ignore leading blanks.
  const struct {
    const char* answer;
    bool setup;
  } cases[] = {{"y", true}, {"Yes", true}, {" y", false}, {"n", false}, {"x", false}, {"", false}};
  for (const auto& c : cases) {
    Scenario s;
    laterStart(s, storedProfile()).line(c.answer);
    if (c.setup) {
      EXPECT_EQ(s.text(10, 10, 22), "ENTER YOUR CALLSIGN ? ") << "'" << c.answer << "'\n" << s.dump();
    } else {
      EXPECT_EQ(s.text(4, 5, 22), "LOG OF STATION >  W1AW") << "'" << c.answer << "'\n" << s.dump();
      EXPECT_EQ(s.file("LOGS/DataSet.dat"), bytesOf(storedProfile()));
    }
  }
}

TEST(WelcomeScreen, SkippingWritesNothingAndLoadsTheLastSetUp) {
  Scenario s;
  // Two records, so that loading the last can be told from loading the first. Both files have to
  // be in place before the start below.
  s.withFile("LOGS/ScrDat.dat", operatingRecord("FIRST OP") + operatingRecord("SECOND OP"));
  s.withDrive("C:\\LOGS\\").withFile("LOGS/DataSet.dat", bytesOf(storedProfile()));
  const auto dataSet = s.base() / "LOGS/DataSet.dat";
  // A date a year back reveals a rewrite even when it stores the same bytes, which comparing the
  // contents alone would miss.
  const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365);
  std::filesystem::last_write_time(dataSet, longAgo);

  s.start().enter();
  EXPECT_EQ(s.file("LOGS/DataSet.dat"), bytesOf(storedProfile()));
  EXPECT_EQ(std::filesystem::last_write_time(dataSet), longAgo);
  // Records count from 1, so 2 is the last of the two in the file.
  EXPECT_EQ(s.program().CurrentOperatingRecord, 2);
  EXPECT_EQ(s.text(4, 5, 22), "LOG OF STATION >  W1AW") << s.dump();
  EXPECT_EQ(trimRight(getText(s.program().operating.Operator)), "SECOND OP");
  // The switches come from the profile: SplitEntry "Y" shows as ON, SoundEffects "N" as OFF, and
  // CheckDefault is shown as stored.
  EXPECT_EQ(s.text(7, 3, 11), "SPLIT > ON ");
  EXPECT_EQ(s.text(7, 66, 11), "SOUND > OFF");
  EXPECT_EQ(s.text(19, 3, 11), "CHECK > ON ");
}

}  // namespace qsopad::test
