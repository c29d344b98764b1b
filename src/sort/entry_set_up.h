// The station set-up an entry was logged with, as the search and the
// printing read it back from ScrDat.dat (which the caller has open).
#pragma once
#include "frame/program.h"

namespace qsopad {

// Reads the OperatingRecord named by the entry in the LogRecord buffer. An
// entry logged before any set-up existed (number 0), or naming one beyond
// the file, has none: the buffer then reads as a record never written, and record 0 is never read.
void readEntrySetUp(Program& p);

}  // namespace qsopad
