// The real binary in tmux with QSOPAD_PREFIX=1, as a new user runs it: F8
// for a call and for the DXCC count, a contact whose call check names the
// entity as a new one, then the count again, with either colour answer.
#include <gtest/gtest.h>

#include "country/country_fixture.h"
#include "support/scenario.h"
#include "support/tmux.h"

namespace qsopad::test {

namespace {

void answer(TmuxSession& t, const std::string& line) {
  if (!line.empty()) t.type(line);
  t.press("Enter");
}

}  // namespace

TEST(CallsignInformationEndToEnd, NewUserLooksUpACallAndCountsEntities) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  for (const char* colour : {"y", "n"}) {
    SCOPED_TRACE(std::string("colour answer ") + colour);
    TempDir dir;
    writeFile(dir.path() / "cty.dat", kCountryFixture);
    writeFile(dir.path() / "cty.csv", kCountryCsvFixture);
    TmuxSession t;
    t.start("QSOPAD_PREFIX=1 QSOPAD_CALL_CHECK=1 QSOPAD_GRID=FN31pr QSOPAD_CTY='" + (dir.path() / "cty.dat").string() +
                "' " + QSOPAD_BINARY,
            dir.str());
    std::string shown;
    ASSERT_TRUE(firstStartWithoutSetup(t, colour, shown)) << shown;
    ASSERT_TRUE(t.waitFor("DRIVE SET TO > C:\\LOGS\\", 10)) << t.capture();
    ASSERT_TRUE(t.waitForTick()) << t.capture();

    t.press("F8");
    ASSERT_TRUE(t.waitFor("CALL OR PREFIX", 5)) << t.capture();
    answer(t, "kh6/k1abc");
    ASSERT_TRUE(t.waitFor("-- CALLSIGN INFORMATION: KH6/K1ABC --", 5)) << t.capture();
    std::string screen = t.capture();
    for (const char* text : {"ENTITY > HAWAII", "PREFIX > KH6", "DXCC # > 110", "CQ ZONE > 31", "ITU ZONE > 61",
                             "LONGITUDE > 157.48 W", "BEAM HEADING > 283 DEG SHORT PATH", "8044 KM  4999 MI",
                             "FROM FN31PR", "WORKED    > NONE", "LOG OF STATION >"})
      EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
    // The panel black on cyan in colour, no colour at all without.
    const bool cyan = t.capture(true).find("46m") != std::string::npos;
    EXPECT_EQ(cyan, colour[0] == 'y') << t.capture(true);
    answer(t, "");
    ASSERT_TRUE(t.waitFor("F5-> DSP. WAS-COUNTY", 5)) << t.capture();
    ASSERT_TRUE(t.waitForTick()) << t.capture();

    // A contact: the call check names the entity, a new one.
    t.press("F1");
    ASSERT_TRUE(t.waitFor("CHECK > ON ", 5)) << t.capture();
    t.press("Down");
    answer(t, "ja1abc");
    ASSERT_TRUE(t.waitFor(">> JA1ABC NOT WORKED BEFORE <<", 5)) << t.capture();
    ASSERT_TRUE(t.waitFor("JAPAN (JA)  CQ 25  ITU 45  NEW ONE", 5)) << t.capture();
    // Without a profile the band is asked and the ten/ten number is not.
    for (const char* line : {"taro", "", "", "", "", "14.2", "", "", "", "", "ssb", "20", "", "", "y", "y", ""})
      answer(t, line);
    ASSERT_TRUE(t.waitFor("DISK ENTRIES >  1 ", 10)) << t.capture();
    ASSERT_TRUE(t.waitForTick()) << t.capture();

    t.press("F8");
    ASSERT_TRUE(t.waitFor("CALL OR PREFIX", 5)) << t.capture();
    answer(t, "");
    ASSERT_TRUE(t.waitFor("-- DXCC COUNT --", 5)) << t.capture();
    EXPECT_TRUE(t.waitFor("WORKED 1 OF 10   CONFIRMED 1 OF 10", 2)) << t.capture();
    answer(t, "");
    ASSERT_TRUE(t.waitFor("F5-> DSP. WAS-COUNTY", 5)) << t.capture();

    t.press("Escape");
    EXPECT_TRUE(t.waitFor("QSOPAD-EXIT=0", 10)) << t.capture();
  }
}

}  // namespace qsopad::test
