/*
 * Drives the set-up form that the Up arrow opens on the log screen, starting with no set-up
 * stored, and compares ScrDat.dat byte for byte, so padding and untouched fields count too.
 */
#include <gtest/gtest.h>

#include "loga/logbook_fixture.h"

namespace qsopad::test {

TEST(StationEditor, EachUpArrowAppendsASetUp) {
  Scenario s;
  Station st;
  st.startIn(s);
  for (int i = 0; i < 3; ++i) {
    s.press(Up);
    enters(s, 7);
  }
  // The first set-up names the owner; the others copy the one before.
  OperatingRecord first{};
  first.Operator = st.station.OwnerName;
  // ENTER alone fills in nothing but the operator, so all three records are identical.
  EXPECT_EQ(s.file("LOGS/ScrDat.dat"), bytesOf(std::vector<OperatingRecord>(3, first)));
  EXPECT_EQ(s.program().CurrentOperatingRecord, 3);
}

TEST(StationEditor, TypedValuesAreStoredInUpperCase) {
  Scenario s;
  Station st;
  st.startIn(s).press(Up).line(" ");  // a blank operator, even for set-up 1
  s.line("ts-830s").line("3.75");
  EXPECT_EQ(s.cell(5, 42).fg, 15);
  EXPECT_EQ(s.text(5, 42, 15), "3.75     MHz.  ") << s.dump();
  // With the three lines above, these four complete the form's seven steps, which stores the
  // set-up.
  for (const char* t : {"100w", "inverted v", "35", "80"}) s.line(t);

  OperatingRecord want{};
  setText(want.Operator, "");
  setText(want.Transceiver, "TS-830S");
  setText(want.Frequency, "3.75");
  setText(want.Power, "100W");
  setText(want.Antenna, "INVERTED V");
  setText(want.AntennaHeight, "35");
  setText(want.Band, "80");
  EXPECT_EQ(s.file("LOGS/ScrDat.dat"), bytesOf(want));
  EXPECT_EQ(s.text(6, 61, 16), "BAND IS > 80  M.");
}

}  // namespace qsopad::test
