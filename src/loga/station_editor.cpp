#include "loga/station_editor.h"

#include <string>

#include "frame/painters.h"
#include "loga/field_input.h"
#include "loga/record_limits.h"

namespace qsopad {

namespace {

struct StationFieldRow {
  FieldOf<OperatingRecord> field;
  const char* label;  // the units stand in the label, so they show while typing
  int labelRow, labelCol;
  int inputRow, inputCol;
  const char* pad;
  bool padWhileTyping;  // the old value is shown with its pad
};

// The operator comes first and on its own (row 4, with the owner's name as
// the default of the very first set-up); these follow it.
const StationFieldRow kFields[] = {
    {QSOPAD_FIELD(OperatingRecord, Transceiver), "XCVR. IS > ", 5, 5, 5, 16, "     ", false},
    {QSOPAD_FIELD(OperatingRecord, Frequency), "FREQ. IS >          MHz.", 5, 31, 5, 42, "  ", true},
    {QSOPAD_FIELD(OperatingRecord, Power), "PWR. IS >      W.", 5, 61, 5, 71, " W.  ", false},
    {QSOPAD_FIELD(OperatingRecord, Antenna), "ANT. IS > ", 6, 6, 6, 16, "     ", true},
    {QSOPAD_FIELD(OperatingRecord, AntennaHeight), "ANT. HT. >     FT.", 6, 31, 6, 42, " FT.    ", false},
    {QSOPAD_FIELD(OperatingRecord, Band), "BAND IS >     M.", 6, 61, 6, 71, " M.    ", false},
};

// The owner's name is the default of a new first set-up only: inside an
// edit an empty line keeps the operator that set-up 1 was stored with.
void askOperator(Program& p, bool inEdit) {
  OperatingRecord& op = p.operating;
  p.con.window(1, 25);
  p.colors(0, 2);
  p.at(4, 40, "OPERATOR IS > ");
  p.colors(0, 7);
  p.at(4, 55, getText(op.Operator));
  const std::string line = typedLine(p, 4, 55);
  if (!line.empty()) setText(op.Operator, line);
  else if (p.CurrentOperatingRecord == 1 && !inEdit) op.Operator = p.station.OwnerName;
  p.colors(15, 2);
  p.at(4, 55, getText(op.Operator));
}

void askField(Program& p, const StationFieldRow& f) {
  const auto field = f.field(p.operating);
  const bool frequency = f.field == kFields[1].field;
  p.colors(0, 2);
  p.at(f.labelRow, f.labelCol, f.label);
  p.colors(0, 7);
  p.at(f.inputRow, f.inputCol, fieldText(field) + (f.padWhileTyping ? f.pad : ""));
  keepOrStore(field, typedLine(p, f.inputRow, f.inputCol));
  p.colors(frequency ? 15 : 0, 2);
  p.at(f.inputRow, f.inputCol, fieldText(field) + f.pad);
  if (frequency) {
    p.colors(0, 2);
    p.at(5, 51, "MHz.  ");
  }
}

}  // namespace

void stationInfoEditor(Program& p) {
  p.con.traps().timerOff();
  const bool inEdit = p.EditChoice == "2";
  if (!inEdit) {
    // A non-current contact that cannot be stored: its entry says so, and
    // no set-up is made for it.
    if (p.nonCurrentContactPending() && !newContactFits(p)) return;
    if (setUpsAreFull(p)) {
      setUpsFullNotice(p);
      legendPainter(p);
      p.con.window(1, 19);
      return;
    }
    ++p.CurrentOperatingRecord;
  }

  askOperator(p, inEdit);
  p.con.window(3, 7);
  for (const StationFieldRow& f : kFields) askField(p, f);

  if (!inEdit) p.openScrDat();
  p.store(p.scrDat, p.CurrentOperatingRecord, p.operating);
  if (!inEdit) p.scrDat.close();
  p.con.window(1, 19);
}

}  // namespace qsopad
