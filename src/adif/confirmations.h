// A file of confirmations (the LoTW report, an eQSL download, a Club Log
// report) merged into the log: each of its records finds the one contact
// it confirms, and the confirmation is kept beside the log with that
// contact. Nothing is appended and the record files keep their bytes.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "adif/field_tally.h"
#include "adif/import_reader.h"
#include "frame/extra_fields.h"
#include "frame/records.h"

namespace qsopad::adif {

// The text without the `<APP_LoTW_EOF>` that closes a LoTW report, a tag
// without a length that no other ADI file has.
std::string_view withoutLotwEnd(std::string_view text);
// The same for a source read as a stream: its bytes passed on as they
// come, but for the last stretch, held back until the end shows whether
// it is that tag.
AdiReader::Source withoutLotwEnd(AdiReader::Source from);

// Whether the header carries the APP_LoTW_ fields of a LoTW report.
bool isLotwReport(std::string_view text);

struct MergePlan {
  int records = 0;
  int matched = 0, newlyConfirmed = 0, alreadyConfirmed = 0;
  std::vector<std::string> unmatched, ambiguous;  // one line each, the record and why
  ExtraFrame frame;                               // what to append to Extras.dat
  FieldTally kept, passedOver;
};

// The merge of a file's records into `log` (log number k at index k-1)
// with the fields kept so far. `lotw`: the report's QSL_RCVD and QSLRDATE
// become LOTW_QSL_RCVD and LOTW_QSLRDATE, and LOTW_QSL_SENT is set;
// otherwise the file's own QSL fields of the services (EQSL_QSL_RCVD, ...)
// are kept as they are. Throws AdiSyntaxError, AdiReadError. The records
// are read one at a time: what is held is the log and what changes.
MergePlan planMerge(AdiReader& reader, const std::vector<LogRecord>& log, const ExtraFields& extras, bool lotw);
MergePlan planMerge(std::string_view text, const std::vector<LogRecord>& log, const ExtraFields& extras, bool lotw);

}  // namespace qsopad::adif
