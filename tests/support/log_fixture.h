// Data files built by hand for the search and printing tests: a station
// profile, set-ups and contacts, written as the program's records.
#pragma once
#include <string>
#include <vector>

#include "frame/records.h"
#include "support/record_bytes.h"
#include "support/scenario.h"

namespace qsopad::test {

// Station W1XYZ with a colour display, switches on, split entry and sound off.
StationRecord fixtureStation();
// A set-up with this operator, every other field filled as well.
OperatingRecord fixtureSetUp(const std::string& op);
// Contact `n`: call W<n>ABC, name NAME<n>, state MA, city BOSTON, SSB on
// 14.250, date 06-5-89, set-up 1; the tests change what they need.
LogRecord fixtureEntry(int n);
// Marks an entry deleted, as the edit menu does.
void markDeleted(LogRecord& r);

// DEFALT.DRV (C:\LOGS\), DataSet.dat, ScrDat.dat (set-ups JOHN DOE and
// JANE ROE) and Loga.dat holding `entries`.
Scenario& withLog(Scenario& s, const std::vector<LogRecord>& entries);

// Rows r1..r2 of the screen.
std::vector<std::string> rows(const Scenario& s, int r1, int r2);

}  // namespace qsopad::test
