// F9: the printer routines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frame/program.h"
#include "frame/shown_text.h"

namespace qsopad {

void printerRoutines(Program& p);

// How long a listing waits for the print command that takes it before the
// log screen comes back, the command left to finish on its own.
constexpr int64_t kPrintCommandWaitMs = 30000;
// The wait in force: kPrintCommandWaitMs unless a test shortens it.
extern int64_t printCommandWaitMs;

}  // namespace qsopad
