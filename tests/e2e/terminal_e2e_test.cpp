// The terminal device in tmux: monochrome.
#include <gtest/gtest.h>

#include "frame/records.h"
#include "support/record_bytes.h"
#include "support/scenario.h"
#include "support/tmux.h"

namespace qsopad::test {

namespace {

// A station set up before, in the current directory, with its colour answer.
void station(const TempDir& dir, char colour) {
  StationRecord st{};
  setText(st.CallSign, "W1AW");
  st.ColorDisplay[0] = colour;
  for (auto* d : {&st.CheckDefault, &st.WasDefault, &st.TenTenDefault, &st.CountyDefault}) setText(*d, "OFF");
  st.SplitEntry[0] = 'N';
  st.SoundEffects[0] = 'N';
  writeFile(dir.path() / "DEFALT.DRV", "C:" + std::string(30, ' '));
  writeFile(dir.path() / "DataSet.dat", bytesOf(st));
}

}  // namespace

TEST(TerminalEndToEnd, MonochromeSendsNoColour) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  station(dir, 'N');
  TmuxSession t;
  t.start(QSOPAD_BINARY, dir.str());
  ASSERT_TRUE(t.waitFor("DO YOU WISH TO DO THE SETUP")) << t.capture();
  EXPECT_EQ(t.capture(true).find('\x1b'), std::string::npos) << t.capture(true);
  t.press("Enter");
  ASSERT_TRUE(t.waitForTick()) << t.capture();
  t.press("Down");
  t.type("K1ABC");
  EXPECT_TRUE(t.waitFor("HIS CALL > K1ABC")) << t.capture();
  EXPECT_EQ(t.capture(true).find('\x1b'), std::string::npos) << t.capture(true);
}

}  // namespace qsopad::test
