#include "cntrycal/worked_before.h"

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

void showHistory(Program& p, const WorkedBefore& w) {
  if (w.call().empty()) return centred(p, 23, ">> NO CALL SIGN TO CHECK <<");
  if (w.count() == 0) return centred(p, 23, ">> " + w.call() + " NOT WORKED BEFORE <<");
  std::string title = ">> " + w.call() + " WORKED BEFORE: " + contactsText(w.count());
  if (w.count() > static_cast<int>(WorkedBefore::kShown))
    title += ", THE NEWEST " + std::to_string(WorkedBefore::kShown);
  centred(p, 21, title + " <<");
  p.at(22, 6, kHeading);
  int row = 23;
  for (const PastContact& c : w.newest()) p.at(row++, 6, historyLine(c));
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
  p.con.window(21, 25);
  p.colors(0, 3);
  p.con.blankRows(6);
  p.con.cls();
  const int count = p.loga.count();
  const bool editing = p.EditChoice == "2";
  const int last = editing && p.EditLogNumber - 1 < count ? p.EditLogNumber - 1 : count;
  try {
    showHistory(p, scanWorkedBefore(p.loga, getText(p.log.HisCall), last));
  } catch (const FileError& e) {
    // The contact being typed matters more than its history: say why and
    // let the entry go on.
    centred(p, 22, ">> THE CALL CHECK CANNOT READ THE LOG <<");
    centred(p, 24, e.what());
  }
}

}  // namespace qsopad
