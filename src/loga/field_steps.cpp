/*
 * Takes one field of a contact from the operator, driven by a table that gives each step its
 * field, label and screen places. fieldStep highlights the label, shows the present value, reads a
 * line over it, stores it in the shared log buffer and repaints both in the panel's colours. The
 * call, state, height and ten/ten steps add work of their own around that path.
 */
#include "loga/field_steps.h"

#include <string>

#include "cntrycal/worked_before.h"
#include "frame/painters.h"
#include "loga/field_input.h"
#include "loga/notices.h"
#include "settings/state_lists.h"

namespace qsopad {

namespace {

struct FieldStepRow {
  FieldOf<LogRecord> field;
  const char* label;
  int labelRow, labelCol;
  int inputRow, inputCol;
  // Carries the unit where there is one, and blanks out what a longer typed line left behind.
  const char* pad;  // printed after the value
};

// Row order is step order, the first row being step 1. The step constants here and in the header
// count on it: moving Frequency from seventh place would break kFrequencyFieldStep.
const FieldStepRow kSteps[kFieldSteps] = {
    {QSOPAD_FIELD(LogRecord, HisCall), "HIS CALL > ", 9, 3, 9, 14, "                "},
    {QSOPAD_FIELD(LogRecord, Name), "NAME > ", 10, 7, 10, 14, "   "},
    {QSOPAD_FIELD(LogRecord, Address), "ADDRESS > ", 11, 4, 11, 14, "   "},
    {QSOPAD_FIELD(LogRecord, City), "CITY > ", 12, 7, 12, 14, "   "},
    {QSOPAD_FIELD(LogRecord, State), "STATE > ", 13, 6, 13, 14, "   "},
    {QSOPAD_FIELD(LogRecord, Zip), "ZIP > ", 14, 8, 14, 14, "             "},
    {QSOPAD_FIELD(LogRecord, Frequency), "FREQ. > ", 15, 6, 15, 14, " MHz. "},
    {QSOPAD_FIELD(LogRecord, Power), "POWER > ", 16, 6, 16, 14, "   W. "},
    {QSOPAD_FIELD(LogRecord, Transceiver), "XCVR. > ", 15, 28, 15, 36, " "},
    {QSOPAD_FIELD(LogRecord, Antenna), "ANT. > ", 16, 29, 16, 36, "   "},
    {QSOPAD_FIELD(LogRecord, AntennaHeight), "ANT. HEIGHT > ", 9, 44, 9, 58, " FT.    "},
    {QSOPAD_FIELD(LogRecord, Mode), "MODE > ", 10, 51, 10, 58, "  "},
    {QSOPAD_FIELD(LogRecord, Band), "BAND IS > ", 11, 48, 11, 58, " M.    "},
    {QSOPAD_FIELD(LogRecord, HisRst), "HIS RST > ", 12, 48, 12, 58, "  "},
    {QSOPAD_FIELD(LogRecord, MyRst), "MY RST > ", 13, 49, 13, 58, "  "},
    {QSOPAD_FIELD(LogRecord, QslSent), "QSL SENT > ", 14, 47, 14, 58, "  "},
    {QSOPAD_FIELD(LogRecord, QslReceived), "QSL RCVD > ", 15, 47, 15, 58, "  "},
    {QSOPAD_FIELD(LogRecord, TenTenNumber), "TEN/TEN # ", 15, 70, 16, 71, "  "},
    {QSOPAD_FIELD(LogRecord, Comments), "COMMENTS > ", 17, 3, 17, 14, " "},
};

enum Step { kCall = 1, kName = 2, kState = 5, kZip = 6, kHeight = 11, kTenTen = 18 };

void printLabel(Program& p, const FieldStepRow& s, int fg, int bg) {
  p.colors(fg, bg);
  p.at(s.labelRow, s.labelCol, s.label);
}

// A field's value as the panel shows it once its step is done.
void showValue(Program& p, int step) {
  const FieldStepRow& s = kSteps[step - 1];
  p.colors(step == kCall || step == kName ? 15 : 0, 6);
  p.at(s.inputRow, s.inputCol, fieldText(s.field(p.log)) + s.pad);
}

}  // namespace

// `step` must be 1 to 19; it indexes the table unchecked.
void fieldStep(Program& p, int step) {
  // With the switch off the field keeps what the buffer holds.
  if (step == kTenTen && !switchOn(p.TenTenSwitch)) return;
  const FieldStepRow& s = kSteps[step - 1];
  const auto field = s.field(p.log);

  printLabel(p, s, 0, 7);
  if (step == kState) {
    showStateList(p);
    // The full list covers the lower screen.
    if (p.StateListMode != 0) {
      // The repaint also covers the highlighted label, so it is printed again.
      fullPainter(p);
      printLabel(p, s, 0, 7);
    }
  }
  p.colors(0, 7);
  p.at(s.inputRow, s.inputCol, fieldText(field));

  keepOrStore(field, typedLine(p, s.inputRow, s.inputCol));

  printLabel(p, s, 0, 6);
  // Shows what was stored, not what was typed: a line longer than the field appears cut to its
  // width.
  showValue(p, step);

  // Runs after the call is stored, so the check can work on the new one.
  if (step == kCall && switchOn(p.CheckSwitch)) {
    if (p.options.callCheck) {
      callCheck(p);
      // What it offers a new contact shows at once.
      if (p.EditChoice != "2") {
        p.con.window(1, 19);
        for (int offered = kName; offered <= kZip; ++offered) showValue(p, offered);
      }
    } else {
      callCheckNotice(p);
    }
  }
  if (step == kState) legendPainter(p);
  if (step == kHeight) {
    p.colors(0, 6);
    p.at(9, 62, "FT.");
  }
}

}  // namespace qsopad
