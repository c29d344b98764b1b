// F10 in the real terminal: a contact made earlier, logged with its own date
// and time.
#include <gtest/gtest.h>

#include "adif/data_dir.h"
#include "frame/records.h"
#include "support/record_bytes.h"
#include "support/scenario.h"
#include "support/tmux.h"

namespace qsopad::test {

namespace {

// A station set up before, in `dir`, with the data files beside DEFALT.DRV.
void station(const TempDir& dir) {
  StationRecord st{};
  setText(st.CallSign, "W1AW");
  setText(st.OwnerName, "HIRAM");
  st.ColorDisplay[0] = 'Y';
  for (auto* d : {&st.CheckDefault, &st.WasDefault, &st.TenTenDefault, &st.CountyDefault}) setText(*d, "OFF");
  st.SplitEntry[0] = 'N';
  st.SoundEffects[0] = 'N';
  writeFile(dir.path() / "DEFALT.DRV", "C:" + std::string(30, ' '));
  writeFile(dir.path() / "DataSet.dat", bytesOf(st));
}

}  // namespace

TEST(SettingsEndToEnd, NonCurrentContactIsLoggedWithTheTypedTime) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  station(dir);

  TmuxSession t;
  t.start(QSOPAD_BINARY, dir.str());
  ASSERT_TRUE(t.waitFor("DO YOU WISH TO DO THE SETUP")) << t.capture();
  t.press("Enter");
  ASSERT_TRUE(t.waitFor("UTC TIME IS > ")) << t.capture();
  t.press("F10");
  ASSERT_TRUE(t.waitFor("--- CHANGE SETTINGS ---")) << t.capture();
  t.type("1");
  t.press("Enter");
  ASSERT_TRUE(t.waitFor("-- TIME CHANGE --")) << t.capture();
  t.type("2");
  t.press("Enter");
  ASSERT_TRUE(t.waitFor("ENTER DATE (MM/DD/YY)")) << t.capture();
  t.type("12/24/89");
  t.press("Enter");
  t.type("23:15:00");
  t.press("Enter");
  // The station information first, then the contact's fields.
  ASSERT_TRUE(t.waitFor("23:15:00")) << t.capture();
  EXPECT_EQ(t.capture().find("UTC TIME IS > "), std::string::npos) << t.capture();
  for (int i = 0; i < 7; ++i) t.press("Enter");
  ASSERT_TRUE(t.waitFor("LOG # >  1")) << t.capture();
  t.type("w9non");
  t.press("Enter");
  for (int i = 0; i < 16; ++i) t.press("Enter");
  ASSERT_TRUE(t.waitFor("DISK ENTRIES >  1")) << t.capture();
  ASSERT_TRUE(t.waitFor("UTC TIME IS > ", 3)) << t.capture();  // the clock runs again

  const std::string log = readFile(dir.path() / "Loga.dat");
  ASSERT_EQ(log.size(), sizeof(LogRecord));
  EXPECT_EQ(log.substr(0, 12), "W9NON       ");
  EXPECT_EQ(log.substr(240, 16), "12/24/8923:15:00");
  ASSERT_TRUE(t.waitForTick()) << t.capture();
  t.press("Escape");
  EXPECT_TRUE(t.waitFor("QSOPAD-EXIT=0")) << t.capture();
}

// A contact copied from a paper log, its year typed with four digits: it
// keeps its year in the log and in the exported ADIF.
TEST(SettingsEndToEnd, FourDigitYearOfAContactMadeEarlierReachesTheExport) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  station(dir);

  TmuxSession t;
  t.start(QSOPAD_BINARY, dir.str());
  ASSERT_TRUE(t.waitFor("DO YOU WISH TO DO THE SETUP")) << t.capture();
  t.press("Enter");
  ASSERT_TRUE(t.waitFor("UTC TIME IS > ")) << t.capture();
  t.press("F10");
  ASSERT_TRUE(t.waitFor("--- CHANGE SETTINGS ---")) << t.capture();
  t.sendKeys("1 Enter");
  ASSERT_TRUE(t.waitFor("-- TIME CHANGE --")) << t.capture();
  t.sendKeys("2 Enter");
  ASSERT_TRUE(t.waitFor("ENTER DATE (MM/DD/YY)")) << t.capture();
  t.type("12/24/1989");
  t.press("Enter");
  t.type("23:15:00");
  t.press("Enter");
  ASSERT_TRUE(t.waitFor("23:15:00")) << t.capture();
  EXPECT_TRUE(t.waitFor("12/24/89")) << "the DATE box shows what is stored\n" << t.capture();
  EXPECT_EQ(t.capture().find("12/24/19"), std::string::npos) << t.capture();
  for (int i = 0; i < 7; ++i) t.press("Enter");
  ASSERT_TRUE(t.waitFor("LOG # >  1")) << t.capture();
  t.type("w9non");
  t.press("Enter");
  for (int i = 0; i < 16; ++i) t.press("Enter");
  ASSERT_TRUE(t.waitFor("DISK ENTRIES >  1")) << t.capture();
  EXPECT_EQ(readFile(dir.path() / "Loga.dat").substr(240, 16), "12/24/8923:15:00");
  ASSERT_TRUE(t.waitForTick()) << t.capture();
  t.press("Escape");
  ASSERT_TRUE(t.waitFor("QSOPAD-EXIT=0")) << t.capture();

  const auto adi = dir.path() / "log.adi", err = dir.path() / "export.err";
  ASSERT_EQ(runQsopad("export-adif -o '" + adi.string() + "'", dir.path() / "export.out", err, dir.path()), 0)
      << readFile(err);
  const std::string exported = readFile(adi);
  EXPECT_NE(exported.find("<QSO_DATE:8>19891224"), std::string::npos) << exported;
  EXPECT_NE(exported.find("<TIME_ON:6>231500"), std::string::npos) << exported;
}

}  // namespace qsopad::test

namespace qsopad::test {

// The settings file reaches the real program: a call check turned on there
// answers the call of a new contact.
TEST(SettingsEndToEnd, TheSettingsFileTurnsAFeatureOn) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  station(dir);
  writeFile(dir.path() / "cfg" / "qsopad" / "qsopad.conf", "# mine\ncall_check = yes   # worked before\n");

  TmuxSession t;
  t.start("env -u QSOPAD_CALL_CHECK XDG_CONFIG_HOME='" + dir.str() + "/cfg' '" + QSOPAD_BINARY + "'", dir.str());
  ASSERT_TRUE(t.waitFor("DO YOU WISH TO DO THE SETUP")) << t.capture();
  t.press("Enter");
  ASSERT_TRUE(t.waitFor("UTC TIME IS > ")) << t.capture();
  t.press("F1");
  ASSERT_TRUE(t.waitFor("CHECK > ON ")) << t.capture();
  t.press("Down");
  ASSERT_TRUE(t.waitFor("LOG # >  1")) << t.capture();
  t.type("w1aw");
  t.press("Enter");
  EXPECT_TRUE(t.waitFor(">> W1AW NOT WORKED BEFORE <<")) << t.capture();
  for (int i = 0; i < 16; ++i) t.press("Enter");
  ASSERT_TRUE(t.waitFor("DISK ENTRIES >  1")) << t.capture();
  ASSERT_TRUE(t.waitForTick()) << t.capture();
  t.press("Escape");
  EXPECT_TRUE(t.waitFor("QSOPAD-EXIT=0")) << t.capture();
}

// A line of the settings file the program cannot take is told on the
// terminal and stays there until the operator starts the logbook with ENTER;
// the full screen never hides it unread.
TEST(SettingsEndToEnd, AMessageAboutTheSettingsIsReadBeforeTheScreenStarts) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  station(dir);
  writeFile(dir.path() / "cfg" / "qsopad" / "qsopad.conf", "was = on\r\ncall_check = maybe\r\n");

  TmuxSession t;
  t.start("env -u QSOPAD_CALL_CHECK -u QSOPAD_WAS XDG_CONFIG_HOME='" + dir.str() + "/cfg' '" + QSOPAD_BINARY + "'",
          dir.str());
  ASSERT_TRUE(t.waitFor("press ENTER to start the logbook")) << t.capture();
  const std::string told = t.capture();
  EXPECT_NE(told.find("qsopad.conf:2: call_check = "), std::string::npos) << told;
  EXPECT_EQ(told.find("DO YOU WISH TO DO THE SETUP"), std::string::npos) << told;
  t.press("Enter");
  ASSERT_TRUE(t.waitFor("DO YOU WISH TO DO THE SETUP")) << t.capture();
  t.press("Enter");
  ASSERT_TRUE(t.waitFor("UTC TIME IS > ")) << t.capture();
  t.press("Escape");
  EXPECT_TRUE(t.waitFor("QSOPAD-EXIT=0")) << t.capture();
}

}  // namespace qsopad::test
