#include "setup/welcome.h"

namespace qsopad {

void loadProfileAndSetup(Program& p, const std::string& answer) {
  p.CurrentOperatingRecord = p.scrDat.count();
  const int stationRecords = p.dataSet.count();
  if (!answer.empty() || stationRecords > 0) p.dataSet.read(1, p.station);
  if (p.CurrentOperatingRecord != 0) p.scrDat.read(p.CurrentOperatingRecord, p.operating);
  p.scrDat.close();
  p.dataSet.close();
}

// Until the welcome screen is drawn, the start goes on as for ENTER.
void welcomeScreen(Program& p) { loadProfileAndSetup(p, ""); }

}  // namespace qsopad
