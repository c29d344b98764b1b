#include "print/listings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "frame/console/console.h"

namespace qsopad {

namespace {

// A field never written holds NUL bytes; the printer gets a blank for each,
// as the screen shows an empty cell, so the columns stay where they belong.
// Any other control character in a field (a line end, a form feed, the
// start of a printer command) would move the paper or drive the printer:
// it is printed as "?", one column like its glyph on the screen.
void makePrintable(char* from, char* to) {
  // A select, not a branch, so the compiler does many bytes at once.
  for (char* c = from; c != to; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    *c = byte == 0 ? ' ' : byte < 0x20 || byte == 0x7F ? '?' : *c;
  }
}

template <size_t N>
std::string_view whole(const Text<N>& field) {
  return {field.data(), N};
}

constexpr std::string_view kEnd = "\r\n";
const std::string kRule(79, '=');
const std::string kDots(55, '.');
constexpr std::string_view kGap = "              ";  // 14 blanks

// One printed line added to `out`: `col - 1` blanks, the parts, the line
// end; made printable in place.
void line(std::string& out, int col, std::initializer_list<std::string_view> parts) {
  const size_t start = out.size();
  out.append(static_cast<size_t>(col - 1), ' ');
  for (std::string_view part : parts) out.append(part);
  makePrintable(out.data() + start, out.data() + out.size());
  out.append(kEnd);
}

// The lines of a text of whole lines, each without its end.
template <size_t N>
std::array<std::string, N> linesOf(const std::string& text) {
  std::array<std::string, N> lines;
  size_t at = 0;
  for (std::string& l : lines) {
    const size_t end = text.find(kEnd, at);
    l = text.substr(at, end - at);
    at = end + kEnd.size();
  }
  return lines;
}

}  // namespace

std::string printedLine(std::string line) {
  makePrintable(line.data(), line.data() + line.size());
  return line;
}

std::array<std::string, 8> briefHeading(const StationRecord& station) {
  std::string text;
  appendBriefHeading(text, station);
  return linesOf<8>(text);
}

void appendBriefHeading(std::string& out, const StationRecord& station) {
  for (int i = 0; i < 3; ++i) out.append(kEnd);
  line(out, 21, {"LOG ENTRIES OF AMATEUR RADIO STATION ", whole(station.CallSign)});
  out.append(kEnd);
  line(out, 1, {kRule});
  line(out, 1, {"|  CALL  |   NAME   |  STATE   |   DATE   |    UTC   | BND | MODE | RST | QSL |"});
  line(out, 1, {kRule});
}

std::string briefLine(const LogRecord& r) {
  std::string text;
  appendBriefLine(text, r);
  text.resize(text.size() - kEnd.size());
  return text;
}

void appendBriefLine(std::string& out, const LogRecord& r) {
  auto first = [](const auto& f, size_t n) { return std::string_view(f.data(), std::min(n, f.size())); };
  line(out, 1,
       {"|",   first(r.HisCall, 8), "|",   first(r.Name, 10),    "|",    first(r.State, 10), "| ",  whole(r.Date),
        " | ", whole(r.UtcTime),    " | ", whole(r.Band),        " |  ", whole(r.Mode),      " | ", whole(r.HisRst),
        " | ", whole(r.QslSent),    "/",   whole(r.QslReceived), " |"});
}

std::array<std::string, 22> fullReport(const LogRecord& r, const OperatingRecord& o, const StationRecord& station,
                                       int logNo) {
  std::string text;
  appendFullReport(text, r, o, station, logNo);
  return linesOf<22>(text);
}

void appendFullReport(std::string& out, const LogRecord& r, const OperatingRecord& o, const StationRecord& station,
                      int logNo) {
  const std::string number = Console::numberText(logNo);
  for (int i = 0; i < 3; ++i) out.append(kEnd);
  line(out, 2, {whole(r.Date), " AT ", whole(r.UtcTime), " UTC."});
  line(out, 5, {"LOG # ", number, " OF A.R.S. ", whole(station.CallSign)});
  line(out, 15, {"OPERATOR AT CONTROLS IS ", whole(o.Operator)});
  line(out, 15,
       {"ON ", whole(o.Band), " M. AT ", whole(o.Frequency), " MHZ. RUNNING ", whole(o.Power), " W. OUTPUT FROM A "});
  line(out, 15,
       {whole(o.Transceiver), " INTO  ", whole(o.Antenna), " AT ", whole(o.AntennaHeight), " FT. IN CONTACT WITH"});
  line(out, 15, {kDots});
  line(out, 2, {"CALL > ", whole(r.HisCall), kGap, "OPERATOR IS ", whole(r.Name)});
  line(out, 2, {"ADD. > ", whole(r.Address), " RUNNING ", whole(r.Power), " W. OUTPUT FROM A ", whole(r.Transceiver)});
  line(out, 2, {"CITY > ", whole(r.City), " INTO ", whole(r.Antenna), " AT ", whole(r.AntennaHeight), " FT."});
  line(out, 2, {"ST.  > ", whole(r.State), " ON ", whole(r.Band), " M. AT ", whole(r.Frequency), " MHZ."});
  line(out, 2,
       {"ZIP  > ", whole(r.Zip), kGap.substr(0, 11), "CONTACT ON ", whole(r.Mode), " HIS RST ", whole(r.HisRst),
        " MY RST ", whole(r.MyRst)});
  line(out, 2,
       {"QSL SENT (", whole(r.QslSent), ") AND QSL RECEIVED (", whole(r.QslReceived), ")    TEN/TEN # ",
        whole(r.TenTenNumber)});
  out.append(kEnd);
  line(out, 2, {"COMMENTS >>>"});
  out.append(kEnd);
  line(out, 5, {whole(r.Comments)});
  out.append(kEnd);
  out.append(kEnd);
  line(out, 1, {kRule});
}

}  // namespace qsopad
