// The matching rule of the search: which text an entry offers for a search
// code, and whether it answers the operator's term.
#pragma once
#include <string>
#include <string_view>

#include "frame/records.h"

namespace qsopad {

// The terms of the two listings; the entry offers the same text, so every
// entry that is not deleted answers them.
inline constexpr std::string_view kListingAll = "LISTING ALL.";
inline constexpr std::string_view kListingRange = "LISTING RANGE.";

constexpr int kListAllCode = 20;
constexpr int kListRangeCode = 21;
constexpr int kCallSignCode = 22;

enum class Verdict { Skipped, Matched, Missed };

// The value of the decimal number a term begins with after any leading
// blanks (sign, digits, point, exponent); 0 when it begins with none.
double termValue(std::string_view term);

// The text an entry offers for `code`, whole fields with their padding;
// for the log number (11) its number with a blank in the sign position.
std::string searchField(int code, const LogRecord& entry, int logNo);

// Entry `logNo` against the term: deleted entries are skipped; the others
// match when the term is a prefix of the field, byte for byte, or when
// their log number is the term's value (`value` = termValue(term)).
Verdict judge(int code, const LogRecord& entry, int logNo, std::string_view term, double value);

}  // namespace qsopad
