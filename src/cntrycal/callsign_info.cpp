/*
 * Answers, for a typed call or prefix, what entity it belongs to and what the log holds of it,
 * both as a side screen and as one line of the call check. Each round of the screen looks up the
 * country file, tallies the whole log afresh and then paints either one entity or the DXCC count.
 * A country file that cannot be used ends the screen, while a log that cannot be read is carried
 * along as text, so that the entity's own facts still appear.
 */
#include "cntrycal/callsign_info.h"

#include <cmath>
#include <cstdio>

#include "base/ascii.h"
#include "cntrycal/centred.h"
#include "cntrycal/log_keys.h"
#include "frame/shown_text.h"

namespace qsopad {

namespace {

using country::CountryFile;

// The name of an entity in `room` columns: a country file of the
// operator's own may hold names longer than the standard file's.
std::string nameIn(const country::Entity& e, size_t room) { return upper(e.name).substr(0, room); }

std::string twoDigits(long n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string degrees(double v, char positive, char negative) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f %c", std::fabs(v), v >= 0 ? positive : negative);
  return text;
}

std::string utcOffsetText(double hours) {
  const long minutes = std::lround(hours * 60);
  if (minutes == 0) return "UTC";
  const long a = std::labs(minutes);
  return std::string(minutes > 0 ? "UTC+" : "UTC-") + std::to_string(a / 60) + (a % 60 ? ":" + twoDigits(a % 60) : "");
}

std::string bandList(uint16_t bits) {
  std::string out;
  for (size_t i = 0; i < kLogBands; ++i)
    if (bits & (1u << i)) out += keyOf(kBandCodes[i]) + " ";
  // The bit above the last code gathers the bands the log has no code for, so an entity worked
  // only there does not read as "NONE".
  if (bits & (1u << kLogBands)) out += "OTHER ";
  return out.empty() ? "NONE" : out.substr(0, out.size() - 1);
}

std::string newestText(const EntityMarks& m) {
  if (m.newestLogNo == 0) return "NOT WORKED";
  std::string line = "LOG # " + std::to_string(m.newestLogNo);
  for (std::string_view field : {viewOf(m.newest.Date), viewOf(m.newest.UtcTime), viewOf(m.newest.Band),
                                 viewOf(m.newest.Mode), viewOf(m.newest.HisCall)})
    line += "  " + std::string(trimmed(field));
  return line;
}

// The log's part, or why it cannot be read.
struct LogPart {
  std::optional<EntityTally> tally;
  std::string fault;
};

// Turns a FileError into text in the result, so that the painters can show what needs no log
// before they report it. Exactly one of the two members carries the answer: `fault` matters only
// when `tally` is empty.
LogPart readLog(Program& p, const CountryFile& file) {
  try {
    return {tallyEntities(p.loga, file, p.loga.count()), {}};
  } catch (const FileError& e) {
    return {std::nullopt, e.what()};
  }
}

void logFault(Program& p, int row, const std::string& fault) {
  centred(p, row, ">> CALLSIGN INFORMATION CANNOT READ THE LOG <<");
  centred(p, row + 1, fault);
}

void paintEntity(Program& p, const CountryFile& file, const std::string& call, const LogPart& log) {
  p.lowerPanel();
  centred(p, 9, "-- CALLSIGN INFORMATION: " + call + " --");
  const country::Resolution r = file.resolve(call);
  if (!r) return centred(p, 12, call + ": " + std::string(CountryFile::noEntityText(r.none)));
  const country::Entity& e = *r.entity;
  const country::Place& at = r.place;
  // The name is cut to 35 columns because the heading takes 9 from column 3: the text then ends at
  // column 46, short of PREFIX at 48.
  p.at(11, 3, "ENTITY > " + nameIn(e, 35));
  p.at(11, 48, "PREFIX > " + e.prefix);
  if (e.dxccNumber > 0) p.at(11, 65, "DXCC # > " + std::to_string(e.dxccNumber));
  p.at(12, 3, "CONTINENT > " + at.continent);
  p.at(12, 22, "CQ ZONE > " + std::to_string(at.cqZone));
  p.at(12, 38, "ITU ZONE > " + std::to_string(at.ituZone));
  p.at(13, 3, "LATITUDE > " + degrees(at.latitude, 'N', 'S'));
  p.at(13, 25, "LONGITUDE > " + degrees(at.longitude, 'E', 'W'));
  // Left out altogether when ClockTime holds no time that can be parsed.
  if (auto local = localTimeText(p.ClockTime, at.utcOffset)) p.at(13, 48, "LOCAL TIME > " + *local);

  const StationPlace home = stationPlace(p, file);
  if (home.point) {
    const country::Path path = country::shortPath(*home.point, {at.latitude, at.longitude});
    p.at(14, 3, "BEAM HEADING > " + std::to_string(path.heading) + " DEG SHORT PATH");
    p.at(14, 38,
         "DISTANCE > " + std::to_string(std::lround(path.km)) + " KM  " + std::to_string(std::lround(path.miles())) +
             " MI");
  }
  // From column 3, 77 characters end at column 79; a row filled to column 80 would break.
  p.at(15, 3, home.from.substr(0, 77));
  // `parent` is an index into entities(). The heading's 22 characters and 55 of the name again end
  // at column 79.
  if (!e.dxcc) p.at(16, 3, "FOR DXCC IT COUNTS AS " + nameIn(file.entities()[e.parent], 55));

  // The fault takes rows 17 and 18, where the band lists would stand; all that comes from the
  // country file is painted by now.
  if (!log.tally) return logFault(p, 17, log.fault);
  const EntityMarks& m = log.tally->of(e);
  p.at(17, 3, "WORKED    > " + bandList(m.worked));
  p.at(18, 3, "CONFIRMED > " + bandList(m.confirmed));
  p.at(19, 3, "NEWEST    > " + newestText(m));
}

void paintCount(Program& p, const LogPart& log) {
  p.lowerPanel();
  centred(p, 9, "-- DXCC COUNT --");
  if (!log.tally) return logFault(p, 12, log.fault);
  const EntityTally& t = *log.tally;
  const std::string of = " OF " + std::to_string(t.dxccEntities());
  centred(p, 11, "WORKED " + std::to_string(t.worked()) + of + "   CONFIRMED " + std::to_string(t.confirmed()) + of);
  // The three headings are padded to the same 9 characters and each band adds 5 to every line, so
  // the figures stand under their band.
  std::string bands = "BAND     ", worked = "WORKED   ", confirmed = "CONFIRMED";
  for (size_t i = 0; i < kLogBands; ++i) {
    bands += rightAligned(keyOf(kBandCodes[i]), 5);
    worked += rightAligned(std::to_string(t.worked(i)), 5);
    confirmed += rightAligned(std::to_string(t.confirmed(i)), 5);
  }
  p.at(13, 6, bands);
  p.at(14, 6, worked);
  p.at(15, 6, confirmed);
  if (const int n = t.withoutEntity(); n > 0)
    centred(
        p, 17,
        std::to_string(n) + (n == 1 ? " CONTACT" : " CONTACTS") + " WITHOUT AN ENTITY (/MM, /AM OR NO KNOWN PREFIX)");
}

// The file cannot be used: said in the bottom panel, and nothing else.
void countryFileFault(Program& p, const std::string& fault) {
  p.menuPanel("--- CALLSIGN INFORMATION ---", 25);
  centred(p, 22, ">> THE COUNTRY FILE CANNOT BE USED <<");
  int row = 23;
  for (const std::string& line : breakAtBlanks(fitText(fault, 150), 78, 2)) centred(p, row++, line);
  p.enterToContinue();
}

}  // namespace

StationPlace stationPlace(const Program& p, const CountryFile& file) {
  std::string note;
  if (!p.options.grid.empty()) {
    if (auto point = country::locatorCentre(p.options.grid)) return {point, "FROM " + upper(p.options.grid)};
    // A grid that is set but cannot be read does not end the search: the note goes ahead of
    // whatever the station's call yields, so the operator sees why the grid was passed over.
    note = "QSOPAD_GRID IS NO LOCATOR; ";
  }
  const std::string call = keyOf(viewOf(p.station.CallSign));
  if (const country::Resolution r = file.resolve(call))
    return {country::Point{r.place.latitude, r.place.longitude}, note + "FROM " + call + ", " + upper(r.entity->name)};
  return {std::nullopt, note + "NO PLACE FOR THE STATION: SET QSOPAD_GRID TO ITS LOCATOR"};
}

std::optional<std::string> localTimeText(const std::string& utcTime, double offsetHours) {
  int h = 0, m = 0;
  char colon = 0;
  // The %c demands the second colon, so "7:05:30" fills all three values while "7:05" fills two
  // and is refused. The seconds are not read.
  if (std::sscanf(utcTime.c_str(), "%d:%d%c", &h, &m, &colon) != 3 || colon != ':' || h < 0 || h > 23 || m < 0 ||
      m > 59)
    return std::nullopt;
  // The remainder of a negative number is negative in C++, hence the second step: 2:10 at -5 hours
  // is 130 - 300 = -170, plus 1440 is 1270, which is 21:10 of the day before.
  const long t = ((h * 60 + m + std::lround(offsetHours * 60)) % 1440 + 1440) % 1440;
  return std::to_string(t / 60) + ":" + twoDigits(t % 60) + " (" + utcOffsetText(offsetHours) + ")";
}

void entityOfCall(Program& p, int row, const std::string& call, int last) {
  const CountryFile* file = countryFile(p);
  if (!file) return centred(p, row, "COUNTRY FILE: " + p.countries.fault());
  const country::Resolution r = file->resolve(call);
  if (!r) return centred(p, row, call + ": " + std::string(CountryFile::noEntityText(r.none)));
  const country::Entity& e = *r.entity;
  std::string line = upper(e.name) + " (" + e.prefix + ")  CQ " + std::to_string(r.place.cqZone) + "  ITU " +
                     std::to_string(r.place.ituZone);
  // Reads entries 1 to `last` on each call. A FileError is not caught here but passes to the
  // caller; callCheck reports it.
  const EntityTally tally = tallyEntities(p.loga, *file, last);
  const EntityMarks& m = tally.of(e);
  // A band outside kBandCodes yields kLogBands and gets no "NEW BAND". The marks are the entity's
  // own, not folded into its DXCC parent as the count does.
  const size_t band = bandIndex(p.log.Band);
  if (m.worked == 0)
    line += "  NEW ONE";
  else if (band < kLogBands && !(m.worked & (1u << band)))
    line += "  NEW BAND";
  centred(p, row, line);
}

void countryInformation(Program& p) {
  p.con.traps().timerOff();
  p.menuPanel("--- CALLSIGN INFORMATION ---", 25);
  centred(p, 23, "A CALL OR PREFIX, OR ENTER ALONE FOR THE DXCC COUNT");
  p.con.locate(25, 30);
  std::string call = keyOf(p.con.inputText("CALL OR PREFIX ", false));
  // The empty answer has two meanings: the first one, from the input line, asks for the count,
  // while a later one, from enterToContinue, leaves the loop. That is why the test for it stands
  // at the end of the round and not at the top.
  for (;;) {
    const CountryFile* file = countryFile(p);
    if (!file) return countryFileFault(p, p.countries.fault());
    const LogPart log = readLog(p, *file);
    if (call.empty())
      paintCount(p, log);
    else
      paintEntity(p, *file, call, log);
    centred(p, 23, "ANOTHER CALL OR PREFIX, OR ENTER ALONE TO RETURN");
    call = keyOf(p.enterToContinue());
    if (call.empty()) break;
  }
  p.con.window(1, 25);
}

}  // namespace qsopad
