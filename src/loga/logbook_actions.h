// The logbook's screens that the log screen's keys lead to.
#pragma once
#include "frame/program.h"

namespace qsopad {

// Down arrow: a new contact, field by field, stored as the next log entry.
void enterContact(Program& p);
// PgDn: the edit menu (edit or delete a stored contact).
void editMenu(Program& p);
// Up arrow: the station information editor.
void stationInfoEditor(Program& p);

}  // namespace qsopad
