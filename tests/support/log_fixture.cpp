/*
 * Builds station, set-up and contact records from zeroed structs and writes their raw bytes as the
 * program's data files. Tests take entries from fixtureEntry, change fields or mark some deleted,
 * and pass the list to withLog, which fills a scenario's directory before it is started.
 */
#include "support/log_fixture.h"

namespace qsopad::test {

StationRecord fixtureStation() {
  StationRecord s{};
  setText(s.CallSign, "W1XYZ");
  setText(s.OwnerName, "HIRAM PERCY");
  setText(s.ColorDisplay, "Y");
  // The loop runs over a braced list of pointers, so the four fields must be of one type.
  for (auto* f : {&s.CheckDefault, &s.WasDefault, &s.TenTenDefault, &s.CountyDefault}) setText(*f, "ON ");
  setText(s.SplitEntry, "N");
  setText(s.SoundEffects, "N");
  return s;
}

OperatingRecord fixtureSetUp(const std::string& op) {
  OperatingRecord o{};
  setText(o.Operator, op);
  setText(o.Transceiver, "IC-735");
  setText(o.Frequency, "7.040");
  setText(o.Power, "100");
  setText(o.Antenna, "VERTICAL");
  setText(o.AntennaHeight, "30");
  setText(o.Band, "40 ");
  return o;
}

LogRecord fixtureEntry(int n) {
  LogRecord r{};
  const std::string num = std::to_string(n);
  setText(r.HisCall, "W" + num + "ABC");
  setText(r.Name, "NAME" + num);
  setText(r.Address, num + " MAIN ST");
  setText(r.City, "BOSTON");
  setText(r.State, "MA");
  setText(r.Zip, "02101");
  setText(r.Transceiver, "TS-430");
  setText(r.Frequency, "14.250");
  setText(r.Power, "100");
  setText(r.Antenna, "DIPOLE");
  setText(r.AntennaHeight, "40");
  setText(r.Band, "20 ");
  setText(r.Comments, "FB QSO");
  setText(r.HisRst, "59");
  setText(r.MyRst, "57");
  setText(r.QslSent, "Y");
  setText(r.QslReceived, "N");
  setText(r.Mode, "SSB");
  setText(r.Date, "06-5-89");
  setText(r.UtcTime, "9:05:00");
  setText(r.TenTenNumber, "1234");
  // Set-ups are counted from 1, so this is the first record of ScrDat.dat, JOHN DOE in withLog.
  r.OperatingRecordNumber.set(1);
  return r;
}

// Only these two fields change. Call, name and place in the log remain, so a search must skip the
// entry by its mark.
void markDeleted(LogRecord& r) {
  setText(r.QslReceived, "D");
  setText(r.Comments, "- DELETED - TO RE-ENTER REMOVE -D- FROM QSL REC. CHANGE COMMENT.");
}

Scenario& withLog(Scenario& s, const std::vector<LogRecord>& entries) {
  s.withDrive("C:\\LOGS\\");
  s.withFile("LOGS/DataSet.dat", bytesOf(std::vector<StationRecord>{fixtureStation()}));
  // The order matters, because contacts refer to set-ups by position: JOHN DOE is 1 and JANE ROE
  // is 2.
  s.withFile("LOGS/ScrDat.dat", bytesOf(std::vector<OperatingRecord>{fixtureSetUp("JOHN DOE"),
                                                                          fixtureSetUp("JANE ROE")}));
  s.withFile("LOGS/Loga.dat", bytesOf(entries));
  return s;
}

std::vector<std::string> rows(const Scenario& s, int r1, int r2) {
  std::vector<std::string> out;
  // Both ends are included; rows 5 to 7 give three strings.
  for (int r = r1; r <= r2; ++r) out.push_back(s.row(r));
  return out;
}

}  // namespace qsopad::test
