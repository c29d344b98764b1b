// F9: the printer routines. A range of the log goes to the printer as the
// brief table or the full report; the QSL labels and the award lists are
// placeholders unless QSOPAD_PRINT_LISTS=1 turns them on.
#include "print/printer_routines.h"

#include "cntrycal/centred.h"
#include "frame/record_reader.h"
#include "print/award_lists.h"
#include "print/listings.h"
#include "print/printer_guard.h"
#include "sort/entry_set_up.h"
#include "sort/log_range.h"

namespace qsopad {

namespace {

constexpr std::string_view kTitle = "-- PRINTER ROUTINES --";

// Only the first character of an answer counts in these menus.
char choiceOf(const std::string& answer) { return answer.empty() ? '\0' : answer[0]; }

char askChoice(Program& p) {
  p.con.locate(25, 30);
  return choiceOf(p.con.lineInput("ENTER CHOICE."));
}

void noticePanel(Program& p) {
  p.bottomPanel(Program::PanelRows::onColour);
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
// the options' print wait the log screen comes back while it goes on alone.
void awaitPrintCommand(Program& p) {
  constexpr int64_t kSliceMs = 20, kHintAfterMs = 1000;
  PrinterPort& port = p.con.device().printer();
  Device& device = p.con.device();
  const int64_t start = device.monotonicMs();
  bool hinted = false;
  const int64_t printCommandWaitMs = p.options.printCommandWaitMs;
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

// One run of the routines: whether the LOG ENTRIES branch was taken, whether
// the printer has been closed and its command waited for (that happens
// once), and what went wrong with the printing.
struct PrintRun {
  bool entriesBranch = false;
  bool printerDone = false;
  std::string trouble;
};

// Throws PrinterError when the listing did not reach the printer whole.
void closePrinter(Program& p, PrintRun& run) {
  if (run.printerDone) return;
  run.printerDone = true;
  p.con.printerClose();
  awaitPrintCommand(p);
}

void startPrinting(Program& p) {
  p.con.cls();
  p.at(23, 30, "<<< PRINTING >>>");
  refuseDataFilePrinter(p);
  p.con.printerOpen();
}

template <class Lines>
void printLines(Program& p, const Lines& lines) {
  for (const std::string& line : lines) p.con.printerLine(line);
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

// PRINT WAS: each state with the first contact of the range that worked it.
void printStateList(Program& p) {
  RecordReader<LogRecord> reader(p.loga);
  StateList list;
  const ExtraFields extras = extraFieldsOf(p.loga.path());
  for (int n = p.RangeStart; n <= p.RangeEnd; ++n) {
    p.ScanLogNo = n;
    list.add(n, reader.at(n), extras);
  }
  printLines(p, list.lines(p.station, p.RangeStart, p.RangeEnd));
}

// PRINT 10/10: the contacts of the range with a 10/10 number.
void printTenTenList(Program& p) {
  RecordReader<LogRecord> reader(p.loga);
  printLines(p, tenTenHeading(p.station, p.RangeStart, p.RangeEnd));
  int count = 0;
  for (int n = p.RangeStart; n <= p.RangeEnd; ++n) {
    p.ScanLogNo = n;
    const LogRecord& entry = reader.at(n);
    if (!hasTenTenNumber(entry)) continue;
    p.con.printerLine(tenTenLine(n, entry));
    ++count;
  }
  printLines(p, tenTenEnd(count));
}

// QSL INFORMATION: labels for the contacts of a range still owed a card,
// then, once they are printed, the offer to mark them sent. False when the
// range dialog was left (an empty log): the printer menu again.
bool qslInformation(Program& p, PrintRun& run) {
  if (!logRangePrompt(p, 23, 23)) return false;
  std::vector<int> numbers;
  std::vector<LogRecord> owed;  // as read, so a mark changes nothing else
  {
    RecordReader<LogRecord> reader(p.loga);
    for (int n = p.RangeStart; n <= p.RangeEnd; ++n) {
      const LogRecord& entry = reader.at(n);
      if (!owesQsl(entry)) continue;
      numbers.push_back(n);
      owed.push_back(entry);
    }
  }
  if (owed.empty()) {
    noticePanel(p);
    centred(p, 23,
            ">> NO QSL TO SEND FROM LOG #" + Console::numberText(p.RangeStart) + "TO LOG #" +
                Console::numberText(p.RangeEnd) + "<<");
    p.enterToContinue();
    return true;
  }
  startPrinting(p);
  for (const Label& label : qslLabels(owed)) printLines(p, label);
  closePrinter(p, run);

  const std::string n = std::to_string(owed.size());
  p.con.cls();
  const std::string question = "MARK THESE " + n + " CONTACTS AS QSL SENT? (Y/N) ";
  p.con.locate(23, static_cast<int>(80 - question.size()) / 2 + 1);
  if (upper(p.con.lineInput(question).substr(0, 1)) != "Y") return true;
  // A log put in place of this one meanwhile gets the mark only where it
  // still holds the printed contact; the others are counted and said. The
  // buffer is the log screen's again after (an emptied log reads nothing
  // back into it).
  const LogRecord shown = p.log;
  size_t left = 0;
  for (size_t i = 0; i < owed.size(); ++i) {
    p.log = owed[i];
    p.log.QslSent[0] = 'Y';
    if (!p.rewriteIfUnchanged(numbers[i], owed[i])) ++left;
  }
  p.log = shown;
  if (left > 0) {
    noticePanel(p);
    centred(p, 22, ">> " + std::to_string(left) + " OF THE " + n + " CONTACTS NOT MARKED SENT <<");
    centred(p, 23,
            std::string("THE LOG WAS REPLACED AND NO LONGER HOLDS ") + (left == 1 ? "IT" : "THEM") + " AS PRINTED.");
    p.enterToContinue();
  }
  return true;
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

  startPrinting(p);
  // The award lists have one form: the question stands as the menu asks it.
  if (what == '1')
    printListing(p, form == '1');
  else if (what == '2' && p.options.printLists)
    printStateList(p);
  else if (what == '3' && p.options.printLists)
    printTenTenList(p);
  else
    notAvailable(p);
  return true;
}

// Every way out: the newest entry back in the buffer, the files closed.
// The listing read each entry's own set-up into the buffer; the one in
// force comes back, so an operator set just before printing stays the
// operator of the next contact (as after the search's full display).
void finish(Program& p, PrintRun& run) {
  if (p.LastLogNumber != 0) p.loga.read(p.LastLogNumber, p.log);
  if (run.entriesBranch) p.readSetUpInForce();
  p.scrDat.close();
  try {
    closePrinter(p, run);
  } catch (const PrinterError& e) {
    if (run.trouble.empty()) run.trouble = e.what();
  }
}

}  // namespace

void printerRoutines(Program& p) {
  PrintRun run;
  for (;;) {
    p.con.traps().timerOff();
    p.menuPanel(kTitle, 27);
    p.at(23, 16, "(1) QSL INFORMATION. (2) LOG ENTRIES. (3) EXIT.");
    const char choice = askChoice(p);
    if (choice == '1' && !p.options.printLists) {
      notAvailable(p);
      break;
    }
    if (choice == '3') break;
    if (choice != '1' && choice != '2') continue;
    if (choice == '2') run.entriesBranch = true;
    try {
      if (choice == '1' ? qslInformation(p, run) : logEntries(p)) break;
    } catch (const PrinterError& e) {
      run.trouble = e.what();
      break;
    }
  }
  finish(p, run);
  if (!run.trouble.empty()) printerTrouble(p, run.trouble);
}

}  // namespace qsopad
