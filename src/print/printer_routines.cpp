// Placeholder until the printer screens are built.
#include "print/printer_routines.h"

namespace qsopad {

void printerRoutines(Program&) {}

}  // namespace qsopad
