#include "frame/program.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame/extra_fields.h"
#include "frame/shown_text.h"

namespace qsopad {

Options Options::from(const HostPaths::Env& env) {
  auto get = [&](const char* name) -> std::string {
    if (env) return env(name).value_or("");
    const char* v = std::getenv(name);
    return v ? v : "";
  };
  Options o;
  o.callCheck = get("QSOPAD_CALL_CHECK") == "1";
  o.was = get("QSOPAD_WAS") == "1";
  o.rig = get("QSOPAD_RIG");
  return o;
}

Program::Program(Console& console, ProgramConfig config)
    : con(console), paths(std::move(config.baseDir), config.env), options(Options::from(config.env)) {}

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

void Program::rewriteContact(int n, const LogRecord& asRead) {
  untilDone(kNotStored, [&] {
    followLog();
    LogRecord there{};
    loga.read(n, there);
    if (std::memcmp(&there, &asRead, sizeof there) != 0)
      throw FileError("LOG # " + std::to_string(n) + " OF " + shownPath(loga.path()) +
                      " IS ANOTHER CONTACT NOW: THE FILE WAS REPLACED");
    // The contact's fields beyond the record follow it before it changes:
    // stopped in between, the fields still find it as it was.
    keepExtraFields(loga.path(), n, there, log);
    loga.write(n, log);
  });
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

void Program::menuPanel(std::string_view title, int titleCol) {
  con.window(21, 25);
  con.cls();
  if (colorOn()) {
    con.color(0, 3);
    con.blankRows(6);
  }
  at(21, titleCol, title);
  con.window(22, 25);
}

void Program::refused(std::optional<Screen>& covered, std::string_view heading, const std::string& why) {
  if (!covered) covered = con.screen();
  constexpr size_t kWidth = 76;
  con.window(21, 25);
  con.cls();
  if (colorOn()) {
    con.color(0, 3);
    con.blankRows(6);
  }
  const std::string text = ">> " + std::string(heading) + why + " <<";
  // Two rows; a long path gives up its middle first.
  std::vector<std::string> rows;
  for (size_t fit = 2 * kWidth; rows.empty() || (rows.size() > 2 && fit > kWidth); fit -= 8)
    rows = breakAtBlanks(fitText(text, fit), kWidth);
  for (size_t i = 0; i < rows.size() && i < 2; ++i) at(22 + static_cast<int>(i), 3, rows[i]);
  at(24, 3, "MAKE ROOM ON THE DISK OR PUT IT RIGHT, THEN PRESS ENTER TO TRY AGAIN.");
  con.locate(25, 30);
  con.lineInput("ENTER TO TRY AGAIN. ");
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
