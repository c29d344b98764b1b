#include "loga/edit_menu.h"

#include <string>
#include <string_view>

#include "frame/painters.h"
#include "loga/field_steps.h"
#include "loga/notices.h"
#include "loga/station_editor.h"
#include "loga/tunes.h"
#include "setup/clock.h"

namespace qsopad {

namespace {

// 64 characters: the comment field ends in one blank.
constexpr std::string_view kDeletionText = "- DELETED - TO RE-ENTER REMOVE -D- FROM QSL REC. CHANGE COMMENT.";

// Step 2, until the answer begins with "1" or "2".
char menuChoice(Program& p) {
  for (;;) {
    p.bottomPanel();
    p.at(23, 25, "(1) EDIT LOG. (2) EXIT.");
    p.con.locate(25, 30);
    const std::string answer = p.con.lineInput("ENTER CHOICE. ");
    if (!answer.empty() && (answer[0] == '1' || answer[0] == '2')) return answer[0];
  }
}

// A refusal at row 23, column 20, ended by "PRESS ENTER."; back to the menu.
void refusal(Program& p, std::string_view text) {
  p.at(23, 20, text);
  p.con.locate(25, 30);
  p.con.inputText("PRESS ENTER.", false);
}

std::string notInLogText(long number, int count) {
  const std::string n = std::to_string(number);
  if (count == 0) return ">> NO LOG # " + n + ": THE LOG IS EMPTY <<";
  return ">> NO LOG # " + n + ": THE LOG HOLDS 1 TO " + std::to_string(count) + " <<";
}

// Steps 4-6: the log number, the contact shown, the question. False goes
// back to the menu. Only stored contacts are read, so nothing is ever
// written past the end of Loga.dat.
bool chooseEntry(Program& p, int& keptSetUp, LogRecord& asRead) {
  p.con.cls();
  p.con.locate(23, 30);
  const long number = p.con.inputInteger("ENTER LOG #. ", false);
  const int count = p.loga.count();
  if (number < 1 || number > count) {
    p.EditLogNumber = 0;
    if (number >= 1) {
      p.con.cls();
      refusal(p, notInLogText(number, count));
    }
    return false;
  }
  p.EditLogNumber = static_cast<int>(number);
  p.loga.read(p.EditLogNumber, p.log);
  asRead = p.log;
  keptSetUp = p.log.OperatingRecordNumber.get();
  p.readSetUpOf(p.log);
  fullPainter(p);

  p.con.window(21, 25);
  p.colors(0, 3);
  p.con.cls();
  if (!p.setUpOnFile(keptSetUp)) p.at(22, 25, "NO STATION SET-UP ON FILE FOR THIS ENTRY.");
  p.con.locate(23, 25);
  const std::string answer = upper(p.con.lineInput("IS THIS CORRECT LOG NUMBER ? "));
  return answer.empty() || answer[0] != 'N';
}

void deleteEntry(Program& p, int keptSetUp, const LogRecord& asRead) {
  LogRecord& log = p.log;
  setText(log.QslReceived, "D");
  setText(log.Comments, kDeletionText);
  log.OperatingRecordNumber.set(keptSetUp);
  if (p.rewriteContact(p.EditLogNumber, asRead)) playTune(p, Tune::Deleted);
  p.con.window(9, 25);
  p.EntryStep = 0;
  p.NonCurrentFlag = 0;
  p.colors(0, 6);
}

void editEntry(Program& p, int keptSetUp, const LogRecord& asRead) {
  p.con.window(9, 25);
  p.colors(30, 6);
  p.at(18, 5, "-- EDITING LOG --");
  // With split entry on the contact's own set-up is changed in place; a
  // contact without one on file has none to change.
  if (p.station.SplitEntry[0] == 'Y' && p.setUpOnFile(keptSetUp)) {
    const int current = p.CurrentOperatingRecord;
    p.CurrentOperatingRecord = keptSetUp;
    stationInfoEditor(p);
    p.CurrentOperatingRecord = current;
  }
  for (int step = 1; step <= kFieldSteps; ++step) {
    p.EntryStep = step;
    p.con.traps().keysOff();
    fieldStep(p, step);
    p.log.OperatingRecordNumber.set(p.CurrentOperatingRecord);
  }
  p.log.OperatingRecordNumber.set(keptSetUp);
  if (p.rewriteContact(p.EditLogNumber, asRead)) playTune(p, Tune::Edited);
  p.EntryStep = 0;
  p.NonCurrentFlag = 0;
  p.colors(0, 6);
}

// Step 11: the last contact of the log is shown again, the template of the
// next new contact, with the set-up in force: an operator set with Up just
// before the edit stays the one the next contact is credited to.
void finish(Program& p) {
  p.EditChoice.clear();
  p.EditLogNumber = 0;
  p.colors(0, 3);
  p.con.window(21, 25);
  p.con.cls();
  p.enterToContinue();
  if (p.LastLogNumber >= 1) {
    p.loga.read(p.LastLogNumber, p.log);
    p.readSetUpInForce();
  }
  logScreenNow(p);
  p.scrDat.close();
}

}  // namespace

void editMenu(Program& p) {
  p.openScrDat();
  for (;;) {
    if (menuChoice(p) == '2') {
      // No entry is chosen outside the menu, however it is left: a number
      // kept from a refusal would show as the log number of every later
      // contact, and keep the legend off the full repaint.
      p.EditLogNumber = 0;
      p.EditChoice.clear();
      p.scrDat.close();
      legendPainter(p);
      return;
    }
    int keptSetUp = 0;
    LogRecord asRead{};
    if (!chooseEntry(p, keptSetUp, asRead)) continue;

    p.con.cls();
    p.at(23, 20, "(1) DELETE ENTRY.  (2) EDIT ENTRY.");
    p.con.locate(25, 30);
    p.EditChoice = p.con.lineInput("ENTER CHOICE. ").substr(0, 1);
    p.con.cls();
    if (p.EditChoice == "1") {
      if (p.EditLogNumber == p.LogCount) {
        refusal(p, "DO NOT DELETE LAST ENTRY, USE EDIT.");
        continue;
      }
      deleteEntry(p, keptSetUp, asRead);
    } else if (p.EditChoice == "2") {
      editEntry(p, keptSetUp, asRead);
    } else {
      continue;
    }
    finish(p);
    return;
  }
}

}  // namespace qsopad
