// F8 with QSOPAD_PREFIX=1: the entity of a call from the country file, the
// DXCC count from the log, the call check's entity line; and the notice of a
// country file that cannot be used.
#include "cntrycal/callsign_info.h"

#include <gtest/gtest.h>

#include "country/country_fixture.h"
#include "loga/logbook_fixture.h"

namespace qsopad::test {

namespace {

// Band and received flag are what the entity counts turn on: "Y" is a confirmation, "N" is worked
// without one, and "D" marks the contact deleted, so it counts for nothing. Date, time and mode
// come from contact().
LogRecord worked(const std::string& call, const std::string& band, const std::string& received) {
  LogRecord r = contact(call, 1);
  setText(r.Band, band);
  setText(r.QslReceived, received);
  return r;
}

// The tests' own country file with its csv in the base directory, named by
// QSOPAD_CTY, and the setting on.
Scenario& prefixOn(Scenario& s, const std::string& cty = kCountryFixture) {
  writeFile(s.base() / "cty.dat", cty);
  // QSOPAD_CTY names cty.dat alone; the csv lies beside it and supplies the DXCC numbers. A later
  // withEnv on the same scenario can replace either setting, as the test with the setting off
  // does.
  writeFile(s.base() / "cty.csv", kCountryCsvFixture);
  return s.withEnv("QSOPAD_PREFIX", "1").withEnv("QSOPAD_CTY", (s.base() / "cty.dat").string());
}

// Returns the station before it is started, so a test can still change it; the call check tests
// set CheckDefault to "ON " this way before startIn.
Station logOf(std::vector<LogRecord> contacts, char colour = 'Y') {
  Station st;
  st.station.ColorDisplay[0] = colour;
  st.setUps = {setUp("BOB", "14.205", "20 ")};
  st.contacts = std::move(contacts);
  return st;
}

std::string shown(const Scenario& s, int row) { return trimRight(s.row(row)); }

// A text broken over rows, read back as one line.
std::string rowsJoined(const Scenario& s, int first, int last) {
  // The fault text holds a temporary path of varying length, so where it breaks is not fixed. For
  // a blank row find_first_not_of gives npos, and the min turns that into the row's size; substr
  // then yields an empty string instead of throwing.
  std::string out;
  for (int row = first; row <= last; ++row) {
    const std::string r = shown(s, row);
    out += (out.empty() ? "" : " ") + r.substr(std::min(r.find_first_not_of(' '), r.size()));
  }
  return out;
}

// Rows 1 to 7 lie above the panel; a copy taken before F8 is compared with one taken while the
// panel is open.
std::vector<std::string> header(const Scenario& s) {
  std::vector<std::string> out;
  for (int r = 1; r <= 7; ++r) out.push_back(s.row(r));
  return out;
}

// Every cell of rows 8-25 in the panel's colours, or in none.
void expectPanelColours(const Scenario& s, bool colour) {
  // Four columns stand for each row, both edges among them, so a panel painted just behind its
  // text would fail. In colour it is black on cyan (0 on 3), otherwise plain 7 on 0.
  for (int row = 8; row <= 25; ++row)
    for (int col : {1, 3, 40, 80}) {
      EXPECT_EQ(s.cell(row, col).fg, colour ? 0 : 7) << row << "," << col;
      EXPECT_EQ(s.cell(row, col).bg, colour ? 3 : 0) << row << "," << col;
    }
}

}  // namespace

// KH6/K1ABC belongs to Hawaii by the prefix before the slash, and WH6XYZ is Hawaii too, so
// contacts 1 and 2 give the worked bands 20 and 40. Contact 2 has no confirmation, which leaves 20
// as the confirmed band. The newest is number 2, because 3 is deleted and 4 is another entity.
TEST(CallsignInformation, TheEntityOfACallWithItsPlaceAndTheLog) {
  for (char colour : {'Y', 'N'}) {
    SCOPED_TRACE(std::string("colour ") + colour);
    Scenario s;
    prefixOn(s).withEnv("QSOPAD_GRID", "FN31pr");
    logOf({worked("KH6ABC", "20 ", "Y"), worked("WH6XYZ", "40 ", "N"), worked("KH6DEL", "80 ", "D"),
           worked("W1ABC", "15 ", "Y")},
          colour)
        .startIn(s);
    const auto before = header(s);
    const std::string log = s.file("LOGS/Loga.dat");

    s.press(F8);
    EXPECT_EQ(s.text(21, 25, 28), "--- CALLSIGN INFORMATION ---") << s.dump();
    EXPECT_EQ(shown(s, 23), std::string(14, ' ') + "A CALL OR PREFIX, OR ENTER ALONE FOR THE DXCC COUNT");
    EXPECT_EQ(s.text(25, 30, 15), "CALL OR PREFIX ");

    s.line("kh6/k1abc");
    EXPECT_EQ(shown(s, 9), std::string(21, ' ') + "-- CALLSIGN INFORMATION: KH6/K1ABC --") << s.dump();
    EXPECT_EQ(shown(s, 11), "  ENTITY > HAWAII" + std::string(30, ' ') + "PREFIX > KH6     DXCC # > 110");
    EXPECT_EQ(shown(s, 12), "  CONTINENT > OC     CQ ZONE > 31    ITU ZONE > 61");
    // The local time is the scenario's clock moved by the entity's offset: 12:00 UTC less 10 hours
    // is 2:00. The same clock gives Japan 21:00 in the next test.
    EXPECT_EQ(shown(s, 13), "  LATITUDE > 21.12 N    LONGITUDE > 157.48 W   LOCAL TIME > 2:00 (UTC-10)");
    EXPECT_EQ(shown(s, 14), "  BEAM HEADING > 283 DEG SHORT PATH  DISTANCE > 8044 KM  4999 MI");
    EXPECT_EQ(shown(s, 15), "  FROM FN31PR");
    EXPECT_EQ(shown(s, 16), "");
    EXPECT_EQ(shown(s, 17), "  WORKED    > 40 20") << "the deleted contact on 80 is left out";
    EXPECT_EQ(shown(s, 18), "  CONFIRMED > 20");
    EXPECT_EQ(shown(s, 19), "  NEWEST    > LOG # 2  06-1-89  9:05:00  40  SSB  WH6XYZ");
    EXPECT_EQ(s.text(25, 30, 19), "ENTER TO CONTINUE. ");
    EXPECT_EQ(header(s), before) << "the header stays";
    expectPanelColours(s, colour == 'Y');

    s.enter();
    EXPECT_EQ(s.text(21, 4, 17), " -> STATION INFO.") << s.dump();
    EXPECT_EQ(s.text(9, 3, 11), "HIS CALL > ");
    s.press(F1);  // the keys are on at once
    EXPECT_EQ(s.text(19, 3, 11), "CHECK > ON ");
    EXPECT_EQ(s.file("LOGS/Loga.dat"), log) << "nothing is written";
  }
}

// 4U1VIC is listed as an entity of its own but counts as Austria for DXCC. The panel keeps the two
// apart: the OE1ABC contact does not make Vienna worked, while the DXCC count puts such a call
// under the parent entity.
TEST(CallsignInformation, AnotherCallAtTheEndAndCallsWithoutAnEntity) {
  Scenario s;
  prefixOn(s);
  logOf({worked("OE1ABC", "20 ", "N")}).startIn(s);
  s.press(F8).line("4U1VIC");
  EXPECT_EQ(s.text(11, 3, 24), "ENTITY > VIENNA INTL CTR") << s.dump();
  EXPECT_EQ(s.text(11, 48, 13), "PREFIX > 4U1V");
  EXPECT_EQ(shown(s, 15), "  FROM W1AW, UNITED STATES") << "without QSOPAD_GRID, the entity of the station's call";
  EXPECT_EQ(shown(s, 16), "  FOR DXCC IT COUNTS AS AUSTRIA");
  EXPECT_EQ(shown(s, 17), "  WORKED    > NONE") << "Austria's contact is not Vienna's";
  EXPECT_EQ(shown(s, 19), "  NEWEST    > NOT WORKED");
  EXPECT_EQ(s.text(14, 3, 33), "BEAM HEADING > 41 DEG SHORT PATH ");

  const std::pair<const char*, const char*> none[] = {
      {"K1ABC/MM", "K1ABC/MM: MARITIME MOBILE: NO ENTITY"},
      {"k1abc/am", "K1ABC/AM: AERONAUTICAL MOBILE: NO ENTITY"},
      {"XX9ABC", "XX9ABC: NO ENTITY KNOWN FOR IT"},
  };
  // The panel's closing prompt also takes a call, so these lookups follow one another without F8.
  // Row 11 must come back blank, or the entity of the call before would still stand beside the
  // message.
  for (const auto& [call, text] : none) {
    s.line(call);
    EXPECT_NE(s.row(12).find(text), std::string::npos) << s.dump();
    EXPECT_EQ(shown(s, 11), "");
  }
  s.line("JA");
  EXPECT_EQ(s.text(11, 3, 14), "ENTITY > JAPAN") << s.dump();
  // Columns 65 to 70 are where "DXCC #" begins when there is a number; the whole label goes, not
  // just its value.
  EXPECT_EQ(s.text(11, 65, 6), "      ") << "Japan has no number in the csv";
  EXPECT_EQ(s.text(13, 48, 26), "LOCAL TIME > 21:00 (UTC+9)");
  s.enter();
  EXPECT_EQ(s.text(21, 4, 17), " -> STATION INFO.") << s.dump();
}

TEST(CallsignInformation, AnEmptyAnswerCountsTheDxccEntities) {
  for (char colour : {'Y', 'N'}) {
    SCOPED_TRACE(std::string("colour ") + colour);
    Scenario s;
    prefixOn(s);
    // Four entities are worked: the United States, Hawaii, Austria through 4U1VIC, and Turkey.
    // TA1ABC and TA2ABC are one entity, so band 15 shows 1, and the deleted OE1XYZ adds nothing to
    // 40. W1ABC and TA1ABC bring the two confirmations; K1ABC/MM and XX9ABC have a "Y" as well but
    // no entity to credit it to.
    logOf({worked("W1ABC", "20 ", "Y"), worked("KH6ABC", "40 ", "N"), worked("4U1VIC", "20 ", "N"),
           worked("OE1XYZ", "40 ", "D"), worked("TA1ABC", "15 ", "Y"), worked("TA2ABC", "15 ", "N"),
           worked("K1ABC/MM", "20 ", "Y"), worked("XX9ABC", "20 ", "Y")},
          colour)
        .startIn(s);
    s.press(F8).enter();
    EXPECT_EQ(shown(s, 9), std::string(32, ' ') + "-- DXCC COUNT --") << s.dump();
    EXPECT_EQ(shown(s, 11), std::string(23, ' ') + "WORKED 4 OF 10   CONFIRMED 2 OF 10");
    EXPECT_EQ(shown(s, 13), "     BAND       160   80   40   30   20   17   15   12   10    6    2  UHF");
    EXPECT_EQ(shown(s, 14), "     WORKED       0    0    1    0    2    0    1    0    0    0    0    0");
    EXPECT_EQ(shown(s, 15), "     CONFIRMED    0    0    0    0    1    0    1    0    0    0    0    0");
    EXPECT_NE(s.row(17).find("2 CONTACTS WITHOUT AN ENTITY (/MM, /AM OR NO KNOWN PREFIX)"), std::string::npos);
    expectPanelColours(s, colour == 'Y');
    s.line("TA1ABC");  // a call from the count
    EXPECT_EQ(s.text(11, 3, 24), "ENTITY > EUROPEAN TURKEY") << s.dump();
    s.enter();
    EXPECT_EQ(s.text(21, 4, 17), " -> STATION INFO.") << s.dump();
  }
}

TEST(CallsignInformation, ACountryFileThatCannotBeUsedIsNamedWithItsLine) {
  Scenario s;
  // The broken record is appended to a sound file, so the line number reported must count from the
  // top of the file. A number in parentheses overrides the CQ zone, and 41 is past the last zone,
  // 40.
  prefixOn(s, kCountryFixture + "Broken: 5: 8: NA: 1: 2: 3: X:\n  X(41);\n");
  logOf({}).startIn(s);
  s.press(F8).line("K1ABC");
  EXPECT_EQ(s.text(21, 25, 28), "--- CALLSIGN INFORMATION ---") << s.dump();
  EXPECT_NE(s.row(22).find(">> THE COUNTRY FILE CANNOT BE USED <<"), std::string::npos) << s.dump();
  const std::string fault = rowsJoined(s, 23, 24);
  EXPECT_NE(fault.find("cty.dat, LINE 27: '(41)' IN 'X(41)' IS NO OVERRIDE"), std::string::npos) << s.dump();
  EXPECT_NE(fault.find(s.base().string()), std::string::npos) << "the file named in full";
  s.enter();
  EXPECT_EQ(s.text(21, 4, 17), " -> STATION INFO.") << s.dump();

  // Put right while the program runs: the next F8 reads it.
  writeFile(s.base() / "cty.dat", kCountryFixture);
  // A failed load is not kept, so this F8 reads the file again. A successful one is: after the
  // file is removed below, K1ABC is still found from memory.
  s.wait(1.5).press(F8).line("K1ABC");
  EXPECT_EQ(s.text(11, 3, 22), "ENTITY > UNITED STATES") << s.dump();
  s.enter();

  // Gone: said, and the log screen goes on.
  std::filesystem::remove(s.base() / "cty.dat");
  s.wait(1.5).press(F8).line("K1ABC");
  EXPECT_EQ(s.text(11, 3, 22), "ENTITY > UNITED STATES") << "read once: the file stays in memory";
  s.enter();
  EXPECT_FALSE(s.finished()) << s.ending();
}

TEST(CallsignInformation, AMissingCountryFileAndALocatorThatIsNone) {
  Scenario s;
  s.withEnv("QSOPAD_PREFIX", "1").withEnv("QSOPAD_CTY", (s.base() / "none" / "cty.dat").string());
  logOf({}).startIn(s);
  // The count needs the country file as much as a lookup does, so an empty answer meets the same
  // notice, here with the system's own error text.
  s.press(F8).enter();
  EXPECT_NE(s.row(22).find(">> THE COUNTRY FILE CANNOT BE USED <<"), std::string::npos) << s.dump();
  EXPECT_NE(rowsJoined(s, 23, 24).find("cty.dat: No such file or directory"), std::string::npos) << s.dump();
  s.enter();
  EXPECT_EQ(s.text(21, 4, 17), " -> STATION INFO.") << s.dump();

  Scenario g;
  // FN3 breaks off in the middle of a locator's digit pair. The panel says so and measures from
  // the entity of the station's call instead, so heading and distance are still given.
  prefixOn(g).withEnv("QSOPAD_GRID", "FN3");
  logOf({}).startIn(g);
  g.press(F8).line("JA1ABC");
  EXPECT_EQ(shown(g, 15), "  QSOPAD_GRID IS NO LOCATOR; FROM W1AW, UNITED STATES") << g.dump();
  EXPECT_EQ(shown(g, 14), "  BEAM HEADING > 322 DEG SHORT PATH  DISTANCE > 10299 KM  6399 MI");
}

TEST(CallsignInformation, WithTheSettingOffF8IsThePlaceholder) {
  for (const char* value : {"0", "maybe", ""}) {
    Scenario s;
    // The second withEnv replaces the "1" that prefixOn set. The country file is in place, so the
    // setting alone decides that F8 shows the notice without asking for a call.
    prefixOn(s).withEnv("QSOPAD_PREFIX", value);
    logOf({}).startIn(s).press(F8);
    EXPECT_EQ(s.text(21, 25, 28), "--- CALLSIGN INFORMATION ---") << "'" << value << "'\n" << s.dump();
    EXPECT_EQ(s.text(23, 20, 39), ">> OPTION NOT AVAILABLE THIS VERSION <<");
    EXPECT_EQ(s.text(25, 30, 19), "ENTER TO CONTINUE. ");
  }
}

TEST(CallsignInformation, TheLocalTimeOfAnOffset) {
  // The result wraps at midnight in both directions: 23:50 plus 12:45 is 36:35, shown as 12:35,
  // and 0:10 less 5 hours is 19:10. Seconds are dropped, and a time that is empty, out of range or
  // wrongly separated gives nullopt.
  const std::tuple<const char*, double, std::optional<std::string>> cases[] = {
      {"12:00:00", 0, "12:00 (UTC)"},        {"12:00:00", -10, "2:00 (UTC-10)"},
      {"12:00:00", 5.5, "17:30 (UTC+5:30)"}, {"23:50:10", 12.75, "12:35 (UTC+12:45)"},
      {"0:10:00", -5, "19:10 (UTC-5)"},      {"", 0, std::nullopt},
      {"25:00:00", 0, std::nullopt},         {"12-00-00", 0, std::nullopt},
  };
  for (const auto& [utc, offset, text] : cases) EXPECT_EQ(localTimeText(utc, offset), text) << utc << " " << offset;
}

TEST(CallCheckEntity, TheWindowNamesTheEntityAndWhetherItIsNew) {
  struct Case {
    const char* call;
    const char* line;
  };
  const Case cases[] = {
      {"KH6XYZ", "HAWAII (KH6)  CQ 31  ITU 61"},         // worked on 20, the band of the buffer
      {"JA1ABC", "JAPAN (JA)  CQ 25  ITU 45  NEW ONE"},  // never worked
      {"VE3ABC", "CANADA (VE)  CQ 4  ITU 4  NEW BAND"},  // on 40 only
      {"G4ABC", "ENGLAND (G)  CQ 14  ITU 27  NEW ONE"},  // its only contact deleted
      {"K1ABC/MM", "K1ABC/MM: MARITIME MOBILE: NO ENTITY"},
  };
  for (const Case& c : cases) {
    Scenario s;
    prefixOn(s).withEnv("QSOPAD_CALL_CHECK", "1");
    // The last contact's band, 20, is what the new contact starts with, and NEW BAND is judged
    // against it. The order of this log therefore matters: with VE3XYZ last, the buffer would hold
    // 40 and Canada would be no new band.
    Station st = logOf({worked("VE3XYZ", "40 ", "N"), worked("G4XYZ", "20 ", "D"), worked("WH6ABC", "20 ", "N")});
    setText(st.station.CheckDefault, "ON ");
    st.startIn(s);
    s.press(Down).line(c.call);
    // The line is centred with the odd blank on the right: the Hawaii text has 27 characters, so
    // (80 - 27) / 2 gives 26 blanks before it.
    EXPECT_EQ(trimRight(s.row(25)), std::string((80 - std::string(c.line).size()) / 2, ' ') + c.line) << s.dump();
    EXPECT_EQ(s.cell(25, 1).bg, 3);
    EXPECT_EQ(s.cell(10, 14).bg, 7) << "the name is asked at once";
  }
}

// The entity line takes row 25, the last of the window, so the history lists two contacts instead
// of three and the heading says so. The count itself stays 3.
TEST(CallCheckEntity, TheHistoryMakesRoomForTheEntity) {
  Scenario s;
  prefixOn(s).withEnv("QSOPAD_CALL_CHECK", "1");
  Station st = logOf({worked("KH6ABC", "20 ", "N"), worked("KH6ABC", "40 ", "Y"), worked("KH6ABC", "15 ", "N"),
                      worked("W1ABC", "80 ", "N")});
  setText(st.station.CheckDefault, "ON ");
  st.startIn(s);
  s.press(Down).line("KH6ABC");
  EXPECT_NE(s.row(21).find(">> KH6ABC WORKED BEFORE: 3 CONTACTS, THE NEWEST 2 <<"), std::string::npos) << s.dump();
  EXPECT_EQ(s.text(23, 6, 9), "    3    ");
  EXPECT_EQ(s.text(24, 6, 9), "    2    ");
  EXPECT_NE(s.row(25).find("HAWAII (KH6)  CQ 31  ITU 61  NEW BAND"), std::string::npos)
      << "the buffer's band is the last contact's, 80\n"
      << s.dump();
}

}  // namespace qsopad::test

namespace qsopad::test {

// A country file of the operator's own may give an entity a name longer
// than any of the standard file's: it is cut to its room in the panel, and
// no row runs into the next.
TEST(CallsignInformation, ALongEntityNameKeepsToItsRoom) {
  // Seventy characters overrun each place the name is shown, and each has its own limit. In row 11
  // the name gets 35, ending at column 46, so that PREFIX keeps its place at column 48. In rows 15
  // and 16 the text ends at column 79: 13 characters before the name leave 66, and 24 leave 55.
  const std::string name(70, 'N');
  Scenario s;
  prefixOn(s, name + ":  05: 08: NA: 37.60: 91.87: 5.0: K:\n    K,W;\nNear: 14: 27: EU: 52: 1: 0: *KX:\n KX;\n");
  logOf({}).startIn(s);
  s.press(F8).line("K1ABC");
  EXPECT_EQ(shown(s, 11), "  ENTITY > " + name.substr(0, 35) + " PREFIX > K       DXCC # > 291") << s.dump();
  EXPECT_EQ(s.text(12, 1, 14), "  CONTINENT > ") << s.dump();
  EXPECT_EQ(shown(s, 15), "  FROM W1AW, " + name.substr(0, 77 - 11)) << s.dump();
  EXPECT_EQ(s.text(16, 1, 14), "              ") << s.dump();
  EXPECT_EQ(s.text(17, 1, 14), "  WORKED    > ") << s.dump();

  // KX1ABC fits both K and KX, and the longer prefix wins. Its entity has a starred prefix and
  // counts as another one for DXCC, which puts the long name into row 16 as well.
  s.line("KX1ABC");
  EXPECT_EQ(shown(s, 16), "  FOR DXCC IT COUNTS AS " + name.substr(0, 55)) << s.dump();
  EXPECT_EQ(s.text(17, 1, 14), "  WORKED    > ") << s.dump();
  EXPECT_EQ(shown(s, 18), "  CONFIRMED > NONE") << s.dump();
  s.enter();
  EXPECT_EQ(s.text(21, 4, 17), " -> STATION INFO.") << s.dump();
}

}  // namespace qsopad::test

namespace qsopad::test {

// A record never written (all NULs) or one without a call is no contact of
// any entity: the count does not call it one without an entity.
TEST(CallsignInformation, TheCountLeavesOutRecordsWithoutACall) {
  Scenario s;
  prefixOn(s);
  // Of these four records W1ABC is the one entity worked and XX9ABC the one contact without an
  // entity. The zeroed record and the one with an empty call go into neither figure, or the text
  // would read 3 CONTACTS.
  logOf({worked("W1ABC", "20 ", "Y"), LogRecord{}, worked("", "40 ", "N"), worked("XX9ABC", "20 ", "N")}).startIn(s);
  s.press(F8).enter();
  EXPECT_EQ(shown(s, 11), std::string(23, ' ') + "WORKED 1 OF 10   CONFIRMED 1 OF 10") << s.dump();
  EXPECT_NE(s.row(17).find("1 CONTACT WITHOUT AN ENTITY (/MM, /AM OR NO KNOWN PREFIX)"), std::string::npos) << s.dump();
}

}  // namespace qsopad::test
