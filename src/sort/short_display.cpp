/*
 * Lays the matches out as a table whose heading stays put while pages of rows change below it. The
 * scan supplies one record at a time, a row of text is built from it, and counting the rows
 * decides when to pause. Heading and rows are built separately, so their column widths must agree.
 */
#include "sort/short_display.h"

#include <iterator>

#include "sort/scan.h"

namespace qsopad {

namespace {

constexpr int kRowsPerPage = 16;
constexpr char kBar = '\xBA';  // the double vertical line of the box

struct Compartment {
  int width;
  const char* title;
};
// The widths add up to 72, and eight bars make 80. Titles are not padded, so each must fill its
// width exactly.
constexpr Compartment kCompartments[] = {
    {12, "--- CALL ---"}, {10, "-- NAME --"}, {11, "-- STATE --"}, {10, "-- CITY --"},
    {10, "-- DATE --"},   {10, "-- MODE --"}, {9, "-- FREQ -"},
};

// Top and bottom of the box: left corner, lines, joints, right corner.
struct BoxEdge {
  char left, joint, right;
};
constexpr BoxEdge kEdges[] = {{'\xC9', '\xCB', '\xBB'}, {'\xC8', '\xCA', '\xBC'}};

// Takes the smaller of n and N, so a short field is not read past its end.
template <size_t N>
std::string first(const Text<N>& field, size_t n) {
  return std::string(field.data(), n < N ? n : N);
}

}  // namespace

void searchBackground(Program& p) {
  p.con.window(3, 25);
  p.con.cls();
  p.colors(0, 3);
  p.con.printLine(std::string(80, '~'));
  p.con.blankRows(21);
}

std::string shortHeadingRow(int row) {
  std::string out;
  if (row == 1) {
    out += kBar;
    for (const Compartment& c : kCompartments) out += std::string(c.title) + kBar;
    return out;
  }
  const BoxEdge& e = kEdges[row == 0 ? 0 : 1];
  out += e.left;
  for (size_t i = 0; i < std::size(kCompartments); ++i) {
    out += std::string(static_cast<size_t>(kCompartments[i].width), '\xCD');
    out += i + 1 < std::size(kCompartments) ? e.joint : e.right;
  }
  return out;
}

// Blanks and text together must give the compartment's width: a name takes 1 + 8 + 1 = 10.
std::string shortEntryRow(const LogRecord& r) {
  std::string out;
  out += " " + getText(r.HisCall) + kBar;
  out += " " + first(r.Name, 8) + " " + kBar;
  out += " " + first(r.State, 9) + " " + kBar;
  out += " " + first(r.City, 8) + " " + kBar;
  out += " " + getText(r.Date) + " " + kBar;
  out += "   " + getText(r.Mode) + "    " + kBar;
  out += " " + getText(r.Frequency) + " " + kBar;
  return out;
}

void shortDisplay(Program& p) {
  p.con.traps().timerOff();
  p.LogCount = p.loga.count();

  searchBackground(p);
  p.at(4, 20, std::string(kSearchingFor) + p.SearchTerm);

  p.colors(1, 3);
  for (int row = 0; row < 3; ++row) p.at(5 + row, 1, shortHeadingRow(row));

  // Keeps the clearing between pages off the heading.
  p.con.window(8, 25);
  LogScan scan(p);
  int rows = 0;
  while (scan.next()) {
    p.colors(1, 3);
    p.con.print(shortEntryRow(p.log));
    if (++rows < kRowsPerPage) continue;
    p.con.locate(25, 25);
    const std::string answer = p.con.lineInput("Q TO QUIT, RETURN TO CONTINUE. ");
    p.con.cls();
    // The first letter decides, so QUIT quits here.
    if (!answer.empty() && (answer[0] == 'Q' || answer[0] == 'q')) return;
    rows = 0;
  }
  p.con.locate(25, 30);
  p.con.lineInput("RETURN TO CONTINUE.");
}

}  // namespace qsopad
