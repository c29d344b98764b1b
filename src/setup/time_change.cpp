#include "setup/time_change.h"

#include <cctype>

#include "base/ascii.h"
#include "frame/painters.h"

namespace qsopad {

namespace {

std::optional<int> digits(const std::string& s) {
  if (s.empty() || s.size() > 4) return std::nullopt;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return std::stoi(s);
}

// The choice panel; the first character of the answer, upper-cased.
std::string askChoice(Program& p) {
  for (;;) {
    p.con.traps().timerOff();
    p.menuPanel("-- TIME CHANGE --", 30);
    p.at(23, 7, "(1) RESET COMPUTER CLOCK. (2) ENTER NON-CURRENT QSO DATA. (3) EXIT.");
    p.con.locate(25, 30);
    p.TimeChangeChoice = upper(p.con.lineInput("ENTER CHOICE. ").substr(0, 1));
    if (p.TimeChangeChoice == "1" || p.TimeChangeChoice == "2" || p.TimeChangeChoice == "3")
      return p.TimeChangeChoice;
  }
}

void clockNotSet(Program& p) {
  p.con.window(21, 25);
  p.con.cls();
  p.at(23, 12, "THE DATE OR TIME IS NOT VALID, THE CLOCK WAS NOT SET.");
  p.enterToContinue();
}

}  // namespace

TypedDate readTypedDate(const std::string& typedAsIs) {
  TypedDate read{typedAsIs, std::nullopt};
  // Blanks around the date are no part of it: "12/24/1989 " keeps its year.
  const std::string typed(trimmed(typedAsIs, " "));
  // The runs of digits and the single characters between them.
  std::string runs[3];
  size_t at = 0;
  for (int i = 0; i < 3; ++i) {
    const size_t start = at;
    while (at < typed.size() && std::isdigit(static_cast<unsigned char>(typed[at]))) ++at;
    runs[i] = typed.substr(start, at - start);
    if (i < 2) {
      if (at >= typed.size()) return read;
      ++at;  // the separator, a non-digit since the run ended before it
    }
  }
  if (at != typed.size()) return read;
  const std::string &month = runs[0], &day = runs[1], &year = runs[2];
  if (month.empty() || month.size() > 2 || day.empty() || day.size() > 2) return read;
  if (year.size() != 2 && year.size() != 4) return read;
  WallTime d;
  d.month = std::stoi(month);
  d.day = std::stoi(day);
  d.year = std::stoi(year);
  if (year.size() == 2) d.year += d.year >= 69 ? 1900 : 2000;
  read.date = d;
  if (year.size() == 4) read.text = typed.substr(0, typed.size() - 4) + year.substr(2);
  return read;
}

std::optional<WallTime> typedClock(const std::string& date, const std::string& time, const WallTime& now) {
  WallTime t = now;
  if (!date.empty()) {
    const auto typed = readTypedDate(date).date;
    if (!typed) return std::nullopt;
    t.month = typed->month;
    t.day = typed->day;
    t.year = typed->year;
  }
  if (!time.empty()) {
    std::string part;
    int fields[3] = {0, 0, 0};
    int n = 0;
    for (size_t i = 0; i <= time.size(); ++i) {
      if (i < time.size() && time[i] != ':' && time[i] != '.' && time[i] != ' ') {
        part += time[i];
        continue;
      }
      if (part.empty()) continue;
      auto v = digits(part);
      if (!v || n == 3) return std::nullopt;
      fields[n++] = *v;
      part.clear();
    }
    if (n < 2) return std::nullopt;
    t.hour = fields[0];
    t.minute = fields[1];
    t.second = fields[2];
  }
  return t;
}

void timeChange(Program& p) {
  if (askChoice(p) == "3") return;

  p.con.window(21, 25);
  p.con.cls();
  p.at(21, 17, "ENTER NEW TIME. (TO SKIP PRESS ENTER TWICE.)");
  p.con.locate(22, 25);
  const std::string date = p.con.lineInput("ENTER DATE (MM/DD/YY) ");
  p.con.locate(23, 25);
  const std::string time = p.con.lineInput("ENTER TIME (HH:MM:SS) ");
  if (date.empty() && time.empty()) {
    legendPainter(p);
    p.TimeChangeChoice.clear();
    return;
  }
  // The DATE box, the clock texts and the contact show what is stored.
  const std::string kept = readTypedDate(date).text;
  p.ClockDate = kept;
  p.ClockTime = time;
  p.ClockTextsFromTick = false;
  setText(p.log.Date, kept);
  setText(p.log.UtcTime, time);

  if (p.TimeChangeChoice == "1") {
    // The typed time is local time, as the system clock keeps it. The host's
    // clock stays as it is: the console keeps the difference.
    auto t = typedClock(date, time, p.con.now());
    if (!t || !p.con.setClock(*t)) clockNotSet(p);
    return;
  }

  p.NonCurrentFlag = 1;
  p.con.cls();
  p.con.window(9, 19);
  p.colors(0, 6);
  p.at(9, 71, "DATE");
  p.at(10, 69, getText(p.log.Date));
  p.at(12, 72, "UTC");
  p.at(13, 70, getText(p.log.UtcTime));
}

}  // namespace qsopad
