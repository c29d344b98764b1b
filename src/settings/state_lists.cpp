/*
 * Lays one table of 51 entries out in two ways and puts the chosen one on the screen. The text
 * builders return plain lines and touch no screen, while the two painters set up the panel, the
 * window and the prompts and send those lines through one printing loop. `showStateList` picks the
 * painter by `StateListMode`. The full list waits for two answers and ends with the whole screen
 * as the window; the short one returns at once.
 */
#include "settings/state_lists.h"

#include <string_view>

#include "frame/program.h"

namespace qsopad {

namespace {

struct State {
  std::string_view abbreviation, name;
};

// Alphabetical by the state's name; both lists are laid out from this order.
constexpr State kStates[] = {
    {"AL", "ALABAMA"},        {"AK", "ALASKA"},         {"AZ", "ARIZONA"},
    {"AR", "ARKANSAS"},       {"CA", "CALIFORNIA"},     {"CO", "COLORADO"},
    {"CT", "CONNECTICUT"},    {"DE", "DELAWARE"},       {"DC", "DIST. OF COLUMBIA"},
    {"FL", "FLORIDA"},        {"GA", "GEORGIA"},        {"HI", "HAWAII"},
    {"ID", "IDAHO"},          {"IL", "ILLINOIS"},       {"IN", "INDIANA"},
    {"IA", "IOWA"},           {"KS", "KANSAS"},         {"KY", "KENTUCKY"},
    {"LA", "LOUISIANA"},      {"ME", "MAINE"},          {"MD", "MARYLAND"},
    {"MA", "MASSACHUSETTS"},  {"MI", "MICHIGAN"},       {"MN", "MINNESOTA"},
    {"MS", "MISSISSIPPI"},    {"MO", "MISSOURI"},       {"MT", "MONTANA"},
    {"NE", "NEBRASKA"},       {"NV", "NEVADA"},         {"NH", "NEW HAMPSHIRE"},
    {"NJ", "NEW JERSEY"},     {"NM", "NEW MEXICO"},     {"NY", "NEW YORK"},
    {"NC", "NORTH CAROLINA"}, {"ND", "NORTH DAKOTA"},   {"OH", "OHIO"},
    {"OK", "OKLAHOMA"},       {"OR", "OREGON"},         {"PA", "PENNSYLVANIA"},
    {"RI", "RHODE ISLAND"},   {"SC", "SOUTH CAROLINA"}, {"SD", "SOUTH DAKOTA"},
    {"TN", "TENNESSEE"},      {"TX", "TEXAS"},          {"UT", "UTAH"},
    {"VT", "VERMONT"},        {"VA", "VIRGINIA"},       {"WA", "WASHINGTON"},
    {"WV", "WEST VIRGINIA"},  {"WI", "WISCONSIN"},      {"WY", "WYOMING"},
};
// Both pages count on this number: 3 columns of 13 take entries 0-38, and the other 12 fill 4 rows
// of 3 exactly. With 52 entries the last one would be missing from page 2.
static_assert(std::size(kStates) == 51);

constexpr size_t kPageOneRows = 13;
constexpr size_t kColumnStarts[] = {0, 29, 53};  // the entries of a line begin in columns 1, 30 and 54

std::string entry(const State& s) { return std::string(s.abbreviation) + " -- " + std::string(s.name); }

// Three entries on a line at their columns, no blanks after the last.
std::string threeColumns(const State* a, const State* b, const State* c) {
  std::string line;
  const State* cols[] = {a, b, c};
  for (size_t i = 0; i < 3; ++i) {
    // Pads up to the next column, but would also cut a longer line: the first entry has room for
    // 29 characters, the second for 24.
    line.resize(kColumnStarts[i], ' ');
    line += entry(*cols[i]);
  }
  return line;
}

void printFrom(Program& p, int firstRow, const std::vector<std::string>& lines) {
  int row = firstRow;
  for (const std::string& l : lines) p.at(row++, 3, l);
}

void fullList(Program& p) {
  p.lowerPanel();
  p.at(9, 25, "-- FULL STATES ABREVIATIONS --");
  // The title's row 9 stays out of the window that is cleared between the pages.
  p.con.window(10, 25);

  printFrom(p, 11, fullStateListPage(1));
  // The answers only turn the page.
  p.con.locate(25, 30);
  p.con.lineInput("ENTER FOR MORE.");
  p.con.cls();
  printFrom(p, 11, fullStateListPage(2));
  p.con.locate(25, 30);
  p.con.lineInput("RETURN TO CONTINUE.");
  p.con.window(1, 25);
}

void abbreviationsOnly(Program& p) {
  p.menuPanel("--- STATES ABREVIATIONS ---", 25);
  printFrom(p, 22, stateAbbreviationLines());
  // Back to the entry area, so the field is typed with the list in sight.
  p.con.window(9, 19);
}

}  // namespace

std::vector<std::string> fullStateListPage(int page) {
  std::vector<std::string> lines;
  if (page == 1) {
    // The first page runs down its three columns.
    for (size_t r = 0; r < kPageOneRows; ++r)
      lines.push_back(threeColumns(&kStates[r], &kStates[r + kPageOneRows], &kStates[r + 2 * kPageOneRows]));
  } else {
    // The second page runs along its rows.
    for (size_t i = 3 * kPageOneRows; i + 2 < std::size(kStates); i += 3)
      lines.push_back(threeColumns(&kStates[i], &kStates[i + 1], &kStates[i + 2]));
  }
  return lines;
}

std::vector<std::string> stateAbbreviationLines() {
  // 19 two-letter entries with 2 blanks between them take 74 columns, 3 to 76 on the screen; 51
  // entries make lines of 19, 19 and 13.
  constexpr size_t kPerLine = 19;
  std::vector<std::string> lines;
  for (size_t i = 0; i < std::size(kStates); ++i) {
    if (i % kPerLine == 0) lines.emplace_back();
    std::string& l = lines.back();
    if (!l.empty()) l += "  ";
    l += kStates[i].abbreviation;
  }
  return lines;
}

void showStateList(Program& p) {
  // A clock tick would move the window to rows 1-3 in the middle of the list. The timer is not
  // turned on again here.
  p.con.traps().timerOff();
  if (p.StateListMode != 0)
    fullList(p);
  else
    abbreviationsOnly(p);
}

// Compares the text exactly: "NY" is found, while "ny", "NY " and an empty text are not.
bool isStateAbbreviation(std::string_view text) {
  for (const State& s : kStates)
    if (s.abbreviation == text) return true;
  return false;
}

}  // namespace qsopad
