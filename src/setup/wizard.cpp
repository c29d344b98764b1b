/*
 * Asks for the station profile screen by screen and writes the answers straight into `p.station`,
 * in memory only; storing the record is left to the caller. Text prompts are rows of tables that
 * one loop walks, each naming its field through a small function, while the yes/no switches have a
 * table and a loop of their own. The order of the screens matters, since some leave a window or
 * text behind for the next.
 */
#include "setup/wizard.h"

#include <algorithm>

#include "setup/time_zone.h"

namespace qsopad {

// Fills a fixed-width field to its end: a short answer is padded with blanks, a long one cut. With
// `toUpper`, "ic-730" in a 10-byte field becomes "IC-730" and 4 blanks; a 12-character answer
// loses its last 2.
void storeAnswer(std::span<char> field, std::string_view answer, bool toUpper) {
  if (answer.empty()) {
    // An empty answer keeps the old content, but a field that is still all zero bytes is turned
    // into blanks.
    if (std::all_of(field.begin(), field.end(), [](char c) { return c == '\0'; }))
      std::fill(field.begin(), field.end(), ' ');
    return;
  }
  const std::string value = toUpper ? upper(answer) : std::string(answer);
  for (size_t i = 0; i < field.size(); ++i) field[i] = i < value.size() ? value[i] : ' ';
}

namespace {

using FieldOf = std::span<char> (*)(StationRecord&);

// One line of a wizard screen: a prompt read into its field, or, without a
// field, a text that is only shown. Row 0 goes on where the cursor is.
struct Step {
  int row, col;
  const char* text;
  // Null for a text that is only shown. Otherwise it picks the field out of the record passed in,
  // so the tables can be constant and hold no pointer into a buffer.
  FieldOf field;
  bool toUpper;
};

#define FIELD(f) [](StationRecord& s) { return std::span<char>(s.f); }
// Slots count from 1 and lie end to end: slot 11 is bytes 100-109 of the antennas and, by the next
// macro, bytes 30-32 of the heights.
#define ANTENNA(slot) [](StationRecord& s) { return std::span<char>(s.Antenna).subspan(((slot)-1) * 10, 10); }
#define HEIGHT(slot) [](StationRecord& s) { return std::span<char>(s.AntennaHeight).subspan(((slot)-1) * 3, 3); }

const Step kIdentity[] = {
    {10, 10, "ENTER YOUR CALLSIGN ? ", FIELD(CallSign), true},
    {12, 10, "ENTER YOUR NAME ? ", FIELD(OwnerName), true},
    {14, 10, "ENTER YOUR STREET ADDRESS ? ", FIELD(Street), true},
    {16, 10, "ENTER YOUR CITY ? ", FIELD(City), true},
    {18, 10, "ENTER YOUR STATE OR COUNTRY ? ", FIELD(StateOrCountry), true},
    {20, 10, "ENTER YOUR ZIP CODE ? ", FIELD(ZipCode), false},
};

// These prompts start at row 15 because the switches, in rows 1-13, are still on the screen above
// them.
const Step kRigs[] = {
    {15, 5, "ENTER XCVR USED ON HF THE MOST (10 CHARACTERS MAX.) ? ", FIELD(HfTransceiver), true},
    {17, 5, "ENTER THE POWER IN WATTS HF RIG IS USUALLY RUN AT ", nullptr, false},
    {18, 5, "(9999 MAX. FOR TEN WATTS ENTER 10)? ", FIELD(HfPower), false},
    {20, 5, "ENTER XCVR USED ON VHF THE MOST (10 CHARACTERS MAX.) ? ", FIELD(VhfTransceiver), true},
    {22, 5, "ENTER THE POWER IN WATTS VHF RIG IS USUALLY RUN AT ", nullptr, false},
    {23, 5, "(9999 MAX. FOR TEN WATTS ENTER 10)? ", FIELD(VhfPower), false},
};

// Every band from 160 m to 2 m but 6 m (slot 10), which no screen fills.
const Step kAntennas[] = {
    {2, 1, "ENTER ANT. USED ON 160M (10 CHARACTERS MAX. PRESS ENTER TO SKIP.) ? ", ANTENNA(1), true},
    {0, 0, "ENTER HEIGHT OF 160M ANT. (999 MAX. FOR THIRTY FT. ENTER 30) ? ", HEIGHT(1), false},
    {0, 0, "ENTER ANT. USED ON 80M ? ", ANTENNA(2), true},
    {0, 0, "ENTER HEIGHT OF 80M ANT. ? ", HEIGHT(2), false},
    {0, 0, "ENTER ANT. USED ON 40M ? ", ANTENNA(3), true},
    {0, 0, "ENTER HEIGHT OF 40M ANT. ? ", HEIGHT(3), false},
    {0, 0, "ENTER ANT. USED ON 30M ? ", ANTENNA(4), true},
    {0, 0, "ENTER HEIGHT OF 30M ANT. ? ", HEIGHT(4), false},
    {0, 0, "ENTER ANT. USED ON 20M ? ", ANTENNA(5), true},
    {0, 0, "ENTER HEIGHT OF 20M ANT. ? ", HEIGHT(5), false},
    {0, 0, "ENTER ANT. USED ON 17M ? ", ANTENNA(6), true},
    {0, 0, "ENTER HEIGHT OF 17M ANT. ? ", HEIGHT(6), false},
    {0, 0, "ENTER ANT. USED ON 15M ? ", ANTENNA(7), true},
    {0, 0, "ENTER HEIGHT OF 15M ANT. ? ", HEIGHT(7), false},
    {0, 0, "ENTER ANT. USED ON 12M ? ", ANTENNA(8), true},
    {0, 0, "ENTER HEIGHT OF 12M ANT. ? ", HEIGHT(8), false},
    {0, 0, "ENTER ANT. USED ON 10M ? ", ANTENNA(9), true},
    {0, 0, "ENTER HEIGHT OF 10M ANT. ? ", HEIGHT(9), false},
    {0, 0, "ENTER ANT. USED ON 2M ? ", ANTENNA(11), true},
    {0, 0, "ENTER HEIGHT OF 2M ANT. ? ", HEIGHT(11), false},
};

// A default switch: its label (the default letter in column 61) and what
// each answer stores.
struct Switch {
  int row;
  const char* label;
  FieldOf field;
  // Copied without padding, so neither may be longer than the field, and a shorter value leaves
  // the bytes after it as they were.
  std::string_view onYes, onNo;
  // Must match the letter that ends the label: labels start in column 15 and the letter is their
  // 47th character, hence column 61.
  char byDefault;
};

const Switch kSwitches[] = {
    {3, "AUTOMATIC CHECKING FOR PREVIOUS CONTACT...... N", FIELD(CheckDefault), kSwitchOn, kSwitchOff, 'N'},
    {5, "AUTOMATIC LOGGING OF WORKED ALL STATES....... N", FIELD(WasDefault), kSwitchOn, kSwitchOff, 'N'},
    {7, "AUTOMATIC LOGGING OF TEN/TEN NUMBERS......... N", FIELD(TenTenDefault), kSwitchOn, kSwitchOff, 'N'},
    {9, "AUTOMATIC LOGGING OF COUNTYS................. N", FIELD(CountyDefault), kSwitchOn, kSwitchOff, 'N'},
    {11, "SPLIT FREQUENCY ENTRY........................ N", FIELD(SplitEntry), "Y", "N", 'N'},
    {13, "SOUND EFFECTS ON............................. Y", FIELD(SoundEffects), "Y", "N", 'Y'},
};

#undef FIELD
#undef ANTENNA
#undef HEIGHT

void runSteps(Program& p, std::span<const Step> steps) {
  for (const Step& s : steps) {
    // The antenna prompts after the first have row 0, so each one follows where the last answer
    // left the cursor.
    if (s.row != 0) p.con.locate(s.row, s.col);
    if (!s.field) {
      p.con.print(s.text);
      continue;
    }
    storeAnswer(s.field(p.station), p.con.lineInput(s.text), s.toUpper);
  }
}

void timeZoneQuestion(Program& p) {
  p.con.cls();
  p.con.locate(10, 5);
  const std::string answer =
      upper(p.con.lineInput("DO YOU NEED TO ENTER TIME-ZONE INFORMATION (PRESS ENTER TO SKIP) ? "));
  if (answer.substr(0, 1) == "Y") timeZoneEntry(p);
}

// "Y", "N" or "" (the default), read in place on the default letter.
char switchAnswer(Program& p, const Switch& sw) {
  for (;;) {
    p.con.locate(sw.row, 61);
    const std::string answer = upper(p.con.inputText("", false).substr(0, 1));
    // ENTER takes the table's default, not the value the record holds; anything else but Y or N is
    // asked again in the same place.
    if (answer.empty()) return sw.byDefault;
    if (answer == "Y" || answer == "N") return answer[0];
  }
}

void defaultSwitches(Program& p) {
  p.at(1, 20, "-- SET DEFALT PARAMETERS FOR QSOPAD --");
  for (const Switch& sw : kSwitches) p.at(sw.row, 15, sw.label);
  char answers[std::size(kSwitches)];
  for (size_t i = 0; i < std::size(kSwitches); ++i) answers[i] = switchAnswer(p, kSwitches[i]);
  // Stored together, once the last one is answered.
  for (size_t i = 0; i < std::size(kSwitches); ++i) {
    const Switch& sw = kSwitches[i];
    const std::string_view value = answers[i] == 'Y' ? sw.onYes : sw.onNo;
    std::ranges::copy(value, sw.field(p.station).begin());
  }
}

void closingNote(Program& p) {
  p.con.cls();
  p.at(15, 10, "FOR THE BANDS ABOVE 2M, THE ENTRY OF STATION INFORMATION MUST");
  p.at(16, 12, "BE ENTERED MANUALLY (USE SPLIT ENTRY FOR LOGGING OF CONTACT.");
  p.con.locate(25, 30);
  // The answer is dropped; the prompt only holds the note on the screen.
  p.con.inputText("ENTER TO CONTINUE.", false);
  p.con.cls();
}

}  // namespace

void setupWizard(Program& p) {
  p.con.traps().timerOff();
  p.con.window(1, 25);
  p.con.cls();
  runSteps(p, kIdentity);

  timeZoneQuestion(p);

  // The time-zone entry leaves the window at rows 8-25, but the switches start at row 1.
  p.con.window(1, 25);
  p.con.cls();
  defaultSwitches(p);
  runSteps(p, kRigs);

  p.con.cls();
  runSteps(p, kAntennas);

  closingNote(p);
}

}  // namespace qsopad
