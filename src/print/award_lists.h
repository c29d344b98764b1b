// What the printer's QSL and award choices print (QSOPAD_PRINT_LISTS=1):
// QSL labels for the contacts still owed a card, the worked-all-states
// list and the 10/10 list. Every line is formed here, printable as it is.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "cntrycal/worked_all_states.h"
#include "frame/records.h"

namespace qsopad {

// ---- QSL labels -------------------------------------------------------------

// A label is 3.5 x 1.5 inches: 35 columns at 10 characters per inch and
// nine lines at 6 lines per inch, the last one the gap to the next label.
inline constexpr size_t kLabelWidth = 35, kLabelLines = 9, kLabelRows = 5;
using Label = std::array<std::string, kLabelLines>;

// Whether an entry wants a label: not deleted, a call to send it to, its
// QSL not sent yet.
bool owesQsl(const LogRecord& entry);

// The labels of `contacts` (log-number order): contacts with the same call
// share a label, up to kLabelRows each, in the order of their first contact.
std::vector<Label> qslLabels(const std::vector<LogRecord>& contacts);

// ---- worked all states --------------------------------------------------------

// Fed the entries of a range in log-number order; keeps, for each state, the
// first contact that worked it, counted as the F5 screen counts.
class StateList {
 public:
  void add(int logNo, const LogRecord& entry, const ExtraFields& extras = {});
  // Heading, one line for each of the 50 states, the totals.
  std::vector<std::string> lines(const StationRecord& station, int from, int to) const;

 private:
  struct First {
    int logNo = 0;
    LogRecord entry{};
  };
  StateTally tally_;
  std::array<First, kAwardStates> first_{};
};

// ---- 10/10 --------------------------------------------------------------------

// Whether an entry belongs on the 10/10 list: not deleted, with a number.
bool hasTenTenNumber(const LogRecord& entry);

std::vector<std::string> tenTenHeading(const StationRecord& station, int from, int to);
std::string tenTenLine(int logNo, const LogRecord& entry);
std::vector<std::string> tenTenEnd(int count);

}  // namespace qsopad
