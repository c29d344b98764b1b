#include "sort/search_match.h"

#include <array>
#include <cstdlib>

#include "frame/console/number_text.h"

namespace qsopad {

namespace {

using FieldOf = std::string_view (*)(const LogRecord&);

// The field selector, indexed by search code; the codes without an entry
// make their text (11, 20, 21) or do not occur.
#define FIELD(f) [](const LogRecord& r) { return std::string_view(r.f.data(), r.f.size()); }
constexpr auto kSelectors = [] {
  std::array<FieldOf, kCallSignCode + 1> t{};
  t[1] = FIELD(Name);
  t[2] = FIELD(Address);
  t[3] = FIELD(City);
  t[4] = FIELD(State);
  t[5] = FIELD(Zip);
  t[6] = FIELD(Frequency);
  t[7] = FIELD(Mode);
  t[8] = FIELD(Band);
  t[9] = FIELD(QslSent);
  t[10] = FIELD(QslReceived);
  t[12] = FIELD(Date);
  t[13] = FIELD(UtcTime);
  t[14] = FIELD(TenTenNumber);
  t[kCallSignCode] = FIELD(HisCall);
  return t;
}();
#undef FIELD

// A field of the record itself; empty for the codes that make their text.
std::string_view recordField(int code, const LogRecord& r) {
  if (code < 0 || code >= static_cast<int>(kSelectors.size()) || !kSelectors[static_cast<size_t>(code)]) return {};
  return kSelectors[static_cast<size_t>(code)](r);
}

// Byte for byte; terms are short, so a plain loop beats a library call.
bool beginsWith(std::string_view field, std::string_view term) {
  if (term.size() > field.size()) return false;
  for (size_t i = 0; i < term.size(); ++i)
    if (field[i] != term[i]) return false;
  return true;
}

}  // namespace

double termValue(std::string_view term) { return leadingValue(term); }

std::string searchField(int code, const LogRecord& entry, int logNo) {
  if (code == 11) return " " + std::to_string(logNo);
  if (code == kListAllCode) return std::string(kListingAll);
  if (code == kListRangeCode) return std::string(kListingRange);
  return std::string(recordField(code, entry));
}

Verdict judge(int code, const LogRecord& entry, int logNo, std::string_view term, double value) {
  if (entry.deleted()) return Verdict::Skipped;
  const bool madeText = code == 11 || code == kListAllCode || code == kListRangeCode;
  const std::string made = madeText ? searchField(code, entry, logNo) : std::string();
  const std::string_view field = madeText ? std::string_view(made) : recordField(code, entry);
  if (beginsWith(field, term)) return Verdict::Matched;
  return static_cast<double>(logNo) == value ? Verdict::Matched : Verdict::Missed;
}

}  // namespace qsopad
