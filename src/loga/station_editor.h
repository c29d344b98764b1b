// The station information editor: the set-up in the station panel changed
// field by field and stored in ScrDat.dat, as a new record or, inside the
// edit of a contact, over that contact's own record.
#pragma once
#include "frame/program.h"

namespace qsopad {

// Up arrow, each new contact with split entry on, a non-current contact,
// and the edit of a contact with split entry on (`EditChoice` "2": the
// caller has ScrDat.dat open and `CurrentOperatingRecord` set to the record).
void stationInfoEditor(Program& p);

}  // namespace qsopad
