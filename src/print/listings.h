// The two printed forms of the log: the brief table, one line per entry
// under a heading, and the full report, a block of lines per entry. A
// listing is made into one buffer, each line ended by CR LF, and handed to
// the printer a block at a time; the lines one by one serve the tests.
#pragma once
#include <array>
#include <string>

#include "frame/records.h"

namespace qsopad {

// A line as it goes to the printer: a never-written byte as a blank, any
// other control character as "?", so no field can move the paper.
std::string printedLine(std::string line);

// The heading of the brief table, printed once.
std::array<std::string, 8> briefHeading(const StationRecord& station);
void appendBriefHeading(std::string& out, const StationRecord& station);
// One entry of the brief table, 79 columns, its bars under the heading's.
std::string briefLine(const LogRecord& entry);
void appendBriefLine(std::string& out, const LogRecord& entry);

// The full report of entry `logNo`, with the set-up it was logged with.
std::array<std::string, 22> fullReport(const LogRecord& entry, const OperatingRecord& setUp,
                                       const StationRecord& station, int logNo);
void appendFullReport(std::string& out, const LogRecord& entry, const OperatingRecord& setUp,
                      const StationRecord& station, int logNo);

}  // namespace qsopad
