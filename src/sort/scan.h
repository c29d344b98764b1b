// The search scan: the entries of the range in log-number order, each read
// into the LogRecord buffer and tested against the search state.
#pragma once
#include "frame/program.h"
#include "frame/record_reader.h"

namespace qsopad {

// What both displays show while they scan, followed by the term.
inline constexpr std::string_view kSearchingFor = "SEARCHING ALL RECORDS FOR -- ";

class LogScan {
 public:
  // For every code but the range listing the range is the whole log
  // (1 to `LogCount`, which the display has just counted).
  explicit LogScan(Program& p);

  // Reads on to the next entry that matches and returns true with it in the
  // buffer and `ScanLogNo`; false once the range is exhausted, with
  // `NotFound` set when nothing matched.
  bool next();

 private:
  Program& p_;
  RecordReader<LogRecord> reader_;
  double termValue_;
  int nextLogNo_;
  bool found_ = false;
};

}  // namespace qsopad
