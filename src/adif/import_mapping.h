// One ADI record as a contact of the log and the station set-up it was
// made with: the export's mapping read backwards, so that a contact QSOPAD
// exported comes back as it was, and any other program's contact is stored
// as if typed (upper case, cut to the field widths, with a note for every
// value that does not fit).
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "adif/field_table.h"
#include "adif/import_reader.h"
#include "frame/extra_fields.h"
#include "frame/records.h"

namespace qsopad::adif {

struct ImportedContact {
  LogRecord contact{};  // OperatingRecordNumber is left for the caller
  OperatingRecord setup{};
  // The fields the record cannot hold, or holds only cut or changed, as
  // given; they are kept beside the log. These and the names of the
  // fields without a value point into the record's text.
  std::vector<ExtraField> extras;
  std::vector<std::string_view> passedOver;
  // The date and time as the duplicate key has them, YYYYMMDD and HHMMSS,
  // where the record gave them in ADIF's form; blank where it did not.
  std::array<char, 14> when{};
  bool whenGiven = false;
};

// The contact of a record, or none when the record lacks CALL, QSO_DATE or
// TIME_ON or its date or time cannot be stored; `notes` gets one line for
// each value cut or changed, and the reason a record is skipped. `profile`
// gives the operator of a record without MY_NAME.
std::optional<ImportedContact> importRecord(const AdiRecord& record, const StationRecord& profile,
                                            std::vector<std::string>& notes);
// The same into `out`, whose room is used again: false for no contact.
bool importRecord(const AdiRecord& record, const StationRecord& profile, std::vector<std::string>& notes,
                  ImportedContact& out);

// The text the import stores from an ADIF value in the field of a row that
// goes straight into its field (and COMMENT, MY_NAME, and ADDRESS of one
// line), without the blanks that pad it; none for the other rows.
// The text holds until the next call in the same thread.
std::optional<std::string_view> storedText(Field field, std::string_view value);

// What makes two contacts the same one: call, date, time, band and mode,
// the date and time compared by what they mean (06-5-89 is 6/05/89, 9:05 is
// 9:05:00).
std::string duplicateKey(const LogRecord& contact);
// The same into `key`, whose room is used again.
void duplicateKey(const LogRecord& contact, std::string& key);
// The same of an imported contact, from the date and time as the record
// gave them where it could.
void duplicateKey(const ImportedContact& contact, std::string& key);

}  // namespace qsopad::adif
