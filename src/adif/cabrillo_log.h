// The log as a Cabrillo 3.0 contest log: the header from the station
// profile and the options, then one QSO line per contact of the contest's
// time, in fixed columns.
//
// Columns of a QSO line (from 1), and the line end:
//   1-4 "QSO:", 6-10 frequency in kHz (right-aligned; from 100 MHz on the
//   band's name, 144, 432, 1.2G, ...), 12-13 mode, 15-24 date YYYY-MM-DD,
//   26-29 time HHMM, 31-43 own call, then the sent exchange, the other call
//   in 13 columns and the received exchange. An exchange is a run of
//   columns one blank apart: its first 3 wide (the report), every later one
//   6 wide. A value wider than its column is written whole, moving what
//   follows, with a warning. Blanks at a line's end are left off; every
//   line, the last included, ends in CR LF.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "adif/adi_export.h"
#include "frame/records.h"

namespace qsopad::adif {

// A minute in UTC as the number YYYYMMDDHHMM.
using UtcMinute = long long;

// One value of an exchange: the sent one's texts with {serial}, {rst} and
// {state} in them, or a field of the contact for the received one.
struct SentPiece {
  enum Kind { Text, Serial, Rst, State } kind;
  std::string text;  // for Text
};
using SentWord = std::vector<SentPiece>;

struct ReceivedField {
  std::string_view name;  // as --received lists it
  std::string_view (*of)(const LogRecord&);
};

struct CabrilloRequest {
  std::string contest;
  UtcMinute from = 0, to = 0;  // both included
  std::vector<SentWord> sent;
  std::vector<const ReceivedField*> received;
  std::string categoryBand;                               // empty: the one band worked, or ALL
  std::vector<std::pair<std::string, std::string>> tags;  // the other tags given, in the order written
  std::string programVersion;
};

// The sent exchange's words, or `problem` saying what is wrong with them.
std::vector<SentWord> parseSent(std::string_view text, std::string& problem);
// The received exchange's fields, named with commas between them, or
// `problem` saying what is wrong.
std::vector<const ReceivedField*> parseReceived(std::string_view text, std::string& problem);
// "rst, name, ...": every name --received takes.
std::string receivedFieldNames();

struct CabrilloSummary : ExportSummary {
  int outsideRange = 0;  // contacts of other times
};

class CabrilloLog {
 public:
  // Throws CommandError when the profile holds no call sign.
  CabrilloLog(const CabrilloRequest& request, const StationRecord& station, CabrilloSummary& summary);

  // Log number `logNumber`; deleted and empty records and contacts of other
  // times are counted, not written.
  void entry(int logNumber, const LogRecord& record);
  // The whole file, once every entry is in.
  std::string text() const;

 private:
  // `value` appended to the lines in `width` columns.
  void column(std::string_view value, size_t width, bool right, std::string_view name, int logNumber);
  // Counts a warning; its text, made by `what()`, only while notes are kept.
  template <class What>
  void warn(int logNumber, What&& what) {
    ++summary_.warnings;
    if (summary_.keepsNotes())
      summary_.note("log " + std::to_string(logNumber) + ": " + what());
    else
      ++summary_.notesNotKept;
  }

  const CabrilloRequest& request_;
  CabrilloSummary& summary_;
  std::string call_, state_;
  std::vector<std::pair<std::string, std::string>> station_;  // NAME and the address tags
  std::string lines_;
  UtcMinute lastMinute_ = 0;
  std::string hisCall_, value_;          // kept from one contact to the next
  std::vector<std::string_view> bands_;  // CATEGORY-BAND names worked, each once ("" for a band it has none for)
};

}  // namespace qsopad::adif
