#include "frame/program.h"

namespace qsopad {

Program::Program(Console& console, ProgramConfig config)
    : con(console), paths(std::move(config.baseDir), std::move(config.env)) {}

void Program::openDataFile(RecordFile& file, std::string_view name) {
  file.open(paths.hostFile(dataFileName(name)));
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
    for (int i = 0; i < 6; ++i) con.printLine(std::string(80, ' '));
  }
  at(21, titleCol, title);
  con.window(22, 25);
}

void Program::optionNotAvailable() {
  at(23, 20, ">> OPTION NOT AVAILABLE THIS VERSION <<");
  con.locate(25, 30);
  con.lineInput("ENTER TO CONTINUE. ");
}

}  // namespace qsopad
