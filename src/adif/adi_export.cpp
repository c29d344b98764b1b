#include "adif/adi_export.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "adif/adif_tables.h"
#include "adif/adif_values.h"
#include "adif/ascii_text.h"

namespace qsopad::adif {

namespace {

constexpr std::string_view kEol = "\r\n";
constexpr std::string_view kAppPrefix = "APP_QSOPAD_";

template <size_t N>
std::string_view view(const Text<N>& field) {
  return std::string_view(field.data(), N);
}

// One ADI data specifier, <NAME:LEN>value, LEN counting bytes; an empty
// value is left out.
void put(std::string& out, std::string_view name, std::string_view value) {
  if (value.empty()) return;
  out += '<';
  out += name;
  out += ':';
  out += std::to_string(value.size());
  out += '>';
  out += value;
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The record of one contact, written straight onto the output. ADIF's own
// fields come first, then the application fields, gathered in `apps` (a
// buffer kept from one contact to the next); every value that ADIF's field
// cannot take is kept in APP_QSOPAD_ followed by that field's name, and
// accounted for.
class ContactWriter {
 public:
  ContactWriter(int logNumber, std::string& out, std::string& apps, ExportSummary& summary)
      : logNumber_(logNumber), out_(out), apps_(apps), summary_(summary) {
    apps_.clear();
  }

  // A record field as ASCII; characters without an ASCII form are counted
  // against the ADIF field they are meant for.
  std::string text(std::string_view adifName, std::string_view cp437) {
    AsciiText a = toAscii(cp437);
    if (a.unknown > 0)
      warn(std::string(adifName) + ": " + std::to_string(a.unknown) +
           (a.unknown == 1 ? " character" : " characters") + " without an ASCII form written as ?");
    return std::move(a.text);
  }

  void field(std::string_view name, std::string_view value) {
    if (value.empty()) return;
    put(out_, name, value);
    out_ += ' ';
    if (present_ < kMaxFields) names_[present_++] = name;
  }
  void app(std::string_view name, std::string_view value) {
    if (value.empty()) return;
    put(apps_, std::string(kAppPrefix) + std::string(name), value);
    apps_ += ' ';
  }
  void unmapped(std::string_view adifName, std::string_view value, const std::string& why) {
    if (value.empty()) return;
    app(adifName, value);
    ++summary_.unmapped;
    note(std::string(adifName) + " " + quoted(value) + " " + why + ": kept in " + std::string(kAppPrefix) +
         std::string(adifName));
  }
  void warn(const std::string& what) {
    ++summary_.warnings;
    note(what);
  }
  bool has(std::string_view name) const {
    return std::find(names_.begin(), names_.begin() + static_cast<std::ptrdiff_t>(present_), name) !=
           names_.begin() + static_cast<std::ptrdiff_t>(present_);
  }

  void finish() {
    out_ += apps_;
    out_ += "<EOR>";
    out_ += kEol;
  }

 private:
  void note(const std::string& what) { summary_.notes.push_back("log " + std::to_string(logNumber_) + ": " + what); }

  static constexpr size_t kMaxFields = 32;  // more than a record has
  int logNumber_;
  std::string& out_;
  std::string& apps_;
  ExportSummary& summary_;
  std::array<std::string_view, kMaxFields> names_{};
  size_t present_ = 0;
};

// BAND from the band code, FREQ from the frequency, kept consistent: a
// frequency outside the band the operator chose is not given as FREQ.
void writeBandAndFrequency(ContactWriter& w, const LogRecord& r) {
  const std::string freqText = w.text("FREQ", view(r.Frequency));
  const std::string code = upper(w.text("BAND", view(r.Band)));
  const auto number = adifNumber(freqText);
  const bool isFrequency = number && number->value > 0 && number->text[0] != '-';
  const std::string freq = isFrequency ? number->text : std::string();
  const AdifBand* ofFreq = isFrequency ? bandOfFrequency(number->value) : nullptr;

  const AdifBand* band = bandOfCode(code);
  if (!band && code == "UHF") {
    if (ofFreq && isUhfBand(*ofFreq)) band = ofFreq;
    else w.unmapped("BAND", code, isFrequency ? "has no UHF band at " + freq + " MHz" : "has no band without a frequency");
  } else if (!band) {
    band = ofFreq;
    w.unmapped("BAND", code, "is not a band code");
  }

  if (!isFrequency) w.unmapped("FREQ", freqText, "is not a frequency in MHz");
  else if (band && ofFreq != band) w.unmapped("FREQ", freq, "lies outside the band " + std::string(band->name));
  else w.field("FREQ", freq);
  if (band) w.field("BAND", band->name);
}

void writeMode(ContactWriter& w, const LogRecord& r) {
  const std::string mode = upper(w.text("MODE", view(r.Mode)));
  if (mode.empty()) return;
  if (const ModeRow* row = findMode(mode)) {
    w.field("MODE", row->mode);
    w.field("SUBMODE", row->submode);
  } else {
    w.unmapped("MODE", mode, "is not an ADIF mode");
  }
}

// QSL_SENT and QSL_RCVD take Y and N; the log has no other meaning for
// anything else typed there.
void writeQsl(ContactWriter& w, std::string_view name, std::string_view cp437) {
  const std::string v = upper(w.text(name, cp437));
  if (v == "Y" || v == "N") w.field(name, v);
  else w.unmapped(name, v, "is neither Y nor N");
}

// A power in watts: a number, zero or more.
void writePower(ContactWriter& w, std::string_view name, std::string_view cp437) {
  const std::string v = w.text(name, cp437);
  const auto n = adifNumber(v);
  if (n && n->text[0] != '-') w.field(name, n->text);
  else w.unmapped(name, v, "is not a power in watts");
}

// Street on the first line; city, state and zip on the second.
std::string address(const std::string& street, const std::string& city, const std::string& state,
                    const std::string& zip) {
  std::string second = city;
  if (!city.empty() && (!state.empty() || !zip.empty())) second += ", ";
  second += state;
  if (!state.empty() && !zip.empty()) second += " ";
  second += zip;
  if (street.empty()) return second;
  if (second.empty()) return street;
  return street + std::string(kEol) + second;
}

// A never-written record (or a hole in the file) holds only blanks and NULs.
bool emptyRecord(const LogRecord& r) {
  const auto* bytes = reinterpret_cast<const char*>(&r);
  return std::all_of(bytes, bytes + offsetof(LogRecord, OperatingRecordNumber),
                     [](char c) { return c == ' ' || c == '\0'; });
}

void writeContact(std::string& out, std::string& apps, const ExportInput& in, const std::string& stationCall,
                  int logNumber, ExportSummary& summary) {
  const LogRecord& r = in.log[static_cast<size_t>(logNumber - 1)];
  ContactWriter w(logNumber, out, apps, summary);
  w.app("LOG_NUMBER", std::to_string(logNumber));

  w.field("CALL", w.text("CALL", view(r.HisCall)));
  const std::string date = w.text("QSO_DATE", view(r.Date));
  if (auto d = adifDate(date)) w.field("QSO_DATE", *d);
  else w.unmapped("QSO_DATE", date, "is not a date");
  const std::string time = w.text("TIME_ON", view(r.UtcTime));
  if (auto t = adifTime(time)) w.field("TIME_ON", *t);
  else w.unmapped("TIME_ON", time, "is not a time");
  writeBandAndFrequency(w, r);
  writeMode(w, r);

  w.field("RST_SENT", w.text("RST_SENT", view(r.HisRst)));
  w.field("RST_RCVD", w.text("RST_RCVD", view(r.MyRst)));
  writeQsl(w, "QSL_SENT", view(r.QslSent));
  writeQsl(w, "QSL_RCVD", view(r.QslReceived));

  w.field("NAME", w.text("NAME", view(r.Name)));
  const std::string street = w.text("ADDRESS", view(r.Address));
  const std::string city = w.text("QTH", view(r.City));
  const std::string state = upper(w.text("STATE", view(r.State)));
  const std::string zip = w.text("ADDRESS", view(r.Zip));
  w.field("QTH", city);
  if (isStateAbbreviation(state)) w.field("STATE", state);
  else w.unmapped("STATE", state, "is not one of the 51 state abbreviations");
  w.field("ADDRESS", address(street, city, state, zip));
  w.field("RIG", w.text("RIG", view(r.Transceiver)));
  writePower(w, "RX_PWR", view(r.Power));
  const std::string tenTen = w.text("TEN_TEN", view(r.TenTenNumber));
  if (isPositiveInteger(tenTen)) w.field("TEN_TEN", tenTen);
  else w.unmapped("TEN_TEN", tenTen, "is not a ten/ten number");
  w.field("COMMENT", w.text("COMMENT", view(r.Comments)));

  w.field("STATION_CALLSIGN", stationCall);
  const int setupNumber = r.OperatingRecordNumber.get();
  const OperatingRecord* setup = setupNumber >= 1 && static_cast<size_t>(setupNumber) <= in.setups.size()
                                     ? &in.setups[static_cast<size_t>(setupNumber - 1)]
                                     : nullptr;
  if (setup) {
    w.field("MY_NAME", w.text("MY_NAME", view(setup->Operator)));
    w.field("MY_RIG", w.text("MY_RIG", view(setup->Transceiver)));
    writePower(w, "TX_PWR", view(setup->Power));
    w.field("MY_ANTENNA", w.text("MY_ANTENNA", view(setup->Antenna)));
  } else {
    w.warn("set-up " + std::to_string(setupNumber) +
           " is not in ScrDat.dat: MY_NAME, MY_RIG, TX_PWR and MY_ANTENNA left out");
  }

  // What ADIF has no field for.
  w.app("ANTENNA", w.text("APP_QSOPAD_ANTENNA", view(r.Antenna)));
  w.app("ANTENNA_HEIGHT", w.text("APP_QSOPAD_ANTENNA_HEIGHT", view(r.AntennaHeight)));
  if (setup) w.app("MY_ANTENNA_HEIGHT", w.text("APP_QSOPAD_MY_ANTENNA_HEIGHT", view(setup->AntennaHeight)));

  std::string missing;
  auto require = [&](bool there, std::string_view what) {
    if (!there) missing += (missing.empty() ? "" : ", ") + std::string(what);
  };
  require(w.has("CALL"), "CALL");
  require(w.has("QSO_DATE"), "QSO_DATE");
  require(w.has("TIME_ON"), "TIME_ON");
  require(w.has("BAND") || w.has("FREQ"), "BAND or FREQ");
  require(w.has("MODE"), "MODE");
  if (!missing.empty()) w.warn("without " + missing + ": some programs will not import this contact");

  w.finish();
}

void writeHeader(std::string& out, const ExportInput& in) {
  out += "QSOPAD log, exported as ADIF";
  out += kEol;
  const std::pair<std::string_view, std::string_view> fields[] = {{"ADIF_VER", kAdifVersion},
                                                                  {"PROGRAMID", kProgramId},
                                                                  {"PROGRAMVERSION", in.programVersion},
                                                                  {"CREATED_TIMESTAMP", in.createdTimestamp}};
  for (const auto& [name, value] : fields) {
    put(out, name, value);
    out += kEol;
  }
  out += "<EOH>";
  out += kEol;
}

}  // namespace

std::string exportAdi(const ExportInput& in, ExportSummary& summary) {
  std::string out;
  out.reserve(in.log.size() * 640 + 200);  // a full record is about 580 bytes
  std::string apps;
  writeHeader(out, in);

  AsciiText call = toAscii(view(in.station.CallSign));
  for (int n = 1; n <= static_cast<int>(in.log.size()); ++n) {
    const LogRecord& r = in.log[static_cast<size_t>(n - 1)];
    if (r.deleted()) {
      ++summary.deletedSkipped;
    } else if (emptyRecord(r)) {
      ++summary.emptySkipped;
    } else {
      writeContact(out, apps, in, call.text, n, summary);
      ++summary.exported;
    }
  }
  if (summary.exported > 0 && call.unknown > 0) {
    ++summary.warnings;
    summary.notes.push_back("DataSet.dat: STATION_CALLSIGN: characters without an ASCII form written as ?");
  }
  if (summary.exported > 0 && call.text.empty()) {
    ++summary.warnings;
    summary.notes.push_back("DataSet.dat holds no call sign: STATION_CALLSIGN left out");
  }
  return out;
}

}  // namespace qsopad::adif
