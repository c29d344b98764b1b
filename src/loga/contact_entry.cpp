#include "loga/contact_entry.h"

#include "frame/painters.h"
#include "loga/band_step.h"
#include "loga/field_steps.h"
#include "loga/notices.h"
#include "loga/record_limits.h"
#include "loga/rig_offer.h"
#include "loga/station_editor.h"
#include "loga/tunes.h"
#include "setup/clock.h"

namespace qsopad {

namespace {

// Long enough for the operator to see the contact was taken.
constexpr int kEnteredPauseMs = 250;

char split(const Program& p) { return p.station.SplitEntry[0]; }

// Step 1: the stamp; everything but the comment and the ten/ten number is
// taken over from the previous contact.
void startContact(Program& p) {
  LogRecord& log = p.log;
  // The tick runs only while the log screen waits, so its texts can be from
  // before a side screen or the contact before: the contact takes the UTC
  // time it begins at, and the clock line shows it. A contact made earlier
  // keeps its typed date and time.
  if (!p.nonCurrentTimeShown()) {
    showClock(p);
    p.con.window(1, 19);
  }
  setText(log.Date, p.ClockDate);
  setText(log.UtcTime, p.ClockTime);
  setText(log.Comments, "");
  setText(log.TenTenNumber, "");
  // The entry shown can be a deleted one (the log's last, or where a search
  // ended): a new contact takes over its fields but never its deletion mark,
  // or it would be stored deleted and hidden from every search and listing.
  const bool wasDeleted = log.deleted();
  if (wasDeleted) setText(log.QslReceived, "");
  p.colors(0, 6);
  // The screen shows what the buffer holds, not the mark just dropped.
  if (wasDeleted) p.at(15, 58, getText(log.QslReceived) + "  ");
  p.at(17, 14, getText(log.Comments) + " ");
  p.at(16, 71, getText(log.TenTenNumber) + "  ");
  if (split(p) == 'Y' && !p.nonCurrentContactPending()) stationInfoEditor(p);
  p.colors(0, 6);
  p.at(16, 50, "LOG # > " + Console::numberText(p.LastLogNumber + 1));
  p.at(9, 71, "DATE");
  p.at(10, 69, getText(log.Date));
  p.at(12, 72, "UTC");
  p.at(13, 70, getText(log.UtcTime));
}

void storeContact(Program& p) {
  // Written first: the banner says the contact is on the disk.
  p.appendContact();
  playTune(p, Tune::Entered);
  p.colors(30, 6);
  p.at(18, 5, "-- ENTERED INTO LOG --");
  // Closed and opened again, under the current `DataPath`, so the contact is
  // on the disk and the count comes from the file.
  p.loga.close();
  p.openLoga();
  p.LogCount = p.loga.count();

  if (switchOn(p.WasSwitch)) wasNotice(p);
  if (switchOn(p.CountySwitch)) countyNotice(p);
  p.con.pause(kEnteredPauseMs);
  // A non-current contact counts once.
  p.TimeChangeChoice.clear();
  p.NonCurrentFlag = 0;
  logScreenNow(p);
  p.colors(0, 6);
  p.EntryStep = 0;
}

// A contact that cannot be stored is not begun. A non-current one is given
// up too, or the log screen would ask for it again at once.
void refuse(Program& p) {
  newContactRefusedNotice(p);
  if (p.nonCurrentContactPending()) {
    p.TimeChangeChoice.clear();
    p.NonCurrentFlag = 0;
  }
  legendPainter(p);
}

}  // namespace

void enterContact(Program& p) {
  if (!newContactFits(p)) return refuse(p);
  for (p.EntryStep = 1; p.EntryStep < 20; ++p.EntryStep) {
    p.con.window(1, 19);
    if (p.EntryStep == 1) startContact(p);
    if (p.EntryStep == 8 && split(p) == 'N') bandStep(p);
    // The band was derived, not asked.
    if (p.EntryStep == kBandFieldStep && split(p) == 'N') ++p.EntryStep;
    // A rig offers what it is set to (QSOPAD_RIG).
    if (p.EntryStep == kFrequencyFieldStep) offerRigFrequency(p);
    if (p.EntryStep == kModeFieldStep) offerRigMode(p);
    p.con.traps().keysOff();
    fieldStep(p, p.EntryStep);
    p.log.OperatingRecordNumber.set(p.CurrentOperatingRecord);
  }
  storeContact(p);
}

}  // namespace qsopad
