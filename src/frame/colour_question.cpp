/*
 * Puts the monitor question on the console and, in a separate call, writes the answer into the
 * stored profile.
 */
#include "frame/colour_question.h"

namespace qsopad {

std::string askColourMonitor(Program& p) {
  p.con.locate(12, 20);
  return upper(p.con.lineInput("DO YOU HAVE A COLOR MONITOR ? ")).substr(0, 1);
}

void storeColourAnswer(Program& p, const std::string& answer) {
  p.ColorSwitch = answer;
  p.station.ColorDisplay[0] = answer[0];
  p.store(p.dataSet, 1, p.station);
}

}  // namespace qsopad
