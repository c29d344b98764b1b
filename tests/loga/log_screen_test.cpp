#include <gtest/gtest.h>

#include "support/log_fixture.h"
#include "support/record_bytes.h"
#include "support/scenario.h"

namespace qsopad::test {

namespace {
void startProfiled(Scenario& s, char split, char sound) {
  StationRecord st{};
  st.ColorDisplay[0] = 'Y';
  setText(st.CheckDefault, "ON ");
  st.SplitEntry[0] = split;
  st.SoundEffects[0] = sound;
  s.withDrive("C:\\LOGS\\")
      .withFile("LOGS/DataSet.dat", bytesOf(st))
      .start()
      .enter();  // skips the setup
}
}  // namespace

TEST(LogScreenKeys, F1TogglesTheSwitchAndKeysComeBackOn) {
  Scenario s;
  startProfiled(s, 'N', 'N');
  s.press(F1);
  EXPECT_EQ(s.text(19, 3, 11), "CHECK > OFF");
  s.press(F1);
  EXPECT_EQ(s.text(19, 3, 11), "CHECK > ON ");
  EXPECT_EQ(s.program().CheckSwitch, "ON ");
  // A switch that held NUL characters becomes "ON " at the first press.
  s.press(F2);
  EXPECT_EQ(s.text(19, 17, 9), "WAS > ON ");
  s.press(F4).press(F3);
  EXPECT_EQ(s.text(19, 66, 12), "COUNTY > ON ");
  EXPECT_EQ(s.text(19, 52, 11), "10-10 > ON ");
  EXPECT_EQ(s.cell(19, 52).fg, 11);
}

TEST(LogScreenKeys, SoundAndSplitToggleInTheBufferOnly) {
  Scenario s;
  startProfiled(s, 'X', 'Y');
  s.press(CtrlS);
  EXPECT_EQ(s.text(7, 66, 11), "SOUND > OFF");
  s.press(CtrlS);
  EXPECT_EQ(s.text(7, 66, 11), "SOUND > ON ");
  s.press(AltS);  // from neither Y nor N, the first toggle gives N
  EXPECT_EQ(s.text(7, 3, 11), "SPLIT > OFF");
  s.press(AltS);
  EXPECT_EQ(s.text(7, 3, 11), "SPLIT > ON ");
  EXPECT_EQ(s.cell(7, 3).fg, 14);
  EXPECT_EQ(s.file("LOGS/DataSet.dat")[142], 'X');  // never written
}

TEST(LogScreenKeys, ExtendedKeyWithoutActionPlaysTheErrorTuneWithSoundOn) {
  Scenario s;
  startProfiled(s, 'N', 'Y');
  s.press(Home);
  ASSERT_EQ(s.device().tunes.size(), 2u);  // two sequences
  s.press(CtrlS).press(Home);
  EXPECT_EQ(s.device().tunes.size(), 2u);
}

TEST(LogScreenKeys, FunctionKeyWithinTheSecondAfterAKeyIsNotTrapped) {
  Scenario s;
  startProfiled(s, 'N', 'Y');
  s.press(AltS).press(F5);  // keys are off until the next tick
  EXPECT_EQ(s.device().tunes.size(), 2u);
  EXPECT_EQ(s.text(21, 3, 1), "\x18");  // no side screen
  s.wait(1.1).press(F5);
  EXPECT_EQ(s.text(21, 30, 18), "DISPLAY WAS/COUNTY") << s.dump();
  EXPECT_EQ(s.text(23, 20, 39), ">> OPTION NOT AVAILABLE THIS VERSION <<");
  s.enter();
  EXPECT_EQ(s.text(21, 3, 1), "\x18");
}

TEST(LogScreenKeys, PressesDuringATickRunOnceAfterIt) {
  Scenario s;
  startProfiled(s, 'N', 'N');
  s.queueWait(1.1).queue(F3).queue(F3).queue(F3).run();
  // The script hands the presses over once the tick is done, to traps that
  // are on: each counts (ON, OFF, ON). Presses while a tick holds the traps
  // count once (Traps.HeldTrapCountsSeveralPressesOnce).
  EXPECT_EQ(s.text(19, 52, 11), "10-10 > ON ");
  EXPECT_NE(s.text(2, 12, 7), "       ");  // and the tick ran
}

// A paste, a macro key or a slow link delivers several function keys at
// once: every press is acted on, in order, none reaches the log screen as
// an ordinary key.
TEST(LogScreenKeys, FunctionKeysArrivingTogetherAreAllActedOnInOrder) {
  Scenario s;
  startProfiled(s, 'N', 'Y');
  s.queue(F1).queue(F2).queue(F3).run();
  EXPECT_EQ(s.text(19, 3, 11), "CHECK > OFF") << s.dump();
  EXPECT_EQ(s.text(19, 17, 9), "WAS > ON ");
  EXPECT_EQ(s.text(19, 52, 11), "10-10 > ON ");

  s.queue(F4).queue(F4).queue(F4).queue(F1).run();  // each press counts
  EXPECT_EQ(s.text(19, 66, 12), "COUNTY > ON ");
  EXPECT_EQ(s.text(19, 3, 11), "CHECK > ON ");

  // A toggle behind a side screen waits for the side screen's end.
  s.queue(F5).queue(F2).run();
  EXPECT_EQ(s.text(23, 20, 39), ">> OPTION NOT AVAILABLE THIS VERSION <<") << s.dump();
  EXPECT_EQ(s.program().WasSwitch, "ON ");
  s.enter();
  EXPECT_EQ(s.text(19, 17, 9), "WAS > OFF") << s.dump();
  EXPECT_EQ(s.text(21, 3, 1), "\x18");
  EXPECT_TRUE(s.device().tunes.empty()) << "no press came in as a key without an action";
}

TEST(LogScreenKeys, ClockTicksOncePerSecond) {
  Scenario s;
  startProfiled(s, 'N', 'N');
  s.wait(1.1);
  EXPECT_EQ(s.text(2, 49, 22), "UTC TIME IS > 12:00:01");
  const std::string first = s.row(2);
  s.wait(1.1);
  EXPECT_NE(s.row(2), first);
  EXPECT_EQ(s.program().ClockTime, "12:00:02");
}

TEST(LogScreenKeys, PlaceholderScreensReturnToTheRepaintedLogScreen) {
  Scenario s;
  startProfiled(s, 'N', 'N');
  s.press(F8);
  EXPECT_EQ(s.text(21, 25, 28), "--- CALLSIGN INFORMATION ---");
  // The notice reads one item: a comma is answered with "Redo from start".
  s.line("a,b");
  EXPECT_NE(s.dump().find("Redo from start"), std::string::npos) << s.dump();
  EXPECT_NE(s.row(25).find("ENTER TO CONTINUE. "), std::string::npos) << s.dump();
  s.enter();
  EXPECT_EQ(s.text(23, 3, 10), "F1-> CHECK");
  s.wait(1.1).press(F7);
  EXPECT_EQ(s.text(21, 25, 28), "--- OPERATOR INFORMATION ---");
  s.line("6").line("");  // unknown answers show the menu again
  EXPECT_EQ(s.text(21, 25, 28), "--- OPERATOR INFORMATION ---");
  s.line("3");
  EXPECT_EQ(s.text(23, 20, 39), ">> OPTION NOT AVAILABLE THIS VERSION <<");
  s.enter();
  EXPECT_EQ(s.text(23, 3, 10), "F1-> CHECK");
  s.press(F1);  // the keys are on again
  EXPECT_EQ(s.text(19, 3, 11), "CHECK > OFF");
  // An unknown choice, then EXIT: the log screen with its keys on.
  s.wait(1.1).press(F7).line("9").line("5");
  EXPECT_EQ(s.text(23, 3, 10), "F1-> CHECK");
  s.press(F1);
  EXPECT_EQ(s.text(19, 3, 11), "CHECK > ON ");
}

// The reference screens only look: after each the log screen is back with
// the entry a search left in the buffer, and nothing on disk has moved.
TEST(LogScreenKeys, PlaceholderScreensChangeNoFileAndNoBuffer) {
  Scenario s;
  withLog(s, {fixtureEntry(1), fixtureEntry(2), fixtureEntry(3)});
  s.start().enter();
  s.press(F6).line("2").line("3").line("2").line("2").line("2").enter();  // entry 2 on show
  const char* files[] = {"DEFALT.DRV", "LOGS/DataSet.dat", "LOGS/ScrDat.dat", "LOGS/Loga.dat"};
  std::vector<std::string> before;
  for (const char* f : files) before.push_back(s.file(f));
  Program& p = s.program();
  const std::string buffers = bytesOf(p.station) + bytesOf(p.operating) + bytesOf(p.log);

  const struct {
    std::string key;
    std::vector<std::string> answers;
  } screens[] = {{F5, {""}}, {F7, {"1", ""}}, {F7, {"5"}}, {F8, {""}}};
  for (const auto& screen : screens) {
    s.wait(1.1).press(screen.key);
    for (const std::string& a : screen.answers) s.line(a);
    EXPECT_EQ(s.text(24, 3, 14), "F6-> SRCH. QSO") << s.dump();
    EXPECT_EQ(s.text(9, 14, 12), "W2ABC       ") << s.dump();
    EXPECT_EQ(bytesOf(p.station) + bytesOf(p.operating) + bytesOf(p.log), buffers);
  }
  for (size_t i = 0; i < std::size(files); ++i) EXPECT_EQ(s.file(files[i]), before[i]) << files[i];
}

TEST(LogScreenKeys, EscClosesTheFilesAndClearsTheScreen) {
  Scenario s;
  startProfiled(s, 'N', 'N');
  s.press(Esc);
  EXPECT_TRUE(s.finished());
  EXPECT_FALSE(s.program().loga.isOpen());
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(s.row(r), std::string(80, ' '));
  EXPECT_EQ(s.cell(1, 1).bg, 0);
  EXPECT_EQ(s.cell(1, 1).fg, 7);
}

}  // namespace qsopad::test
