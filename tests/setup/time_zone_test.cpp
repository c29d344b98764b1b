#include <gtest/gtest.h>

#include "setup/setup_fixture.h"

namespace qsopad::test {

namespace {

// Up to the time-zone screen of the wizard, on a profile with offset 5.
Scenario& toTimeZoneScreen(Scenario& s) {
  laterStart(s, storedProfile());
  return toTimeZoneQuestion(s).line("y");
}

}  // namespace

TEST(TimeZoneEntry, Screen) {
  Scenario s;
  toTimeZoneScreen(s);
  EXPECT_EQ(s.text(10, 15, 32), "ENTER THE TIME ZONE YOU ARE IN :") << s.dump();
  const char* const choices[] = {"AST/EDT--- 1", "EST/CDT--- 2", "CST/MDT--- 3",
                                 "MST/PDT--- 4", "    PST--- 5", "  OTHER--- 6"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.text(11 + i, 30, 12), choices[i]);
  s.line("6");
  EXPECT_EQ(s.text(10, 15, 25), "ENTER HOURS + OR - UTC ? ") << s.dump();
  EXPECT_EQ(s.row(11), std::string(80, ' '));
}

TEST(TimeZoneEntry, Answers) {
  const struct {
    std::vector<std::string> answers;
    int offset;
    int row;            // a row to look at before the last answer
    const char* shows;  // its text then, without trailing blanks
  } cases[] = {
      {{"1"}, 4, 0, ""},
      {{"2"}, 5, 0, ""},
      {{"3"}, 6, 0, ""},
      {{"4"}, 7, 0, ""},
      {{"5"}, 8, 0, ""},
      // The whole answer counts: the question is drawn again, the answer wiped.
      {{" 1", "1"}, 4, 18, ""},
      {{"1 ", "3"}, 6, 18, ""},
      {{"7", "x", "", "4"}, 7, 10, "              ENTER THE TIME ZONE YOU ARE IN :"},
      {{"6", "+3"}, 3, 0, ""},
      {{"6", "-10"}, -10, 0, ""},
      {{"6", " -1 "}, -1, 0, ""},
      {{"6", "24"}, 24, 0, ""},
      {{"6", "-24"}, -24, 0, ""},
      {{"6", "3.0"}, 3, 0, ""},
      {{"6", ""}, 0, 0, ""},
      // Not a number: "Redo from start" and read again.
      {{"6", "est", "2"}, 2, 11, "Redo from start"},
      {{"6", "3,4", "2"}, 2, 11, "Redo from start"},
      // Half hours and more than a day: the question again.
      {{"6", "5.5", "-9"}, -9, 10, "              ENTER HOURS + OR - UTC ?"},
      {{"6", "25", "-9"}, -9, 10, "              ENTER HOURS + OR - UTC ?"},
      {{"6", "-100", "-9"}, -9, 10, "              ENTER HOURS + OR - UTC ?"},
  };
  for (const auto& c : cases) {
    Scenario s;
    toTimeZoneScreen(s);
    for (size_t i = 0; i + 1 < c.answers.size(); ++i) s.line(c.answers[i]);
    if (c.row != 0) {
      EXPECT_EQ(trimRight(s.row(c.row)), c.shows) << c.answers[c.answers.size() - 2] << "\n" << s.dump();
    }
    s.line(c.answers.back());
    ASSERT_EQ(s.text(1, 20, 38), "-- SET DEFALT PARAMETERS FOR QSOPAD --") << s.dump();
    EXPECT_EQ(s.program().station.UtcOffsetHours.get(), c.offset) << c.answers.back();
  }
}

TEST(TimeZoneEntry, OnlyAYesOpensIt) {
  const struct {
    const char* answer;
    bool opens;
  } cases[] = {{"y", true}, {"YES", true}, {"", false}, {"n", false}, {" y", false}};
  for (const auto& c : cases) {
    Scenario s;
    laterStart(s, storedProfile());
    toTimeZoneQuestion(s);
    EXPECT_EQ(s.text(10, 5, 30), "DO YOU NEED TO ENTER TIME-ZONE") << s.dump();
    s.line(c.answer);
    EXPECT_EQ(s.text(10, 15, 32) == "ENTER THE TIME ZONE YOU ARE IN :", c.opens) << c.answer << "\n" << s.dump();
    if (!c.opens) {
      EXPECT_EQ(s.program().station.UtcOffsetHours.get(), 5);
    }
  }
}

}  // namespace qsopad::test
