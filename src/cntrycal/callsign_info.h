// Callsign information (F8) from the country file: the entity of a call or
// prefix, its zones, place and local time, the path to it from the station
// and what the log holds of it; an empty answer shows the DXCC count.
#pragma once
#include <optional>
#include <string>

#include "cntrycal/entity_tally.h"
#include "country/locator.h"
#include "frame/program.h"

namespace qsopad {

// The station's own place: QSOPAD_GRID's locator, else the entity of the
// station's call; `from` says which, or why there is none.
struct StationPlace {
  std::optional<country::Point> point;
  std::string from;
};
StationPlace stationPlace(const Program& p, const country::CountryFile& file);

// The local time of a place `offsetHours` ahead of UTC, when the clock's
// UTC time is "H:MM:SS": "H:MM (UTC+H:MM)"; nothing when it holds no time.
std::optional<std::string> localTimeText(const std::string& utcTime, double offsetHours);

// The call check's line on `row`: the entity of `call`, and "NEW ONE" when
// entries 1 to `last` never worked it, "NEW BAND" when not on the band of
// the contact being entered.
void entityOfCall(Program& p, int row, const std::string& call, int last);

// The side screen: the question in the bottom panel, then the entity or the
// count over rows 8-25; another call there shows that one, ENTER alone
// returns (window 1-25).
void countryInformation(Program& p);

}  // namespace qsopad
