// The call check: the earlier contacts with the call just typed, counted,
// the newest shown in the bottom window while the entry goes straight on.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "frame/program.h"

namespace qsopad {

struct PastContact {
  int logNo = 0;
  LogRecord entry{};
  bool lotw = false;  // confirmed by LoTW
};

// Fed the entries of the log in ascending log-number order; keeps the
// count of those with the call and the newest few of them.
class WorkedBefore {
 public:
  static constexpr size_t kShown = 3;

  explicit WorkedBefore(std::string_view call);

  // The call as compared; empty for a call of blanks, which has no history.
  const std::string& call() const { return call_; }
  void add(int logNo, const LogRecord& entry, bool lotw = false);
  int count() const { return count_; }
  // At most kShown, the newest first.
  std::vector<PastContact> newest() const;

 private:
  std::string call_;
  int count_ = 0;
  std::array<PastContact, kShown> ring_{};
};

// Entries 1 to `last` of Loga.dat (open), read ahead as the search reads.
WorkedBefore scanWorkedBefore(const RecordFile& loga, std::string_view call, int last);

// After step 1 with `CheckSwitch` on and the call check turned on: the
// bottom window (rows 21-25) shows the call's history and keeps it, in the
// call-check notice's colours and window, until the state step paints the
// legend; nothing is waited for. A new contact looks at the whole log, the
// edit of a stored one at the contacts before it. A new contact then offers
// the name, address, city, state and zip of the call's newest contact, or
// blanks for a call not worked before.
void callCheck(Program& p);

}  // namespace qsopad
