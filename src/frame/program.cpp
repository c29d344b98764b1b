#include "frame/program.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "frame/extra_fields.h"
#include "frame/shown_text.h"

namespace qsopad {

Options Options::from(const Settings& settings) {
  // Each setting as its variable would give it: an on/off one is "1" when on.
  auto get = [&](const char* name) { return settings.byVariable(name); };
  Options o;
  o.callCheck = get("QSOPAD_CALL_CHECK") == "1";
  o.was = get("QSOPAD_WAS") == "1";
  o.rig = get("QSOPAD_RIG");
  o.reference = get("QSOPAD_REFERENCE") == "1";
  o.printLists = get("QSOPAD_PRINT_LISTS") == "1";
  o.prefix = get("QSOPAD_PREFIX") == "1";
  o.cty = get("QSOPAD_CTY");
  o.grid = get("QSOPAD_GRID");
  return o;
}

Program::Program(Console& console, ProgramConfig config)
    : con(console),
      settings(config.settings ? std::move(*config.settings) : Settings::read(config.env, {}, std::nullopt)),
      paths(std::move(config.baseDir), settings.drives()),
      options(Options::from(settings)) {}

void Program::openDataFile(RecordFile& file, std::string_view name) {
  // The host name is found again at each try: the file may come back in
  // another case spelling.
  untilDone({}, [&] { file.open(paths.hostFile(dataFileName(name))); });
}

void Program::followLog() {
  if (loga.followPath()) {
    LogCount = loga.count();
    LastLogNumber = LogCount;
  }
}

void Program::appendContact() {
  untilDone(kNotStored, [&] {
    followLog();
    loga.write(LastLogNumber + 1, log);
  });
  ++LastLogNumber;
}

bool Program::rewriteContact(int n, const LogRecord& asRead) {
  // Another contact at the place is no refusal of the host: waiting does not
  // mend it, only the log the edit began from put back does, and the
  // operator may rather leave the log as it is now.
  std::optional<Screen> covered;
  bool stored = false;
  for (;;) {
    stored = rewriteIfUnchanged(n, asRead);
    if (stored) break;
    if (!covered) covered = con.screen();
    const std::string answer =
        tryAgainNotice(">> " + std::string(kNotStored) + "LOG # " + std::to_string(n) + " OF " +
                           shownPath(loga.path()) + " IS ANOTHER CONTACT NOW: THE FILE WAS REPLACED <<",
                       "PUT THE EDITED LOG BACK AND PRESS ENTER, OR Q TO LEAVE THIS LOG AS IT IS.");
    if (answer == "Q" || answer == "q") break;
  }
  if (covered) con.screen().restore(*covered);
  return stored;
}

bool Program::rewriteIfUnchanged(int n, const LogRecord& asRead) {
  bool same = true;
  untilDone(kNotStored, [&] {
    followLog();
    LogRecord there{};
    loga.read(n, there);
    same = std::memcmp(&there, &asRead, sizeof there) == 0;
    if (!same) return;
    // The contact's fields beyond the record follow it before it changes:
    // stopped in between, the fields still find it as it was.
    keepExtraFields(loga.path(), n, there, log);
    loga.write(n, log);
  });
  return same;
}

bool Program::readSetUpOf(const LogRecord& contact) {
  const int number = contact.OperatingRecordNumber.get();
  if (!setUpOnFile(number)) {
    operating = OperatingRecord{};
    return false;
  }
  scrDat.read(number, operating);
  return true;
}

void Program::readSetUpInForce() {
  if (CurrentOperatingRecord >= 1)
    scrDat.read(CurrentOperatingRecord, operating);
  else
    operating = OperatingRecord{};
}

void Program::closeAll() {
  defaltDrv.close();
  dataSet.close();
  scrDat.close();
  loga.close();
}

void Program::bottomPanel(PanelRows rows) {
  con.window(21, 25);
  con.cls();
  colors(0, 3);
  if (rows == PanelRows::always || (rows == PanelRows::onColour && colorOn())) con.blankRows(6);
}

void Program::menuPanel(std::string_view title, int titleCol) {
  bottomPanel(PanelRows::onColour);
  at(21, titleCol, title);
  con.window(22, 25);
}

void Program::refused(std::optional<Screen>& covered, std::string_view heading, const std::string& why) {
  if (!covered) covered = con.screen();
  tryAgainNotice(">> " + std::string(heading) + why + " <<",
                 "MAKE ROOM ON THE DISK OR PUT IT RIGHT, THEN PRESS ENTER TO TRY AGAIN.");
}

std::string Program::tryAgainNotice(const std::string& text, std::string_view advice) {
  constexpr size_t kWidth = 76;
  bottomPanel(PanelRows::onColour);
  // Two rows; a long path gives up its middle first.
  std::vector<std::string> rows;
  for (size_t fit = 2 * kWidth; rows.empty() || (rows.size() > 2 && fit > kWidth); fit -= 8)
    rows = breakAtBlanks(fitText(text, fit), kWidth);
  for (size_t i = 0; i < rows.size() && i < 2; ++i) at(22 + static_cast<int>(i), 3, rows[i]);
  at(24, 3, advice);
  con.locate(25, 30);
  return con.lineInput("ENTER TO TRY AGAIN. ");
}

void Program::lowerPanel() {
  con.window(8, 25);
  con.cls();
  colors(0, 3);
  at(8, 1, std::string(80, '~'));
  con.window(9, 25);
  colors(0, 3);
  con.blankRows(17);
}

void Program::optionNotAvailable() {
  at(23, 20, ">> OPTION NOT AVAILABLE THIS VERSION <<");
  enterToContinue();
}

std::string Program::enterToContinue() {
  con.locate(25, 30);
  // One item, like every "ENTER TO CONTINUE. " wait: a comma is answered
  // with "Redo from start".
  return con.inputText("ENTER TO CONTINUE. ", false);
}

}  // namespace qsopad
