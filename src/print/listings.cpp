#include "print/listings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "frame/console/console.h"

namespace qsopad {

namespace {

template <size_t N>
std::string first(const Text<N>& field, size_t n) {
  return std::string(field.data(), std::min(n, N));
}
template <size_t N>
std::string whole(const Text<N>& field) {
  return getText(field);
}

std::string column(int col, const std::string& text) { return std::string(static_cast<size_t>(col - 1), ' ') + text; }

// A field never written holds NUL bytes; the printer gets a blank for each,
// as the screen shows an empty cell, so the columns stay where they belong.
// Any other control character in a field (a line end, a form feed, the
// start of a printer command) would move the paper or drive the printer:
// it is printed as "?", one column like its glyph on the screen.
std::string printable(std::string line) {
  // A select, not a branch, so the compiler does many bytes at once.
  for (char& c : line) {
    const auto byte = static_cast<unsigned char>(c);
    c = byte == 0 ? ' ' : byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  return line;
}

const std::string kRule(79, '=');

}  // namespace

std::string printedLine(std::string line) { return printable(std::move(line)); }

std::array<std::string, 8> briefHeading(const StationRecord& station) {
  return {"",
          "",
          "",
          printable(std::string(20, ' ') + "LOG ENTRIES OF AMATEUR RADIO STATION " + whole(station.CallSign)),
          "",
          kRule,
          "|  CALL  |   NAME   |  STATE   |   DATE   |    UTC   | BND | MODE | RST | QSL |",
          kRule};
}

std::string briefLine(const LogRecord& r) {
  // The line is the same width whatever the entry holds: made in one piece
  // (a listing makes thousands of them).
  char line[79];
  char* p = line;
  auto put = [&p](std::string_view s) {
    std::memcpy(p, s.data(), s.size());
    p += s.size();
  };
  auto field = [&put](const auto& f, size_t n = sizeof f) { put(std::string_view(f.data(), std::min(n, f.size()))); };
  put("|");
  field(r.HisCall, 8);
  put("|");
  field(r.Name, 10);
  put("|");
  field(r.State, 10);
  put("| ");
  field(r.Date);
  put(" | ");
  field(r.UtcTime);
  put(" | ");
  field(r.Band);
  put(" |  ");
  field(r.Mode);
  put(" | ");
  field(r.HisRst);
  put(" | ");
  field(r.QslSent);
  put("/");
  field(r.QslReceived);
  put(" |");
  return printable(std::string(line, static_cast<size_t>(p - line)));
}

std::array<std::string, 22> fullReport(const LogRecord& r, const OperatingRecord& o, const StationRecord& station,
                                       int logNo) {
  std::array<std::string, 22> lines = {
      "",
      "",
      "",
      column(2, whole(r.Date) + " AT " + whole(r.UtcTime) + " UTC."),
      column(5, "LOG # " + Console::numberText(logNo) + " OF A.R.S. " + whole(station.CallSign)),
      column(15, "OPERATOR AT CONTROLS IS " + whole(o.Operator)),
      column(15, "ON " + whole(o.Band) + " M. AT " + whole(o.Frequency) + " MHZ. RUNNING " + whole(o.Power) +
                     " W. OUTPUT FROM A "),
      column(15, whole(o.Transceiver) + " INTO  " + whole(o.Antenna) + " AT " + whole(o.AntennaHeight) +
                     " FT. IN CONTACT WITH"),
      column(15, std::string(55, '.')),
      column(2, "CALL > " + whole(r.HisCall) + std::string(14, ' ') + "OPERATOR IS " + whole(r.Name)),
      column(2, "ADD. > " + whole(r.Address) + " RUNNING " + whole(r.Power) + " W. OUTPUT FROM A " +
                    whole(r.Transceiver)),
      column(2, "CITY > " + whole(r.City) + " INTO " + whole(r.Antenna) + " AT " + whole(r.AntennaHeight) + " FT."),
      column(2, "ST.  > " + whole(r.State) + " ON " + whole(r.Band) + " M. AT " + whole(r.Frequency) + " MHZ."),
      column(2, "ZIP  > " + whole(r.Zip) + std::string(11, ' ') + "CONTACT ON " + whole(r.Mode) + " HIS RST " +
                    whole(r.HisRst) + " MY RST " + whole(r.MyRst)),
      column(2, "QSL SENT (" + whole(r.QslSent) + ") AND QSL RECEIVED (" + whole(r.QslReceived) +
                    ")    TEN/TEN # " + whole(r.TenTenNumber)),
      "",
      column(2, "COMMENTS >>>"),
      "",
      column(5, whole(r.Comments)),
      "",
      "",
      kRule,
  };
  for (std::string& line : lines) line = printable(std::move(line));
  return lines;
}

}  // namespace qsopad
