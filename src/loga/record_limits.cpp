/*
 * Decides whether the next contact, with the set-up it may need, still has numbers left, and words
 * the refusal. Only the first character of `SplitEntry` counts, and neither 'N' nor 'Y' means no
 * set-up.
 */
#include "loga/record_limits.h"

#include <string>

#include "loga/notices.h"

namespace qsopad {

bool newContactMakesSetUp(const Program& p) {
  const char split = p.station.SplitEntry[0];
  return split == 'N' || (split == 'Y' && !p.nonCurrentContactPending());
}

bool newContactFits(const Program& p) {
  return !logIsFull(p) && !(newContactMakesSetUp(p) && setUpsAreFull(p));
}

void setUpsFullNotice(Program& p) {
  bottomNotice(p, ">> STATION FILE FULL: " + std::to_string(kMaxRecords) + " SET-UPS. NOTHING WAS STORED. <<");
}

void newContactRefusedNotice(Program& p) {
  // The log is tested first, so its notice wins when both are full.
  if (!logIsFull(p)) return setUpsFullNotice(p);
  bottomNotice(p, ">> LOG IS FULL: " + std::to_string(kMaxRecords) + " ENTRIES. NOTHING WAS STORED. <<");
}

}  // namespace qsopad
