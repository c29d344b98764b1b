#include "adif/adi_export.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "adif/adif_tables.h"
#include "adif/adif_values.h"
#include "adif/ascii_text.h"
#include "adif/byte_output.h"
#include "adif/field_scan.h"
#include "adif/field_table.h"
#include "adif/import_mapping.h"
#include "base/ascii.h"
#include "frame/extra_fields.h"

namespace qsopad::adif {

namespace {

constexpr std::string_view kEol = "\r\n";

void appendNumber(std::string& out, long n) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, static_cast<size_t>(end - digits));
}

// One ADI data specifier, <PREFIXNAME:LEN>value, LEN counting bytes,
// followed by `after` (not counted); an empty value is left out. `value`
// may come in parts, written one after the other.
[[gnu::always_inline]] inline void put(Bytes& out, std::string_view prefix, std::string_view name,
                                       std::initializer_list<std::string_view> value, std::string_view after) {
  size_t n = 0;
  for (std::string_view part : value) n += part.size();
  if (n == 0) return;
  char* p = out.extend(prefix.size() + name.size() + n + after.size() + 24);
  *p++ = '<';
  p = copy(p, prefix);
  p = copy(p, name);
  *p++ = ':';
  if (n < 10) {
    *p++ = static_cast<char>('0' + n);
  } else if (n < 100) {
    *p++ = static_cast<char>('0' + n / 10);
    *p++ = static_cast<char>('0' + n % 10);
  } else {
    p = std::to_chars(p, p + 20, n).ptr;
  }
  *p++ = '>';
  for (std::string_view part : value) p = copy(p, part);
  p = copy(p, after);
  out.shrinkTo(p);
}

// A short text (up to four bytes) as one number, for the look-ups below.
std::optional<uint32_t> shortKey(std::string_view s) {
  if (s.size() > 4) return std::nullopt;
  uint32_t key = static_cast<uint32_t>(s.size()) << 28;
  for (size_t i = 0; i < s.size(); ++i)
    key |= static_cast<uint32_t>(static_cast<unsigned char>(s[i]) & 0x7F) << (7 * i);
  return key;
}

// The answers of one of the tables' look-ups for the short codes met so
// far: a log names the same few modes, bands and states again and again.
template <class Answer>
class Remembered {
 public:
  template <class Look>
  Answer get(std::string_view code, Look look) {
    const auto key = shortKey(code);
    if (!key) return look(code);
    Slot& s = slots_[(*key * 2654435761u) >> 26];
    if (!s.filled || s.key != *key) s = {*key, look(code), true};
    return s.answer;
  }

 private:
  struct Slot {
    uint32_t key = 0;
    Answer answer{};
    bool filled = false;
  };
  std::array<Slot, 64> slots_{};
};

// The ADIF date of the date text met last: the contacts of one day follow
// one another.
class LastDate {
 public:
  const std::optional<std::string>& get(std::string_view text) {
    if (!known_ || text != text_) {
      text_.assign(text);
      date_ = adifDate(text);
      known_ = true;
    }
    return date_;
  }

 private:
  bool known_ = false;
  std::string text_;
  std::optional<std::string> date_;
};

// Which of the fields that importing programs require a record has.
enum Required : unsigned { kCall = 1, kDate = 2, kTime = 4, kBand = 8, kFreq = 16, kMode = 32 };

}  // namespace

struct AdiWriter::Scratch {
  std::deque<std::string> texts;  // a deque: those in use stay where they are
  size_t used = 0;
  Bytes out, apps;
  Remembered<const ModeRow*> modes;
  Remembered<const AdifBand*> bandCodes;
  Remembered<bool> states;
  LastDate dates;
  std::vector<ExtraField> kept;  // the contact's fields kept beside the log
  std::vector<int> named;        // the row each of them names, -1 for none
  // By row, the kept value to write in the record's place; only the rows
  // the contact's kept fields name are read, each set for it first.
  std::array<std::string_view, kFieldCount> keptRows;
  RememberedNames names;
};

namespace {

// The record of one contact, written straight onto the output. ADIF's own
// fields come first, then the application fields, gathered in the
// scratch's `apps`; every value that ADIF's field cannot take is kept in
// APP_QSOPAD_ followed by that field's name, and accounted for.
class ContactWriter {
 public:
  ContactWriter(int logNumber, AdiWriter::Scratch& scratch, ExportSummary& summary)
      : logNumber_(logNumber), out_(scratch.out), scratch_(scratch), summary_(summary) {
    scratch_.used = 0;
    scratch_.apps.clear();
  }

  AdiWriter::Scratch& scratch() { return scratch_; }

  // A record field as ASCII; characters without an ASCII form are counted
  // against the ADIF field they are meant for. The text holds until the
  // next contact: a field that is plain ASCII already is the record's own
  // bytes, anything else is converted into a text of the scratch.
  template <size_t N>
  std::string_view text(std::string_view adifName, const Text<N>& field) {
    const std::string_view plain = plainAscii(field);
    if (plain.data()) return plain;
    return text(adifName, std::string_view(field.data(), N));
  }
  // The same for a field of any width, converted.
  std::string_view text(std::string_view adifName, std::string_view field) {
    std::string& t = slot();
    const int unknown = appendAscii(field, t);
    if (unknown > 0) {
      ++summary_.warnings;
      if (summary_.keepsNotes()) {
        std::string what = std::string(adifName) + ": ";
        appendNumber(what, unknown);
        what += unknown == 1 ? " character" : " characters";
        what += " without an ASCII form written as ?";
        note(what);
      } else {
        ++summary_.notesNotKept;
      }
    }
    return t;
  }
  // The same in upper case.
  template <size_t N>
  std::string_view upperText(std::string_view adifName, const Text<N>& field) {
    return upperCase(text(adifName, field));
  }
  std::string_view upperCase(std::string_view t) {
    if (std::none_of(t.begin(), t.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return t;
    std::string& s = slot();
    s = t;
    for (char& c : s) c = upperChar(c);
    return s;
  }
  // Texts made here, held as long as the record's own.
  std::string& slot() {
    if (scratch_.used == scratch_.texts.size()) scratch_.texts.emplace_back();
    std::string& t = scratch_.texts[scratch_.used++];
    t.clear();
    return t;
  }

  // An ADIF field; `required` marks one of those that importing programs need.
  void field(std::string_view name, std::string_view value, unsigned required = 0) {
    if (extras_) {
      if (const std::string_view kept = keptFor(name, !value.empty()); !kept.empty()) value = kept;
    }
    if (value.empty()) return;
    put(out_, {}, name, {value}, " ");
    present_ |= required;
  }
  // A value made of parts.
  void field(std::string_view name, std::initializer_list<std::string_view> parts) {
    if (extras_) {
      size_t n = 0;
      for (std::string_view part : parts) n += part.size();
      if (const std::string_view kept = keptFor(name, n > 0); !kept.empty()) return put(out_, {}, name, {kept}, " ");
    }
    put(out_, {}, name, parts, " ");
  }

  // The contact's fields kept beside the log. One that names a field the
  // export writes is not written again; where the record holds only a cut
  // of it (the import stored the kept value so), the kept value is written
  // in the record's place. The station's call of the contact wins over the
  // profile's.
  void keep(const std::vector<ExtraField>& extras, const LogRecord& r, const OperatingRecord* setup) {
    extras_ = &extras;
    written_ = contested_ = 0;
    named_.clear();
    for (const ExtraField& x : extras) {
      const auto named = scratch_.names.get(x.name);
      named_.push_back(named && !named->twin ? static_cast<int>(named->field) : -1);
      if (named_.back() < 0) continue;
      const FieldRow& row = rowOf(named->field);
      const uint64_t rowBit = uint64_t{1} << static_cast<unsigned>(row.field);
      if ((contested_ & rowBit) == 0) kept_[static_cast<size_t>(row.field)] = {};
      contested_ |= rowBit;
      if (row.field == Field::StationCallsign) {
        kept_[static_cast<size_t>(row.field)] = x.value;
        continue;
      }
      if (row.into == Into::SetUp && !setup) continue;
      const std::string_view field = row.into == Into::SetUp ? fieldBytes(*setup, row) : fieldBytes(r, row);
      // The import changed what it stored only by a cut (which fills the
      // field: its last byte is no padding) or a character the log cannot
      // show.
      const bool filled = !field.empty() && !oneOf(field.back(), kFieldPad);
      if (!filled && field.find('?') == std::string_view::npos) continue;
      const std::string_view there = trimmedRight(field);
      const std::optional<std::string_view> stored = storedText(row.field, x.value);
      if (stored && there == *stored) kept_[static_cast<size_t>(row.field)] = x.value;
    }
  }
  void app(std::string_view name, std::string_view value) {
    if (value.empty()) return;
    put(scratch_.apps, kAppPrefix, name, {value}, " ");
  }
  // `why` in parts, joined only when there is a note to write.
  void unmapped(std::string_view adifName, std::string_view value, std::initializer_list<std::string_view> why) {
    if (value.empty()) return;
    app(adifName, value);
    ++summary_.unmapped;
    if (!summary_.keepsNotes()) {
      ++summary_.notesNotKept;
      return;
    }
    std::string what(adifName);
    what += " \"";
    what += value;
    what += "\" ";
    for (std::string_view part : why) what += part;
    what += ": kept in ";
    what += kAppPrefix;
    what += adifName;
    note(what);
  }
  void warn(std::string_view what) {
    ++summary_.warnings;
    note(what);
  }
  bool has(unsigned required) const { return (present_ & required) != 0; }

  void finish() {
    out_.add(scratch_.apps.view());
    if (extras_) {
      for (size_t i = 0; i < extras_->size(); ++i) {
        const int f = named_[i];
        if (f >= 0 && (written_ & (uint64_t{1} << f))) continue;
        put(out_, {}, (*extras_)[i].name, {(*extras_)[i].value}, " ");
      }
    }
    out_.add("<EOR>");
    out_.add(kEol);
  }

 private:
  void note(std::string_view what) {
    if (!summary_.keepsNotes()) {
      ++summary_.notesNotKept;
      return;
    }
    std::string line = "log ";
    appendNumber(line, logNumber_);
    line += ": ";
    line += what;
    summary_.notes.push_back(std::move(line));
  }

  int logNumber_;
  Bytes& out_;
  AdiWriter::Scratch& scratch_;
  ExportSummary& summary_;
  unsigned present_ = 0;
  const std::vector<ExtraField>* extras_ = nullptr;
  std::array<std::string_view, kFieldCount>& kept_ = scratch_.keptRows;
  uint64_t written_ = 0;    // the rows written, by Field
  uint64_t contested_ = 0;  // the rows the kept fields name
  std::vector<int>& named_ = scratch_.named;

  // Marks a field written, when the kept fields name it and it is written
  // (`there`: the record gives it); gives the kept value to write in the
  // record's place, or nothing.
  std::string_view keptFor(std::string_view name, bool there) {
    for (uint64_t rows = contested_; rows != 0; rows &= rows - 1) {
      const auto f = static_cast<size_t>(__builtin_ctzll(rows));
      // The rows' own names come back as the same text: one compare.
      if (kFieldRows[f].name.data() != name.data() && kFieldRows[f].name != name) continue;
      std::string_view kept = kept_[f];
      if (!there && f != static_cast<size_t>(Field::StationCallsign)) kept = {};
      if (there || !kept.empty()) written_ |= uint64_t{1} << f;
      return kept;
    }
    return {};
  }
};

// BAND from the band code, FREQ from the frequency, kept consistent: a
// frequency outside the band the operator chose is not given as FREQ.
void writeBandAndFrequency(ContactWriter& w, const LogRecord& r) {
  const std::string_view freqText = w.text("FREQ", r.Frequency);
  const std::string_view code = w.upperText("BAND", r.Band);
  const auto number = adifNumber(freqText);
  const bool isFrequency = number && number->value > 0 && number->text[0] != '-';
  const std::string_view freq = isFrequency ? std::string_view(number->text) : std::string_view();
  const AdifBand* ofFreq = isFrequency ? bandOfFrequency(number->value) : nullptr;

  const AdifBand* band = w.scratch().bandCodes.get(code, bandOfCode);
  if (!band && code == "UHF") {
    if (ofFreq && isUhfBand(*ofFreq))
      band = ofFreq;
    else if (isFrequency)
      w.unmapped("BAND", code, {"has no UHF band at ", freq, " MHz"});
    else
      w.unmapped("BAND", code, {"has no band without a frequency"});
  } else if (!band) {
    band = ofFreq;
    w.unmapped("BAND", code, {"is not a band code"});
  }

  if (!isFrequency)
    w.unmapped("FREQ", freqText, {"is not a frequency in MHz"});
  else if (band && ofFreq != band)
    w.unmapped("FREQ", freq, {"lies outside the band ", band->name});
  else
    w.field("FREQ", freq, kFreq);
  if (band) w.field("BAND", band->name, kBand);
}

void writeMode(ContactWriter& w, const LogRecord& r) {
  const std::string_view mode = w.upperText("MODE", r.Mode);
  if (mode.empty()) return;
  if (const ModeRow* row = w.scratch().modes.get(mode, findMode)) {
    w.field("MODE", row->mode, kMode);
    w.field("SUBMODE", row->submode);
  } else {
    w.unmapped("MODE", mode, {"is not an ADIF mode"});
  }
}

// QSL_SENT and QSL_RCVD take Y and N; the log has no other meaning for
// anything else typed there.
void writeQsl(ContactWriter& w, std::string_view name, std::string_view v) {
  if (v == "Y" || v == "N")
    w.field(name, v);
  else
    w.unmapped(name, v, {"is neither Y nor N"});
}

// A power in watts: a number, zero or more.
void writePower(ContactWriter& w, std::string_view name, std::string_view v) {
  // Whole watts are their own ADIF form, as adifNumber would give them.
  if (!v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    w.field(name, v);
    return;
  }
  const auto n = adifNumber(v);
  if (n && n->text[0] != '-')
    w.field(name, n->text);
  else
    w.unmapped(name, v, {"is not a power in watts"});
}

// QTH and STATE, then the street on the first line of ADDRESS and city,
// state and zip on the second.
void writeAddress(ContactWriter& w, const LogRecord& r) {
  const std::string_view street = w.text("ADDRESS", r.Address);
  const std::string_view city = w.text("QTH", r.City);
  const std::string_view state = w.upperText("STATE", r.State);
  const std::string_view zip = w.text("ADDRESS", r.Zip);
  w.field("QTH", city);
  if (w.scratch().states.get(state,
                             [](std::string_view s) { return isStateAbbreviation(s) || isProvinceAbbreviation(s); }))
    w.field("STATE", state);
  else
    w.unmapped("STATE", state, {"is not one of the 51 state abbreviations"});
  const bool second = !city.empty() || !state.empty() || !zip.empty();
  const std::string_view lineEnd = !street.empty() && second ? kEol : std::string_view();
  const std::string_view comma = !city.empty() && (!state.empty() || !zip.empty()) ? ", " : "";
  const std::string_view blank = !state.empty() && !zip.empty() ? " " : "";
  w.field("ADDRESS", {street, lineEnd, city, comma, state, blank, zip});
}

// A row's field of a record, through the scan laid out for its width.
template <class R>
std::string_view rowText(ContactWriter& w, std::string_view name, const R& record, const FieldRow& row) {
  const char* at = reinterpret_cast<const char*>(&record) + row.offset;
  switch (row.width) {
#define QSOPAD_WIDTH(N) \
  case N:               \
    return w.text(name, *reinterpret_cast<const Text<N>*>(at));
    QSOPAD_WIDTH(1)
    QSOPAD_WIDTH(3)
    QSOPAD_WIDTH(4)
    QSOPAD_WIDTH(7)
    QSOPAD_WIDTH(8)
    QSOPAD_WIDTH(10)
    QSOPAD_WIDTH(12)
    QSOPAD_WIDTH(25)
    QSOPAD_WIDTH(65)
#undef QSOPAD_WIDTH
    default:
      return w.text(name, std::string_view(at, row.width));
  }
}

// The names of the APP_QSOPAD_ twins, for the notes.
const std::string& twinName(Field f) {
  static const auto names = [] {
    std::array<std::string, kFieldCount> n;
    for (const FieldRow& row : kFieldRows)
      n[static_cast<size_t>(row.field)] = std::string(kAppPrefix) + std::string(row.name);
    return n;
  }();
  return names[static_cast<size_t>(f)];
}

unsigned requiredOf(Field f) {
  switch (f) {
    case Field::Call:
      return kCall;
    default:
      return 0;
  }
}

// The contact's rows in table order, each by the way it is written; the
// caller ends the record.
void writeContact(ContactWriter& w, const LogRecord& r, const OperatingRecord* setup, std::string_view stationCall,
                  int logNumber) {
  bool setUpMissing = false;
  for (const FieldRow& row : kFieldRows) {
    if (row.writes == Writes::None) continue;
    if (row.into == Into::SetUp && !setup) {
      if (!setUpMissing) {
        setUpMissing = true;
        std::string& what = w.slot();
        what += "set-up ";
        appendNumber(what, r.OperatingRecordNumber.get());
        what += " is not in ScrDat.dat: MY_NAME, MY_RIG, TX_PWR and MY_ANTENNA left out";
        w.warn(what);
      }
      continue;
    }
    auto text = [&](std::string_view name) {
      return row.into == Into::SetUp ? rowText(w, name, *setup, row) : rowText(w, name, r, row);
    };
    switch (row.writes) {
      case Writes::None:
        break;
      case Writes::Text:
        w.field(row.name, text(row.name), requiredOf(row.field));
        break;
      case Writes::LogNumber: {
        char number[16];
        const auto end = std::to_chars(number, number + sizeof number, logNumber).ptr;
        w.app(row.name, std::string_view(number, static_cast<size_t>(end - number)));
        break;
      }
      case Writes::Date: {
        const std::string_view date = text(row.name);
        if (const auto& d = w.scratch().dates.get(date))
          w.field(row.name, *d, kDate);
        else
          w.unmapped(row.name, date, {"is not a date"});
        break;
      }
      case Writes::Time: {
        const std::string_view time = text(row.name);
        if (auto t = adifTime(time))
          w.field(row.name, *t, kTime);
        else
          w.unmapped(row.name, time, {"is not a time"});
        break;
      }
      case Writes::FreqAndBand:
        writeBandAndFrequency(w, r);
        break;
      case Writes::Mode:
        writeMode(w, r);
        break;
      case Writes::Qsl:
        writeQsl(w, row.name, w.upperCase(text(row.name)));
        break;
      case Writes::Address:
        writeAddress(w, r);
        break;
      case Writes::Power:
        writePower(w, row.name, text(row.name));
        break;
      case Writes::TenTen: {
        const std::string_view tenTen = text(row.name);
        if (isPositiveInteger(tenTen))
          w.field(row.name, tenTen);
        else
          w.unmapped(row.name, tenTen, {"is not a ten/ten number"});
        break;
      }
      case Writes::StationCall:
        w.field(row.name, stationCall);
        break;
      case Writes::Own:
        w.app(row.name, text(twinName(row.field)));
        break;
    }
  }

  if (!w.has(kCall) || !w.has(kDate) || !w.has(kTime) || !w.has(kBand | kFreq) || !w.has(kMode)) {
    std::string& what = w.slot();
    auto require = [&](bool there, std::string_view name) {
      if (there) return;
      what += what.empty() ? "without " : ", ";
      what += name;
    };
    require(w.has(kCall), "CALL");
    require(w.has(kDate), "QSO_DATE");
    require(w.has(kTime), "TIME_ON");
    require(w.has(kBand | kFreq), "BAND or FREQ");
    require(w.has(kMode), "MODE");
    what += ": some programs will not import this contact";
    w.warn(what);
  }
}

}  // namespace

void ExportSummary::note(std::string line) {
  if (keepsNotes())
    notes.push_back(std::move(line));
  else
    ++notesNotKept;
}

AdiWriter::AdiWriter(const StationRecord& station, ExportSummary& summary)
    : summary_(summary), scratch_(std::make_unique<Scratch>()) {
  stationCallUnknown_ = appendAscii(std::string_view(station.CallSign.data(), station.CallSign.size()), stationCall_);
}

AdiWriter::~AdiWriter() = default;

std::string_view AdiWriter::text() const { return scratch_->out.view(); }
void AdiWriter::taken() { scratch_->out.clear(); }

void AdiWriter::header(std::string_view programVersion, std::string_view createdTimestamp) {
  Bytes& out = scratch_->out;
  out.add("QSOPAD log, exported as ADIF");
  out.add(kEol);
  const std::pair<std::string_view, std::string_view> fields[] = {{"ADIF_VER", kAdifVersion},
                                                                  {"PROGRAMID", kProgramId},
                                                                  {"PROGRAMVERSION", programVersion},
                                                                  {"CREATED_TIMESTAMP", createdTimestamp}};
  for (const auto& [name, value] : fields) {
    put(out, {}, name, {value}, kEol);
  }
  out.add("<EOH>");
  out.add(kEol);
}

bool AdiWriter::isEmpty(const LogRecord& record) { return adif::isEmpty(record); }

void AdiWriter::write(int logNumber, const LogRecord& record, const OperatingRecord* setup) {
  ContactWriter w(logNumber, *scratch_, summary_);
  if (extras_ && !extras_->empty()) {
    extras_->of(logNumber, record, scratch_->kept);
    if (!scratch_->kept.empty()) w.keep(scratch_->kept, record, setup);
  }
  writeContact(w, record, setup, stationCall_, logNumber);
  if (added_) {
    addedFields_.clear();
    added_(record, addedFields_);
    // A field kept beside the log with the same name came with the contact
    // (its LoTW confirmation, the program it was logged in): it wins.
    auto kept = [&](std::string_view name) {
      if (!extras_ || extras_->empty()) return false;
      for (const ExtraField& x : scratch_->kept)
        if (sameName(x.name, name)) return true;
      return false;
    };
    for (const AddedField& f : addedFields_)
      if (!kept(f.name)) w.field(f.name, f.value);
  }
  w.finish();
  ++summary_.exported;
}

void AdiWriter::finish() {
  if (summary_.exported > 0 && stationCallUnknown_ > 0) {
    ++summary_.warnings;
    summary_.note("DataSet.dat: STATION_CALLSIGN: characters without an ASCII form written as ?");
  }
  if (summary_.exported > 0 && stationCall_.empty()) {
    ++summary_.warnings;
    summary_.note("DataSet.dat holds no call sign: STATION_CALLSIGN left out");
  }
}

std::string exportAdi(const ExportInput& in, ExportSummary& summary) {
  AdiWriter writer(in.station, summary);
  writer.header(in.programVersion, in.createdTimestamp);
  for (size_t i = 0; i < in.log.size(); ++i) {
    const LogRecord& r = in.log[i];
    const int setupNumber = r.OperatingRecordNumber.get();
    const OperatingRecord* setup = setupNumber >= 1 && static_cast<size_t>(setupNumber) <= in.setups.size()
                                       ? &in.setups[static_cast<size_t>(setupNumber - 1)]
                                       : nullptr;
    writer.entry(static_cast<int>(i + 1), r, setup);
  }
  writer.finish();
  return std::string(writer.text());
}

}  // namespace qsopad::adif
