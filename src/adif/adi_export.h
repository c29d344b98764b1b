// The log as an ADI file: records in, ADIF text out, with an account of
// every value that ADIF could not take as it stands.
#pragma once
#include <string>
#include <vector>

#include "frame/records.h"

namespace qsopad::adif {

struct ExportInput {
  StationRecord station{};
  std::vector<OperatingRecord> setups;  // ScrDat.dat: record k at index k-1
  std::vector<LogRecord> log;           // Loga.dat: log number k at index k-1
  std::string programVersion;
  std::string createdTimestamp;  // UTC, "YYYYMMDD HHMMSS"
};

struct ExportSummary {
  int exported = 0;
  int deletedSkipped = 0;
  int emptySkipped = 0;  // records that hold nothing at all
  int unmapped = 0;      // values kept in APP_QSOPAD_ fields because ADIF's own field could not take them
  int warnings = 0;      // characters written as "?", fields that ADIF requires left out, set-ups not found
  std::vector<std::string> notes;  // one line for each unmapped value and each warning
};

// The whole ADI text: the header, then one record per contact that is not
// deleted, in log-number order.
std::string exportAdi(const ExportInput& in, ExportSummary& summary);

}  // namespace qsopad::adif
