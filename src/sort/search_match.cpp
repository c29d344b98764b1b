#include "sort/search_match.h"

#include <cctype>
#include <cstdlib>

namespace qsopad {

namespace {

struct Selector {
  int code;
  std::string_view (*field)(const LogRecord&);
};

#define FIELD(f) [](const LogRecord& r) { return std::string_view(r.f.data(), r.f.size()); }
constexpr Selector kSelectors[] = {
    {1, FIELD(Name)},       {2, FIELD(Address)},  {3, FIELD(City)},          {4, FIELD(State)},
    {5, FIELD(Zip)},        {6, FIELD(Frequency)}, {7, FIELD(Mode)},         {8, FIELD(Band)},
    {9, FIELD(QslSent)},    {10, FIELD(QslReceived)}, {12, FIELD(Date)},      {13, FIELD(UtcTime)},
    {14, FIELD(TenTenNumber)}, {kCallSignCode, FIELD(HisCall)},
};
#undef FIELD

// A field of the record itself; empty for the codes that make their text.
std::string_view recordField(int code, const LogRecord& r) {
  for (const Selector& s : kSelectors)
    if (s.code == code) return s.field(r);
  return {};
}

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

double termValue(std::string_view term) {
  size_t i = 0;
  while (i < term.size() && term[i] == ' ') ++i;
  std::string number;
  if (i < term.size() && (term[i] == '+' || term[i] == '-')) number += term[i++];
  size_t digits = 0;
  while (i < term.size() && isDigit(term[i])) number += term[i++], ++digits;
  if (i < term.size() && term[i] == '.') {
    number += term[i++];
    while (i < term.size() && isDigit(term[i])) number += term[i++], ++digits;
  }
  if (digits == 0) return 0;
  // An exponent counts only with its digits: "1E" is the number 1.
  if (i < term.size() && (term[i] == 'E' || term[i] == 'e' || term[i] == 'D' || term[i] == 'd')) {
    size_t e = i + 1;
    std::string exponent = "E";
    if (e < term.size() && (term[e] == '+' || term[e] == '-')) exponent += term[e++];
    const size_t start = e;
    while (e < term.size() && isDigit(term[e])) exponent += term[e++];
    if (e > start) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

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
  if (field.starts_with(term)) return Verdict::Matched;
  return static_cast<double>(logNo) == value ? Verdict::Matched : Verdict::Missed;
}

}  // namespace qsopad
