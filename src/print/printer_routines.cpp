// F9: the printer routines. A range of the log goes to the printer as the
// brief table or the full report; the other choices are placeholders.
#include "print/printer_routines.h"

#include "frame/record_reader.h"
#include "print/listings.h"
#include "print/printer_guard.h"
#include "sort/entry_set_up.h"
#include "sort/log_range.h"

namespace qsopad {

int64_t printCommandWaitMs = kPrintCommandWaitMs;

namespace {

constexpr std::string_view kTitle = "-- PRINTER ROUTINES --";

// Only the first character of an answer counts in these menus.
char choiceOf(const std::string& answer) { return answer.empty() ? '\0' : answer[0]; }

char askChoice(Program& p) {
  p.con.locate(25, 30);
  return choiceOf(p.con.lineInput("ENTER CHOICE."));
}

void noticePanel(Program& p) {
  p.con.window(21, 25);
  p.colors(0, 3);
  if (p.colorOn())
    p.con.blankRows(6);
  p.con.cls();
}

void notAvailable(Program& p) {
  noticePanel(p);
  p.optionNotAvailable();
}

// The printer could not take the listing: say why, and go back to the log.
void printerTrouble(Program& p, const std::string& why) {
  noticePanel(p);
  const std::string title = ">> PRINTER ERROR <<";
  p.at(22, static_cast<int>(80 - title.size()) / 2 + 1, title);
  // A long reason runs on into row 24, broken between words (a file name
  // stays whole); the prompt keeps row 25.
  int row = 23;
  for (const std::string& text : breakAtBlanks(why, 80, 2))
    p.at(row++, text.size() < 80 ? static_cast<int>(80 - text.size()) / 2 + 1 : 1, text);
  p.enterToContinue();
}

// A print command can take its time, or hang (a spooler that does not
// answer): the operator may stop it with Ctrl+C, and after
// printCommandWaitMs the log screen comes back while it goes on alone.
void awaitPrintCommand(Program& p) {
  constexpr int64_t kSliceMs = 20, kHintAfterMs = 1000;
  PrinterPort& port = p.con.device().printer();
  Device& device = p.con.device();
  const int64_t start = device.monotonicMs();
  bool hinted = false;
  while (port.busy()) {
    const int64_t waited = device.monotonicMs() - start;
    if (waited >= printCommandWaitMs)
      throw PrinterError("NO WORD FROM THE PRINT COMMAND IN " + std::to_string(printCommandWaitMs / 1000) +
                         " S: " + port.leave(false));
    if (!hinted && waited >= kHintAfterMs) {
      p.at(24, 17, "WAITING FOR THE PRINT COMMAND. CTRL+C STOPS IT.");
      hinted = true;
    }
    if (p.con.breakWhileWaiting(std::min(kSliceMs, printCommandWaitMs - waited)))
      throw PrinterError("PRINTING STOPPED: " + port.leave(true));
  }
}

// The entries of the range that are not deleted, made into one buffer and
// handed to the printer whenever it holds this much: a few hundred
// microseconds of work, after which keys, signals and the clock are seen.
constexpr size_t kPrintBlock = 64 * 1024;

void printListing(Program& p, bool brief) {
  RecordReader<LogRecord> reader(p.loga);
  EntrySetUps setUps(p);
  std::string block;
  block.reserve(kPrintBlock + 4096);
  if (brief) appendBriefHeading(block, p.station);
  for (int n = p.RangeStart; n <= p.RangeEnd; ++n) {
    p.ScanLogNo = n;
    reader.read(n, p.log);
    if (p.log.deleted()) continue;
    setUps.read();
    if (brief)
      appendBriefLine(block, p.log);
    else
      appendFullReport(block, p.log, p.operating, p.station, n);
    if (block.size() >= kPrintBlock) {
      p.con.printerText(block);
      block.clear();
    }
  }
  if (!block.empty()) p.con.printerText(block);
}

// LOG ENTRIES: what, which range, which form, then the printing. False
// when the range dialog was left (an empty log): the printer menu again.
bool logEntries(Program& p) {
  p.openScrDat();
  char what = 0;
  do {
    p.menuPanel(kTitle, 27);
    p.at(23, 10, "(1) PRINT LOG. (2) PRINT WAS. (3) PRINT 10/10. (4) PRINT COUNTY.");
    what = askChoice(p);
  } while (what < '1' || what > '4');

  if (!logRangePrompt(p, 23, 23)) return false;

  char form = 0;
  do {
    p.con.cls();
    p.at(23, 22, "(1) PRINT BRIEF. (2) PRINT FULL.");
    form = askChoice(p);
  } while (form != '1' && form != '2');

  p.con.cls();
  p.at(23, 30, "<<< PRINTING >>>");
  refuseDataFilePrinter(p);
  p.con.printerOpen();
  if (what == '1')
    printListing(p, form == '1');
  else
    notAvailable(p);
  return true;
}

// Every way out: the newest entry back in the buffer, the files closed.
// The listing read each entry's own set-up into the buffer; the one in
// force comes back, so an operator set just before printing stays the
// operator of the next contact (as after the search's full display).
void finish(Program& p, bool entriesBranch, std::string& trouble) {
  if (p.LastLogNumber != 0) p.loga.read(p.LastLogNumber, p.log);
  if (entriesBranch) p.readSetUpInForce();
  p.scrDat.close();
  try {
    p.con.printerClose();
    awaitPrintCommand(p);
  } catch (const PrinterError& e) {
    if (trouble.empty()) trouble = e.what();
  }
}

}  // namespace

void printerRoutines(Program& p) {
  bool entriesBranch = false;
  std::string trouble;
  for (;;) {
    p.con.traps().timerOff();
    p.menuPanel(kTitle, 27);
    p.at(23, 16, "(1) QSL INFORMATION. (2) LOG ENTRIES. (3) EXIT.");
    const char choice = askChoice(p);
    if (choice == '1') {
      notAvailable(p);
      break;
    }
    if (choice == '3') break;
    if (choice != '2') continue;
    entriesBranch = true;
    try {
      if (logEntries(p)) break;
    } catch (const PrinterError& e) {
      trouble = e.what();
      break;
    }
  }
  finish(p, entriesBranch, trouble);
  if (!trouble.empty()) printerTrouble(p, trouble);
}

}  // namespace qsopad
