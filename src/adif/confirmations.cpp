/*
 * Matches the records of a confirmation report with the log's contacts and works out what each
 * contact would gain, as a plan that leaves the log itself unchanged. The keyOf overloads reduce
 * both sides to a Key; planMerge finds candidates by call, lets matches judge them, and accepts a
 * record only if exactly one contact fits. What a contact gains is gathered over the whole report
 * and put into the plan's frame at the end. A LoTW report has its closing tag cut off before
 * reading and its QSL fields stored under LoTW's own names.
 */
#include "adif/confirmations.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "adif/adif_tables.h"
#include "adif/adif_values.h"
#include "adif/import_reader.h"
#include "base/ascii.h"
#include "base/calendar.h"

namespace qsopad::adif {

namespace {

// Blanks and line ends around a value, and the NULs of a field never
// written after it.
constexpr std::string_view kBlanks = " \t\r\n";
// The length is given because a string_view made from the bare literal would end before the NUL.
constexpr std::string_view kBlanksAndNul{" \t\r\n\0", 5};

// Trims in two steps because padding can hide blanks: in "AB  " followed by NULs the first step
// stops at the NULs, and the second takes NULs and blanks together.
std::string upperTrimmed(std::string_view s) { return upper(trimmedRight(trimmed(s, kBlanks), kBlanksAndNul)); }

template <size_t N>
std::string fieldText(const Text<N>& f) {
  return upperTrimmed(std::string_view(f.data(), N));
}

// Seconds since 1970 of an ADIF date (YYYYMMDD) and time (HHMM or HHMMSS).
std::optional<long> secondsOf(std::string_view date, std::string_view time) {
  auto digits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // The digit test comes before any stoi, which would throw on other text. A time of four digits
  // counts as second 0.
  if (date.size() != 8 || !digits(date) || (time.size() != 4 && time.size() != 6) || !digits(time)) return std::nullopt;
  auto n = [](std::string_view s) { return std::stoi(std::string(s)); };
  return daysFromCivil(n(date.substr(0, 4)), n(date.substr(4, 2)), n(date.substr(6, 2))) * 86400 +
         n(time.substr(0, 2)) * 3600 + n(time.substr(2, 2)) * 60 + (time.size() == 6 ? n(time.substr(4, 2)) : 0);
}

// The groups in which a confirmation matches a contact of another mode
// of the same kind.
enum class Group { Cw, Phone, Image, Data };
// Expects ADIF's mode names. Whatever is not listed counts as data, an unknown or empty mode
// included, so RTTY and FT8 fall into one group.
Group groupOf(std::string_view mode) {
  if (mode == "CW") return Group::Cw;
  if (mode == "SSB" || mode == "AM" || mode == "FM" || mode == "DIGITALVOICE" || mode == "VOI") return Group::Phone;
  if (mode == "ATV" || mode == "SSTV" || mode == "FAX") return Group::Image;
  return Group::Data;
}

// A contact as a confirmation is matched against it.
struct Key {
  // A Key left as made has no call, band or time, and matches() refuses it.
  std::string call, mode;
  const AdifBand* band = nullptr;
  bool uhf = false;  // the log's "UHF": any band from 220 MHz up
  std::optional<long> seconds;
};

Key keyOf(const LogRecord& r) {
  Key k;
  k.call = fieldText(r.HisCall);
  const std::string typed = fieldText(r.Mode);
  const ModeRow* row = findMode(typed);
  // The typed mode is replaced by the ADIF mode it belongs to, so that it can equal the report's;
  // a text findMode does not know is compared as typed.
  k.mode = row ? std::string(row->mode) : typed;
  const std::string code = fieldText(r.Band);
  k.band = bandOfCode(code);
  // "UHF" covers several bands. A frequency on one of them settles which; without one the contact
  // stays open to each UHF band a report may name.
  if (code == "UHF") {
    const auto f = adifNumber(fieldText(r.Frequency));
    const AdifBand* ofFreq = f ? bandOfFrequency(f->value) : nullptr;
    if (ofFreq && isUhfBand(*ofFreq))
      k.band = ofFreq;
    else
      k.uhf = true;
  }
  const auto date = adifDate(fieldText(r.Date));
  const auto time = adifTime(fieldText(r.UtcTime));
  if (date && time) k.seconds = secondsOf(*date, *time);
  return k;
}

bool matches(const Key& contact, const Key& report) {
  if (contact.call != report.call || !contact.seconds || !report.seconds) return false;
  // The difference may be up to 1800 seconds, the limit included. Since seconds count on across
  // days, 23:50 and 00:10 of the next day are 1200 apart and still match.
  if (std::labs(*contact.seconds - *report.seconds) > 30 * 60) return false;
  if (!report.band) return false;
  // Bands are compared by address, so both keys must point into the same band table. A contact
  // with no known band, unless it is "UHF", matches nothing, as report.band is not null here.
  if (contact.uhf ? !isUhfBand(*report.band) : contact.band != report.band) return false;
  return contact.mode == report.mode || groupOf(contact.mode) == groupOf(report.mode);
}

// The first field of that name counts. A missing field and an empty one look alike to the callers,
// and the view holds only until the record is read anew.
std::string_view valueOf(const AdiRecord& r, std::string_view name) {
  for (const AdiField& f : r.fields)
    if (sameName(f.name, name)) return f.value;
  return {};
}

// The report's record as its own fields give it.
Key keyOf(const AdiRecord& r) {
  Key k;
  k.call = upperTrimmed(valueOf(r, "CALL"));
  const std::string mode = upperTrimmed(valueOf(r, "MODE"));
  k.mode = mode;
  k.band = findBand(upperTrimmed(valueOf(r, "BAND")));
  // FREQ is a second choice, used only when BAND is missing or names no known band.
  if (!k.band) {
    if (const auto f = adifNumber(upperTrimmed(valueOf(r, "FREQ")))) k.band = bandOfFrequency(f->value);
  }
  k.seconds = secondsOf(upperTrimmed(valueOf(r, "QSO_DATE")), upperTrimmed(valueOf(r, "TIME_ON")));
  return k;
}

// A confirmation service's own QSL field: EQSL_QSL_RCVD, LOTW_QSLRDATE,
// ...; the paper card's QSL_RCVD and the like are not.
bool isServiceQslField(std::string_view name) {
  const std::string n = upper(name);
  static constexpr std::string_view kEnds[] = {"_QSL_RCVD", "_QSL_SENT", "_QSLRDATE", "_QSLSDATE", "_QSL_RCVD_VIA"};
  // The name must be longer than the ending, so a service's prefix has to stand before the
  // underscore: LOTW_QSL_RCVD passes, QSL_RCVD does not.
  for (std::string_view end : kEnds)
    if (n.size() > end.size() && n.compare(n.size() - end.size(), end.size(), end) == 0) return true;
  return false;
}

// A service's "confirmation received" field: LOTW_QSL_RCVD, EQSL_QSL_RCVD.
bool isReceived(std::string_view name) {
  constexpr std::string_view kEnd = "_QSL_RCVD";
  return name.size() > kEnd.size() && sameName(name.substr(name.size() - kEnd.size()), kEnd);
}

// The fields a report may fill in where the contact has none.
constexpr std::string_view kFilled[] = {"CNTY", "GRIDSQUARE", "CQZ", "ITUZ", "DXCC", "STATE"};
// The fields the match is made on.
constexpr std::string_view kMatchedOn[] = {"CALL", "BAND", "FREQ", "MODE", "SUBMODE", "QSO_DATE", "TIME_ON"};

std::string described(const AdiRecord& r) {
  std::string what = "record " + std::to_string(r.number) + " (line " + std::to_string(r.line) + "): ";
  for (std::string_view name : {"CALL", "QSO_DATE", "TIME_ON", "BAND", "MODE"}) {
    const std::string v = upperTrimmed(valueOf(r, name));
    what += v.empty() ? std::string("-") : v;
    what += ' ';
  }
  what.pop_back();
  return what;
}

}  // namespace

std::string_view withoutLotwEnd(std::string_view text) {
  static constexpr std::string_view kEnd = "<APP_LOTW_EOF>";
  // Blanks, line ends and the old end-of-file byte 0x1A may follow the tag. They are cut only
  // together with it; a text without the tag comes back whole.
  const size_t end = trimmedRight(text, " \t\r\n\x1a").size();
  if (end >= kEnd.size() && sameName(text.substr(end - kEnd.size(), kEnd.size()), kEnd))
    return text.substr(0, end - kEnd.size());
  return text;
}

namespace {

// Passes a source on less a closing <APP_LoTW_EOF>: the last kHeld bytes
// wait until the source ends, when that tag and what follows it are cut.
class LotwEndCut {
 public:
  explicit LotwEndCut(AdiReader::Source from) : from_(std::move(from)) {}
  // Reads ahead until kHeld bytes remain beyond what was asked for. With room for 4096 that means
  // at least 69632 bytes unsent, of which 4096 are handed out and the rest wait. A return of 0
  // tells a caller that gave room that the source is used up.
  size_t operator()(char* into, size_t room) {
    while (!ended_ && held_.size() - given_ < kHeld + room) {
      // Bytes already handed out are dropped a piece at a time, so the buffer stays small for a
      // long report without moving its contents on each call.
      if (given_ >= kPiece) {
        held_.erase(0, given_);
        given_ = 0;
      }
      const size_t had = held_.size();
      held_.resize(had + kPiece);
      const size_t got = from_(held_.data() + had, kPiece);
      // The source may give less than a full piece, so the buffer shrinks back to what arrived.
      held_.resize(had + got);
      if (got == 0) {
        ended_ = true;
        held_.resize(withoutLotwEnd(held_).size());
      }
    }
    // Cannot wrap while the source goes on, since the loop has just left at least kHeld + room
    // bytes unsent.
    const size_t ready = held_.size() - given_ - (ended_ ? 0 : kHeld);
    const size_t n = std::min(room, ready);
    std::copy_n(held_.data() + given_, n, into);
    given_ += n;
    return n;
  }

 private:
  static constexpr size_t kHeld = 64 * 1024, kPiece = 64 * 1024;
  AdiReader::Source from_;
  std::string held_;
  size_t given_ = 0;
  bool ended_ = false;
};

}  // namespace

AdiReader::Source withoutLotwEnd(AdiReader::Source from) { return LotwEndCut(std::move(from)); }

bool isLotwReport(std::string_view text) {
  // The header is what comes before the first field of a record: before <EOH>.
  const std::string head = upper(text.substr(0, std::min<size_t>(text.size(), 4096)));
  // Without an <EOH> in the first 4096 bytes the answer is no, so a LoTW tag further down, among
  // the records, does not decide it.
  const size_t eoh = head.find("<EOH>");
  return eoh != std::string::npos && head.substr(0, eoh).find("<APP_LOTW_") != std::string::npos;
}

MergePlan planMerge(std::string_view text, const std::vector<LogRecord>& log, const ExtraFields& extras, bool lotw) {
  AdiReader reader(withoutLotwEnd(text));
  return planMerge(reader, log, extras, lotw);
}

MergePlan planMerge(AdiReader& reader, const std::vector<LogRecord>& log, const ExtraFields& extras, bool lotw) {
  MergePlan p;
  std::vector<Key> keys;
  keys.reserve(log.size());
  // The contacts of each call, so that a report of many records is matched
  // in a time that grows with it and the log, not with both at once.
  std::unordered_map<std::string, std::vector<size_t>> byCall;
  for (const LogRecord& r : log) {
    // A deleted contact gets an empty key instead of being skipped, because an index into `keys`
    // must stay the index into `log`.
    keys.push_back(r.deleted() ? Key{} : keyOf(r));
    if (!keys.back().call.empty()) byCall[keys.back().call].push_back(keys.size() - 1);
  }
  // The fields each contact gets from this file so far, so that two records
  // for one contact are one change.
  std::vector<std::vector<std::pair<std::string, std::string>>> changes(log.size());
  // `counted` marks contacts matched at least once; `confirmedBefore` is settled at that first
  // match, so several records for one contact count once.
  std::vector<bool> confirmedBefore(log.size()), counted(log.size());

  AdiRecord record;
  while (reader.next(record)) {
    ++p.records;
    const Key report = keyOf(record);
    std::vector<size_t> found;
    if (const auto same = byCall.find(report.call); same != byCall.end())
      for (const size_t i : same->second)
        if (matches(keys[i], report)) found.push_back(i);
    if (found.empty()) {
      p.unmatched.push_back(described(record) + " matches no contact");
      continue;
    }
    // Two or more fits change nothing, as there is no telling which contact was meant.
    if (found.size() > 1) {
      std::string numbers;
      // Indexes count from 0 and log numbers from 1: 2, 6 and 11 are listed as "3, 7 and 12".
      for (size_t i = 0; i < found.size(); ++i)
        numbers += (i == 0 ? "" : i + 1 == found.size() ? " and " : ", ") + std::to_string(found[i] + 1);
      p.ambiguous.push_back(described(record) + " matches log numbers " + numbers + ": none changed");
      continue;
    }
    ++p.matched;
    const size_t i = found.front();
    const int logNumber = static_cast<int>(i + 1);
    const LogRecord& contact = log[i];
    const std::vector<ExtraField> had = extras.of(logNumber, contact);
    // The value as it would be after the records so far: the newest change first, then what the
    // contact already had.
    auto current = [&](std::string_view name) -> std::string_view {
      for (auto it = changes[i].rbegin(); it != changes[i].rend(); ++it)
        if (sameName(it->first, name)) return it->second;
      for (const ExtraField& f : had)
        if (sameName(f.name, name)) return f.value;
      return {};
    };
    std::vector<std::pair<std::string, std::string>> wanted;
    std::vector<std::string_view> used(std::begin(kMatchedOn), std::end(kMatchedOn));
    if (lotw) {
      if (upperTrimmed(valueOf(record, "QSL_RCVD")) == "Y") {
        wanted.emplace_back("LOTW_QSL_RCVD", "Y");
        if (const std::string date = upperTrimmed(valueOf(record, "QSLRDATE")); !date.empty())
          wanted.emplace_back("LOTW_QSLRDATE", date);
      }
      // Set even without a confirmation, since LoTW reports on contacts that were uploaded to it.
      wanted.emplace_back("LOTW_QSL_SENT", "Y");
      // Marked as used although stored under other names, or not at all when QSL_RCVD is not Y, so
      // that they are not listed as passed over.
      used.insert(used.end(), {"QSL_RCVD", "QSLRDATE"});
    } else {
      for (const AdiField& f : record.fields)
        if (isServiceQslField(f.name) && !upperTrimmed(f.value).empty())
          wanted.emplace_back(upper(f.name), std::string(f.value));
    }
    for (std::string_view name : kFilled) {
      const std::string_view v = valueOf(record, name);
      // Only gaps are filled. A field the contact already has is left alone and, not being wanted,
      // ends up among those passed over.
      if (upperTrimmed(v).empty() || !current(name).empty()) continue;
      // The state also has a place in the log's own record, which `current` does not look at.
      if (name == "STATE" && !fieldText(contact.State).empty()) continue;
      wanted.emplace_back(std::string(name), std::string(v));
    }
    // Must come before the changes below are added, or this record's own Y would be taken for an
    // earlier confirmation.
    if (!counted[i]) {
      counted[i] = true;
      confirmedBefore[i] = std::any_of(wanted.begin(), wanted.end(), [&](const auto& w) {
        return isReceived(w.first) && upperTrimmed(current(w.first)) == "Y";
      });
    }
    for (const auto& [name, value] : wanted) {
      // A value already there is no change, so a report merged a second time does not rewrite it.
      if (current(name) == value) continue;
      changes[i].emplace_back(name, value);
      p.kept.add(name);
    }
    for (const AdiField& f : record.fields) {
      const bool isUsed =
          std::any_of(used.begin(), used.end(), [&](std::string_view u) { return sameName(u, f.name); }) ||
          std::any_of(wanted.begin(), wanted.end(), [&](const auto& w) { return sameName(w.first, f.name); });
      if (!isUsed) p.passedOver.add(f.name);
    }
  }
  for (size_t i = 0; i < log.size(); ++i) {
    if (!counted[i]) continue;
    // A contact confirmed earlier may still gain other fields, and one that gains only
    // LOTW_QSL_SENT is counted in neither sum; both still reach the frame.
    if (confirmedBefore[i])
      ++p.alreadyConfirmed;
    else if (std::any_of(changes[i].begin(), changes[i].end(),
                         [](const auto& c) { return isReceived(c.first) && upper(c.second) == "Y"; }))
      ++p.newlyConfirmed;
    if (!changes[i].empty()) p.frame.set(static_cast<int>(i + 1), log[i], changes[i]);
  }
  return p;
}

}  // namespace qsopad::adif
