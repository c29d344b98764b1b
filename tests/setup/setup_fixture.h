// What the welcome and wizard tests share: a stored profile and the walk to
// each of the wizard's screens.
#pragma once
#include <string>
#include <vector>

#include "frame/records.h"
#include "support/record_bytes.h"
#include "support/scenario.h"

namespace qsopad::test {

// A profile as an earlier setup left it, 6 m slots filled by hand.
inline StationRecord storedProfile() {
  StationRecord r{};
  setText(r.CallSign, "W1AW");
  setText(r.OwnerName, "HIRAM MAXIM");
  setText(r.Street, "225 MAIN ST");
  setText(r.City, "NEWINGTON");
  setText(r.StateOrCountry, "CT");
  setText(r.ZipCode, "06111");
  r.UtcOffsetHours.set(5);
  setText(r.ColorDisplay, "Y");
  setText(r.CheckDefault, "ON ");
  setText(r.WasDefault, "ON ");
  setText(r.TenTenDefault, "ON ");
  setText(r.CountyDefault, "ON ");
  setText(r.SplitEntry, "Y");
  setText(r.SoundEffects, "N");
  setText(r.HfTransceiver, "TS-940S");
  setText(r.VhfTransceiver, "IC-275A");
  setText(r.HfPower, "100");
  setText(r.VhfPower, "25");
  for (int slot = 1; slot <= StationRecord::kSlots; ++slot) {
    r.setAntennaSlot(slot, "ANT" + std::to_string(slot));
    r.setHeightSlot(slot, std::to_string(slot * 10));
  }
  return r;
}

// A later start with `profile` in C:\LOGS\DataSet.dat, stopped at the
// welcome screen's question.
inline Scenario& laterStart(Scenario& s, const StationRecord& profile) {
  s.withDrive("C:\\LOGS\\").withFile("LOGS/DataSet.dat", bytesOf(profile));
  return s.start();
}

inline Scenario& enters(Scenario& s, int n) {
  for (int i = 0; i < n; ++i) s.enter();
  return s;
}

// The wizard's answers after the time zone: six switches, four rig
// answers, twenty antenna answers and the closing note.
constexpr int kSwitchAnswers = 6, kRigAnswers = 4, kAntennaAnswers = 20;

// From the welcome question to the time-zone question, keeping the identity.
inline Scenario& toTimeZoneQuestion(Scenario& s) {
  s.line("y");
  return enters(s, 6);
}

// From the welcome question to the first switch, time zone skipped.
inline Scenario& toSwitches(Scenario& s) { return toTimeZoneQuestion(s).enter(); }

// From the first rig prompt to the log screen, keeping everything.
inline Scenario& fromRigsToEnd(Scenario& s) { return enters(s, kRigAnswers + kAntennaAnswers + 1); }

}  // namespace qsopad::test
