// Placeholders until the logbook's screens are built: the keys do nothing.
#include "loga/logbook_actions.h"

namespace qsopad {

void enterContact(Program&) {}
void editMenu(Program&) {}
void stationInfoEditor(Program&) {}

}  // namespace qsopad
