#include "cntrycal/worked_before.h"

#include "cntrycal/callsign_info.h"
#include "cntrycal/centred.h"
#include "cntrycal/log_keys.h"
#include "frame/extra_fields.h"
#include "frame/record_reader.h"

namespace qsopad {

namespace {

std::string contactsText(int n) { return std::to_string(n) + (n == 1 ? " CONTACT" : " CONTACTS"); }

// The columns of the history, from column 6: heading and entry line up.
constexpr std::string_view kHeading = "LOG #    DATE        UTC         BAND    MODE    QSL SENT    QSL RCVD";

std::string historyLine(const PastContact& c) {
  std::string line(kHeading.size(), ' ');
  auto put = [&line](size_t at, std::string_view s) { line.replace(at, s.size(), s); };
  const std::string n = std::to_string(c.logNo);
  put(5 - n.size(), n);  // right-aligned under "LOG #"
  put(9, getText(c.entry.Date));
  put(21, getText(c.entry.UtcTime));
  put(33, getText(c.entry.Band));
  put(41, getText(c.entry.Mode));
  put(52, getText(c.entry.QslSent));
  put(64, getText(c.entry.QslReceived));
  if (c.lotw) put(66, "L");  // beside the card's mark: confirmed by LoTW
  // A field never written shows as blanks, not as NULs.
  for (char& ch : line)
    if (ch == '\0') ch = ' ';
  return line;
}

// At most `shown` contacts, from row 23.
void showHistory(Program& p, const WorkedBefore& w, size_t shown) {
  if (w.call().empty()) return centred(p, 23, ">> NO CALL SIGN TO CHECK <<");
  if (w.count() == 0) return centred(p, 23, ">> " + w.call() + " NOT WORKED BEFORE <<");
  std::string title = ">> " + w.call() + " WORKED BEFORE: " + contactsText(w.count());
  if (w.count() > static_cast<int>(shown)) title += ", THE NEWEST " + std::to_string(shown);
  centred(p, 21, title + " <<");
  p.at(22, 6, kHeading);
  int row = 23;
  for (const PastContact& c : w.newest())
    if (row < 23 + static_cast<int>(shown)) p.at(row++, 6, historyLine(c));
}

// A new contact is offered what the log knows of the station: the name and
// address of the call's newest contact, or none for a call not worked before,
// in place of the previous contact's.
void offerKnownStation(LogRecord& log, const WorkedBefore& w) {
  if (w.call().empty()) return;
  const std::vector<PastContact> newest = w.newest();
  if (newest.empty()) {
    for (auto* f : {&log.Name, &log.Address, &log.City, &log.State}) setText(*f, "");
    setText(log.Zip, "");
    return;
  }
  const LogRecord& known = newest.front().entry;
  log.Name = known.Name;
  log.Address = known.Address;
  log.City = known.City;
  log.State = known.State;
  log.Zip = known.Zip;
}

}  // namespace

WorkedBefore::WorkedBefore(std::string_view call) : call_(keyOf(call)) {}

void WorkedBefore::add(int logNo, const LogRecord& entry, bool lotw) {
  if (call_.empty() || entry.deleted() || !holds(entry.HisCall, call_)) return;
  ring_[static_cast<size_t>(count_) % kShown] = PastContact{logNo, entry, lotw};
  ++count_;
}

std::vector<PastContact> WorkedBefore::newest() const {
  std::vector<PastContact> out;
  for (int i = count_ - 1; i >= 0 && out.size() < kShown; --i) out.push_back(ring_[static_cast<size_t>(i) % kShown]);
  return out;
}

WorkedBefore scanWorkedBefore(const RecordFile& loga, std::string_view call, int last) {
  WorkedBefore w(call);
  if (w.call().empty()) return w;
  RecordReader<LogRecord> reader(loga);
  const ExtraFields extras = extraFieldsOf(loga.path());
  for (int n = 1; n <= last; ++n) {
    const LogRecord& entry = reader.at(n);
    w.add(n, entry, !extras.empty() && confirmedByLotw(extras, n, entry));
  }
  return w;
}

void callCheck(Program& p) {
  p.con.traps().timerOff();
  p.bottomPanel();
  p.con.cls();
  const int count = p.loga.count();
  const bool editing = p.EditChoice == "2";
  const int last = editing && p.EditLogNumber - 1 < count ? p.EditLogNumber - 1 : count;
  try {
    const WorkedBefore w = scanWorkedBefore(p.loga, getText(p.log.HisCall), last);
    // With the country file the entity takes the window's last row.
    showHistory(p, w, p.options.prefix ? WorkedBefore::kShown - 1 : WorkedBefore::kShown);
    if (p.options.prefix && !w.call().empty()) entityOfCall(p, 25, w.call(), last);
    if (!editing) offerKnownStation(p.log, w);
  } catch (const FileError& e) {
    // The contact being typed matters more than its history: say why and
    // let the entry go on.
    centred(p, 22, ">> THE CALL CHECK CANNOT READ THE LOG <<");
    centred(p, 24, e.what());
  }
}

}  // namespace qsopad
