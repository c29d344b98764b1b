// What a new contact takes from the rig (QSOPAD_RIG): the frequency offered
// at step 7 and the mode at step 12, in the fields' own forms. ENTER keeps
// the offer and typing replaces it, as with any field; the band step then
// derives the band from the frequency as ever.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frame/program.h"

namespace qsopad {

// Hz as MHz in at most seven characters: every digit where they fit
// (21074000 gives "21.074", 14074500 "14.0745", 7000000 "7"), otherwise
// rounded half up to the decimals that fit (14074567 gives "14.0746",
// 10368123456 "10368.1"), trailing zeros and a bare point dropped.
// Defined for 1 to kHighestRigHz.
std::string mhzText(int64_t hz);

// The rig's mode as the contact's three characters: "CWR" is CW, "RTTY"
// "RTT", the synchronous and narrow AMs AM, ... Nothing where the rig's mode
// does not say what was worked: a data mode (PKTUSB and kin carry FT8, PSK,
// ... from a program) or a mode without a form here keeps the previous
// contact's.
std::optional<std::string> modeText(std::string_view rigMode);

// Steps 7 and 12 of a new contact, before the step shows the field: the rig
// is asked and its value put in the buffer. When it cannot be read the
// previous contact's value stays, the operator is told in the bottom window
// (once, until the rig answers again; no wait) and the rig is left alone
// for the rest of the contact. Nothing happens without a rig, nor for a
// contact made earlier (the time-change menu's), which the rig knows nothing
// of.
void offerRigFrequency(Program& p);
void offerRigMode(Program& p);

}  // namespace qsopad
