// Fixtures of the logbook tests: a station profile, stored contacts and
// set-ups as bytes, and a program started over them at the idle log screen.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "support/record_bytes.h"
#include "support/scenario.h"

namespace qsopad::test {

// A profile with colour on, split entry off, sound off and the switches off.
inline StationRecord profile() {
  StationRecord s{};
  setText(s.CallSign, "W1AW");
  setText(s.OwnerName, "HIRAM P MAXIM");
  setText(s.Street, "225 MAIN ST");
  setText(s.City, "NEWINGTON");
  setText(s.StateOrCountry, "CT");
  setText(s.ZipCode, "06111");
  s.ColorDisplay[0] = 'Y';
  for (auto* d : {&s.CheckDefault, &s.WasDefault, &s.TenTenDefault, &s.CountyDefault}) setText(*d, "OFF");
  s.SplitEntry[0] = 'N';
  s.SoundEffects[0] = 'N';
  setText(s.HfTransceiver, "TS-930S");
  setText(s.VhfTransceiver, "IC-271A");
  setText(s.HfPower, "100");
  setText(s.VhfPower, "25");
  for (int slot = 1; slot <= StationRecord::kSlots; ++slot) {
    s.setAntennaSlot(slot, "ANT" + std::to_string(slot));
    s.setHeightSlot(slot, std::to_string(10 * slot));
  }
  return s;
}

inline OperatingRecord setUp(const std::string& op, const std::string& freq, const std::string& band) {
  OperatingRecord o{};
  setText(o.Operator, op);
  setText(o.Transceiver, "TS-930S");
  setText(o.Frequency, freq);
  setText(o.Power, "100");
  setText(o.Antenna, "ANT5");
  setText(o.AntennaHeight, "50");
  setText(o.Band, band);
  return o;
}

inline LogRecord contact(const std::string& call, int setUpNumber) {
  LogRecord r{};
  setText(r.HisCall, call);
  setText(r.Name, "JOHN");
  setText(r.Address, "1 ELM ST");
  setText(r.City, "BOSTON");
  setText(r.State, "MA");
  setText(r.Zip, "02101");
  setText(r.Transceiver, "FT-101");
  setText(r.Frequency, "14.205");
  setText(r.Power, "100");
  setText(r.Antenna, "YAGI");
  setText(r.AntennaHeight, "40");
  setText(r.Band, "20 ");
  setText(r.Comments, "NICE QSO");
  setText(r.HisRst, "59");
  setText(r.MyRst, "57");
  setText(r.QslSent, "Y");
  setText(r.QslReceived, "N");
  setText(r.Mode, "SSB");
  setText(r.Date, "06-1-89");
  setText(r.UtcTime, "9:05:00");
  setText(r.TenTenNumber, "1234");
  r.OperatingRecordNumber.set(setUpNumber);
  return r;
}

// The data files of a station at C:\LOGS\, then the program started and
// idle at the log screen after its first clock tick.
struct Station {
  StationRecord station = profile();
  std::vector<OperatingRecord> setUps;
  std::vector<LogRecord> contacts;

  Scenario& startIn(Scenario& s) const {
    s.withDrive("C:\\LOGS\\");
    s.withFile("LOGS/DataSet.dat", bytesOf(station));
    s.withFile("LOGS/ScrDat.dat", bytesOf(setUps));
    s.withFile("LOGS/Loga.dat", bytesOf(contacts));
    s.start().enter();  // skips the setup
    return s.wait(1.5);
  }
};

// A line typed and ended; an empty one is ENTER alone (typing nothing would
// end the script).
inline Scenario& say(Scenario& s, const std::string& line) { return line.empty() ? s.enter() : s.line(line); }

inline Scenario& enters(Scenario& s, int n) {
  for (int i = 0; i < n; ++i) s.enter();
  return s;
}

// Field steps a new contact asks with split entry off and ten/ten off.
constexpr int kNewContactLines = 17;
// Field steps an edit asks with ten/ten off.
constexpr int kEditLines = 18;

}  // namespace qsopad::test
