/*
 * Walks the setup wizard from the welcome question to the log screen and compares the stored
 * profile byte for byte with what the typed answers should give. Answers are consumed strictly in
 * prompt order, so one prompt added or dropped shifts all that follow; the fixture's counts then
 * need the same change. Separate tests cover ENTER at each prompt, the switch prompts with their
 * repeats, and storeAnswer, the rule by which a typed answer is fitted into a fixed-width field.
 */
#include "setup/wizard.h"

#include <gtest/gtest.h>

#include "setup/setup_fixture.h"

namespace qsopad::test {

namespace {

// Adds n blanks first and cuts afterwards, so short and long texts both end at exactly n
// characters: "ANT-160M" gains two blanks for a width of 10.
std::string pad(const std::string& s, size_t n) { return (s + std::string(n, ' ')).substr(0, n); }

// The first offset where two records differ, for the failure message.
std::string firstDifference(const std::string& got, const std::string& want) {
  for (size_t i = 0; i < std::min(got.size(), want.size()); ++i)
    if (got[i] != want[i]) return "first difference at offset " + std::to_string(i);
  // Reached when the shorter record matches the start of the longer one, so that only the sizes
  // can differ.
  return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size());
}

// The bands in the order they are asked. 2 m is the tenth name but belongs to slot 11, since slot
// 10 is 6 m and has no prompt.
const char* const kBandNames[] = {"160", "80", "40", "30", "20", "17", "15", "12", "10", "2"};

}  // namespace

TEST(SetupWizard, FirstStartWithEveryFieldTyped) {
  Scenario s;
  // Four answers belong to the very first start, before the welcome question; the "y" after them
  // opens the wizard.
  s.start().line("c").line("\\LOGS\\").line("y").line("Y");
  s.line("y");
  ASSERT_EQ(s.text(10, 10, 22), "ENTER YOUR CALLSIGN ? ") << s.dump();
  // The wizard keeps the welcome screen's colours.
  EXPECT_EQ(s.cell(10, 10).fg, 14);
  EXPECT_EQ(s.cell(10, 10).bg, 9);
  EXPECT_EQ(s.cell(1, 1).bg, 9);
  // The answers probe the field rules: lower case is raised in name and address but kept in the
  // zip code, a comma is accepted in the street, and the city is cut to 25 characters.
  s.line("w1abc").line("hiram percy maxim").line("225 main street, apt 2");
  s.line("a city name longer than the field").line("ct").line("06111-ab");
  // "y" opens the time-zone screen and choice 2 stores an offset of 5 hours.
  s.line("y").line("2");
  ASSERT_EQ(s.text(1, 20, 38), "-- SET DEFALT PARAMETERS FOR QSOPAD --") << s.dump();
  s.line("y").line("N").line("yes").line("n").line("Y").line("n");
  // The rig names are raised to upper case, while the power fields hold four characters as typed:
  // "12345" becomes "1234" and "25w" keeps its small letter.
  s.line("ft-1000mp").line("12345").line("ic-275a").line("25w");
  ASSERT_EQ(s.text(2, 1, 24), "ENTER ANT. USED ON 160M ") << s.dump();
  // Each band takes two answers, antenna and then height, which makes the twenty of
  // kAntennaAnswers.
  for (const char* band : kBandNames) s.line(std::string("ant-") + band + "m").line(band);
  EXPECT_EQ(s.text(15, 10, 61), "FOR THE BANDS ABOVE 2M, THE ENTRY OF STATION INFORMATION MUST") << s.dump();
  EXPECT_EQ(s.text(25, 30, 18), "ENTER TO CONTINUE.");
  s.line("anything");

  std::string want;
  want += "W1ABC       ";
  want += "HIRAM PERCY MAXIM        ";
  want += "225 MAIN STREET, APT 2   ";
  want += "A CITY NAME LONGER THAN T";
  want += "CT                       ";
  want += "06111-ab       ";
  // The offset 5 as two bytes, low byte first. The length has to be given, or the string would end
  // at the zero byte.
  want += std::string("\x05\x00", 2);
  want += "Y";
  want += "ON OFFON OFF";
  want += "YN";
  want += "FT-1000MP IC-275A   ";
  want += "123425w ";
  // Nine bands only: the 6 m slot lies between 10 m and 2 m, so 2 m is added by hand after the
  // gap. The heights below follow the same pattern.
  for (int i = 0; i < 9; ++i) want += pad(std::string("ANT-") + kBandNames[i] + "M", 10);
  want += std::string(10, '\0');  // 6 m, never asked
  want += "ANT-2M    ";
  for (int i = 0; i < 9; ++i) want += pad(kBandNames[i], 3);
  want += std::string(3, '\0');
  want += "2  ";
  // Checks the expectation itself, so that a miscounted field here is not taken for a fault in the
  // wizard. The 11 slots alone take 110 bytes of antennas and 33 of heights.
  ASSERT_EQ(want.size(), 315u);
  const std::string got = s.file("LOGS/DataSet.dat");
  EXPECT_EQ(got, want) << firstDifference(got, want);

  EXPECT_EQ(s.text(4, 5, 23), "LOG OF STATION >  W1ABC") << s.dump();
  EXPECT_EQ(s.text(4, 55, 17), "HIRAM PERCY MAXIM");
  EXPECT_EQ(s.text(7, 3, 11), "SPLIT > ON ");
  EXPECT_EQ(s.text(7, 66, 11), "SOUND > OFF");
  EXPECT_EQ(s.text(19, 3, 11), "CHECK > ON ");
  EXPECT_EQ(s.text(19, 17, 9), "WAS > OFF");
}

// ENTER at every prompt keeps each field, sets the switches to their
// defaults and turns fields never written into blanks; 6 m is left alone.
TEST(SetupWizard, EnterThroughoutKeepsTheProfile) {
  StationRecord stored = storedProfile();
  stored.VhfPower = {};  // never written
  StationRecord want = stored;
  setText(want.VhfPower, "");
  // The stored switches are the opposite of these defaults, so the test shows that ENTER at a
  // switch takes the default and does not keep the stored value.
  for (auto* f : {&want.CheckDefault, &want.WasDefault, &want.TenTenDefault, &want.CountyDefault}) setText(*f, "OFF");
  setText(want.SplitEntry, "N");
  setText(want.SoundEffects, "Y");

  // Zero bytes throughout except for the colour switch: the profile of a station that was never
  // set up.
  StationRecord empty{};
  setText(empty.ColorDisplay, "Y");
  StationRecord blanks = empty;
  // The fields are arrays of different lengths; as spans they share one type and can stand in one
  // list.
  for (auto field :
       {std::span<char>(blanks.CallSign), std::span<char>(blanks.OwnerName), std::span<char>(blanks.Street),
        std::span<char>(blanks.City), std::span<char>(blanks.StateOrCountry), std::span<char>(blanks.ZipCode),
        std::span<char>(blanks.HfTransceiver), std::span<char>(blanks.VhfTransceiver), std::span<char>(blanks.HfPower),
        std::span<char>(blanks.VhfPower)})
    std::fill(field.begin(), field.end(), ' ');
  for (int slot = 1; slot <= StationRecord::kSlots; ++slot) {
    // Slot 10 is 6 m, which is never asked, so its zero bytes must survive.
    if (slot == 10) continue;
    blanks.setAntennaSlot(slot, "");
    blanks.setHeightSlot(slot, "");
  }
  setText(blanks.CheckDefault, "OFF");
  setText(blanks.WasDefault, "OFF");
  setText(blanks.TenTenDefault, "OFF");
  setText(blanks.CountyDefault, "OFF");
  setText(blanks.SplitEntry, "N");
  setText(blanks.SoundEffects, "Y");

  const struct {
    const char* name;
    StationRecord stored, want;
  } cases[] = {{"stored profile", stored, want}, {"never set up", empty, blanks}};
  for (const auto& c : cases) {
    Scenario s;
    laterStart(s, c.stored);
    toSwitches(s);
    enters(s, kSwitchAnswers);
    fromRigsToEnd(s);
    const std::string got = s.file("LOGS/DataSet.dat");
    EXPECT_EQ(got, bytesOf(c.want)) << c.name << ": " << firstDifference(got, bytesOf(c.want));
    // Only the caption is compared, because the second case has no call sign to show after it.
    EXPECT_EQ(s.text(4, 5, 13), "LOG OF STATIO") << c.name << "\n" << s.dump();
  }
}

TEST(SetupWizard, SwitchAnswers) {
  // The first character after any leading blanks decides, so "  y" counts as yes and "yodel" too.
  // A rejected answer uses up a line without moving on: "x" and "1" make the fifth row eight
  // answers long for six switches.
  const struct {
    std::vector<std::string> answers;  // typed at the switch prompts, in order
    const char* stored;                // the six fields as stored, joined
  } cases[] = {
      {{"", "", "", "", "", ""}, "OFFOFFOFFOFFNY"},
      {{"y", "y", "y", "y", "y", "y"}, "ON ON ON ON YY"},
      {{"n", "n", "n", "n", "n", "n"}, "OFFOFFOFFOFFNN"},
      {{"yes", "No", "  y", "Y ", "nope", "yodel"}, "ON OFFON ON NY"},
      // Anything else is asked again in place; a comma gives "Redo from start".
      {{"x", "1", "y", "", "", "", "", ""}, "ON OFFOFFOFFNY"},
      {{"y,n", "n", "", "", "", "", ""}, "OFFOFFOFFOFFNY"},
  };
  for (const auto& c : cases) {
    Scenario s;
    laterStart(s, storedProfile());
    toSwitches(s);
    // The last answer is held back so that the profile can be checked while the sixth prompt is
    // still open.
    for (size_t i = 0; i + 1 < c.answers.size(); ++i) s.line(c.answers[i]);
    // Nothing is stored before the sixth answer.
    EXPECT_EQ(getText(s.program().station.CheckDefault), "ON ");
    EXPECT_EQ(getText(s.program().station.SoundEffects), "N");
    s.line(c.answers.back());
    // The first rig prompt proves that exactly the listed answers were used up. Without this, a
    // miscounted row could compare switches not yet stored.
    ASSERT_EQ(s.text(15, 5, 20), "ENTER XCVR USED ON H") << s.dump();
    const StationRecord& r = s.program().station;
    EXPECT_EQ(getText(r.CheckDefault) + getText(r.WasDefault) + getText(r.TenTenDefault) + getText(r.CountyDefault) +
                  getText(r.SplitEntry) + getText(r.SoundEffects),
              c.stored)
        << c.answers[0];
  }
}

TEST(SetupWizard, SwitchAnswersShowWhereTheyAreRead) {
  Scenario s;
  laterStart(s, storedProfile());
  toSwitches(s);
  // 47 characters from column 15 end at column 61, where the default letter stands and the answer
  // is typed over it. The six prompts are two rows apart, from row 3 to row 13.
  EXPECT_EQ(s.text(3, 15, 47), "AUTOMATIC CHECKING FOR PREVIOUS CONTACT...... N");
  EXPECT_EQ(s.text(13, 15, 47), "SOUND EFFECTS ON............................. Y");
  s.line("q");
  EXPECT_EQ(s.text(3, 61, 2), "q ");
  s.line("y");  // read on the default letter again
  EXPECT_EQ(s.text(3, 61, 2), "y ") << s.dump();
  // The second switch is on row 5. The comma answer stays visible there and the message goes to
  // the row below.
  s.line("n,y");
  EXPECT_EQ(s.text(5, 61, 3), "n,y");
  EXPECT_EQ(s.text(6, 1, 15), "Redo from start") << s.dump();
}

// An empty answer keeps the field as it is, without even raising its case, unless the field is all
// zero bytes, which become blanks. A single blank is a real answer and clears the field.
TEST(StoreAnswer, CutPaddedKeptOrBlanked) {
  const struct {
    std::string before, answer;
    bool toUpper;
    std::string after;
  } cases[] = {
      {"OLD  ", "new", true, "NEW  "}, {"OLD  ", "new", false, "new  "}, {"OLD  ", "longer than five", true, "LONGE"},
      {"OLD  ", "", true, "OLD  "},    {"old  ", "", true, "old  "},     {std::string(5, '\0'), "", true, "     "},
      {"OLD  ", " ", true, "     "},
  };
  for (const auto& c : cases) {
    // The copy serves as the field: its five characters set the width, and storeAnswer writes into
    // it through the span.
    std::string field = c.before;
    storeAnswer(std::span<char>(field), c.answer, c.toUpper);
    EXPECT_EQ(field, c.after) << "'" << c.answer << "'";
  }
}

}  // namespace qsopad::test
