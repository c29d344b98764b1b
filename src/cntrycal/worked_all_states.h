// Worked all states (F5): the 50 states of the award marked worked or
// confirmed from the log, for all bands or for one.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/extra_fields.h"
#include "frame/program.h"

namespace qsopad {

inline constexpr size_t kAwardStates = 50;

// The abbreviations of the state list without DC, in the list's order.
const std::vector<std::string>& awardStates();

enum class StateMark { NotWorked, Worked, Confirmed };

// Fed every entry of the log; counts those not deleted whose `State` is
// one of the award's and, with a band given, whose `Band` is that band.
class StateTally {
 public:
  // `band` as `bandChoice` gives it: a band code, empty for all bands.
  explicit StateTally(std::string band = {});

  // The index into awardStates() of the state `entry` counts for, -1 when
  // it counts for none. A LoTW confirmation counts as a card does; where
  // the entry's `State` is blank, the state kept beside the log for it (a
  // LoTW report's) counts.
  int add(const LogRecord& entry, bool lotwConfirmed = false, std::string_view keptState = {});
  // The same with what `extras` keeps for log number n.
  int add(const LogRecord& entry, const ExtraFields& extras, int n);
  StateMark mark(size_t state) const { return marks_[state]; }  // index into awardStates()
  // Confirmed by LoTW alone, no card among its contacts.
  bool byLotwOnly(size_t state) const { return marks_[state] == StateMark::Confirmed && !card_[state]; }
  int worked() const;  // confirmed ones included
  int confirmed() const;
  const std::string& band() const { return band_; }

 private:
  std::string band_;
  std::array<StateMark, kAwardStates> marks_{};
  std::array<bool, kAwardStates> card_{};  // a contact with QSL RCVD Y
};

// Every entry of Loga.dat (open), read ahead as the search reads.
StateTally tallyStates(const RecordFile& loga, const std::string& band);

// The operator's answer as a band: "" for all bands (ALL or A), a band code
// ("20", "UHF"; "20M" and "20 M" too), nothing when it names neither.
std::optional<std::string> bandChoice(std::string_view answer);

// What a contact just stored did for the award, seen against entries 1 to
// `before` of Loga.dat (open): "NEW STATE: CT", "CT NEW ON 20 M", or "CT
// WORKED 4 TIMES, CONFIRMED" (this one counted); "NO STATE FOR WAS" for a
// `State` that is none of the 50.
std::string awardNews(const RecordFile& loga, int before, const LogRecord& contact);

// The side screen over rows 8-25; an empty answer returns (window 1-25), a
// band or ALL shows the count again for it.
void workedAllStates(Program& p);

}  // namespace qsopad
