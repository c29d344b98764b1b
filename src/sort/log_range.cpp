/*
 * Settles the start of a range first, then asks for the end until it fits that start.
 */
#include "sort/log_range.h"

namespace qsopad {

namespace {

constexpr int kCol = 25;

bool inLog(const Program& p, int n) { return n >= 1 && n <= p.LastLogNumber; }

}  // namespace

bool logRangePrompt(Program& p, int startRow, int endRow) {
  do {
    p.con.cls();
    p.con.locate(startRow, kCol);
    const int start = static_cast<int>(p.con.inputInteger("ENTER LOG # OF START. ", true));
    // No number passes inLog in an empty log, so without this the loop would never end.
    if (p.LastLogNumber < 1) return false;
    p.RangeStart = start;
  } while (!inLog(p, p.RangeStart));

  for (;;) {
    do {
      p.con.locate(endRow, kCol);
      p.RangeEnd = static_cast<int>(p.con.inputInteger(" ENTER  LOG # OF  END. ", true));
    } while (!inLog(p, p.RangeEnd));
    // Start 10, end 5: only the end is asked again.
    if (p.RangeEnd >= p.RangeStart) return true;
    p.at(23, 48, std::string(6, ' '));
    p.at(24, kCol, "FINISH OF LIST LESS THAN START!!");
  }
}

}  // namespace qsopad
