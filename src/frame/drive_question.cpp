#include "frame/drive_question.h"

#include "frame/shown_text.h"
#include "frame/write_intent.h"

namespace qsopad {

namespace {

struct Layout {
  int headingRow, promptRow, confirmRow, answerRow, noticeRow;
};
constexpr Layout kFirstStart{10, 12, 12, 14, 17};
constexpr Layout kFromSettings{23, 24, 24, 24, 25};

void prepare(Program& p, const Layout& l, const std::string& notice) {
  p.con.traps().timerOff();
  p.con.cls();
  if (p.DriveReset == 1) {
    p.con.window(20, 25);
    p.con.cls();
    p.at(21, 30, "-- SET DRIVE --");
    p.con.window(22, 25);
  } else {
    p.con.window(1, 25);
  }
  if (!notice.empty()) p.at(l.noticeRow, 1, fitText(notice, 79));
}

void showNotice(Program& p, const Layout& l, const std::string& notice) {
  if (!notice.empty()) p.at(l.noticeRow, 1, fitText(notice, 79));
}

}  // namespace

void driveQuestion(Program& p, const std::string& notice) {
  const Layout& l = p.DriveReset == 1 ? kFromSettings : kFirstStart;
  std::string drive;
  for (;;) {
    prepare(p, l, notice);
    p.at(l.headingRow, 15, "ENTER THE DRIVE THAT SAVE FILES WILL BE ON ");
    p.con.locate(l.promptRow, 17);
    drive = upper(p.con.lineInput("(A , B , OR C AND INCLUDE THE COLON.)? ")).substr(0, 1);
    if (drive.size() == 1 && drive[0] >= 'A' && drive[0] <= 'Z') break;
  }
  drive += ":";
  if (drive == "A:" || drive == "B:") {
    p.DataPath = drive;
    return;
  }
  std::string problem = notice;
  for (;;) {
    p.con.cls();
    showNotice(p, l, problem);
    p.con.locate(l.headingRow, 15);
    const std::string path = upper(p.con.lineInput("ENTER PATH TO DIRECTORY. "));
    // DEFALT.DRV keeps the path up to its first blank, in 32 characters.
    if (path.find(' ') != std::string::npos || drive.size() + path.size() > kMaxDataPath) {
      problem = "THE PATH MUST HOLD NO BLANK AND AT MOST " + std::to_string(kMaxDataPath - drive.size()) +
                " CHARACTERS.";
      continue;
    }
    p.at(l.confirmRow, 15, "IS -> " + drive + path + " <- CORRECT ?");
    p.con.locate(l.answerRow, 35 + static_cast<int>(drive.size() + path.size()));
    const std::string answer = upper(p.con.lineInput());
    if (!answer.empty() && answer[0] == 'N') continue;
    p.DataPath = drive + path;
    return;
  }
}

void writeDriveRecord(Program& p) {
  // Opened for writing only now that it must be written: a read-only
  // DEFALT.DRV that names a usable directory is never touched.
  p.untilDone({}, [&] { p.defaltDrv.open(p.paths.hostFile("DEFALT.DRV")); });
  setText(p.drive.PathText, p.DataPath);
  p.store(p.defaltDrv, 1, p.drive);
  p.defaltDrv.close();
}

namespace {

// An import (or another writer of several files) that was killed or lost
// its power halfway was undone as the directory was opened: the operator
// hears of it before the log screen, which shows the log as it was before.
void rolledBackNotice(Program& p, const std::string& what) {
  p.con.window(1, 25);
  p.con.cls();
  int row = 11;
  for (const std::string& text : breakAtBlanks(upper(what) + ".", 78, 4)) p.at(row++, 2, text);
  p.enterToContinue();
  p.con.cls();
}

}  // namespace

std::string tryDataPath(Program& p) {
  std::string problem = p.paths.ensureDirOf(p.DataPath);
  if (problem.empty()) problem = p.dataLock.tryLock(p.paths.hostDirOf(p.DataPath));
  if (!problem.empty()) return problem;
  std::string undone;
  try {
    undone = rollBackUnfinished(p.paths.hostDirOf(p.DataPath)).summary();
  } catch (const FileError& e) {
    p.dataLock.dropTried();
    return e.what();
  }
  try {
    // Refused here rather than mid-run: the operator can still name another.
    p.scrDat.open(p.paths.hostFile(p.dataFileName("ScrDat.dat")));
    p.dataSet.open(p.paths.hostFile(p.dataFileName("DataSet.dat")));
    p.loga.open(p.paths.hostFile(p.dataFileName("Loga.dat")));
  } catch (const FileError& e) {
    p.dataLock.dropTried();
    p.scrDat.close();
    p.dataSet.close();
    p.loga.close();
    return e.what();
  }
  p.dataLock.keepTried();
  if (!undone.empty()) rolledBackNotice(p, undone);
  return {};
}

void askDataPath(Program& p, std::string problem) {
  for (;;) {
    driveQuestion(p, problem);
    problem = tryDataPath(p);
    if (problem.empty()) break;
  }
  writeDriveRecord(p);
}

void resetDrive(Program& p) {
  p.DriveReset = 1;
  askDataPath(p, {});
  throw LogScreenRestart{};
}

}  // namespace qsopad
