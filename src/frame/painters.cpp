/*
 * Paints the log screen as coloured bands with labels laid over them, reading the contact, station
 * and operating records held in Program. A full repaint counts the log, blanks the bands, then
 * adds the legend, the station panel and the contact panel; at start-up headerPainter and
 * stationPanelPainter do the upper part in two steps. Bands must come before text, because
 * blanking a band wipes what stands there. The painters share the console's window, colours and
 * cursor, so each sets its own before printing.
 */
#include "frame/painters.h"

namespace qsopad {

namespace {

constexpr std::string_view kTitle = "QSOPAD AMATEUR RADIO LOGBOOK";
const std::string kTildes(80, '~');

// Colours a band: rows of 80 blanks from the window's first row on.
void band(Program& p, int top, int bottom, int fg, int bg, int rows) {
  // The window stays narrowed to this band on return, so callers set it back to rows 1 to 25 after
  // their last band.
  p.con.window(top, bottom);
  p.colors(fg, bg);
  p.con.blankRows(rows);
}

void label(Program& p, int row, int col, int fg, int bg, std::string_view text) {
  p.colors(fg, bg);
  p.at(row, col, text);
}

// A search outranks an edit, and an edit outranks the newest contact. With 120 contacts, no search
// and entry 45 being edited the result is 45; with EditLogNumber 0 it is 120.
int shownLogNumber(const Program& p) {
  if (!p.SearchChoice.empty()) return p.ScanLogNo;
  return p.EditLogNumber == 0 ? p.LastLogNumber : p.EditLogNumber;
}

void stationPanel(Program& p) {
  const OperatingRecord& o = p.operating;
  label(p, 4, 5, 0, 2, "LOG OF STATION > ");
  label(p, 4, 23, 15, 2, getText(p.station.CallSign));
  label(p, 4, 40, 0, 2, "OPERATOR IS > ");
  label(p, 4, 55, 15, 2, getText(o.Operator));
  label(p, 5, 5, 0, 2, "XCVR. IS > " + getText(o.Transceiver));
  // The label leaves columns 41 to 50 blank for the frequency, which goes in from column 42 in its
  // own colour. Printed the other way round, these blanks would wipe the value.
  label(p, 5, 31, 0, 2, "FREQ. IS >          MHz.");
  label(p, 5, 42, 15, 2, getText(o.Frequency) + "  ");
  label(p, 5, 61, 0, 2, "PWR. IS > " + getText(o.Power) + " W.  ");
  label(p, 6, 6, 0, 2, "ANT. IS > " + getText(o.Antenna) + "     ");
  label(p, 6, 31, 0, 2, "ANT. HT. > " + getText(o.AntennaHeight) + " FT.    ");
  label(p, 6, 61, 0, 2, "BAND IS > " + getText(o.Band) + " M.    ");
}

struct ContactField {
  int row, col;
  const char* name;
  std::string (*value)(const LogRecord&);
  const char* trailing;
  bool bright;  // value printed on its own at column 14 in bright white
};

// The lambda captures nothing, so it converts to the plain function pointer that ContactField
// holds.
#define FIELD(f) [](const LogRecord& r) { return getText(r.f); }
// Entries that share a row stand left to right, so the trailing blanks of one cannot erase a
// neighbour printed after it. Keep that order when adding a field.
const ContactField kContactArea[] = {
    {9, 3, "HIS CALL > ", FIELD(HisCall), "                ", true},
    {10, 7, "NAME > ", FIELD(Name), "   ", true},
    {11, 4, "ADDRESS > ", FIELD(Address), "   ", false},
    {12, 7, "CITY > ", FIELD(City), "   ", false},
    {13, 6, "STATE > ", FIELD(State), "   ", false},
    {14, 8, "ZIP > ", FIELD(Zip), "             ", false},
    {15, 6, "FREQ. > ", FIELD(Frequency), " MHz. ", false},
    {16, 6, "POWER > ", FIELD(Power), "    W. ", false},
    {15, 28, "XCVR. > ", FIELD(Transceiver), "  ", false},
    {16, 29, "ANT. > ", FIELD(Antenna), "   ", false},
    {9, 44, "ANT. HEIGHT > ", FIELD(AntennaHeight), " FT.", false},
    {11, 48, "BAND IS > ", FIELD(Band), " M.    ", false},
    {12, 48, "HIS RST > ", FIELD(HisRst), "  ", false},
    {13, 49, "MY RST > ", FIELD(MyRst), "  ", false},
    {17, 3, "COMMENTS > ", FIELD(Comments), " ", false},
    {10, 51, "MODE > ", FIELD(Mode), "  ", false},
    {14, 47, "QSL SENT > ", FIELD(QslSent), "  ", false},
    {15, 47, "QSL RCVD > ", FIELD(QslReceived), "  ", false},
};
#undef FIELD

void contactArea(Program& p) {
  for (const ContactField& f : kContactArea) {
    // The trailing blanks cover the end of a longer value when a contact is painted over an
    // earlier one.
    const std::string value = f.value(p.log) + f.trailing;
    if (f.bright) {
      label(p, f.row, f.col, 0, 6, f.name);
      // Both bright labels end at column 13: "HIS CALL > " is 11 characters from column 3, "NAME >
      // " is 7 from column 7.
      label(p, f.row, 14, 15, 6, value);
    } else {
      label(p, f.row, f.col, 0, 6, std::string(f.name) + value);
    }
  }
}

}  // namespace

// Any value but Y or N returns before printing, so whatever row 7 already shows there stays.
void yesNoState(Program& p, int col, std::string_view name, char value) {
  if (value != 'Y' && value != 'N') return;
  label(p, 7, col, 14, 2, std::string(name).append(value == 'Y' ? kSwitchOn : kSwitchOff));
}

// Expects four switch texts in the order check, WAS, ten-ten, county. Their rows and columns match
// kToggles in function_keys.cpp, so a toggle key overprints exactly its own label; move both
// together.
void contactPanelPainter(Program& p, const std::string switches[4], int logNumber) {
  label(p, 3, 1, 0, 2, kTildes);
  label(p, 8, 1, 0, 6, kTildes);
  label(p, 20, 1, 0, 3, kTildes);
  // Goes before the counters and the date, time and ten/ten boxes, which share rows with these
  // fields and could be hit by their trailing blanks.
  contactArea(p);
  yesNoState(p, kSoundColumn, kSoundLabel, p.station.SoundEffects[0]);
  yesNoState(p, kSplitColumn, kSplitLabel, p.station.SplitEntry[0]);
  label(p, 19, 3, 11, 6, "CHECK > " + switches[0]);
  label(p, 19, 17, 11, 6, "WAS > " + switches[1]);
  label(p, 19, 52, 11, 6, "10-10 > " + switches[2]);
  label(p, 19, 66, 11, 6, "COUNTY > " + switches[3]);
  label(p, 19, 30, 11, 6, "DISK ENTRIES > " + Console::numberText(p.LogCount));
  label(p, 16, 50, 0, 6, "LOG # > " + Console::numberText(logNumber));
  label(p, 9, 71, 0, 6, "DATE");
  label(p, 10, 69, 0, 6, getText(p.log.Date));
  label(p, 12, 72, 0, 6, "UTC");
  label(p, 13, 70, 0, 6, getText(p.log.UtcTime));
  label(p, 15, 70, 0, 6, "TEN/TEN # ");
  label(p, 16, 71, 0, 6, getText(p.log.TenTenNumber));
  label(p, 18, 30, 14, 6, "DRIVE SET TO > " + p.DataPath);
}

std::string clockLineText(const Program& p) {
  return "DATE > " + p.ClockDate + std::string(22, ' ') + "UTC TIME IS > " + p.ClockTime + "  ";
}

void legendPainter(Program& p) {
  // Keeps clockTick from running while the panel is painted. No painter here turns the timer on
  // again, so it is still off on return.
  p.con.traps().timerOff();
  p.bottomPanel();
  p.at(21, 3, std::string("\x18") + " -> STATION INFO.   " + "\x19" +
                  " -> LOG QSO    PgDn -> EDIT QSO   ESC -> EXIT LOG");
  p.at(22, 3, "ALT-S -> TOGGLE SPLIT " + std::string(29, ' ') + "  CTRL-S -> TOGGLE SOUND");
  p.at(23, 3, "F1-> CHECK      F2-> WAS    F3-> TEN/TEN  F4-> COUNTY   F5-> DSP. WAS-COUNTY");
  p.at(24, 3, "F6-> SRCH. QSO  F7-> INFO.  F8-> PREFIX   F9-> PRINTER  F10-> CHG. SETTINGS");
  p.con.window(1, 25);
}

void fullPainter(Program& p) {
  p.con.traps().timerOff();
  // Counted before anything is painted, since shownLogNumber falls back on LastLogNumber. It also
  // decides where appendContact writes: with 120 records the next contact becomes 121.
  p.LogCount = p.loga.count();
  p.LastLogNumber = p.LogCount;

  p.con.window(1, 25);
  p.colors(14, 1);
  p.con.blankRows(2);
  p.at(1, 1, std::string(27, ' ') + std::string(kTitle));
  if (!p.nonCurrentTimeShown()) p.at(2, 12, clockLineText(p));

  // Each row count stops where the next band starts: 5 rows fill 3 to 7, 12 fill 8 to 19 and 6
  // fill 20 to 25.
  band(p, 3, 8, 0, 2, 5);
  band(p, 8, 20, 0, 6, 12);
  band(p, 20, 25, 0, 3, 6);
  p.con.window(1, 25);

  // While an entry is chosen for editing the legend stays off.
  if (p.EditLogNumber == 0) legendPainter(p);
  stationPanel(p);
  const std::string switches[4] = {p.CheckSwitch, p.WasSwitch, p.TenTenSwitch, p.CountySwitch};
  contactPanelPainter(p, switches, shownLogNumber(p));
  p.colors(0, 6);
  p.con.window(1, 25);
}

void headerPainter(Program& p, std::string_view callSign, std::string_view name) {
  p.con.traps().timerOff();
  p.con.window(1, 25);
  p.con.cls();
  if (p.colorOn()) p.con.screen().selectColorMode();

  p.colors(14, 1);
  // Padded to the full 80 columns (27 blanks, 28 of title, 25 blanks) so the title's background
  // colour spans the row.
  p.con.print(std::string(27, ' ') + std::string(kTitle) + std::string(80 - 27 - kTitle.size(), ' '));
  p.con.blankRows(1);

  band(p, 3, 7, 0, 2, 5);
  // This band starts at row 9, leaving row 8 as cls left it, and its twelfth row is row 20, which
  // the next band then recolours.
  band(p, 9, 20, 0, 6, 12);
  band(p, 20, 25, 0, 3, 6);

  legendPainter(p);

  p.colors(0, 2);
  p.con.window(1, 25);
  p.at(4, 5, "LOG OF STATION > ");
  label(p, 4, 23, 15, 2, callSign);
  label(p, 4, 40, 0, 2, "OPERATOR IS > ");
  label(p, 4, 55, 15, 2, name);
}

// Row 4 is left to headerPainter. The window is still rows 3 to 7 on return, so the caller sets
// its own before printing elsewhere.
void stationPanelPainter(Program& p) {
  const OperatingRecord& o = p.operating;
  p.con.traps().timerOff();
  p.con.window(3, 7);
  label(p, 5, 5, 0, 2, "XCVR. IS > " + getText(o.Transceiver));
  label(p, 5, 31, 0, 2, "FREQ. IS >          MHz.");
  label(p, 5, 42, 15, 2, getText(o.Frequency) + "  ");
  label(p, 5, 61, 0, 2, "PWR. IS > " + getText(o.Power) + " W.  ");
  label(p, 6, 6, 0, 2, "ANT. IS > " + getText(o.Antenna));
  label(p, 6, 31, 0, 2, "ANT. HT. > " + getText(o.AntennaHeight) + " FT.  ");
  label(p, 6, 61, 0, 2, "BAND IS > " + getText(o.Band) + " M.  ");
}

}  // namespace qsopad
