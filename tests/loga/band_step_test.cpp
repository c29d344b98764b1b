#include <gtest/gtest.h>

#include "loga/band_step.h"
#include "loga/logbook_fixture.h"

namespace qsopad::test {

TEST(BandTable, EdgesFollowTheSinglePrecisionLimits) {
  struct Case {
    double mhz;
    const char* band;  // nullptr: no band
  };
  const Case cases[] = {
      {14.205, "20 "}, {7.15, "40 "}, {145.5, "2  "}, {432.1, "UHF"}, {5.3, nullptr}, {0, nullptr},
      // The 32-bit limit lies below a lower edge or above an upper edge ...
      {1.8, "160"}, {7.3, "40 "}, {14.35, "20 "}, {21.45, "15 "}, {24.89, "12 "}, {29.7, "10 "},
      // ... or exactly on it, or on the other side.
      {2, nullptr}, {3.5, nullptr}, {4, nullptr}, {7, nullptr}, {10.1, nullptr}, {10.15, nullptr},
      {14, nullptr}, {18.068, nullptr}, {18.168, nullptr}, {21, nullptr}, {24.99, nullptr},
      {28, nullptr}, {50, nullptr}, {54, nullptr}, {144, nullptr}, {148, nullptr}, {220, nullptr},
      {1300, nullptr},
  };
  for (const Case& c : cases) {
    const BandRow* row = bandFor(c.mhz);
    if (c.band) {
      ASSERT_NE(row, nullptr) << c.mhz;
      EXPECT_EQ(row->code, c.band) << c.mhz;
    } else {
      EXPECT_EQ(row, nullptr) << c.mhz << " gave " << (row ? row->code : "");
    }
  }
}

TEST(FrequencyValue, TakesTheLongestLeadingNumber) {
  struct Case {
    std::string_view text;
    double value;
  };
  const Case cases[] = {
      {"14.205 ", 14.205}, {"  14.205", 14.205}, {"7", 7},       {".5", 0.5},         {"7.", 7},
      {"+3.6", 3.6},       {"-3.6", -3.6},       {"1.4E1", 14},  {"1.4e+1", 14},      {"14D-1", 1.4},
      {"14.2E", 14.2},     {"14.2E+", 14.2},     {"14.2MHZ", 14.2}, {"14.2.1", 14.2},  {"14 .2", 14},
      {"", 0},             {"       ", 0},       {"ABC", 0},     {"-", 0},            {".", 0},
      {"E5", 0},           {"1e-999", 0},           {std::string_view("\0\0\0\0\0\0\0", 7), 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(frequencyValue(c.text), c.value) << '"' << c.text << '"';
  // Too large for a double: lies in no band rather than failing.
  EXPECT_EQ(bandFor(frequencyValue("1E999")), nullptr);
}

// The set-up a new contact appends with split entry off, for the frequency
// typed; the previous set-up was on 20 m with the slot-5 antenna.
TEST(BandStep, BuildsTheSetUpFromTheProfile) {
  struct Case {
    const char* typed;
    const char* band, *xcvr, *power, *antenna, *height;
  };
  const Case cases[] = {
      {"7.15", "40 ", "TS-930S", "100", "ANT3", "30"},
      {"  7.15", "40 ", "TS-930S", "100", "ANT3", "30"},
      {"145.5", "2  ", "IC-271A", "25", "ANT11", "110"},
      {"52", "6  ", "IC-271A", "25", "ANT10", "100"},
      {"432.1", "UHF", "TS-930S", "100", "ANT5", "50"},  // no slot: the previous antenna
      {"5.3", "20 ", "TS-930S", "100", "ANT5", "50"},    // between bands: the band stays
      {"abc", "20 ", "TS-930S", "100", "ANT5", "50"},
  };
  for (const Case& c : cases) {
    Scenario s;
    Station st;
    st.setUps = {setUp("BOB", "14.205", "20 ")};
    setText(st.setUps[0].Transceiver, "OLDRIG");
    st.contacts = {contact("K1ABC", 1)};
    st.startIn(s).press(Down);
    enters(s, 6).line(c.typed);
    enters(s, kNewContactLines - 7);

    const std::string scr = s.file("LOGS/ScrDat.dat");
    ASSERT_EQ(scr.size(), 2 * sizeof(OperatingRecord)) << c.typed;
    OperatingRecord want = setUp("BOB", upper(c.typed), c.band);
    setText(want.Transceiver, c.xcvr);
    setText(want.Power, c.power);
    setText(want.Antenna, c.antenna);
    setText(want.AntennaHeight, c.height);
    EXPECT_EQ(scr.substr(sizeof(OperatingRecord)), bytesOf(want)) << c.typed;
    const auto stored = recordOf<LogRecord>(s.file("LOGS/Loga.dat"), 2);
    EXPECT_EQ(getText(stored.Band), c.band) << c.typed;
    EXPECT_EQ(stored.OperatingRecordNumber.get(), 2);
    // The contact's own equipment is the other station's: untouched.
    EXPECT_EQ(getText(stored.Transceiver), getText(st.contacts[0].Transceiver));
    EXPECT_EQ(s.text(6, 61, 16), std::string("BAND IS > ") + c.band + " M.") << s.dump();
  }
}

}  // namespace qsopad::test
