/*
 * Paints the opening screen, asks one question and fills the record buffers before closing both
 * files. The answer decides where the profile comes from: the wizard's entries, stored as record
 * 1, or the record already in the file. The last operating record is loaded afterwards in either
 * case, if there is one.
 */
#include "setup/welcome.h"

#include "setup/wizard.h"

namespace qsopad {

namespace {

// The frame's characters: half blocks, and the rule under the banner.
constexpr char kLowerHalf = '\xDC', kLeftHalf = '\xDD', kRightHalf = '\xDE', kUpperHalf = '\xDF';

struct Line {
  int row, col;
  const char* text;
};

const Line kWelcomeText[] = {
    {3, 3, "QSOPAD  -  AMATEUR RADIO STATION LOGBOOK  -  VERSION 1.5"},
    {9, 10, "WELCOME TO QSOPAD....."},
    {10, 10, "IF YOU ARE USING THIS PROGRAM FOR THE FIRST"},
    {11, 10, "TIME, OR NEED TO CHANGE INFORMATION ON YOUR"},
    {12, 10, "CALLSIGN , QTH , AND STATION YOU NEED TO "},
    {13, 10, "ENTER THE INFORMATION. IF AN ITEM HAS NOT CHANGED"},
    {14, 10, "PRESS ENTER TO RETAIN THE OLD INFORMATION ON THAT"},
    {15, 10, "ITEM. PRESS ENTER TO SKIP AN ITEM ALSO......"},
    {16, 10, "BE SURE THE COMPUTERS TIME DATE FUNCTIONS ARE SET CORRECT."},
    {23, 4, "ONE OPERATOR, ONE STATION, EVERY CONTACT ON RECORD"},
};

void drawFrame(Program& p) {
  p.at(1, 1, std::string(80, kLowerHalf));
  const std::string side = std::string(1, kLeftHalf) + std::string(78, ' ') + kRightHalf;
  for (int row = 2; row <= 23; ++row) p.at(row, 1, side);
  p.at(24, 1, std::string(80, kUpperHalf));
  // Drawn after the sides, whose 78 blanks would otherwise wipe the rule off row 4.
  p.at(4, 1, std::string(1, kLeftHalf) + std::string(78, '_') + kRightHalf);
}

// The setup question's answer: its first character, upper-cased.
std::string askForSetup(Program& p) {
  p.con.traps().timerOff();
  p.con.window(1, 25);
  p.con.cls();
  p.colors(14, 9);
  drawFrame(p);
  for (const Line& l : kWelcomeText) p.at(l.row, l.col, l.text);
  p.con.locate(18, 10);
  return upper(p.con.lineInput("DO YOU WISH TO DO THE SETUP (PRESS ENTER TO SKIP SETUP) ? ").substr(0, 1));
}

}  // namespace

void welcomeScreen(Program& p) {
  const std::string answer = askForSetup(p);
  // Records count from 1, so the count is also the number of the last one; 0 means there is none
  // to read.
  p.CurrentOperatingRecord = p.scrDat.count();
  const int stationRecords = p.dataSet.count();
  // Only a bare ENTER with no station record in the file leaves the profile buffer untouched; any
  // other answer but Y reads record 1.
  if (answer == "Y") {
    setupWizard(p);
    p.store(p.dataSet, 1, p.station);
  } else if (!answer.empty() || stationRecords > 0) {
    // Skipping the setup takes the profile as the file holds it.
    p.dataSet.read(1, p.station);
  }
  if (p.CurrentOperatingRecord != 0) p.scrDat.read(p.CurrentOperatingRecord, p.operating);
  p.scrDat.close();
  p.dataSet.close();
}

}  // namespace qsopad
