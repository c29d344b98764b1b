// The setup wizard: the four screens that fill the station profile.
#pragma once
#include <span>
#include <string_view>

#include "frame/program.h"

namespace qsopad {

// Fills the StationRecord buffer from the operator's answers, all but
// `ColorDisplay`; reads and writes no file (the callers write record 1).
// Draws in the colours in force when it starts.
void setupWizard(Program& p);

// One text answer into its field: cut or padded with blanks, upper-cased
// when `toUpper`. An empty answer keeps what the field holds, except that a
// field never written (all NUL) becomes blanks.
void storeAnswer(std::span<char> field, std::string_view answer, bool toUpper);

}  // namespace qsopad
