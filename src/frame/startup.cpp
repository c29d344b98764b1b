#include "frame/startup.h"

#include <sys/stat.h>

#include <cerrno>

#include "frame/colour_question.h"
#include "frame/drive_question.h"
#include "frame/function_keys.h"
#include "frame/painters.h"
#include "loga/log_screen.h"
#include "setup/welcome.h"

namespace qsopad {

namespace {

// Step 3: `DataPath` from DEFALT.DRV, false when it names none. The file
// is only read here (a missing one is not made), so a read-only one serves.
bool readDataPath(Program& p) {
  const std::string host = p.paths.hostFile("DEFALT.DRV");
  bool missing = false;
  p.untilDone({}, [&] {
    struct stat st {};
    missing = ::lstat(host.c_str(), &st) != 0 && errno == ENOENT;
    if (!missing) p.defaltDrv.open(host, true);
  });
  if (missing) return false;
  const bool one = p.defaltDrv.count() == 1;
  if (one) p.defaltDrv.read(1, p.drive);
  p.defaltDrv.close();
  const auto path = one ? dataPathOf(p.drive) : std::nullopt;
  if (path) p.DataPath = *path;
  return path.has_value();
}

// Steps 2-5: `DataPath` and the files under it. A directory that cannot be
// used (not there, held by another run, a data file that is no file) is
// said so under the drive question, and the question comes again; DEFALT.DRV
// is written only with a directory that can be used.
void findDataPath(Program& p) {
  std::string problem;
  if (readDataPath(p)) {
    problem = tryDataPath(p);
    if (problem.empty()) return;
  }
  askDataPath(p, problem);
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

// Steps 6-10, at the start and again after a new drive setting (the files
// are open: the drive question made sure of them).
void openAndPaint(Program& p) {
  if (p.DriveReset != 1) colourQuestion(p);
  installTraps(p);
  if (p.DriveReset != 1) {
    if (p.colorOn()) p.con.screen().selectColorMode();
    welcomeScreen(p);
  } else {
    // The log moves with its set-ups: the next set-up follows those of the
    // new directory, which the contacts logged there name.
    p.CurrentOperatingRecord = p.scrDat.count();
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
