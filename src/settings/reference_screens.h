// F7's reference screens (QSOPAD_REFERENCE=1): the RST system, the common
// Q-signals, the phonetic alphabet and the bands with their usual segments
// and calling frequencies, each in the lower panel under the header, paged
// with ENTER where it does not fit.
#pragma once
#include <string>
#include <vector>

#include "frame/program.h"

namespace qsopad {

// One row of a page; a heading row stands out in its own colours.
struct ReferenceLine {
  std::string text;
  bool heading = false;
};
using ReferencePage = std::vector<ReferenceLine>;

struct ReferenceScreen {
  std::string title;
  std::vector<ReferencePage> pages;
};

// Rows 11-23 hold a page; a row is at most 79 columns, so it never breaks.
inline constexpr int kReferenceFirstRow = 11, kReferenceRows = 13;
inline constexpr size_t kReferenceWidth = 79;

// The screen of menu choice 1 to 4.
const ReferenceScreen& referenceScreen(int choice);

// Shows every page in turn, ENTER after each; the window is rows 9-25 then.
void showReference(Program& p, const ReferenceScreen& screen);

}  // namespace qsopad
