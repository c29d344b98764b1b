/*
 * Checks the matching step of the search on single records, without a screen or files. One table
 * covers the number read from the front of a term, a few direct checks cover the text a search
 * code takes from a record, and a second table covers the verdict. The parts meet in judge, which
 * gets the term both as text and as the value termValue makes of it, so an entry can match by
 * either.
 */
#include "sort/search_match.h"

#include <gtest/gtest.h>

#include "support/log_fixture.h"

namespace qsopad::test {

// Reading stops at the first character that cannot continue the number, so 01-05-89 gives 1. E and
// D both start an exponent (1D2 is 100), but one without digits is dropped: 1E is 1.
TEST(TermValue, IsTheNumberTheTermBeginsWith) {
  const struct {
    const char* term;
    double value;
  } cases[] = {
      {"", 0},        {"ABC", 0},      {"12", 12},         {"  12", 12},     {"4X4AB", 4},
      {"01-05-89", 1}, {"-3", -3},      {"+7", 7},          {"1.5", 1.5},     {".5", 0.5},
      {"1E1", 10},    {"1D2", 100},    {"1E", 1},          {"2E+1X", 20},    {"-", 0},
      {"1 2", 1},     {"12.0", 12},    {"9:05:00", 9},
  };
  for (const auto& c : cases) EXPECT_EQ(termValue(c.term), c.value) << '"' << c.term << '"';
}

TEST(SearchField, TakesWholeFieldsAndMakesTheRest) {
  LogRecord r = fixtureEntry(12);
  EXPECT_EQ(searchField(1, r, 12), "NAME12" + std::string(19, ' '));
  // The log number comes with a blank in front, so the term " 1" can match it as text.
  EXPECT_EQ(searchField(11, r, 12), " 12");
  EXPECT_EQ(searchField(12, r, 12), "06-5-89 ");
  EXPECT_EQ(searchField(kCallSignCode, r, 12), "W12ABC      ");
  EXPECT_EQ(searchField(kListAllCode, r, 12), "LISTING ALL.");
  EXPECT_EQ(searchField(kListRangeCode, r, 12), "LISTING RANGE.");
}

TEST(Judge, FollowsTheMatchingRule) {
  auto named = [](int n, const std::string& name) {
    LogRecord r = fixtureEntry(n);
    setText(r.Name, name);
    return r;
  };
  LogRecord deleted = fixtureEntry(3);
  markDeleted(deleted);
  LogRecord lower = named(5, "smith");
  const LogRecord never{};  // a record never written: NUL bytes
  const Verdict M = Verdict::Matched, X = Verdict::Missed, S = Verdict::Skipped;

  // Text matches when the field begins with the term; otherwise the term's value may equal the log
  // number. So 4X4AB, value 4, matches entry 4 although its call is W4ABC. With code 11, " 1"
  // matches " 10" as text, while "12" misses " 120" both ways. A deleted entry is skipped before
  // either counts, even for an empty term.
  const struct {
    const char* what;
    int code;
    LogRecord entry;
    int logNo;
    std::string term;
    Verdict verdict;
  } cases[] = {
      {"empty term", 1, fixtureEntry(5), 5, "", M},
      {"empty term, record never written", 1, never, 5, "", M},
      {"prefix of the name", 1, named(5, "SMITH"), 5, "SMI", M},
      {"blank padding counts", 1, named(5, "SMITH"), 5, "SMITH ", M},
      {"longer than the name", 1, named(5, "SMITH"), 5, "SMITHSON", X},
      {"byte value: no case folding", 1, lower, 5, "SMITH", X},
      {"record never written", 1, never, 5, "A", X},
      {"term longer than the field", kCallSignCode, fixtureEntry(5), 5, "W5ABC        ", X},
      {"term longer than the field, its number", kCallSignCode, fixtureEntry(5), 5, "5 LONGER THAN", M},
      {"call sign beginning with the log number", kCallSignCode, fixtureEntry(4), 4, "4X4AB", M},
      {"... not another entry", kCallSignCode, fixtureEntry(5), 5, "4X4AB", X},
      {"date beginning with the log number", 12, fixtureEntry(1), 1, "01-05-89", M},
      {"log number 12", 11, fixtureEntry(12), 12, "12", M},
      {"log number 12, not 120", 11, fixtureEntry(120), 120, "12", X},
      {"log number 12, not 1", 11, fixtureEntry(1), 1, "12", X},
      {"blank and 1: entry 1", 11, fixtureEntry(1), 1, " 1", M},
      {"blank and 1: entry 10", 11, fixtureEntry(10), 10, " 1", M},
      {"blank and 1: entry 19", 11, fixtureEntry(19), 19, " 1", M},
      {"blank and 1: entry 100", 11, fixtureEntry(100), 100, " 1", M},
      {"blank and 1: not entry 2", 11, fixtureEntry(2), 2, " 1", X},
      {"blank and 1: not entry 21", 11, fixtureEntry(21), 21, " 1", X},
      {"name 12: names beginning with 12", 1, named(9, "12 GAUGE"), 9, "12", M},
      {"name 12: entry 12", 1, fixtureEntry(12), 12, "12", M},
      {"name 12: nothing else", 1, fixtureEntry(11), 11, "12", X},
      {"list all", kListAllCode, fixtureEntry(7), 7, "LISTING ALL.", M},
      {"list a range", kListRangeCode, never, 7, "LISTING RANGE.", M},
      {"deleted, list all", kListAllCode, deleted, 3, "LISTING ALL.", S},
      {"deleted, its log number", 11, deleted, 3, "3", S},
      {"deleted, empty term", 1, deleted, 3, "", S},
  };
  for (const auto& c : cases)
    EXPECT_EQ(judge(c.code, c.entry, c.logNo, c.term, termValue(c.term)), c.verdict) << c.what;
}

}  // namespace qsopad::test
