// F7's reference screens: what each page holds, and the walk through them
// with QSOPAD_REFERENCE=1 in colour and without.
#include "settings/reference_screens.h"

#include <gtest/gtest.h>

#include <set>

#include "loga/logbook_fixture.h"

namespace qsopad::test {

namespace {

// Every text of a screen, one row after the other.
std::string allText(const ReferenceScreen& screen) {
  // A newline ends each text, so a part searched for with has() cannot match across the end of one
  // row and the start of the next.
  std::string out;
  for (const ReferencePage& page : screen.pages)
    for (const ReferenceLine& line : page) out += line.text + "\n";
  return out;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Hands back the same scenario so calls can be chained. Each test here calls it before startIn, so
// the variable is in place when the program starts.
Scenario& referenceOn(Scenario& s) { return s.withEnv("QSOPAD_REFERENCE", "1"); }

// Both contacts point at set-up 1, the one set-up given. The colour is the station's ColorDisplay
// switch: 'Y' or 'N' in the tests below.
Station twoContacts(char colour) {
  Station st;
  st.station.ColorDisplay[0] = colour;
  st.setUps = {setUp("BOB", "14.205", "20 ")};
  st.contacts = {contact("K1AAA", 1), contact("K2BBB", 1)};
  return st;
}

}  // namespace

TEST(ReferenceScreens, EveryPageFitsItsRowsAndStartsWithAHeading) {
  // Choices 1 to 4 are the ones with a screen; 5 is EXIT in the menu.
  for (int choice = 1; choice <= 4; ++choice) {
    const ReferenceScreen& screen = referenceScreen(choice);
    ASSERT_FALSE(screen.pages.empty()) << choice;
    EXPECT_LE(screen.title.size(), 79u) << choice;
    for (size_t i = 0; i < screen.pages.size(); ++i) {
      const ReferencePage& page = screen.pages[i];
      EXPECT_LE(page.size(), static_cast<size_t>(kReferenceRows)) << screen.title << " page " << i + 1;
      // The emptiness test comes first because front() on an empty page is undefined behaviour; an
      // empty page fails here instead.
      EXPECT_TRUE(!page.empty() && page.front().heading) << screen.title << " page " << i + 1;
      for (const ReferenceLine& line : page) {
        EXPECT_LE(line.text.size(), kReferenceWidth) << screen.title << ": " << line.text;
        // The range from blank to 'Z' takes in figures, capitals and common punctuation, and shuts
        // out lower-case letters, control characters and bytes above 127, whether char is signed
        // or not.
        for (char c : line.text) EXPECT_TRUE(c >= ' ' && c <= 'Z') << screen.title << ": " << line.text;
      }
    }
  }
}

TEST(ReferenceScreens, EachScreenHoldsItsFacts) {
  const struct {
    int choice;
    const char* title;
    size_t pages;
    std::vector<std::string> parts;
  } cases[] = {
      {1,
       "-- RST SYSTEM --",
       2,
       {"R  READABILITY", "  1  NOT READABLE", "  5  PERFECTLY READABLE", "S  SIGNAL STRENGTH", "9  VERY STRONG",
        "T  TONE (CW AND DATA)", "  9  PERFECTLY PURE NOTE", "SIGNAL TO NOISE IN DB"}},
      {2, "-- Q - SIGNALS --", 2, {"ASKED (WITH ?)", "STATED (WITHOUT ?)"}},
      {3, "-- PHONETICS --", 1, {"A  ALFA", "J  JULIETT", "S  SIERRA", "Z  ZULU", "0  ZERO", "9  NINER", "(NOVENINE)"}},
      {4,
       "-- FREQUENCY INFORMATION --",
       3,
       {"160 M", "  1.800 -   2.000", " 30 M", "23 CM", "1240.000 - 1300.000", "FT8", "14.074", "QRP SSB", "SSTV"}},
  };
  // The parts are looked for in all pages of a screen joined together, so a fact may move to
  // another page without failing here, while the page count is held exactly. Leading blanks in a
  // part count: they pin the padding of the column.
  for (const auto& c : cases) {
    const ReferenceScreen& screen = referenceScreen(c.choice);
    EXPECT_EQ(screen.title, c.title);
    EXPECT_EQ(screen.pages.size(), c.pages) << c.title;
    const std::string text = allText(screen);
    for (const std::string& part : c.parts) EXPECT_TRUE(has(text, part)) << c.title << ": " << part;
  }

  // Every Q-signal asked for, each on a row of its own, with both forms.
  std::set<std::string> codes;
  for (const ReferencePage& page : referenceScreen(2).pages)
    for (size_t i = 1; i < page.size(); ++i) {
      // The code is the third to fifth character of its row. Row 0 is skipped as the heading;
      // every later row must be a Q-signal row, since a blank one would make substr throw.
      codes.insert(page[i].text.substr(2, 3));
      EXPECT_GT(page[i].text.size(), 50u) << page[i].text;
    }
  // This list is a minimum: further codes on the pages do not fail the test.
  for (const char* code : {"QRG", "QRL", "QRM", "QRN", "QRO", "QRP", "QRQ", "QRS", "QRT", "QRU", "QRV",
                           "QRX", "QRZ", "QSB", "QSL", "QSO", "QSP", "QST", "QSY", "QTH", "QTR"})
    EXPECT_EQ(codes.count(code), 1u) << code;

  // The whole alphabet and every figure.
  const std::string phonetic = allText(referenceScreen(3));
  // The two blanks ask for the letter as it stands before its word, as in "A  ALFA"; the letter
  // alone would also be found inside words, such as the L in ALFA.
  for (char letter = 'A'; letter <= 'Z'; ++letter) EXPECT_TRUE(has(phonetic, std::string(1, letter) + "  ")) << letter;
  for (char figure = '0'; figure <= '9'; ++figure) EXPECT_TRUE(has(phonetic, std::string(1, figure) + "  ")) << figure;

  // Every band of the log, and on every page that it is a guide only.
  const std::string bands = allText(referenceScreen(4));
  // Names are padded to five characters, which keeps short ones apart: "  2 M" is not found in "
  // 12 M", though "2 M" would be.
  for (const char* band : {"160 M", " 80 M", " 40 M", " 30 M", " 20 M", " 17 M", " 15 M", " 12 M", " 10 M", "  6 M",
                           "  2 M", "1.25 M", "70 CM", "33 CM", "23 CM"})
    EXPECT_TRUE(has(bands, band)) << band;
  // Searched page by page, because in the joined text a single notice would satisfy the check for
  // all pages.
  for (const ReferencePage& page : referenceScreen(4).pages) {
    std::string text;
    for (const ReferenceLine& line : page) text += line.text;
    EXPECT_TRUE(has(text, "A GUIDE, NOT A LICENCE")) << text;
  }
}

TEST(ReferenceScreens, TheRstPageAsShownInColour) {
  Scenario s;
  referenceOn(s);
  twoContacts('Y').startIn(s);
  // Rows 1 to 7 are kept before F7 is pressed, to be compared whole once the page is up.
  std::vector<std::string> header;
  for (int r = 1; r <= 7; ++r) header.push_back(s.row(r));

  s.press(F7).line("1");
  // Eighteen entries for rows 8 to 25, so row r is entry r - 8. The 16-character title is centred
  // after (80 - 16) / 2 = 32 blanks.
  const std::vector<std::string> expected = {
      std::string(80, '~'),
      std::string(32, ' ') + "-- RST SYSTEM --",
      "",
      " R  READABILITY                          S  SIGNAL STRENGTH",
      "  1  NOT READABLE                         1  FAINT, HARDLY THERE",
      "  2  BARELY READABLE, A FEW WORDS         2  VERY WEAK",
      "  3  READABLE WITH REAL DIFFICULTY        3  WEAK",
      "  4  READABLE WITH LITTLE DIFFICULTY      4  FAIR",
      "  5  PERFECTLY READABLE                   5  FAIRLY GOOD",
      std::string(42, ' ') + "6  GOOD",
      std::string(42, ' ') + "7  MODERATELY STRONG",
      std::string(42, ' ') + "8  STRONG",
      std::string(42, ' ') + "9  VERY STRONG",
      "",
      " A REPORT GIVES R, S AND, FOR CW AND DATA, T IN THAT ORDER:",
      " 59 ON PHONE, 599 ON CW. ENTER SHOWS THE TONE SCALE.",
      std::string(23, ' ') + "PAGE 1 OF 2: ENTER SHOWS THE NEXT",
      std::string(29, ' ') + "ENTER TO CONTINUE.",
  };
  for (int r = 8; r <= 25; ++r)
    EXPECT_EQ(trimRight(s.row(r)), expected[static_cast<size_t>(r - 8)]) << r << "\n" << s.dump();
  for (int r = 1; r <= 7; ++r) EXPECT_EQ(s.row(r), header[static_cast<size_t>(r - 1)]) << "the header stays";

  // The heading row in its own colours, the rest black on cyan to the edge.
  EXPECT_EQ(s.cell(11, 2).fg, 14);
  EXPECT_EQ(s.cell(11, 2).bg, 1);
  // Written cells and blank ones alike: (12, 6) lies in a text, while (20, 80) and (25, 1) lie
  // beside one, so a fill that stops at the text is caught.
  for (const auto& [row, col] : std::vector<std::pair<int, int>>{{9, 40}, {12, 6}, {20, 80}, {24, 30}, {25, 1}}) {
    EXPECT_EQ(s.cell(row, col).fg, 0) << row << "," << col;
    EXPECT_EQ(s.cell(row, col).bg, 3) << row << "," << col;
  }

  // ENTER on page 1 brings up the tone scale in the same place, its heading again in row 11.
  s.enter();
  EXPECT_EQ(trimRight(s.row(11)), " T  TONE (CW AND DATA)") << s.dump();
  EXPECT_EQ(trimRight(s.row(24)), std::string(20, ' ') + "PAGE 2 OF 2: ENTER GOES BACK TO THE MENU");
}

TEST(ReferenceScreens, WithoutColourNothingIsColoured) {
  Scenario s;
  referenceOn(s);
  twoContacts('N').startIn(s);
  s.press(F7).line("4");
  EXPECT_EQ(s.text(9, 27, 27), "-- FREQUENCY INFORMATION --") << s.dump();
  // One cell each from the title, the heading, the first row under it and the footer, and the last
  // corner of the screen.
  for (const auto& [row, col] : std::vector<std::pair<int, int>>{{9, 30}, {11, 2}, {12, 2}, {24, 30}, {25, 80}}) {
    EXPECT_EQ(s.cell(row, col).fg, 7) << row << "," << col;
    EXPECT_EQ(s.cell(row, col).bg, 0) << row << "," << col;
  }
}

// Each choice pages through its screen with ENTER and comes back to the
// menu over the log screen; EXIT then gives the log screen with its keys on.
TEST(ReferenceScreens, EachChoiceReturnsToTheMenuAndExitToTheLog) {
  Scenario s;
  referenceOn(s);
  twoContacts('Y').startIn(s);
  // The log screen as F7 repaints it (the set-up's operator in the header).
  s.press(F7).line("5").wait(1.1);
  // Row 2 holds the clock line, so a wait() added between here and the comparisons below could
  // make them fail.
  std::vector<std::string> logScreen;
  for (int r = 1; r <= 20; ++r) logScreen.push_back(s.row(r));
  // The three data files, joined and compared again at the end: reading the screens must write
  // nothing.
  const std::string files = s.file("LOGS/Loga.dat") + s.file("LOGS/ScrDat.dat") + s.file("LOGS/DataSet.dat");

  // Pressed once for all four choices, as each screen comes back to the menu by itself.
  s.press(F7);
  for (int choice = 1; choice <= 4; ++choice) {
    const ReferenceScreen& screen = referenceScreen(choice);
    s.line(std::to_string(choice));
    for (size_t page = 0; page < screen.pages.size(); ++page) {
      // The column is worked out from the title's length, 26 blanks for a title of 27 characters,
      // and nothing may follow the title on its row.
      EXPECT_EQ(trimRight(s.row(9)).substr((80 - screen.title.size()) / 2), screen.title) << "page " << page + 1 << "\n"
                                                                                          << s.dump();
      // The heading shows which page is up, so a page skipped or shown twice is caught.
      EXPECT_EQ(trimRight(s.row(11)), trimRight(screen.pages[page].front().text)) << s.dump();
      // After the last page this ENTER leads back to the menu, where the next choice is typed.
      s.enter();
    }
    EXPECT_EQ(s.text(21, 25, 28), "--- OPERATOR INFORMATION ---") << choice << "\n" << s.dump();
    EXPECT_EQ(s.text(23, 4, 14), "(1) RST SYSTEM");
    // Only rows 1 to 20 are compared, since the menu takes the rows below them.
    for (int r = 1; r <= 20; ++r) EXPECT_EQ(s.row(r), logScreen[static_cast<size_t>(r - 1)]) << choice << ": " << r;
  }
  s.line("5");
  EXPECT_EQ(s.text(24, 3, 14), "F6-> SRCH. QSO") << s.dump();
  s.press(F1);  // the keys are on again
  EXPECT_EQ(s.text(19, 3, 11), "CHECK > ON ");
  EXPECT_EQ(s.file("LOGS/Loga.dat") + s.file("LOGS/ScrDat.dat") + s.file("LOGS/DataSet.dat"), files);
}

// Any value that is not on (1, on, yes, true) keeps the notices.
TEST(ReferenceScreens, OffTheChoicesStayNotices) {
  for (const char* value : {"", "0", "maybe"}) {
    Scenario s;
    // The empty value stands for a run in which the variable is not set by the test at all.
    if (*value) s.withEnv("QSOPAD_REFERENCE", value);
    twoContacts('Y').startIn(s);
    s.press(F7).line("2");
    EXPECT_EQ(s.text(23, 20, 39), ">> OPTION NOT AVAILABLE THIS VERSION <<") << value << "\n" << s.dump();
    // ENTER after a notice goes straight to the log screen, not back to the menu as after a
    // reference screen.
    s.enter();
    EXPECT_EQ(s.text(24, 3, 14), "F6-> SRCH. QSO") << value;
  }
}

}  // namespace qsopad::test
