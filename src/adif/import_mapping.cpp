#include "adif/import_mapping.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "adif/adif_tables.h"
#include "adif/adif_values.h"
#include "adif/ascii_text.h"
#include "adif/field_table.h"
#include "base/ascii.h"
#include "base/calendar.h"
#include "base/cp437.h"
#include "loga/band_step.h"

namespace qsopad::adif {

namespace {

// A field the import reads, as an index: each row of the field table
// twice, its ADIF name and its APP_QSOPAD_ twin. Where a record has the
// twin, it holds the stored text itself and wins over ADIF's field.
using F = int;
constexpr F own(Field f) { return static_cast<F>(f) * 2; }
constexpr F kept(Field f) { return own(f) + 1; }
constexpr F kFields = static_cast<F>(kFieldCount) * 2;
constexpr F kNoField = -1;

constexpr F Call = own(Field::Call), QsoDate = own(Field::QsoDate), TimeOn = own(Field::TimeOn),
            Freq = own(Field::Freq), Band = own(Field::Band), Mode = own(Field::Mode), Submode = own(Field::Submode),
            Qth = own(Field::Qth), State = own(Field::State), Address = own(Field::Address),
            Comment = own(Field::Comment), Notes = own(Field::Notes), MyName = own(Field::MyName),
            QslRcvd = own(Field::QslRcvd);
constexpr F LogNumber = kept(Field::LogNumber), KeptQsoDate = kept(Field::QsoDate), KeptTimeOn = kept(Field::TimeOn),
            KeptBand = kept(Field::Band), KeptMode = kept(Field::Mode), KeptState = kept(Field::State);

// The name a record gives the field.
std::string name(F f) {
  const FieldRow& row = kFieldRows[static_cast<size_t>(f / 2)];
  return f % 2 ? std::string(kAppPrefix) + std::string(row.name) : std::string(row.name);
}

enum class Kind { Text, Number, Qsl };

// The index of a field name, in any case; kNoField for the rest. A file
// names the same fields record after record: each name is looked up once.
F fieldIndex(std::string_view n) {
  thread_local RememberedNames names;
  const auto named = names.get(n);
  if (!named) return kNoField;
  return named->twin ? kept(named->field) : own(named->field);
}

// Whether a byte is one of `mask`'s, the bits of the bytes below 64.
template <uint64_t mask>
bool anyOf(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 64 && ((mask >> u) & 1) != 0;
}
template <uint64_t mask>
std::string_view trimmedOf(std::string_view s) {
  while (!s.empty() && anyOf<mask>(s.front())) s.remove_prefix(1);
  while (!s.empty() && anyOf<mask>(s.back())) s.remove_suffix(1);
  return s;
}
constexpr uint64_t kBlanks = uint64_t{1} << ' ' | uint64_t{1} << '\t' | uint64_t{1} << '\r' | uint64_t{1} << '\n';

// Without what pads a value or a record's field: blanks, line ends and NULs.
std::string_view trim(std::string_view s) { return trimmedOf<kBlanks | 1>(s); }

// A value without the blanks and line ends around it. A NUL is no blank
// here: it is a character the log cannot show.
std::string_view trimBlanks(std::string_view s) { return trimmedOf<kBlanks>(s); }

// A value as the log keeps text, into `out`: in its character set, upper
// case, the blanks around it gone; line ends become blanks but in a
// multi-line field. `unknown` counts the characters the log cannot show,
// stored as ?. Nothing it does makes the text longer.
// Eight bytes at a time: whether all are printable ASCII (0x20 to 0x7E),
// and the same with their small letters made capitals. No byte's sum or
// difference carries into the next but where a byte fails the test.
constexpr uint64_t kEachByte = 0x0101010101010101u, kHighBits = 0x8080808080808080u;
constexpr uint64_t kSpaces = 0x20 * kEachByte;
bool printableWord(uint64_t w) {
  const uint64_t belowBlank = (w - 0x20 * kEachByte) & ~w;
  const uint64_t del = w ^ (0x7F * kEachByte);
  return ((w | belowBlank | ((del - kEachByte) & ~del)) & kHighBits) == 0;
}
uint64_t upperWord(uint64_t w) {
  const uint64_t fromA = w + (0x80 - 'a') * kEachByte, pastZ = w + (0x80 - 'z' - 1) * kEachByte;
  return w ^ (((fromA & ~pastZ) & kHighBits) >> 2);
}

// The rest of a value from byte i on, a byte at a time, into `o` after
// the text so far from `begin`: line ends, tabs and the code page's
// letters are here.
[[gnu::noinline]] size_t logTextFrom(std::string_view v, size_t i, bool multiline, int& unknown, char* const begin,
                                     char* o) {
  for (; i < v.size(); ++i) {
    const auto byte = static_cast<unsigned char>(v[i]);
    if (byte - 0x20u < 0x5Fu) {  // printable ASCII, the most of any value
      *o++ = static_cast<char>(byte - ((static_cast<unsigned>(byte) - 'a' < 26u) << 5));
    } else if (byte == '\r' || byte == '\n') {
      if (multiline)
        *o++ = static_cast<char>(byte);
      else if (o == begin || o[-1] != ' ')
        *o++ = ' ';
    } else if (byte == '\t') {
      *o++ = ' ';
    } else {
      char32_t ch = byte;
      size_t length = 1;
      if (byte >= 0x80 && !cp437::utf8At(v, i, ch, length)) ch = byte, length = 1;
      const auto cp = byte >= 0x80 ? cp437::fromUnicode(ch) : std::nullopt;
      if (cp && *cp >= 0x80) {
        *o++ = static_cast<char>(*cp);
      } else {
        *o++ = '?';
        ++unknown;
      }
      i += length - 1;
    }
  }
  return static_cast<size_t>(o - begin);
}

// `out` has room for the value and a word more; the text's length.
inline size_t logText(std::string_view value, bool multiline, int& unknown, char* out) {
  const std::string_view v = trimBlanks(value);
  char* o = out;
  // Printable ASCII, the most of any value, a word at a time; the word
  // past the end of the value is padded with blanks.
  for (size_t i = 0; i < v.size(); i += sizeof(uint64_t)) {
    const size_t n = std::min(v.size() - i, sizeof(uint64_t));
    uint64_t w = kSpaces;
    if constexpr (std::endian::native == std::endian::little)
      w = wordOf(v.data() + i, n) | (n < sizeof w ? kSpaces << (n * 8) : 0);
    else
      std::memcpy(&w, v.data() + i, n);
    if (!printableWord(w)) return logTextFrom(v, i, multiline, unknown, out, o);
    w = upperWord(w);
    std::memcpy(o, &w, sizeof w);
    o += n;
  }
  return static_cast<size_t>(o - out);
}

void logText(std::string_view value, bool multiline, int& unknown, std::string& out) {
  out.resize(value.size() + sizeof(uint64_t));
  out.resize(logText(value, multiline, unknown, out.data()));
}

// A value cut to a field of `width` characters; a number too long loses
// the zeros that end its fraction before anything is cut. `cut` tells
// whether it was cut.
std::string_view fitted(std::string_view value, size_t width, Kind kind, bool& cut) {
  if (kind == Kind::Number && value.size() > width && value.find('.') != std::string_view::npos) {
    while (value.back() == '0') value.remove_suffix(1);
    if (value.back() == '.') value.remove_suffix(1);
  }
  cut = value.size() > width;
  return cut ? value.substr(0, width) : value;
}

Kind kindOf(const FieldRow& row) {
  return row.reads == Reads::Number ? Kind::Number : row.reads == Reads::Qsl ? Kind::Qsl : Kind::Text;
}

bool goesStraightIn(const FieldRow& row) {
  return row.reads == Reads::Plain || row.reads == Reads::Number || row.reads == Reads::Qsl;
}

// The rows that go straight into their field, the contact's before the
// set-up's; and the contact and set-up as a record without any of them
// stores them, every such field blank.
struct StraightRows {
  std::array<const FieldRow*, kFieldCount> rows{};
  size_t count = 0;
  LogRecord contact{};
  OperatingRecord setup{};
};

const StraightRows& straightRows() {
  static const StraightRows rows = [] {
    StraightRows r;
    for (const Into into : {Into::Contact, Into::SetUp})
      for (const FieldRow& row : kFieldRows)
        if (row.into == into && goesStraightIn(row)) {
          r.rows[r.count++] = &row;
          char* const record =
              into == Into::Contact ? reinterpret_cast<char*>(&r.contact) : reinterpret_cast<char*>(&r.setup);
          std::memset(record + row.offset, ' ', row.width);
        }
    return r;
  }();
  return rows;
}

// What the mapping of one record leaves behind for the next to use again,
// so that a record costs no allocation: the texts made of its values, and
// lists of its fields.
struct MapperScratch {
  std::vector<char> texts;  // room for every value of a record, and a word more for each
  std::vector<const AdiField*> foreign, kept;
  std::vector<std::string_view> passedOver;
};

class RecordMapper {
 public:
  RecordMapper(const AdiRecord& record, const StationRecord& profile, std::vector<std::string>& notes,
               MapperScratch& scratch)
      : profile_(profile), notes_(notes), foreign_(scratch.foreign), kept_(scratch.kept),
        passedOver_(scratch.passedOver) {
    foreign_.clear();
    passedOver_.clear();
    size_t room = 0;
    for (const AdiField& f : record.fields) {
      room += f.value.size() + sizeof(uint64_t);
      const F id = fieldIndex(f.name);
      if (f.value.empty() || (anyOf<kBlanks | 1>(f.value.front()) && trim(f.value).empty())) {
        passedOver_.push_back(f.name);
        continue;
      }
      if (id == kNoField) {
        foreign_.push_back(&f);
        continue;
      }
      if (given_[id]) foreign_.push_back(given_[id]);  // given twice: the last is stored, the first kept
      given_[id] = &f;
    }
    // A record the export wrote always has its log number: what it leaves
    // out was blank in the log, and is not filled in from elsewhere.
    own_ = has(LogNumber);
    if (scratch.texts.size() < room) scratch.texts.resize(room);
    room_ = scratch.texts.data();
  }

  // False for a record that is no contact; `out`'s room is used again.
  bool run(ImportedContact& out) {
    const StraightRows& straight = straightRows();
    out.contact = straight.contact;
    out.setup = straight.setup;
    out.extras.clear();
    out.passedOver.clear();
    out.whenGiven = false;
    if (!dateAndTime(out.contact)) return false;
    for (size_t i = 0; i < straight.count; ++i) plain(*straight.rows[i], out);
    band(out.contact);
    mode(out.contact);
    addressAndZip(out.contact);
    comments(out.contact);
    setUp(out);
    keep(out);
    // 20231105 and 1432 come back from the log as they went in, 1432 as 143200.
    if (dateGiven_.size() == 8 && !timeGiven_.empty()) {
      std::memcpy(out.when.data(), dateGiven_.data(), 8);
      std::memcpy(out.when.data() + 8, timeGiven_.data(), timeGiven_.size());
      if (timeGiven_.size() == 4) std::memcpy(out.when.data() + 12, "00", 2);
      out.whenGiven = true;
    }
    return true;
  }

 private:
  bool has(F f) const { return given_[f] != nullptr; }
  void note(const std::string& what) { notes_.push_back(what); }

  // A value as the log keeps text: in its character set, upper case, the
  // blanks around it gone; line ends become blanks but in ADDRESS. Made
  // once for each field, so that a character the log cannot show is noted
  // once.
  std::string_view text(F f) {
    if (made_[f]) return text_[f];
    made_[f] = true;
    int unknown = 0;
    text_[f] = std::string_view(room_, logText(given_[f]->value, f == Address, unknown, room_));
    room_ += text_[f].size() + sizeof(uint64_t);
    if (unknown > 0) {
      lost_[f] = true;
      note(name(f) + ": " + std::to_string(unknown) + (unknown == 1 ? " character" : " characters") +
           " the log cannot show stored as ?");
    }
    return text_[f];
  }

  // The value of a field the log holds in `width` characters: a number too
  // long loses the zeros that end its fraction before anything is cut; a
  // cut is noted.
  std::string_view fit(F f, std::string_view value, size_t width, Kind kind) {
    if (value.size() <= width) return value;  // as most values do
    return fitLonger(f, value, width, kind);
  }
  [[gnu::noinline]] std::string_view fitLonger(F f, std::string_view value, size_t width, Kind kind) {
    bool cut = false;
    const std::string_view kept = fitted(value, width, kind, cut);
    if (cut) {
      lost_[f] = true;
      note(name(f) + " cut to its first " + std::to_string(width) + " characters: \"" + shown(value) + "\"");
    }
    return kept;
  }
  static std::string shown(std::string_view v) {
    return v.size() > 70 ? std::string(v.substr(0, 67)) + "..." : std::string(v);
  }

  // Every field the record cannot hold, or holds only cut or changed,
  // with its name and value as given, in the order of the file; the
  // APP_QSOPAD_ fields are the export's own and are read, not kept.
  void keep(ImportedContact& out) {
    std::vector<const AdiField*>& kept = kept_;
    kept.assign(foreign_.begin(), foreign_.end());
    for (F f = 0; f < kFields; f += 2)
      if (given_[f] && (lost_[f] || !made_[f]) && !theProfiles(f)) kept.push_back(given_[f]);
    std::sort(kept.begin(), kept.end());
    for (const AdiField* f : kept) out.extras.push_back({f->name, f->value});
    out.passedOver.assign(passedOver_.begin(), passedOver_.end());
  }

  // The station's call as the profile has it, which the export writes
  // for every contact anyway.
  bool theProfiles(F f) const {
    return f == own(Field::StationCallsign) &&
           upper(trim(given_[f]->value)) ==
               upper(toAscii(std::string_view(profile_.CallSign.data(), sizeof profile_.CallSign)).text);
  }

  // Both are needed, as the log's search and listings rely on them; the
  // two-digit years of the log hold 1969 to 2068.
  bool dateAndTime(LogRecord& r) {
    std::string missing;
    if (!has(Call) || !(has(QsoDate) || has(KeptQsoDate)) || !(has(TimeOn) || has(KeptTimeOn)))
      for (const auto& [field, kept] : {std::pair{Call, kNoField}, {QsoDate, KeptQsoDate}, {TimeOn, KeptTimeOn}})
        if (!has(field) && (kept == kNoField || !has(kept)))
          missing += (missing.empty() ? "no " : ", no ") + name(field);
    if (!missing.empty()) {
      note(missing + ": skipped");
      return false;
    }
    if (has(KeptQsoDate)) {
      setText(r.Date, fit(KeptQsoDate, text(KeptQsoDate), sizeof r.Date, Kind::Text));
    } else if (std::string why; logDate(text(QsoDate), r.Date, why)) {
      dateGiven_ = text(QsoDate);
    } else {
      note("QSO_DATE " + why + ": skipped");
      return false;
    }
    if (has(KeptTimeOn)) {
      setText(r.UtcTime, fit(KeptTimeOn, text(KeptTimeOn), sizeof r.UtcTime, Kind::Text));
    } else if (logTime(text(TimeOn), r.UtcTime)) {
      timeGiven_ = text(TimeOn);
    } else {
      note("TIME_ON \"" + shown(text(TimeOn)) + "\" is not a time (HHMM or HHMMSS): skipped");
      return false;
    }
    return true;
  }

  static char* two(char* out, int v) {
    *out++ = static_cast<char>('0' + v / 10);
    *out++ = static_cast<char>('0' + v % 10);
    return out;
  }
  // A number of one or two digits, as written without a leading zero.
  static char* digitsOf(char* out, int v) { return v < 10 ? (*out++ = static_cast<char>('0' + v), out) : two(out, v); }
  static bool digits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  }
  static int number(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
  }

  // YYYYMMDD as the clock writes dates: 20231105 is 11-5-23. False, with
  // `why`, for anything else.
  template <size_t N>
  static bool logDate(std::string_view d, Text<N>& into, std::string& why) {
    const bool isDate = d.size() == 8 && digits(d);
    const int year = isDate ? number(d.substr(0, 4)) : 0, month = isDate ? number(d.substr(4, 2)) : 0,
              day = isDate ? number(d.substr(6, 2)) : 0;
    if (!isDate || !validDate(year, month, day)) {
      why = "\"" + shown(d) + "\" is not a date (YYYYMMDD)";
      return false;
    }
    if (year < 1969 || year > 2068) {
      why = std::string(d) + " lies outside 1969-2068, the years the log's two-digit years hold";
      return false;
    }
    char out[8];
    char* end = two(out, month);
    *end++ = '-';
    end = digitsOf(end, day);
    *end++ = '-';
    end = two(end, year % 100);
    setText(into, std::string_view(out, static_cast<size_t>(end - out)));
    return true;
  }

  // HHMM or HHMMSS as the clock writes times: 1432 is 14:32:00. A time the
  // export wrote as HHMM was typed without seconds, and comes back so.
  template <size_t N>
  bool logTime(std::string_view t, Text<N>& into) const {
    if ((t.size() != 4 && t.size() != 6) || !digits(t)) return false;
    const int hour = number(t.substr(0, 2)), minute = number(t.substr(2, 2));
    const int second = t.size() == 6 ? number(t.substr(4, 2)) : 0;
    if (hour > 23 || minute > 59 || second > 59) return false;
    char out[8];
    char* end = digitsOf(out, hour);
    *end++ = ':';
    end = two(end, minute);
    if (t.size() == 6 || !own_) {
      *end++ = ':';
      end = two(end, second);
    }
    setText(into, std::string_view(out, static_cast<size_t>(end - out)));
    return true;
  }

  // A row that goes straight into its field, which is blank until then.
  void plain(const FieldRow& row, ImportedContact& out) {
    const F adif = row.twin == Twin::Only ? kept(row.field) : own(row.field);
    const F from = row.twin == Twin::Kept && has(kept(row.field)) ? kept(row.field) : adif;
    if (!has(from)) return;
    const Kind kind = kindOf(row);
    std::string_view v = fit(from, text(from), row.width, kind);
    // "D" in QSL received marks a deleted entry; a QSL status never does.
    if (kind == Kind::Qsl && adif == QslRcvd && v == "D") {
      lost_[from] = true;
      note(name(from) + " \"D\" would mark the contact deleted: left blank");
      v = {};
    }
    char* const field =
        (row.into == Into::Contact ? reinterpret_cast<char*>(&out.contact) : reinterpret_cast<char*>(&out.setup)) +
        row.offset;
    if (!v.empty()) std::memcpy(field, v.data(), std::min<size_t>(row.width, v.size()));
  }

  // BAND by the export's band table read backwards; without BAND, the band
  // step's own table gives it from the frequency, as for a typed contact.
  void band(LogRecord& r) {
    std::string_view code;
    if (has(KeptBand)) {
      code = fit(KeptBand, text(KeptBand), sizeof r.Band, Kind::Text);
    } else if (has(Band)) {
      const std::string_view name = text(Band);
      if (const AdifBand* b = findBand(name)) {
        code = logCodeOf(*b);
        // UHF comes back as this band only where the frequency says so.
        auto frequencyIsNot = [&] {
          const auto f = adifNumber(trim(std::string_view(r.Frequency.data(), sizeof r.Frequency)));
          return !f || bandOfFrequency(f->value) != b;
        };
        lost_[Band] = code.empty() || (code == "UHF" && frequencyIsNot());
        if (code.empty())
          note("BAND " + std::string(b->name) + " has no band code in the log: left blank");
        else if (code == "UHF" && !isUhfBand(*b))
          note("BAND " + std::string(b->name) + " stored as UHF, the log's highest band");
      } else {
        lost_[Band] = true;
        note("BAND \"" + shown(name) + "\" is not an ADIF band: left blank");
      }
    } else if (!own_ && has(Freq)) {
      if (const BandRow* row = bandFor(frequencyValue(text(Freq)))) code = row->code;
    }
    setText(r.Band, code);
  }

  // MODE and SUBMODE to the three characters that the export files under
  // the same pair; a pair no three characters stand for keeps its mode
  // where the log has a form for it, and is cut otherwise.
  void mode(LogRecord& r) {
    std::string_view typed;
    if (has(KeptMode)) {
      typed = fit(KeptMode, text(KeptMode), sizeof r.Mode, Kind::Text);
    } else if (has(Mode) || has(Submode)) {
      const std::string_view mode = has(Mode) ? text(Mode) : std::string_view(),
                             sub = has(Submode) ? text(Submode) : std::string_view();
      const ModeRow* row = findModeOf(mode, sub);
      auto pair = [&] {
        return "MODE " + std::string(mode.empty() ? "-" : mode) + (sub.empty() ? "" : " SUBMODE " + std::string(sub));
      };
      if (row) {
        typed = row->typed;
      } else if (const ModeRow* ofMode = sub.empty() || mode.empty() ? nullptr : findModeOf(mode, "")) {
        typed = ofMode->typed;
        lost_[Submode] = true;
        note(pair() + " stored as " + std::string(typed) + ": the submode has no form in the log");
      } else {
        typed = sub.empty() ? mode : sub;
        if (typed.size() > sizeof r.Mode) {
          lost_[Mode] = lost_[Submode] = true;
          typed = typed.substr(0, sizeof r.Mode);
          note(pair() + " cut to " + std::string(typed));
        }
      }
    }
    setText(r.Mode, typed);
  }

  // ADDRESS as the export writes it: the street, then a line of the city,
  // the state and the zip. Given the city (QTH) and the state, the zip is
  // what the last line holds after them; the lines before it are the street.
  void addressAndZip(LogRecord& r) {
    if (!has(Address)) {
      setText(r.Address, "");
      setText(r.Zip, "");
      return;
    }
    const std::string_view all = text(Address);
    std::vector<std::string> lines;
    for (size_t at = 0; at <= all.size();) {
      size_t end = all.find_first_of("\r\n", at);
      if (end == std::string::npos) end = all.size();
      if (const std::string_view line = trim(std::string_view(all).substr(at, end - at)); !line.empty())
        lines.emplace_back(line);
      at = end + 1;
    }
    const std::string city(has(Qth) ? text(Qth) : std::string_view());
    const F stateField = has(KeptState) ? KeptState : State;
    const std::string state(has(stateField) ? text(stateField) : std::string_view());
    std::string zip;
    bool lastIsCity = false;
    if (!lines.empty()) {
      const std::string& last = lines.back();
      const std::string alone = city + (!city.empty() && !state.empty() ? ", " : "") + state;
      const std::string before = city + (city.empty() ? "" : ", ") + state + (state.empty() ? "" : " ");
      if (!alone.empty() && last == alone) {
        lastIsCity = true;
      } else if (last.size() > before.size() && last.compare(0, before.size(), before) == 0) {
        // Without city and state a last line is a zip only below a street,
        // and only as long as a zip can be.
        lastIsCity = !before.empty() || (lines.size() > 1 && last.size() <= sizeof r.Zip);
        if (lastIsCity) zip = last.substr(before.size());
      }
    }
    if (lastIsCity) lines.pop_back();
    std::string street;
    for (const std::string& line : lines) street += (street.empty() ? "" : ", ") + line;
    setText(r.Address, fit(Address, street, sizeof r.Address, Kind::Text));
    if (zip.size() > sizeof r.Zip) {
      lost_[Address] = true;
      note("the zip in ADDRESS cut to its first " + std::to_string(sizeof r.Zip) + " characters: \"" + zip + "\"");
      zip.resize(sizeof r.Zip);
    }
    setText(r.Zip, zip);
  }

  void comments(LogRecord& r) {
    const F from = has(Comment) ? Comment : Notes;
    setText(r.Comments, has(from) ? fit(from, text(from), sizeof r.Comments, Kind::Text) : std::string_view());
  }

  // The set-up as the band step would make it for this contact, from the
  // record's own station fields; the profile's owner is the operator where
  // another program's record names none.
  void setUp(ImportedContact& out) {
    OperatingRecord& s = out.setup;
    if (has(MyName))
      setText(s.Operator, fit(MyName, text(MyName), sizeof s.Operator, Kind::Text));
    else if (!own_)
      setText(s.Operator, trim(std::string_view(profile_.OwnerName.data(), sizeof profile_.OwnerName)));
    else
      setText(s.Operator, "");
    s.Frequency = out.contact.Frequency;
    s.Band = out.contact.Band;
  }

  const StationRecord& profile_;
  std::vector<std::string>& notes_;
  std::array<std::string_view, kFields> text_;  // made where made_ says so, in room_ before it
  char* room_ = nullptr;
  std::array<bool, kFields> made_{};
  std::array<bool, kFields> lost_{};  // stored cut or changed, or not at all
  std::array<const AdiField*, kFields> given_{};
  std::vector<const AdiField*>& foreign_;  // fields of names the table does not hold
  std::vector<const AdiField*>& kept_;
  std::vector<std::string_view>& passedOver_;
  std::string_view dateGiven_, timeGiven_;  // as read, where they were ADIF's own
  bool own_ = false;
};

}  // namespace

bool importRecord(const AdiRecord& record, const StationRecord& profile, std::vector<std::string>& notes,
                  ImportedContact& out) {
  thread_local MapperScratch scratch;
  return RecordMapper(record, profile, notes, scratch).run(out);
}

std::optional<ImportedContact> importRecord(const AdiRecord& record, const StationRecord& profile,
                                            std::vector<std::string>& notes) {
  ImportedContact out;
  if (!importRecord(record, profile, notes, out)) return std::nullopt;
  return out;
}

std::optional<std::string_view> storedText(Field field, std::string_view value) {
  const FieldRow& row = rowOf(field);
  const bool plain =
      goesStraightIn(row) || field == Field::Comment || field == Field::MyName || field == Field::Address;
  if (!plain || row.into == Into::Elsewhere) return std::nullopt;
  int unknown = 0;
  thread_local std::string text;  // its room used again, call after call
  logText(value, false, unknown, text);
  bool cut = false;
  text.resize(fitted(text, row.width, kindOf(row), cut).size());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

namespace {

// The key of `r`, with the date and time as the key has them where they
// are known already.
void keyOf(const LogRecord& r, const std::array<char, 14>* when, std::string& key) {
  auto add = [&](std::string_view text) {
    const size_t at = key.size();
    key.resize(at + text.size());
    char* p = key.data() + at;
    for (char c : text) *p++ = upperChar(c);
  };
  auto field = [](const auto& f) { return trim(std::string_view(f.data(), f.size())); };
  key.clear();
  add(field(r.HisCall));
  key += '\x1f';
  if (when) {
    key.append(when->data(), 8);
    key += '\x1f';
    key.append(when->data() + 8, 6);
  } else {
    const std::string_view date = field(r.Date), time = field(r.UtcTime);
    // Case changes no digit and no separator: the date and time mean the
    // same in the case typed.
    if (char d[8]; adifDateInto(date, d))
      key.append(d, sizeof d);
    else
      add(date);
    key += '\x1f';
    if (char t[6]; const size_t n = adifTimeInto(time, t)) {
      key.append(t, n);
      if (n == 4) key += "00";
    } else {
      add(time);
    }
  }
  key += '\x1f';
  add(field(r.Band));
  key += '\x1f';
  add(field(r.Mode));
}

}  // namespace

void duplicateKey(const LogRecord& r, std::string& key) { keyOf(r, nullptr, key); }

void duplicateKey(const ImportedContact& c, std::string& key) {
  keyOf(c.contact, c.whenGiven ? &c.when : nullptr, key);
}

std::string duplicateKey(const LogRecord& r) {
  std::string key;
  duplicateKey(r, key);
  return key;
}

}  // namespace qsopad::adif
