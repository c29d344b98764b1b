// The log as an ADI file: records in, ADIF text out, with an account of
// every value that ADIF could not take as it stands.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/extra_fields.h"
#include "frame/records.h"

namespace qsopad::adif {

struct ExportInput {
  StationRecord station{};
  std::vector<OperatingRecord> setups;  // ScrDat.dat: record k at index k-1
  std::vector<LogRecord> log;           // Loga.dat: log number k at index k-1
  std::string programVersion;
  std::string createdTimestamp;  // UTC, "YYYYMMDD HHMMSS"
};

struct ExportSummary {
  int exported = 0;
  int deletedSkipped = 0;
  int emptySkipped = 0;  // records that hold nothing at all
  int unmapped = 0;      // values kept in APP_QSOPAD_ fields because ADIF's own field could not take them
  int warnings = 0;      // characters written as "?", fields that ADIF requires left out, set-ups not found
  // One line for each unmapped value and each warning, the first
  // kNotesKept of them; the rest are only counted, so a log of any size
  // is accounted for in the same room.
  static constexpr size_t kNotesKept = 100;
  std::vector<std::string> notes;
  long notesNotKept = 0;

  bool keepsNotes() const { return notes.size() < kNotesKept; }
  void note(std::string line);
};

// A field that a caller adds to a record after the contact's own.
struct AddedField {
  std::string_view name;
  std::string value;
};
using AddedFields = std::function<void(const LogRecord&, std::vector<AddedField>&)>;

// The ADI text made as the log is read: the header, then one record per
// contact as each is given. The text gathers in the writer until the
// caller takes it; nothing of a contact is kept once it is written.
class AdiWriter {
 public:
  AdiWriter(const StationRecord& station, ExportSummary& summary);
  ~AdiWriter();
  AdiWriter(const AdiWriter&) = delete;
  AdiWriter& operator=(const AdiWriter&) = delete;

  void header(std::string_view programVersion, std::string_view createdTimestamp);
  // Log number `logNumber` with the set-up it names, null when ScrDat.dat
  // does not hold it. Deleted and empty records are counted, not written.
  void entry(int logNumber, const LogRecord& record, const OperatingRecord* setup) {
    entry(logNumber, record, [setup](const LogRecord&) { return setup; });
  }
  // The same with the set-up looked up, `setUpOf(record)`, only for a
  // contact that is written.
  template <class SetUpOf>
  void entry(int logNumber, const LogRecord& record, SetUpOf&& setUpOf) {
    if (record.deleted()) ++summary_.deletedSkipped;
    else if (isEmpty(record)) ++summary_.emptySkipped;
    else write(logNumber, record, setUpOf(record));
  }
  // Fields added to every contact written, after its own (the country of
  // its call, ...); none unless given.
  void addFields(AddedFields add) { added_ = std::move(add); }
  // The fields kept beside the log, written after each contact's own; the
  // writer reads them while it writes.
  void useExtras(const ExtraFields* extras) { extras_ = extras; }
  // A record never written (or a hole in the file): blanks and NULs only.
  static bool isEmpty(const LogRecord& record);
  // The profile's own warnings, once every entry is in.
  void finish();

  // The text written since it was last taken, and taking it.
  std::string_view text() const;
  void taken();

  // What the text and one contact are made in, kept from one contact to
  // the next so that writing one allocates nothing.
  struct Scratch;

 private:
  void write(int logNumber, const LogRecord& record, const OperatingRecord* setup);

  ExportSummary& summary_;
  std::string stationCall_;
  int stationCallUnknown_ = 0;
  std::unique_ptr<Scratch> scratch_;
  AddedFields added_;
  std::vector<AddedField> addedFields_;
  const ExtraFields* extras_ = nullptr;
};

// The whole ADI text: the header, then one record per contact that is not
// deleted, in log-number order.
std::string exportAdi(const ExportInput& in, ExportSummary& summary);

}  // namespace qsopad::adif
