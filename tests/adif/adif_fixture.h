// Contacts, set-ups and data directories for the export's tests.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "frame/records.h"
#include "support/record_bytes.h"

namespace qsopad::test {

// The fields of a contact as typed; every one blank unless given.
struct Contact {
  std::string call{};
  std::string name{};
  std::string address{};
  std::string city{};
  std::string state{};
  std::string zip{};
  std::string xcvr{};
  std::string freq{};
  std::string power{};
  std::string ant{};
  std::string antHeight{};
  std::string band{};
  std::string comments{};
  std::string hisRst{};
  std::string myRst{};
  std::string qslSent{};
  std::string qslRcvd{};
  std::string mode{};
  std::string date{};
  std::string time{};
  std::string tenTen{};
  // Counts from 1: the tests that look a set-up up read it as index `setup - 1`, so the default
  // names the first one given.
  int setup = 1;
};

// Starts from a value-initialised record and passes the typed texts on unchecked and unconverted.
// That lets a test hand over a bad date, an unknown mode or bytes above ASCII.
inline LogRecord logRecord(const Contact& c) {
  LogRecord r{};
  setText(r.HisCall, c.call);
  setText(r.Name, c.name);
  setText(r.Address, c.address);
  setText(r.City, c.city);
  setText(r.State, c.state);
  setText(r.Zip, c.zip);
  setText(r.Transceiver, c.xcvr);
  setText(r.Frequency, c.freq);
  setText(r.Power, c.power);
  setText(r.Antenna, c.ant);
  setText(r.AntennaHeight, c.antHeight);
  setText(r.Band, c.band);
  setText(r.Comments, c.comments);
  setText(r.HisRst, c.hisRst);
  setText(r.MyRst, c.myRst);
  setText(r.QslSent, c.qslSent);
  setText(r.QslReceived, c.qslRcvd);
  setText(r.Mode, c.mode);
  setText(r.Date, c.date);
  setText(r.UtcTime, c.time);
  setText(r.TenTenNumber, c.tenTen);
  // The one field here that is stored as a number and not through setText.
  r.OperatingRecordNumber.set(c.setup);
  return r;
}

// The five texts share one type, so swapped arguments still compile: the order is operator,
// transceiver, power, antenna, height. Frequency and band can't be given; they are set to blank
// text.
inline OperatingRecord setup(const std::string& op, const std::string& xcvr, const std::string& power,
                             const std::string& ant, const std::string& height) {
  OperatingRecord s{};
  setText(s.Operator, op);
  setText(s.Transceiver, xcvr);
  setText(s.Frequency, "");
  setText(s.Power, power);
  setText(s.Antenna, ant);
  setText(s.AntennaHeight, height);
  setText(s.Band, "");
  return s;
}

}  // namespace qsopad::test
