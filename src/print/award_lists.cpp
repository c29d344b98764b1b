/*
 * Forms the print lines of three lists from log records. The labels are made in one call from a
 * whole vector of contacts. The states list is fed entry by entry into a StateList, which is read
 * out at the end. The 10/10 list is put together by the caller, from a heading, a line for each
 * contact and an end line with the caller's count. Lines that carry record text pass through
 * printedLine().
 */
#include "print/award_lists.h"

#include <map>

#include "base/ascii.h"
#include "cntrycal/log_keys.h"
#include "frame/console/console.h"
#include "print/listings.h"

namespace qsopad {

namespace {

template <size_t N>
std::string whole(const Text<N>& field) {
  return getText(field);
}

// Cuts as well as fills: "20 M" at width 7 gets three spaces, while longer text loses its end.
std::string padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

const std::string kRule(79, '=');

// The three empty lines, the title and the range, as the brief table opens.
std::vector<std::string> listHeading(const std::string& title, const StationRecord& station, int from, int to) {
  return {"",
          "",
          "",
          printedLine(std::string(20, ' ') + title + whole(station.CallSign)),
          std::string(20, ' ') + "FROM LOG #" + Console::numberText(from) + "TO LOG #" + Console::numberText(to),
          ""};
}

// ---- QSL labels -------------------------------------------------------------

// A numbered band reads "20 M"; UHF, or a band never set, gives the
// frequency instead, which says more, and the band as it stands when the
// contact has no frequency.
std::string bandOrFrequency(const LogRecord& r) {
  const std::string band(trimmed(viewOf(r.Band)));
  if (!band.empty() && band[0] >= '0' && band[0] <= '9') return band + " M";
  const std::string frequency(trimmed(viewOf(r.Frequency)));
  return frequency.empty() ? band : frequency;
}

// The spacing follows the heading in label(): seven columns of band and a space fill the eight of
// "BAND    ", and a three-character mode with two spaces the five of "MODE ".
std::string labelRow(const LogRecord& r) {
  return whole(r.Date) + " " + whole(r.UtcTime) + " " + padded(bandOrFrequency(r), 7) + " " + whole(r.Mode) + "  " +
         whole(r.HisRst);
}

Label label(const std::vector<const LogRecord*>& rows) {
  Label out;
  out[0] = "TO RADIO " + std::string(trimmed(viewOf(rows.front()->HisCall)));
  out[1] = "DATE     UTC      BAND    MODE RST";
  bool allReceived = true;
  for (size_t i = 0; i < kLabelRows; ++i) {
    if (i < rows.size()) {
      out[2 + i] = labelRow(*rows[i]);
      allReceived = allReceived && upperChar(rows[i]->QslReceived[0]) == 'Y';
    }
  }
  // One contact without a received card is enough to ask for it.
  out[2 + kLabelRows] = allReceived ? "TNX QSL" : "PSE QSL TNX";
  for (std::string& line : out) line = printedLine(std::move(line));
  return out;
}

}  // namespace

// A lower-case 'y' counts as sent too, and a call that leaves an empty key has nobody to address.
bool owesQsl(const LogRecord& entry) {
  return !entry.deleted() && !keyOf(viewOf(entry.HisCall)).empty() && upperChar(entry.QslSent[0]) != 'Y';
}

std::vector<Label> qslLabels(const std::vector<LogRecord>& contacts) {
  // The calls in the order of their first contact, each with its contacts.
  std::map<std::string, size_t> slot;
  std::vector<std::vector<const LogRecord*>> byCall;
  for (const LogRecord& r : contacts) {
    // emplace() changes nothing for a key already there and returns its old slot. A new key gets
    // the index that the next line then creates. The map sorts by key, so the order of first
    // contacts lives in `byCall` alone.
    const auto [at, added] = slot.emplace(keyOf(viewOf(r.HisCall)), byCall.size());
    if (added) byCall.emplace_back();
    byCall[at->second].push_back(&r);
  }
  std::vector<Label> labels;
  // Seven contacts with one call give two labels, of five and two rows. Contacts are not filtered
  // here: owesQsl() has to be applied beforehand.
  for (const auto& rows : byCall)
    for (size_t i = 0; i < rows.size(); i += kLabelRows)
      labels.push_back(label({rows.begin() + static_cast<std::ptrdiff_t>(i),
                              rows.begin() + static_cast<std::ptrdiff_t>(std::min(i + kLabelRows, rows.size()))}));
  return labels;
}

// ---- worked all states --------------------------------------------------------

void StateList::add(int logNo, const LogRecord& entry, const ExtraFields& extras) {
  // The tally takes the entry even when the state already has its first contact. A negative index
  // means there is no state to note it under.
  const int i = tally_.add(entry, extras, logNo);
  if (i < 0) return;
  First& f = first_[static_cast<size_t>(i)];
  // A `logNo` of 0 marks a state without a contact, so the numbers handed in must start at 1.
  if (f.logNo == 0) f = {logNo, entry};
}

std::vector<std::string> StateList::lines(const StationRecord& station, int from, int to) const {
  std::vector<std::string> out = listHeading("WORKED ALL STATES OF AMATEUR RADIO STATION ", station, from, to);
  out.push_back(kRule);
  out.push_back("| STATE |  LOG #  |     CALL     |   DATE   | BAND | MODE |     CONFIRMED     |");
  out.push_back(kRule);
  const auto& states = awardStates();
  // `first_` and the tally share the index of awardStates().
  for (size_t i = 0; i < states.size(); ++i) {
    const First& f = first_[i];
    std::string line = "|  " + states[i] + "   |";
    if (f.logNo == 0) {
      line += "         |              |          |      |      |                   |";
    } else {
      // The mark belongs to the state, not to the contact printed beside it.
      const bool confirmed = tally_.mark(i) == StateMark::Confirmed;
      line += " " + rightAligned(std::to_string(f.logNo), 7) + " | " + whole(f.entry.HisCall) + " | " +
              whole(f.entry.Date) + " | " + whole(f.entry.Band) + "  | " + whole(f.entry.Mode) + "  |" +
              (confirmed ? "        YES        |" : "        NO         |");
    }
    out.push_back(printedLine(std::move(line)));
  }
  out.push_back(kRule);
  out.push_back("WORKED " + std::to_string(tally_.worked()) + " OF 50   CONFIRMED " +
                std::to_string(tally_.confirmed()) + " OF 50");
  return out;
}

// ---- 10/10 --------------------------------------------------------------------

bool hasTenTenNumber(const LogRecord& entry) {
  return !entry.deleted() && !trimmed(viewOf(entry.TenTenNumber)).empty();
}

std::vector<std::string> tenTenHeading(const StationRecord& station, int from, int to) {
  std::vector<std::string> out = listHeading("10/10 CONTACTS OF AMATEUR RADIO STATION ", station, from, to);
  out.push_back(kRule);
  out.push_back("| 10/10 #  | LOG # |    CALL     |           NAME            |   DATE   | BND |");
  out.push_back(kRule);
  return out;
}

// Five columns hold any 16-bit log number. The call is followed directly by its bar, as this
// column is one narrower than on the states list.
std::string tenTenLine(int logNo, const LogRecord& r) {
  return printedLine("| " + whole(r.TenTenNumber) + " | " + rightAligned(std::to_string(logNo), 5) + " | " +
                     whole(r.HisCall) + "| " + whole(r.Name) + " | " + whole(r.Date) + " | " + whole(r.Band) + " |");
}

// Only a count of 1 takes the singular, so an empty list ends with "0 CONTACTS".
std::vector<std::string> tenTenEnd(int count) {
  return {kRule, std::to_string(count) + (count == 1 ? " CONTACT" : " CONTACTS") + " WITH A 10/10 NUMBER"};
}

}  // namespace qsopad
