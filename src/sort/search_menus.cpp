// F6: the search menus. They ask for the display, the way of choosing
// entries and the term, fill in the search state and hand over to the scan.
#include "sort/search_menus.h"

#include <iterator>

#include "frame/painters.h"
#include "sort/full_display.h"
#include "sort/log_range.h"
#include "sort/search_match.h"
#include "sort/short_display.h"

namespace qsopad {

namespace {

constexpr std::string_view kTitle = "--- SEARCH ROUTINES ---";
constexpr std::string_view kChoicePrompt = "ENTER CHOICE. ";

struct Parameter {
  const char* item;
  int row, col;
  const char* prompt;
};
// Indexed by `SearchCode` - 1.
constexpr Parameter kParameters[] = {
    {"(1) BY NAME.", 8, 30, "ENTER NAME "},
    {"(2) BY ADDRESS.", 9, 30, "ENTER ADDRESS "},
    {"(3) BY CITY.", 10, 30, "ENTER CITY "},
    {"(4) BY STATE.", 11, 30, "ENTER STATE "},
    {"(5) BY ZIP CODE.", 12, 30, "ENTER ZIP-CODE "},
    {"(6) BY FREQUENCY.", 13, 30, "ENTER FREQUENCY "},
    {"(7) BY MODE.", 14, 30, "ENTER MODE "},
    {"(8) BY BAND.", 15, 30, "ENTER BAND "},
    {"(9) BY QSL SENT.", 16, 30, "ENTER QSL-SENT (Y/N) "},
    {"(10) BY QSL RECEIVED.", 17, 29, "ENTER QSL-RECEIVED (Y/N) "},
    {"(11) BY LOG #.", 18, 29, "ENTER LOG # "},
    {"(12) BY DATE. (MM-DD-YY) ", 19, 29, "ENTER DATE "},
    {"(13) BY TIME. (HH:MM:SS) ", 20, 29, "ENTER TIME "},
    {"(14) TEN/TEN #.", 21, 29, "ENTER TEN/TEN # "},
};
constexpr int kParameterCount = static_cast<int>(std::size(kParameters));

// The log screen with the bottom panel cleared, where the full display runs.
void fullDisplayPanel(Program& p) {
  fullPainter(p);
  p.bottomPanel(Program::PanelRows::onColour);
}

void runDisplay(Program& p, bool full) {
  if (full) {
    p.con.window(21, 25);
    fullDisplay(p);
  } else {
    p.con.window(4, 25);
    shortDisplay(p);
  }
}

// "1" full display, "2" short display, "3" exit: the answer compared whole.
std::string displayMenu(Program& p) {
  for (;;) {
    p.con.traps().timerOff();
    p.menuPanel(kTitle, 25);
    p.at(23, 12, "(1) FULL DISPLAY.  (2) SHORT DISPLAY. (3) EXIT.");
    p.con.locate(25, 30);
    const std::string answer = p.con.lineInput("ENTER CHOICE ");
    if (answer == "1" || answer == "2" || answer == "3") return answer;
  }
}

void callSignSearch(Program& p, bool full) {
  p.con.cls();
  p.colors(0, 3);
  p.con.locate(23, 20);
  p.SearchTerm = upper(p.con.lineInput("ENTER CALL SIGN TO SEARCH FOR "));
  p.SearchCode = kCallSignCode;
  runDisplay(p, full);
}

void parameterSearch(Program& p, bool full) {
  do {
    p.con.traps().timerOff();
    searchBackground(p);
    p.at(4, 25, kTitle);
    p.at(6, 5, "PARAMETERS FOR SEARCH ARE >>>");
    for (const Parameter& item : kParameters) p.at(item.row, item.col, item.item);
    p.con.locate(23, 35);
    p.SearchCode = static_cast<int>(p.con.inputInteger("ENTER CHOICE ? ", false));
  } while (p.SearchCode < 1 || p.SearchCode > kParameterCount);

  const char* prompt = kParameters[p.SearchCode - 1].prompt;
  if (full) {
    fullDisplayPanel(p);
    p.con.locate(23, 30);
  } else {
    p.con.window(4, 25);
    p.colors(0, 3);
    p.con.cls();
    p.con.locate(12, 30);
  }
  p.SearchTerm = upper(p.con.lineInput(prompt));
  runDisplay(p, full);
}

// All entries or a range; false when the range dialog was left.
bool listMenu(Program& p, bool full) {
  std::string answer;
  do {
    p.con.traps().timerOff();
    p.menuPanel(kTitle, 25);
    p.at(23, 10, "(1) SHOW ALL ENTRIES.     (2) SHOW A RANGE OF ENTRIES.");
    p.con.locate(25, 30);
    answer = p.con.lineInput(kChoicePrompt);
  } while (answer != "1" && answer != "2");

  if (answer == "1") {
    p.SearchTerm = std::string(kListingAll);
    p.SearchCode = kListAllCode;
  } else {
    if (!logRangePrompt(p, 22, 23)) return false;
    p.SearchTerm = std::string(kListingRange);
    p.SearchCode = kListRangeCode;
  }
  if (full) {
    fullDisplayPanel(p);
  } else {
    searchBackground(p);
    p.con.window(4, 25);
    p.con.cls();
  }
  runDisplay(p, full);
  return true;
}

// Call sign, parameter, or the list menu; false when nothing was searched.
bool methodMenu(Program& p, bool full) {
  for (;;) {
    p.con.cls();
    p.at(23, 8, "(1) BY CALL SIGN.");
    p.at(23, 28, "(2) BY PARAMETER.");
    p.at(23, 48, "(3) A RANGE OR ALL ENTRIES.");
    p.con.locate(25, 30);
    p.SearchChoice = p.con.lineInput(kChoicePrompt);
    if (p.SearchChoice == "1") {
      callSignSearch(p, full);
      return true;
    }
    if (p.SearchChoice == "2") {
      parameterSearch(p, full);
      return true;
    }
    if (p.SearchChoice == "3") return listMenu(p, full);
  }
}

void notFoundNotice(Program& p) {
  p.con.window(21, 25);
  p.con.cls();
  p.at(23, 30, ">>> NOT FOUND <<< ");
  p.NotFound = false;
  p.con.locate(25, 30);
  p.con.inputText("ENTER TO CONTINUE.", false);
}

}  // namespace

void searchMenus(Program& p) {
  for (;;) {
    const std::string display = displayMenu(p);
    if (display == "3") return;
    // The range dialog left on an empty log: the menus from the top.
    if (methodMenu(p, display == "1")) break;
  }
  if (p.NotFound) notFoundNotice(p);
}

}  // namespace qsopad
