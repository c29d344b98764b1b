// The program's memory: the console, the four record buffers and their
// files, and the in-memory values, grouped by the screen that owns them.
// Every screen is a function taking Program&.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "country/country_file.h"
#include "frame/console/console.h"
#include "frame/data_lock.h"
#include "frame/dos_path.h"
#include "frame/record_file.h"
#include "frame/records.h"
#include "frame/rig.h"
#include "frame/settings.h"

namespace qsopad {

// The run cannot go on (another run holds the data directory, ...): the
// program ends with this text after the terminal is restored.
class FatalError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown after a new drive setting: the log screen starts over.
struct LogScreenRestart {};

struct ProgramConfig {
  std::string baseDir = ".";  // the current directory (drive C:, DEFALT.DRV)
  // The environment's variables (the process environment when empty): the
  // settings when none are given.
  HostPaths::Env env;
  // The settings of the run, read once at start-up by the caller; without
  // them they come from `env` alone, no file read.
  std::optional<Settings> settings;
};

// How long a listing waits for the print command that takes it before the
// log screen comes back, the command left to finish on its own.
constexpr int64_t kPrintCommandWaitMs = 30000;

// The features beyond the described screens, each off unless its setting
// turns it on, taken from the settings at start-up.
struct Options {
  bool callCheck = false;  // QSOPAD_CALL_CHECK=1: worked before, in place of its notice
  bool was = false;        // QSOPAD_WAS=1: F5 shows worked all states
  std::string rig;         // QSOPAD_RIG=HOST:PORT: a rigctld to ask, empty for none
  bool prefix = false;     // QSOPAD_PREFIX=1: F8 and the call check name the entity of a call
  std::string cty;         // QSOPAD_CTY=PATH: the country file; Debian's cty.dat when empty
  std::string grid;        // QSOPAD_GRID=LOCATOR: the station's place; its call's entity when empty

  bool reference = false;   // QSOPAD_REFERENCE=1: F7's reference screens, in place of their notices
  bool printLists = false;  // QSOPAD_PRINT_LISTS=1: F9 prints QSL labels, the WAS and the 10/10 lists
  // The wait for a print command; tests shorten it.
  int64_t printCommandWaitMs = kPrintCommandWaitMs;

  static Options from(const Settings& settings);
};

class Program {
 public:
  Program(Console& console, ProgramConfig config = {});

  Console& con;
  Settings settings;
  HostPaths paths;
  Options options;
  DataLock dataLock;

  // The record buffers, one per file, shared for the whole run.
  DriveRecord drive{};
  StationRecord station{};
  OperatingRecord operating{};
  LogRecord log{};

  RecordFile defaltDrv{sizeof(DriveRecord)};
  RecordFile dataSet{sizeof(StationRecord)};
  RecordFile scrDat{sizeof(OperatingRecord)};
  RecordFile loga{sizeof(LogRecord)};

  // Start-up.
  std::string DataPath;
  int DriveReset = 0;
  std::string ColorSwitch;  // "Y" or "N" once known

  // Logbook.
  int LogCount = 0;
  int LastLogNumber = 0;
  int CurrentOperatingRecord = 0;
  std::string CheckSwitch, WasSwitch, TenTenSwitch, CountySwitch;
  std::string TimeChangeChoice;
  int EditLogNumber = 0;
  std::string EditChoice;
  int EntryStep = 0;
  // The transceiver a new contact takes its frequency and mode from
  // (QSOPAD_RIG), owned by whoever built the program; none without the
  // setting. Whether the operator knows it cannot be read (an outage is told
  // once), and whether it failed in the contact being entered (it is asked
  // again at the next one).
  Rig* rig = nullptr;
  bool rigFaultTold = false, rigFailedInContact = false;

  // Clock.
  std::string ClockDate, ClockTime;
  // True while they hold the UTC date and time read from the clock; false
  // before the first reading and while they hold typed texts.
  bool ClockTextsFromTick = false;
  int NonCurrentFlag = 0;

  // Search and ranges.
  int SearchCode = 0;
  std::string SearchTerm;
  std::string SearchChoice;
  int ScanLogNo = 0;
  bool NotFound = false;
  int RangeStart = 0, RangeEnd = 0;

  // Settings.
  int StateListMode = 0;

  // The country file, read when F8 or the call check first needs it.
  country::CountryCache countries;

  // --- helpers every screen uses ---

  bool colorOn() const { return ColorSwitch == "Y"; }
  // The time-change menu's choice 2: the contact made earlier that the
  // operator is entering now, its date and time typed. Cleared once it is
  // stored or given up.
  bool nonCurrentContactPending() const { return TimeChangeChoice == "2"; }
  // The header and the contact show that typed date and time, so the clock
  // does not tick over them (`NonCurrentFlag` 1).
  bool nonCurrentTimeShown() const { return NonCurrentFlag == 1; }
  // Sets colours only on a colour display.
  void colors(int fg, int bg) {
    if (colorOn()) con.color(fg, bg);
  }
  // Places the cursor and prints.
  void at(int row, int col, std::string_view text) {
    con.locate(row, col);
    con.print(text);
  }

  // The DOS name of a data file: `DataPath` and the name, nothing between.
  std::string dataFileName(std::string_view name) const { return DataPath + std::string(name); }
  // Opens a data file under `DataPath`, through `untilDone`.
  void openDataFile(RecordFile& file, std::string_view name);
  void openLoga() { openDataFile(loga, "Loga.dat"); }
  void openScrDat() { openDataFile(scrDat, "ScrDat.dat"); }
  void openDataSet() { openDataFile(dataSet, "DataSet.dat"); }
  void closeAll();

  // Every open and write of a data file runs here. When the host refuses
  // (a full disk, a size limit, a directory moved or removed, a file made
  // unusable), the operator is told why under `heading` and the step is
  // tried again after ENTER, so nothing typed is lost; once it succeeds the
  // screen is as it was before the notice.
  template <class F>
  void untilDone(std::string_view heading, F attempt) {
    std::optional<Screen> covered;
    for (;;) {
      try {
        attempt();
        break;
      } catch (const FileError& e) {
        refused(covered, heading, e.what());
      } catch (const RecordLimit& e) {
        refused(covered, heading, e.what());
      }
    }
    if (covered) con.screen().restore(*covered);
  }
  static constexpr std::string_view kNotStored = "NOT STORED: ";

  // Writes a record into the file its path names now (one put in place of
  // the open one by a backup or sync tool is followed).
  template <class R>
  void store(RecordFile& file, int n, const R& record) {
    untilDone(kNotStored, [&] {
      file.followPath();
      file.write(n, record);
    });
  }
  // Writes the LogRecord buffer as the contact after the last one and adds
  // it to `LastLogNumber`. A Loga.dat put in place of the open one is
  // followed and the numbers taken from it: a contact never goes into a
  // file that is no longer the log.
  void appendContact();
  // Writes the LogRecord buffer over contact `n`, which read `asRead` when
  // the edit began. A contact there that is no longer that one (the log was
  // replaced meanwhile) is not written over: the operator is told so, and
  // ENTER tries again once that log is back, Q leaves the log as it is (and
  // gives false).
  bool rewriteContact(int n, const LogRecord& asRead);
  // The same for a write that may be left out (a mark, not a contact
  // typed): a contact there that is no longer `asRead` stays as it is, and
  // the answer is false.
  bool rewriteIfUnchanged(int n, const LogRecord& asRead);

  // Whether ScrDat.dat (open) holds set-up `number`; contacts stored before
  // any set-up existed name set-up 0.
  bool setUpOnFile(int number) const { return number >= 1 && number <= scrDat.count(); }
  // Reads the set-up a contact names into the OperatingRecord buffer. One
  // that is not on file leaves the buffer as a record never written and
  // gives false; record 0 is never read.
  bool readSetUpOf(const LogRecord& contact);
  // Reads the set-up in force (`CurrentOperatingRecord`) into the buffer; a
  // run without one yet leaves it as a record never written.
  void readSetUpInForce();

  // When the bottom panel prints its six blank rows, which fill it black on
  // cyan and leave the cursor on its last row.
  enum class PanelRows { always, onColour, never };
  // The bottom panel: the window at rows 21-25, cleared, black on cyan on a
  // colour display, then the blank rows `rows` asks for.
  void bottomPanel(PanelRows rows = PanelRows::always);
  // The bottom panel of the menus: rows 21-25 black on cyan, the title on
  // row 21 at `titleCol`, then the window at rows 22-25.
  void menuPanel(std::string_view title, int titleCol);
  // The panel of the side screens that keep the header: a rule on row 8,
  // rows 9-25 black on cyan below it, and the window at rows 9-25.
  void lowerPanel();
  // The notice of an option this version does not have, at row 23, then
  // "ENTER TO CONTINUE. " at row 25, column 30 (one item, the answer ignored).
  void optionNotAvailable();
  // That wait alone; the answer, for the screens that take one there.
  std::string enterToContinue();

 private:
  // Loga.dat as its path names it now, with `LogCount` and `LastLogNumber`
  // taken from it when that is another file than the open one.
  void followLog();
  // The notice of a refusal; the first one keeps the screen it covers.
  void refused(std::optional<Screen>& covered, std::string_view heading, const std::string& why);
  // The bottom panel's notice of a step not done: `text` on rows 22-23,
  // `advice` on row 24, and the answer to "ENTER TO TRY AGAIN. ".
  std::string tryAgainNotice(const std::string& text, std::string_view advice);
};

}  // namespace qsopad
