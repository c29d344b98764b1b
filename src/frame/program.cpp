#include "frame/program.h"

#include <cstdlib>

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
  file.open(paths.hostFile(dataFileName(name)));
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

void Program::readSetUpOfNewest(const LogRecord& newest) {
  if (!readSetUpOf(newest)) readSetUpInForce();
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

void Program::storeFailed(const std::string& why) {
  con.window(21, 25);
  con.cls();
  colors(0, 3);
  at(22, 3, ">> NOT STORED: " + why.substr(0, 60) + " <<");
  at(23, 3, "MAKE ROOM ON THE DISK OR PUT IT RIGHT, THEN PRESS ENTER TO TRY AGAIN.");
  con.locate(25, 30);
  con.lineInput("ENTER TO TRY AGAIN. ");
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
