// The station set-up an entry was logged with, as the search and the
// printing read it back from ScrDat.dat (which the caller has open).
#pragma once
#include "frame/program.h"
#include "frame/record_reader.h"

namespace qsopad {

// Reads the OperatingRecord named by the entry in the LogRecord buffer. An
// entry logged before any set-up existed (number 0), or naming one beyond
// the file, has none: the buffer then reads as a record never written, and record 0 is never read.
void readEntrySetUp(Program& p);

// The same for the entries of a listing, one after the other: ScrDat.dat
// is counted once and read ahead, for the set-ups follow the log's order
// nearly always (each new contact appends its own).
class EntrySetUps {
 public:
  explicit EntrySetUps(Program& p);
  // As readEntrySetUp(p).
  void read();

 private:
  Program& p_;
  RecordReader<OperatingRecord> reader_;
  int count_;
};

}  // namespace qsopad
