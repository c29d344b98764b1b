/*
 * Turns the station profile and the log's contacts into the text of a Cabrillo 3.0 log. parseSent
 * and parseReceived first make the two exchange options into the lists a CabrilloRequest carries.
 * The constructor then readies the own call and the header's values, entry appends at most one QSO
 * line per contact, and text puts the header in front of those lines. The header is built last
 * because its band category can depend on the contacts written. Oddities in a contact become
 * warnings in the shared summary and do not end the export.
 */
#include "adif/cabrillo_log.h"

#include <algorithm>
#include <cmath>

#include "adif/adif_values.h"
#include "adif/ascii_text.h"
#include "adif/cabrillo_tables.h"
#include "adif/data_directory.h"
#include "base/ascii.h"

namespace qsopad::adif {

namespace {

// Spans all N bytes, padding and NULs included, so trimming is left to the callers; the view holds
// only as long as the record it points into.
template <size_t N>
std::string_view view(const std::array<char, N>& field) {
  return {field.data(), N};
}

// parseReceived lowers what was typed and drops its blanks before it compares, so a name here must
// be lower case without blanks or commas. The request keeps pointers to these rows, which static
// storage keeps valid.
constexpr ReceivedField kReceived[] = {
    {"rst", [](const LogRecord& r) { return view(r.MyRst); }},
    {"state", [](const LogRecord& r) { return view(r.State); }},
    {"ten-ten", [](const LogRecord& r) { return view(r.TenTenNumber); }},
    {"comments", [](const LogRecord& r) { return view(r.Comments); }},
    {"name", [](const LogRecord& r) { return view(r.Name); }},
    {"city", [](const LogRecord& r) { return view(r.City); }},
    {"zip", [](const LogRecord& r) { return view(r.Zip); }},
    {"power", [](const LogRecord& r) { return view(r.Power); }},
};

struct Placeholder {
  std::string_view name;
  SentPiece::Kind kind;
};
// Compared whole, braces and case included: {rst} is found, {RST} is not.
constexpr Placeholder kPlaceholders[] = {
    {"{serial}", SentPiece::Serial}, {"{rst}", SentPiece::Rst}, {"{state}", SentPiece::State}};

// A field as the format takes it, appended to `out`: ASCII, upper case,
// its blanks trimmed and a run of blanks inside it made one.
void exchangeText(std::string_view field, int& unknown, std::string& out) {
  std::string ascii;
  unknown += appendAscii(field, ascii);
  for (char c : ascii) {
    // Looks at the end of `out`, not of this field alone, because a sent word may already hold
    // text when a field is appended to it.
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += upperChar(c);
  }
}

// A field's text for a message: without the blanks and NULs around it.
std::string shown(std::string_view field) { return std::string(trimmed(field)); }

// Whole kHz of a frequency in MHz, from its digits (a double would make
// 14.205 MHz 14204.999... kHz); none for a text that is no number above 0.
std::optional<long long> kiloHertz(const std::string& mhz) {
  const auto number = adifNumber(mhz);
  if (!number || number->value <= 0 || number->text[0] == '-') return std::nullopt;
  const std::string& t = number->text;
  const size_t point = t.find('.');
  const std::string whole = t.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : t.substr(point + 1);
  // Padding or cutting to three digits makes the fraction whole kHz: 7.1 gives "100" and so 7100,
  // 14.2057 gives "205" and so 14205, and a 7 without a point gives "000" and so 7000.
  fraction.resize(3, '0');
  // Twelve digits times 1000 stay well inside a long long, and stoll cannot run out of range on
  // them.
  if (whole.size() > 12) return std::nullopt;
  const long long khz = std::stoll(whole) * 1000 + std::stoll(fraction);
  // A value such as 0.0004 is above 0 in the test further up, yet has no whole kHz left after the
  // cut.
  if (khz <= 0) return std::nullopt;
  return khz;
}

// The band a log's band code names, for a contact without a frequency:
// "UHF" starts at 222 MHz.
const AdifBand* bandOfLogCode(const std::string& code) { return code == "UHF" ? findBand("1.25m") : bandOfCode(code); }

}  // namespace

// Blanks part the words, braces the pieces: `{rst} ab{serial}` becomes two words, the first a
// single Rst piece, the second the text AB and then a Serial piece. On an error the result is
// empty and `problem` is set; on success `problem` stays as it was, so it has to come in empty to
// tell the two apart.
std::vector<SentWord> parseSent(std::string_view text, std::string& problem) {
  std::vector<SentWord> words;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    SentWord word;
    while (i < text.size() && text[i] != ' ') {
      const char c = text[i];
      if (c == '{') {
        const size_t close = text.find('}', i);
        // Without a closing brace the name is the lone `{`, which matches no placeholder, so an
        // unclosed one ends in the same message as an unknown one.
        const std::string_view name = text.substr(i, close == std::string_view::npos ? 1 : close - i + 1);
        const auto p = std::find_if(std::begin(kPlaceholders), std::end(kPlaceholders),
                                    [&](const Placeholder& p) { return p.name == name; });
        if (p == std::end(kPlaceholders)) {
          problem = "--sent: '" + std::string(text.substr(i)) + "' is none of {serial}, {rst} and {state}";
          return {};
        }
        word.push_back({p->kind, {}});
        i += name.size();
        continue;
      }
      if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E || c == '}') {
        problem = "--sent: the exchange takes letters, digits and signs of ASCII, blanks between its values";
        return {};
      }
      // Characters in a row gather in one Text piece; after a placeholder a new piece starts,
      // which keeps the word's order.
      if (word.empty() || word.back().kind != SentPiece::Text) word.push_back({SentPiece::Text, {}});
      word.back().text += upperChar(c);
      ++i;
    }
    words.push_back(std::move(word));
  }
  if (words.empty()) problem = "--sent: the exchange is empty";
  return words;
}

std::string receivedFieldNames() {
  std::string names;
  for (const ReceivedField& f : kReceived) names += (names.empty() ? "" : ", ") + std::string(f.name);
  return names;
}

std::vector<const ReceivedField*> parseReceived(std::string_view text, std::string& problem) {
  std::vector<const ReceivedField*> fields;
  size_t start = 0;
  // The test is <= so that an empty text, or the empty name after a closing comma, still runs
  // through the loop and is refused: `rst,` fails on its second name. After the last name `start`
  // is size + 1, which ends the loop.
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    std::string name;
    for (char c : text.substr(start, comma - start))
      if (c != ' ') name += lowerChar(c);
    const auto f = std::find_if(std::begin(kReceived), std::end(kReceived),
                                [&](const ReceivedField& f) { return f.name == name; });
    if (f == std::end(kReceived)) {
      problem = "--received: '" + name + "' is no field; the fields are " + receivedFieldNames();
      return {};
    }
    fields.push_back(f);
    start = comma + 1;
  }
  return fields;
}

// `request` and `summary` are kept as references, so both must outlive this object.
CabrilloLog::CabrilloLog(const CabrilloRequest& request, const StationRecord& station, CabrilloSummary& summary)
    : request_(request), summary_(summary) {
  int unknown = 0;
  exchangeText(view(station.CallSign), unknown, call_);
  if (call_.empty() || call_.find(' ') != std::string::npos)
    throw CommandError("the station profile (DataSet.dat) holds no call sign to send: set it in qsopad's setup");
  // Converted once here; each {state} of the sent exchange appends it as it stands.
  exchangeText(view(station.StateOrCountry), unknown, state_);
  const std::pair<const char*, std::string_view> profile[] = {
      {"NAME", view(station.OwnerName)},
      {"ADDRESS", view(station.Street)},
      {"ADDRESS-CITY", view(station.City)},
      {"ADDRESS-STATE-PROVINCE", view(station.StateOrCountry)},
      {"ADDRESS-POSTALCODE", view(station.ZipCode)},
  };
  for (const auto& [tag, field] : profile) {
    AsciiText value = toAscii(field);
    unknown += value.unknown;
    if (!value.text.empty()) station_.emplace_back(tag, std::move(value.text));
  }
  // One warning stands for the whole profile, however many of its fields needed a ?.
  if (unknown > 0) {
    ++summary_.warnings;
    summary_.note("station profile: " + counted(unknown, "character", "characters") +
                  " without an ASCII form written as ?");
  }
  lines_.reserve(1 << 16);
}

void CabrilloLog::column(std::string_view value, size_t width, bool right, std::string_view name, int logNumber) {
  if (value.size() > width)
    warn(logNumber, [&] {
      return std::string(name) + " '" + std::string(value) + "' is wider than its " + std::to_string(width) +
             " columns: written whole";
    });
  // A blank inside a value makes it two for whoever reads the line; the
  // comments are the one field that may hold several values on purpose.
  if (name != "comments" && value.find(' ') != std::string_view::npos)
    warn(logNumber, [&] {
      return std::string(name) + " '" + std::string(value) + "' holds a blank: read as " +
             std::to_string(std::count(value.begin(), value.end(), ' ') + 1) + " values";
    });
  // The sizes are compared first because the subtraction would wrap around for a value wider than
  // its column; such a value gets no padding.
  const size_t pad = value.size() < width ? width - value.size() : 0;
  if (right) lines_.append(pad, ' ');
  lines_ += value;
  if (!right) lines_.append(pad, ' ');
}

// Every reason to leave a contact out is tested before the exported count goes up and before
// anything is appended, so a dropped contact leaves neither half a line nor a gap in the serial
// numbers.
void CabrilloLog::entry(int n, const LogRecord& r) {
  if (r.deleted()) {
    ++summary_.deletedSkipped;
    return;
  }
  if (AdiWriter::isEmpty(r)) {
    ++summary_.emptySkipped;
    return;
  }
  const std::string dateText = shown(view(r.Date)), timeText = shown(view(r.UtcTime));
  const auto date = adifDate(dateText);
  const auto time = adifTime(timeText);
  if (!date || !time) {
    warn(n, [&] { return "date '" + dateText + "' and time '" + timeText + "' are no date and time: not written"; });
    return;
  }
  // Seconds are cut off, so a contact at 18:30:45 belongs to minute 1830, and the last minute of
  // the range counts whole.
  const std::string_view hhmm = std::string_view(*time).substr(0, 4);
  UtcMinute minute = 0;
  // Date and time run together into one number: 20240706 and 1830 give 202407061830. Such numbers
  // sort as the times do, so a plain comparison tests the range.
  for (char c : *date) minute = minute * 10 + (c - '0');
  for (char c : hhmm) minute = minute * 10 + (c - '0');
  if (minute < request_.from || minute > request_.to) {
    ++summary_.outsideRange;
    return;
  }

  int unknown = 0;
  // exchangeText appends, so a buffer kept between contacts must be emptied first.
  hisCall_.clear();
  exchangeText(view(r.HisCall), unknown, hisCall_);
  if (hisCall_.empty()) {
    warn(n, [] { return std::string("no call: not written"); });
    return;
  }
  // The line's values are told apart by the blanks between them: a call
  // with one inside would be read as the call and the start of the
  // exchange.
  if (hisCall_.find(' ') != std::string::npos) {
    warn(n, [&] { return "call '" + hisCall_ + "' holds a blank: not written"; });
    return;
  }
  value_.clear();
  exchangeText(view(r.Mode), unknown, value_);
  // The result points to the tables' constants, not into value_, and so survives value_ being
  // filled again for the exchanges.
  const std::string_view mode = cabrilloMode(value_);
  if (mode.empty()) {
    warn(n, [&] {
      return value_.empty() ? std::string("no mode: not written")
                            : "mode '" + value_ + "' is none of CW, PH, FM, RY and DG: not written";
    });
    return;
  }
  const std::string freqText = shown(view(r.Frequency));
  auto khz = kiloHertz(freqText);
  if (!khz) {
    const std::string code = upper(trimmed(view(r.Band)));
    const AdifBand* band = bandOfLogCode(code);
    const std::string why = freqText.empty() ? "no frequency" : "frequency '" + freqText + "' is no number";
    if (!band) {
      warn(n, [&] { return why + " and no band: not written"; });
      return;
    }
    // lowMhz times 1000 is computed in floating point and may fall just short of a whole number;
    // rounding keeps the edge where a cast would cut it.
    khz = std::llround(band->lowMhz * 1000);
    warn(n, [&] { return why + ": the lower edge of band " + code + ", " + std::to_string(*khz) + " kHz, written"; });
  }
  // Looked up from the frequency even if the log names a band, so the frequency decides both the
  // category and the name in the line.
  const AdifBand* band = bandOfFrequency(static_cast<double>(*khz) / 1000);
  if (!band) warn(n, [&] { return "frequency " + std::to_string(*khz) + " kHz is in no amateur band: written"; });
  const CabrilloBand names = band ? cabrilloBand(*band) : CabrilloBand{};
  // A band without a category goes in as an empty name, so that it still counts as a band worked
  // when text() picks CATEGORY-BAND.
  if (std::find(bands_.begin(), bands_.end(), names.category) == bands_.end()) bands_.push_back(names.category);
  // 144200 kHz becomes 144, while 50125 kHz stays a number although its band has the name 50,
  // because it lies below 100 MHz. A frequency in no band has no name and is written in kHz.
  const std::string freq =
      *khz >= 100000 && !names.designator.empty() ? std::string(names.designator) : std::to_string(*khz);

  // Raised before the exchange is built because {serial} reads it: from a count of 0, the first
  // line sends 1.
  ++summary_.exported;
  const size_t start = lines_.size();
  lines_ += "QSO: ";
  column(freq, 5, true, "frequency", n);
  lines_ += ' ';
  lines_ += mode;
  lines_ += ' ';
  lines_.append(*date, 0, 4).append(1, '-').append(*date, 4, 2).append(1, '-').append(*date, 6, 2);
  lines_ += ' ';
  lines_ += hhmm;
  lines_ += ' ';
  column(call_, 13, false, "own call", n);
  // An exchange's first value stands in the report's 3 columns, the others
  // in 6.
  size_t k = 0;
  for (const SentWord& word : request_.sent) {
    value_.clear();
    for (const SentPiece& piece : word) {
      if (piece.kind == SentPiece::Text) value_ += piece.text;
      if (piece.kind == SentPiece::Serial) value_ += std::to_string(summary_.exported);
      if (piece.kind == SentPiece::Rst) exchangeText(view(r.HisRst), unknown, value_);
      if (piece.kind == SentPiece::State) value_ += state_;
    }
    // The sign holds the place of an empty value; without it, whoever splits the line at blanks
    // would take the next value for this one.
    if (value_.empty()) value_ = "-";
    lines_ += ' ';
    column(value_, k++ == 0 ? 3 : 6, false, "sent", n);
  }
  lines_ += ' ';
  column(hisCall_, 13, false, "call", n);
  k = 0;
  for (const ReceivedField* f : request_.received) {
    value_.clear();
    exchangeText(f->of(r), unknown, value_);
    if (value_.empty()) value_ = "-";
    lines_ += ' ';
    column(value_, k++ == 0 ? 3 : 6, false, f->name, n);
  }
  while (lines_.size() > start && lines_.back() == ' ') lines_.pop_back();
  lines_ += "\r\n";
  // Sponsors check a log in time order; a contact entered later with an
  // earlier time (the time-change menu's) stays in log-number order, told.
  if (minute < lastMinute_)
    warn(n, [] { return std::string("earlier than the line before it: the lines are in log-number order"); });
  // Follows the line just written, not the latest time so far: of 1200, 1130 and 1140 in a row
  // only 1130 is warned about.
  lastMinute_ = minute;
  // Tested last so that one warning covers the call, the mode and both exchanges.
  if (unknown > 0)
    warn(n, [&] { return counted(unknown, "character", "characters") + " without an ASCII form written as ?"; });
}

std::string CabrilloLog::text() const {
  std::string out;
  out.reserve(lines_.size() + 1024);
  auto tag = [&out](std::string_view name, std::string_view value) {
    out += name;
    out += ": ";
    out += value;
    while (out.back() == ' ') out.pop_back();
    out += "\r\n";
  };
  tag("START-OF-LOG", "3.0");
  tag("CREATED-BY", "QSOPAD " + request_.programVersion);
  tag("CONTEST", request_.contest);
  tag("CALLSIGN", call_);
  for (const auto& [name, value] : station_) tag(name, value);
  std::string_view band = request_.categoryBand;
  // The option wins. Otherwise 20 m alone gives 20M, while 20 m with 40 m, 20 m with a band that
  // has no category, or no contact at all gives ALL.
  if (band.empty()) band = bands_.size() == 1 && !bands_[0].empty() ? bands_[0] : "ALL";
  tag("CATEGORY-BAND", band);
  for (const auto& [name, value] : request_.tags) tag(name, value);
  out += lines_;
  out += "END-OF-LOG:\r\n";
  return out;
}

}  // namespace qsopad::adif
