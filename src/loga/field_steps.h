// The nineteen field steps of a contact, shared by a new contact and the
// edit of a stored one.
#pragma once
#include "frame/program.h"

namespace qsopad {

constexpr int kFieldSteps = 19;
constexpr int kBandFieldStep = 13;
constexpr int kFrequencyFieldStep = 7, kModeFieldStep = 12;

// Step `step` (1-19) on the `LogRecord` buffer: the label and the value in
// the field's colours, a line read over the value (an empty line keeps it),
// the value shown again, and the step's particulars (the call-check notice,
// the state list, the ten/ten switch).
void fieldStep(Program& p, int step);

}  // namespace qsopad
