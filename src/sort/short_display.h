// The short display of the search: the matches as rows of a boxed table,
// sixteen to a page.
#pragma once
#include <string>

#include "frame/program.h"

namespace qsopad {

// Runs the scan and shows it; returns at its end or when the operator quits.
void shortDisplay(Program& p);

// Rows 3-25 black on cyan under a line of "~": the ground of the short
// display and of the parameter menu.
void searchBackground(Program& p);

// The three rows of the heading box, and the row of one entry: 80 columns each.
std::string shortHeadingRow(int row);  // row 0 top, 1 titles, 2 bottom
std::string shortEntryRow(const LogRecord& entry);

}  // namespace qsopad
