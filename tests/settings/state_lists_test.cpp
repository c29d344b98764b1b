/*
 * Checks the state list texts in two ways: as the plain lines returned by the list functions, and
 * as they appear on a scripted console once showStateList has drawn them. The expected tables are
 * shared by both, so a changed text must be changed here once and then holds for the list and the
 * screen. The drawing tests read the screen buffer by row and column, and also check the text
 * window that showStateList leaves behind. StateListMode picks the form: untouched it gives the
 * abbreviation panel, and 1 gives the two full pages.
 */
#include "settings/state_lists.h"

#include <gtest/gtest.h>

#include "frame/console/devices/script_device.h"
#include "support/scenario.h"

namespace qsopad::test {

namespace {

// Page one reads down its columns, ALABAMA to IDAHO and then ILLINOIS, while page two reads across
// its rows. The 13 rows of three here and the 4 rows there make 51 entries, the states and DC.
const std::vector<std::string> kPageOne = {
    "AL -- ALABAMA                IL -- ILLINOIS          MT -- MONTANA",
    "AK -- ALASKA                 IN -- INDIANA           NE -- NEBRASKA",
    "AZ -- ARIZONA                IA -- IOWA              NV -- NEVADA",
    "AR -- ARKANSAS               KS -- KANSAS            NH -- NEW HAMPSHIRE",
    "CA -- CALIFORNIA             KY -- KENTUCKY          NJ -- NEW JERSEY",
    "CO -- COLORADO               LA -- LOUISIANA         NM -- NEW MEXICO",
    "CT -- CONNECTICUT            ME -- MAINE             NY -- NEW YORK",
    "DE -- DELAWARE               MD -- MARYLAND          NC -- NORTH CAROLINA",
    "DC -- DIST. OF COLUMBIA      MA -- MASSACHUSETTS     ND -- NORTH DAKOTA",
    "FL -- FLORIDA                MI -- MICHIGAN          OH -- OHIO",
    "GA -- GEORGIA                MN -- MINNESOTA         OK -- OKLAHOMA",
    "HI -- HAWAII                 MS -- MISSISSIPPI       OR -- OREGON",
    "ID -- IDAHO                  MO -- MISSOURI          PA -- PENNSYLVANIA",
};
const std::vector<std::string> kPageTwo = {
    "RI -- RHODE ISLAND           SC -- SOUTH CAROLINA    SD -- SOUTH DAKOTA",
    "TN -- TENNESSEE              TX -- TEXAS             UT -- UTAH",
    "VT -- VERMONT                VA -- VIRGINIA          WA -- WASHINGTON",
    "WV -- WEST VIRGINIA          WI -- WISCONSIN         WY -- WYOMING",
};
// The same 51 entries as the two pages, 19 + 19 + 13, ordered across by full name rather than by
// code, which is why AK comes before AZ and AR.
const std::vector<std::string> kAbbreviations = {
    "AL  AK  AZ  AR  CA  CO  CT  DE  DC  FL  GA  HI  ID  IL  IN  IA  KS  KY  LA",
    "ME  MD  MA  MI  MN  MS  MO  MT  NE  NV  NH  NJ  NM  NY  NC  ND  OH  OK  OR",
    "PA  RI  SC  SD  TN  TX  UT  VT  VA  WA  WV  WI  WY",
};

// The screen rows `first`.. from column 3, as long as the lines expected.
std::vector<std::string> shownFrom(const Screen& screen, int first, const std::vector<std::string>& like) {
  // Rows count from 1 but string offsets from 0, so offset 2 is column 3. Text to the right of the
  // expected length is not compared.
  std::vector<std::string> rows;
  for (size_t i = 0; i < like.size(); ++i)
    rows.push_back(screen.rowText(first + static_cast<int>(i)).substr(2, like[i].size()));
  return rows;
}

// The member order matters: members are built in order of declaration, and the console needs the
// device as the program needs the console.
struct Bare {
  ScriptDevice device;
  Console console{device};
  Program program{console};
  Bare() { program.ColorSwitch = "Y"; }
};

}  // namespace

TEST(StateLists, TextsAreThoseOfTheLists) {
  EXPECT_EQ(fullStateListPage(1), kPageOne);
  EXPECT_EQ(fullStateListPage(2), kPageTwo);
  EXPECT_EQ(stateAbbreviationLines(), kAbbreviations);
}

TEST(StateLists, AbbreviationsStayInTheBottomPanelWithoutAWait) {
  Bare b;  // an empty script: any wait for a key would end the test
  showStateList(b.program);
  const Screen& screen = b.console.screen();
  EXPECT_EQ(screen.rowText(21).substr(24, 27), "--- STATES ABREVIATIONS ---");
  EXPECT_EQ(shownFrom(screen, 22, kAbbreviations), kAbbreviations);
  // Row 22, column 3 is the first letter of the first abbreviation line, so this reads the panel's
  // background colour. The window of rows 9 to 19 checked next ends above the panel.
  EXPECT_EQ(screen.at(22, 3).bg, 3);
  EXPECT_EQ(screen.windowTop(), 9);
  EXPECT_EQ(screen.windowBottom(), 19);
}

TEST(StateLists, FullListTurnsItsPageOnAnyLine) {
  Bare b;
  b.program.StateListMode = 1;
  std::vector<Screen> pages;
  const char* answers[] = {"x", ""};  // any line, an empty one too
  // Runs at each wait for a key: it copies the screen as it stands, then types the answer for that
  // page. The size check keeps the index inside the two answers, and a third wait would add a
  // third copy and fail the count below.
  b.device.onIdle = [&] {
    pages.push_back(b.console.screen());
    if (pages.size() <= 2) {
      b.device.pushText(answers[pages.size() - 1]);
      b.device.pushKey(Enter);
    }
  };
  showStateList(b.program);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].rowText(8), std::string(80, '~'));
  EXPECT_EQ(pages[0].rowText(9).substr(24, 30), "-- FULL STATES ABREVIATIONS --");
  EXPECT_EQ(shownFrom(pages[0], 11, kPageOne), kPageOne);
  EXPECT_EQ(pages[0].rowText(25).substr(29, 15), "ENTER FOR MORE.");
  EXPECT_EQ(shownFrom(pages[1], 11, kPageTwo), kPageTwo);
  // Page two fills rows 11 to 14 only, so a blank row 15 shows that page one's longer text was
  // wiped.
  EXPECT_EQ(pages[1].rowText(15), std::string(80, ' '));
  EXPECT_EQ(pages[1].rowText(25).substr(29, 19), "RETURN TO CONTINUE.");
  EXPECT_EQ(b.console.screen().windowTop(), 1);
  EXPECT_EQ(b.console.screen().windowBottom(), 25);
}

}  // namespace qsopad::test
