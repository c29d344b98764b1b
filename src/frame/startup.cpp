#include "frame/startup.h"

#include <algorithm>

#include "frame/colour_question.h"
#include "frame/drive_question.h"
#include "frame/function_keys.h"
#include "frame/painters.h"
#include "loga/log_screen.h"
#include "setup/welcome.h"

namespace qsopad {

namespace {

// Steps 2-4: `DataPath` from DEFALT.DRV, or asked and stored there.
void findDataPath(Program& p) {
  p.defaltDrv.open(p.paths.hostFile("DEFALT.DRV"));
  if (p.defaltDrv.count() == 1) {
    p.defaltDrv.read(1, p.drive);
    p.defaltDrv.close();
    if (auto path = dataPathOf(p.drive)) {
      p.DataPath = *path;
      return;
    }
  }
  p.defaltDrv.close();
  driveQuestion(p);
  writeDriveRecord(p);
}

// Step 5: both files under `DataPath`; a directory that cannot be used is
// said so, and the drive question comes again.
void openStationFiles(Program& p) {
  for (;;) {
    std::string problem = p.paths.ensureDirOf(p.DataPath);
    if (problem.empty()) {
      const std::string lockProblem = p.dataLock.lock(p.paths.hostDirOf(p.DataPath));
      if (!lockProblem.empty()) throw FatalError(lockProblem);
      try {
        p.openScrDat();
        p.openDataSet();
        return;
      } catch (const FileError& e) {
        problem = e.what();
      }
    }
    driveQuestion(p, problem);
    writeDriveRecord(p);
  }
}

// Step 7: asked only while the profile does not answer it.
void colourQuestion(Program& p) {
  for (;;) {
    p.con.cls();
    p.dataSet.read(1, p.station);
    const char c = p.station.ColorDisplay[0];
    if (c == 'Y' || c == 'N') {
      p.ColorSwitch = std::string(1, c);
      return;
    }
    const std::string answer = askColourMonitor(p);
    if (answer == "Y" || answer == "N") {
      storeColourAnswer(p, answer);
      return;
    }
  }
}

// Steps 5-10, at the start and again after a new drive setting.
void openAndPaint(Program& p) {
  openStationFiles(p);
  if (p.DriveReset != 1) colourQuestion(p);
  installTraps(p);
  if (p.DriveReset != 1) {
    if (p.colorOn()) p.con.screen().selectColorMode();
    welcomeScreen(p);
  } else {
    // The set-ups go on numbering from the one in force, but never over the
    // set-ups that the ScrDat.dat under the new `DataPath` already holds:
    // the contacts logged there name them.
    p.CurrentOperatingRecord = std::max(p.CurrentOperatingRecord, p.scrDat.count());
    p.scrDat.close();
    p.dataSet.close();
  }
  headerPainter(p, getText(p.station.CallSign), getText(p.station.OwnerName));
  stationPanelPainter(p);
}

}  // namespace

void runProgram(Program& p) {
  // Nothing is written before this run owns the current directory.
  const std::string lockProblem = p.dataLock.lock(p.paths.baseDir());
  if (!lockProblem.empty()) throw FatalError(lockProblem);
  p.con.window(1, 25);
  findDataPath(p);
  openAndPaint(p);
  for (;;) {
    try {
      logScreen(p);
      return;
    } catch (const LogScreenRestart&) {
      // A new drive setting: the interrupted screens are abandoned.
      openAndPaint(p);
    }
  }
}

}  // namespace qsopad
