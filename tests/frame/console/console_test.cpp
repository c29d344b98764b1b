/*
 * Checks the console's line, item and number input, its single-key read and its clock, without a
 * terminal. A test queues its keys in a ScriptDevice and then calls the input, which takes them
 * from there; the returned value and often the rows of the screen are compared. Handlers for
 * trapped keys and the timer are installed through the console's traps before the input runs. Time
 * comes from the same device, so queued waits move the clock.
 */
#include "frame/console/console.h"

#include <gtest/gtest.h>

#include "frame/console/devices/script_device.h"
#include "frame/console/keys.h"

namespace qsopad::test {

namespace {
// dev has to stand before con, which is built on it: members are initialised in the order of their
// declaration.
struct Rig {
  ScriptDevice dev;
  Console con{dev};
  void keys(const std::string& text) { dev.pushText(text); }
  void key(const std::string& k) { dev.pushKey(k); }
  std::string row(int r) { return con.screen().rowText(r); }
};
const std::string kF1 = keys::function(1);
}  // namespace

TEST(LineInput, KeepsCommasEditsAndEndsAtEnter) {
  Rig r;
  r.con.locate(5, 10);
  r.keys("ab,c");
  // The backspace takes away the c but leaves the comma: "ab,c" becomes "ab,", and the d then
  // makes "ab,d".
  r.key("\b");
  r.keys("d\r");
  EXPECT_EQ(r.con.lineInput("NAME "), "ab,d");
  // Screen columns count from 1 and the string from 0, so column 10 is index 9. The prompt with
  // its blank and the four typed characters make up the 9 compared.
  EXPECT_EQ(r.row(5).substr(9, 9), "NAME ab,d");
  EXPECT_EQ(r.con.screen().row(), 6);  // ENTER ends with a line break
}

TEST(LineInput, EscClearsTheLineAndControlKeysAreIgnored) {
  Rig r;
  r.keys("wrong");
  r.key("\x1b");
  r.keys("\x01\x07ok");
  r.key(keys::extended(72));  // an arrow adds nothing
  r.keys("\r");
  EXPECT_EQ(r.con.lineInput(), "ok");
  // The blanks show that the cleared text is wiped from the screen too: "wrong" took 5 places and
  // "ok" covers just 2.
  EXPECT_EQ(r.row(1).substr(0, 6), "ok    ");
}

TEST(LineInput, AltSFromTheTerminalIsEscAndTheLetter) {
  // ESC followed at once by s reaches the program as ALT-S: in a line the
  // operator meant to clear what was typed and go on with the letter.
  Rig r;
  r.keys("wrong");
  r.key(keys::altS('S'));
  r.keys("MITH\r");
  EXPECT_EQ(r.con.lineInput(), "SMITH");
  EXPECT_EQ(r.row(1).substr(0, 6), "SMITH ");
}

TEST(LineInput, TakesAtMost255CharactersAndCp437Letters) {
  Rig r;
  r.keys(std::string(400, 'x') + "\x82\r");
  const std::string got = r.con.lineInput();
  EXPECT_EQ(got, std::string(255, 'x'));
  Rig r2;
  r2.keys("Jos\x82\r");
  EXPECT_EQ(r2.con.lineInput(), "Jos\x82");
}

TEST(LineInput, CtrlCShowsBreakAndEndsTheProgram) {
  Rig r;
  r.keys("ab\x03");
  EXPECT_THROW(r.con.lineInput(), BreakRequested);
  EXPECT_NE(r.row(1).find("*Break*"), std::string::npos);
}

TEST(LineInput, TrappedKeyIsConsumedAndItsHandlerRunsAfterTheLine) {
  Rig r;
  std::string log;
  r.con.traps().install(0, [&] { log += "F1"; });
  r.con.traps().on(0);
  r.keys("ab");
  r.key(kF1);
  r.keys("c\r");
  const std::string got = r.con.lineInput();
  EXPECT_EQ(got, "abc");
  EXPECT_EQ(log, "F1");  // run as the input returned
}

TEST(ItemInput, CommaGivesRedoFromStartAndAsksAgain) {
  Rig r;
  r.con.window(21, 25);
  r.con.locate(25, 30);
  r.keys("a,b\r  ok  \r");
  EXPECT_EQ(r.con.inputText("ENTER TO CONTINUE. ", false), "ok");
  bool sawRedo = false;
  // The window can scroll as the question is asked again, so the message is looked for on all of
  // its rows.
  for (int row = 21; row <= 25; ++row) sawRedo |= r.row(row).find("Redo from start") != std::string::npos;
  EXPECT_TRUE(sawRedo);
}

TEST(ItemInput, QuestionMarkIsAddedWhenAsked) {
  Rig r;
  r.keys("x\r");
  r.con.inputText("ENTER LOG # OF START. ", true);
  EXPECT_EQ(r.row(1).substr(0, 25), "ENTER LOG # OF START. ? x");
}

TEST(NumberInput, AnswersTable) {
  // A refused answer is followed by a good one, since the question repeats until it gets a number
  // it can take. Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. An empty answer
  // counts as 0, without a redo.
  struct Case {
    std::string typed;
    long value;
    int redos;
  } cases[] = {
      {"12\r", 12, 0},      {"\r", 0, 0},           {"  -7 \r", -7, 0},     {"+3\r", 3, 0},
      {"abc\r5\r", 5, 1},   {"1,2\r9\r", 9, 1},     {"2.5\r", 2, 0},        {"3.5\r", 4, 0},
      {"1E2\r", 100, 0},    {"40000\r1\r", 1, 1},   {"12ab\r1\r", 1, 1},    {"\x82\r2\r", 2, 1},
  };
  for (const auto& c : cases) {
    Rig r;
    r.keys(c.typed);
    EXPECT_EQ(r.con.inputInteger("N", true), c.value) << c.typed;
    int redos = 0;
    for (int row = 1; row <= 25; ++row) redos += r.row(row).find("Redo from start") != std::string::npos;
    EXPECT_EQ(redos, c.redos) << c.typed;
  }
}

TEST(Inkey, WaitsOnlyUntilTheTimerAndGivesEmptyWhenNoKey) {
  Rig r;
  r.dev.pushWait(5000);
  r.con.traps().install(Traps::kTimer, [] {});
  r.con.traps().timerOn();
  EXPECT_EQ(r.con.inkey(), "");
  EXPECT_EQ(r.dev.monotonicMs(), 1000);  // woke for the timer, not at the end of the wait
}

TEST(Inkey, ExtendedKeysArriveAsNulAndScanCode) {
  for (const std::string& sent : {keys::extended(80), keys::altS('s')}) {
    Rig r;
    r.key(sent);
    const std::string k = r.con.inkey();
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0], '\0');
    EXPECT_EQ(k[1], sent[1]);
  }
}

TEST(Clock, SettingTheClockKeepsAnAdjustment) {
  ScriptDevice dev(WallTime{2026, 12, 20, 10, 0, 0});
  Console con(dev);
  EXPECT_EQ(con.date(), "12-20-2026");
  EXPECT_EQ(con.time(), "10:00:00");
  EXPECT_TRUE(con.setClock(WallTime{1989, 12, 24, 23, 59, 58}));
  dev.pushWait(3000);
  con.traps().install(Traps::kTimer, [] {});
  con.traps().timerOn();
  // The timer ends the 3000 ms wait after 1000 ms, so 23:59:58 becomes 23:59:59 and the date does
  // not change yet.
  con.inkey();  // a second goes by
  EXPECT_EQ(con.date(), "12-24-1989");
  EXPECT_EQ(con.time(), "23:59:59");
  // February has no 30th day, so the setting is refused.
  EXPECT_FALSE(con.setClock(WallTime{1989, 2, 30, 0, 0, 0}));
}

}  // namespace qsopad::test
