/*
 * Counts the award's states from the log and paints them as a grid, and words what a newly stored
 * contact adds to the award. A two-letter state becomes an index into awardStates(), and that
 * index is shared by the lookup table, the tally's arrays and the grid cells. The screen builds a
 * new tally for each answer, so changing the band rereads the log.
 */
#include "cntrycal/worked_all_states.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "cntrycal/centred.h"
#include "cntrycal/log_keys.h"
#include "frame/extra_fields.h"
#include "frame/record_reader.h"
#include "settings/state_lists.h"

namespace qsopad {

namespace {

// Where each abbreviation stands in awardStates(), by its two letters.
struct StateIndex {
  // One slot for each pair of letters, -1 where the pair is no state of the award.
  std::array<int, 26 * 26> at;
  StateIndex() {
    at.fill(-1);
    const auto& states = awardStates();
    for (size_t i = 0; i < states.size(); ++i) at[slot(states[i])] = static_cast<int>(i);
  }
  // Takes two upper-case letters and checks nothing: "CT" is 2 * 26 + 19 = 71. Anything else could
  // point outside the table, which is why `find` tests length and letters first.
  static size_t slot(std::string_view s) { return static_cast<size_t>((s[0] - 'A') * 26 + (s[1] - 'A')); }
  // Any case, as the field may hold it.
  int find(std::string_view field) const {
    if (field.size() != 2) return -1;
    const char s[2] = {upperChar(field[0]), upperChar(field[1])};
    if (s[0] < 'A' || s[0] > 'Z' || s[1] < 'A' || s[1] > 'Z') return -1;
    return at[slot(std::string_view(s, 2))];
  }
};

// Built on first use, so it does not depend on the order in which static objects of different
// files are set up.
const StateIndex& stateIndex() {
  static const StateIndex index;
  return index;
}

std::vector<std::string> bandCodes() {
  std::vector<std::string> out;
  for (std::string_view code : kBandCodes) out.push_back(keyOf(code));
  return out;
}

// Only a code that starts with a digit is a wavelength: "20" becomes "20 M", "UHF" stays as it is.
std::string bandTitle(const std::string& band) {
  if (band.empty()) return "ALL BANDS";
  return std::isdigit(static_cast<unsigned char>(band[0])) ? band + " M" : band;
}

// The grid: ten to a row, every other row from row 11, each cell the
// abbreviation and its mark, so it reads without colours as well.
constexpr int kPerRow = 10, kFirstRow = 11, kFirstCol = 6, kCellWidth = 7;

struct MarkLook {
  char letter;
  int fg, bg;
};
// Indexed by the value of StateMark, so the order here must follow the enum: not worked, worked,
// confirmed.
constexpr MarkLook kLooks[] = {{' ', 0, 3}, {'W', 14, 1}, {'C', 15, 2}};
// A state confirmed by LoTW and by no card.
constexpr MarkLook kLotwLook = {'L', 15, 5};

const MarkLook& look(StateMark m) { return kLooks[static_cast<int>(m)]; }

// A two-letter state makes 6 characters in a cell 7 wide, leaving one column of background between
// neighbours. The panel's colours are set again afterwards, as later text relies on them.
void cell(Program& p, int row, int col, const std::string& text, const MarkLook& l) {
  p.colors(l.fg, l.bg);
  p.at(row, col, " " + text + " " + l.letter + " ");
  p.colors(0, 3);
}

std::string bandHint() {
  std::string codes;
  for (const std::string& c : bandCodes()) codes += c + " ";
  return "FOR ONE BAND TYPE IT (" + codes.substr(0, codes.size() - 1) + "), ALL FOR ALL BANDS.";
}

void paint(Program& p, const StateTally& t) {
  p.lowerPanel();
  centred(p, 9, "-- WORKED ALL STATES: " + bandTitle(t.band()) + " --");

  const auto& states = awardStates();
  bool anyLotw = false;
  for (size_t i = 0; i < states.size(); ++i) {
    // State 23 goes to row 11 + 2 * 2 = 15 and column 6 + 7 * 3 = 27; the fiftieth ends the grid
    // on row 19, above the count on row 21.
    const int row = kFirstRow + 2 * static_cast<int>(i / kPerRow);
    const int col = kFirstCol + kCellWidth * static_cast<int>(i % kPerRow);
    cell(p, row, col, states[i], t.byLotwOnly(i) ? kLotwLook : look(t.mark(i)));
    anyLotw = anyLotw || t.byLotwOnly(i);
  }

  std::ostringstream count;
  count << "WORKED " << t.worked() << " OF 50   CONFIRMED " << t.confirmed() << " OF 50";
  centred(p, 21, count.str());
  // The key, each mark in its own colours.
  p.con.locate(22, 24);
  for (StateMark m : {StateMark::Worked, StateMark::Confirmed}) {
    p.colors(look(m).fg, look(m).bg);
    p.con.print(std::string(" ") + look(m).letter + " ");
    p.colors(0, 3);
    p.con.print(m == StateMark::Worked ? " WORKED    " : " CONFIRMED (QSL RCVD)");
  }
  // The LoTW mark joins the key only where it shows in the grid.
  if (anyLotw) {
    p.colors(kLotwLook.fg, kLotwLook.bg);
    p.con.print(std::string(" ") + kLotwLook.letter + " ");
    p.colors(0, 3);
    p.con.print(" LOTW");
  }
  centred(p, 23, bandHint());
}

}  // namespace

const std::vector<std::string>& awardStates() {
  // The order of this list fixes the indexes used everywhere else. The tally's arrays have
  // kAwardStates slots and are indexed without a check, so the list must not yield more than that.
  static const std::vector<std::string> states = [] {
    std::vector<std::string> out;
    for (const std::string& line : stateAbbreviationLines()) {
      std::istringstream words(line);
      for (std::string s; words >> s;)
        if (s != "DC") out.push_back(s);
    }
    return out;
  }();
  return states;
}

StateTally::StateTally(std::string band) : band_(std::move(band)) { marks_.fill(StateMark::NotWorked); }

int StateTally::add(const LogRecord& entry, bool lotwConfirmed, std::string_view keptState) {
  if (entry.deleted()) return -1;
  const std::string_view typed = trimmed(viewOf(entry.State));
  // The kept state stands in only for a blank field; a typed one that is no state of the award
  // counts for nothing, whatever is kept.
  const int i = stateIndex().find(typed.empty() ? trimmed(keptState) : typed);
  if (i < 0) return -1;
  if (!band_.empty() && !holds(entry.Band, band_)) return -1;
  StateMark& m = marks_[static_cast<size_t>(i)];
  const bool card = upperChar(entry.QslReceived[0]) == 'Y';
  if (card) card_[static_cast<size_t>(i)] = true;
  // A mark only ever rises, so the order of the entries does not matter: a later unconfirmed
  // contact leaves Confirmed alone. The card is remembered apart, so one card among the contacts
  // ends the state's LoTW-only look.
  if (card || lotwConfirmed)
    m = StateMark::Confirmed;
  else if (m == StateMark::NotWorked)
    m = StateMark::Worked;
  return i;
}

int StateTally::add(const LogRecord& entry, const ExtraFields& extras, int n) {
  // With nothing kept beside the log, the lookups for each entry are spared.
  if (extras.empty()) return add(entry);
  return add(entry, confirmedByLotw(extras, n, entry), extras.get(n, entry, "STATE"));
}

int StateTally::worked() const {
  return static_cast<int>(
      std::count_if(marks_.begin(), marks_.end(), [](StateMark m) { return m != StateMark::NotWorked; }));
}

int StateTally::confirmed() const {
  return static_cast<int>(std::count(marks_.begin(), marks_.end(), StateMark::Confirmed));
}

StateTally tallyStates(const RecordFile& loga, const std::string& band) {
  StateTally t(band);
  RecordReader<LogRecord> reader(loga);
  const int count = loga.count();
  const ExtraFields extras = extraFieldsOf(loga.path());
  for (int n = 1; n <= count; ++n) {
    const LogRecord& entry = reader.at(n);
    t.add(entry, extras, n);
  }
  return t;
}

std::string awardNews(const RecordFile& loga, int before, const LogRecord& contact) {
  const int i = stateIndex().find(trimmed(viewOf(contact.State)));
  if (i < 0) return "NO STATE FOR WAS";
  const std::string& state = awardStates()[static_cast<size_t>(i)];
  const std::string band = keyOf(viewOf(contact.Band));
  // The new contact counts itself, so `times` is 1 when no earlier entry has the state. With three
  // earlier CT entries it reaches 4, and the text is "CT NEW ON 20 M" if none of them was on 20,
  // else "CT WORKED 4 TIMES".
  int times = 1, onBand = 0;
  bool confirmed = upperChar(contact.QslReceived[0]) == 'Y';
  RecordReader<LogRecord> reader(loga);
  const ExtraFields extras = extraFieldsOf(loga.path());
  for (int n = 1; n <= before; ++n) {
    const LogRecord& e = reader.at(n);
    if (e.deleted()) continue;
    const std::string_view typed = trimmed(viewOf(e.State));
    if (stateIndex().find(typed.empty() && !extras.empty() ? trimmed(extras.get(n, e, "STATE")) : typed) != i) continue;
    ++times;
    if (holds(e.Band, band)) ++onBand;
    if (upperChar(e.QslReceived[0]) == 'Y' || (!extras.empty() && confirmedByLotw(extras, n, e))) confirmed = true;
  }
  if (times == 1) return "NEW STATE: " + state;
  // A contact with a blank band is never called new on a band; it falls through to the plain
  // count.
  if (onBand == 0 && !band.empty()) return state + " NEW ON " + bandTitle(band);
  return state + " WORKED " + std::to_string(times) + " TIMES, " + (confirmed ? "CONFIRMED" : "NOT CONFIRMED");
}

std::optional<std::string> bandChoice(std::string_view answer) {
  std::string a = keyOf(answer);
  if (a == "ALL" || a == "A") return std::string();
  // "20M" and "20 M" as the log screen writes the band.
  if (a.size() > 1 && a.back() == 'M' && std::isdigit(static_cast<unsigned char>(a[0])))
    a = keyOf(a.substr(0, a.size() - 1));
  for (const std::string& code : bandCodes())
    if (a == code) return a;
  return std::nullopt;
}

void workedAllStates(Program& p) {
  p.con.traps().timerOff();
  std::string band;
  for (;;) {
    try {
      // The tally is complete before `paint` starts, so a log that cannot be read leaves no
      // half-drawn grid; the handler then has to set the window and clear it itself.
      paint(p, tallyStates(p.loga, band));
    } catch (const FileError& e) {
      p.con.window(8, 25);
      p.colors(0, 3);
      p.con.cls();
      centred(p, 12, ">> WORKED ALL STATES CANNOT READ THE LOG <<");
      centred(p, 14, e.what());
    }
    const std::string answer = p.enterToContinue();
    if (answer.empty()) break;
    // An answer that names no band keeps the current one, and the same count is shown again. After
    // a read fault, too, any answer but the empty one tries the log again.
    if (auto chosen = bandChoice(answer)) band = *chosen;
  }
  p.con.window(1, 25);
}

}  // namespace qsopad
