// Log numbers and set-up numbers are 16-bit in the files: the next contact
// or set-up beyond the last number they hold is refused before the operator
// types it, with a notice, and nothing is written.
#pragma once
#include "frame/program.h"

namespace qsopad {

inline bool logIsFull(const Program& p) { return p.LastLogNumber >= kMaxRecords; }
inline bool setUpsAreFull(const Program& p) { return p.CurrentOperatingRecord >= kMaxRecords; }

// Whether a new contact would make a set-up of its own: the band step with
// split entry off, the station information editor with it on (but for a
// non-current contact, whose set-up the log screen has made already).
bool newContactMakesSetUp(const Program& p);
// Whether a new contact, and the set-up it makes, can be stored.
bool newContactFits(const Program& p);

// The notice of a full log, or of a full ScrDat.dat, whichever applies.
void newContactRefusedNotice(Program& p);
void setUpsFullNotice(Program& p);

}  // namespace qsopad
