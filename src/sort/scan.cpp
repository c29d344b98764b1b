#include "sort/scan.h"

#include "sort/search_match.h"

namespace qsopad {

LogScan::LogScan(Program& p) : p_(p), reader_(p.loga), termValue_(termValue(p.SearchTerm)) {
  if (p.SearchCode != kListRangeCode) {
    p.RangeStart = 1;
    p.RangeEnd = p.LogCount;
  }
  nextLogNo_ = p.RangeStart;
  // An empty log: the log screen shows number 0, as it does without a search.
  if (p.RangeStart > p.RangeEnd) p.ScanLogNo = p.RangeEnd;
}

bool LogScan::next() {
  // Entries are tested where the reader holds them; the buffer takes each
  // match, and the last entry read when the range runs out, which is all
  // anyone sees of it.
  const LogRecord* entry = nullptr;
  while (nextLogNo_ <= p_.RangeEnd) {
    const int n = nextLogNo_++;
    entry = &reader_.at(n);
    p_.ScanLogNo = n;
    if (judge(p_.SearchCode, *entry, n, p_.SearchTerm, termValue_) == Verdict::Matched) {
      p_.log = *entry;
      found_ = true;
      return true;
    }
  }
  if (entry) p_.log = *entry;
  if (!found_) p_.NotFound = true;
  return false;
}

}  // namespace qsopad
