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
  while (nextLogNo_ <= p_.RangeEnd) {
    const int n = nextLogNo_++;
    reader_.read(n, p_.log);
    p_.ScanLogNo = n;
    if (judge(p_.SearchCode, p_.log, n, p_.SearchTerm, termValue_) == Verdict::Matched) {
      found_ = true;
      return true;
    }
  }
  if (!found_) p_.NotFound = true;
  return false;
}

}  // namespace qsopad
