/*
 * Pairs each match of the log scan with its own set-up and paints both, one screen per answer. The
 * scan leaves the match in the log buffer, where the set-up read looks for its number.
 */
#include "sort/full_display.h"

#include "frame/painters.h"
#include "sort/entry_set_up.h"
#include "sort/scan.h"

namespace qsopad {

void fullDisplay(Program& p) {
  p.con.traps().timerOff();
  // Counted before the scan is built, which takes it as the range end.
  p.LogCount = p.loga.count();

  p.con.cls();
  p.at(23, 20, std::string(kSearchingFor) + p.SearchTerm);
  p.openScrDat();

  LogScan scan(p);
  while (scan.next()) {
    readEntrySetUp(p);
    fullPainter(p);
    p.con.window(24, 25);
    p.colors(0, 3);
    p.con.locate(25, 25);
    const std::string answer = p.con.lineInput("ENTER FOR MORE OR Q TO QUIT ");
    p.con.cls();
    // Only the letter itself quits: QUIT goes on to the next match.
    if (answer == "Q" || answer == "q") {
      p.con.window(21, 25);
      p.con.cls();
      // Each match overwrote the set-up buffer, so both exits load it again.
      p.readSetUpInForce();
      p.scrDat.close();
      return;
    }
  }
  p.con.window(21, 25);
  p.readSetUpInForce();
  p.con.cls();
  p.scrDat.close();
}

}  // namespace qsopad
