// The painters of the log screen: the full painter, the key legend, the
// header and the station panel. They read the buffers as they are.
#pragma once
#include <string>
#include <string_view>

#include "frame/program.h"

namespace qsopad {

// The whole log screen from the buffers; counts Loga.dat afresh.
void fullPainter(Program& p);
// The key legend in rows 21-25.
void legendPainter(Program& p);
// The bands, the title and the first row of the station panel (start-up).
void headerPainter(Program& p, std::string_view callSign, std::string_view name);
// Rows 5 and 6 of the station panel (start-up).
void stationPanelPainter(Program& p);

// Rows 3-20 but the station panel's: the separator lines, the contact
// area, the split and sound states, the switch row (the given values), the
// counters, the date, time and ten/ten boxes and the drive line.
void contactPanelPainter(Program& p, const std::string switches[4], int logNumber);

// Row 7's split and sound states: "ON " for "Y", "OFF" for "N", nothing else.
void yesNoState(Program& p, int col, std::string_view name, char value);
inline constexpr std::string_view kSoundLabel = "SOUND > ", kSplitLabel = "SPLIT > ";
inline constexpr int kSoundColumn = 66, kSplitColumn = 3;

// The clock line's text as printed at row 2, column 12.
std::string clockLineText(const Program& p);

}  // namespace qsopad
