// The one table of the ADIF fields QSOPAD writes and reads: which record
// field each stands for, how wide that is, how the export writes it and
// how the import reads it back. The export walks the rows in their order
// to write a contact; the import finds a row by the name of the field it
// is given, so the two directions cannot drift apart.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "frame/records.h"

namespace qsopad::adif {

inline constexpr std::string_view kAppPrefix = "APP_QSOPAD_";

// In the order the export writes them.
enum class Field : uint8_t {
  LogNumber,
  Call,
  QsoDate,
  TimeOn,
  Freq,
  Band,
  Mode,
  Submode,
  RstSent,
  RstRcvd,
  QslSent,
  QslRcvd,
  Name,
  Address,
  Qth,
  State,
  Rig,
  RxPwr,
  TenTen,
  Comment,
  Notes,
  StationCallsign,
  MyName,
  MyRig,
  TxPwr,
  MyAntenna,
  Antenna,
  AntennaHeight,
  MyAntennaHeight,
};
inline constexpr size_t kFieldCount = static_cast<size_t>(Field::MyAntennaHeight) + 1;

// Where a row's value lives.
enum class Into : uint8_t { Contact, SetUp, Elsewhere };

// How the export writes a row; rows written by the one before them, and
// those only read, say None.
enum class Writes : uint8_t {
  None,
  Text,         // the field's text as it stands
  LogNumber,    // the contact's number in the log
  Date,         // QSO_DATE from the log's date
  Time,         // TIME_ON from the log's time
  FreqAndBand,  // FREQ and BAND, kept consistent
  Mode,         // MODE and SUBMODE from the three characters
  Qsl,          // Y or N
  Address,      // QTH, STATE and ADDRESS from city, state, street and zip
  Power,        // watts
  TenTen,       // a ten/ten number
  StationCall,  // the profile's call sign
  Own,          // APP_QSOPAD_ field alone: ADIF has none for it
};

// How the import reads a row back: Plain rows go straight into their
// field; the others have a step of their own.
enum class Reads : uint8_t { Plain, Number, Qsl, Step, None };

// The ADIF name and its APP_QSOPAD_ twin, the field in which the export
// keeps a value that the ADIF field could not take: where a record has the
// twin, it holds the stored text itself and wins.
enum class Twin : uint8_t { None, Kept, Only };

struct FieldRow {
  Field field;
  std::string_view name;  // the ADIF name; the part after APP_QSOPAD_ when the row has only the twin
  Into into;
  uint16_t offset, width;
  Writes writes;
  Reads reads;
  Twin twin;
};

#define QSOPAD_AT(R, M) static_cast<uint16_t>(offsetof(R, M)), static_cast<uint16_t>(sizeof(R::M))
#define QSOPAD_CONTACT(M) Into::Contact, QSOPAD_AT(LogRecord, M)
#define QSOPAD_SETUP(M) Into::SetUp, QSOPAD_AT(OperatingRecord, M)
#define QSOPAD_NONE Into::Elsewhere, 0, 0
// clang-format off
inline constexpr std::array<FieldRow, kFieldCount> kFieldRows = {{
    {Field::LogNumber,       "LOG_NUMBER",        QSOPAD_NONE,                      Writes::LogNumber,   Reads::Step,   Twin::Only},
    {Field::Call,            "CALL",              QSOPAD_CONTACT(HisCall),          Writes::Text,        Reads::Plain,  Twin::None},
    {Field::QsoDate,         "QSO_DATE",          QSOPAD_CONTACT(Date),             Writes::Date,        Reads::Step,   Twin::Kept},
    {Field::TimeOn,          "TIME_ON",           QSOPAD_CONTACT(UtcTime),          Writes::Time,        Reads::Step,   Twin::Kept},
    {Field::Freq,            "FREQ",              QSOPAD_CONTACT(Frequency),        Writes::FreqAndBand, Reads::Number, Twin::Kept},
    {Field::Band,            "BAND",              QSOPAD_CONTACT(Band),             Writes::None,        Reads::Step,   Twin::Kept},
    {Field::Mode,            "MODE",              QSOPAD_CONTACT(Mode),             Writes::Mode,        Reads::Step,   Twin::Kept},
    {Field::Submode,         "SUBMODE",           QSOPAD_CONTACT(Mode),             Writes::None,        Reads::Step,   Twin::None},
    {Field::RstSent,         "RST_SENT",          QSOPAD_CONTACT(HisRst),           Writes::Text,        Reads::Plain,  Twin::None},
    {Field::RstRcvd,         "RST_RCVD",          QSOPAD_CONTACT(MyRst),            Writes::Text,        Reads::Plain,  Twin::None},
    {Field::QslSent,         "QSL_SENT",          QSOPAD_CONTACT(QslSent),          Writes::Qsl,         Reads::Qsl,    Twin::Kept},
    {Field::QslRcvd,         "QSL_RCVD",          QSOPAD_CONTACT(QslReceived),      Writes::Qsl,         Reads::Qsl,    Twin::Kept},
    {Field::Name,            "NAME",              QSOPAD_CONTACT(Name),             Writes::Text,        Reads::Plain,  Twin::None},
    {Field::Address,         "ADDRESS",           QSOPAD_CONTACT(Address),          Writes::Address,     Reads::Step,   Twin::None},
    {Field::Qth,             "QTH",               QSOPAD_CONTACT(City),             Writes::None,        Reads::Plain,  Twin::None},
    {Field::State,           "STATE",             QSOPAD_CONTACT(State),            Writes::None,        Reads::Plain,  Twin::Kept},
    {Field::Rig,             "RIG",               QSOPAD_CONTACT(Transceiver),      Writes::Text,        Reads::Plain,  Twin::None},
    {Field::RxPwr,           "RX_PWR",            QSOPAD_CONTACT(Power),            Writes::Power,       Reads::Number, Twin::Kept},
    {Field::TenTen,          "TEN_TEN",           QSOPAD_CONTACT(TenTenNumber),     Writes::TenTen,      Reads::Plain,  Twin::Kept},
    {Field::Comment,         "COMMENT",           QSOPAD_CONTACT(Comments),         Writes::Text,        Reads::Step,   Twin::None},
    {Field::Notes,           "NOTES",             QSOPAD_CONTACT(Comments),         Writes::None,        Reads::Step,   Twin::None},
    {Field::StationCallsign, "STATION_CALLSIGN",  QSOPAD_NONE,                      Writes::StationCall, Reads::None,   Twin::None},
    {Field::MyName,          "MY_NAME",           QSOPAD_SETUP(Operator),           Writes::Text,        Reads::Step,   Twin::None},
    {Field::MyRig,           "MY_RIG",            QSOPAD_SETUP(Transceiver),        Writes::Text,        Reads::Plain,  Twin::None},
    {Field::TxPwr,           "TX_PWR",            QSOPAD_SETUP(Power),              Writes::Power,       Reads::Number, Twin::Kept},
    {Field::MyAntenna,       "MY_ANTENNA",        QSOPAD_SETUP(Antenna),            Writes::Text,        Reads::Plain,  Twin::None},
    {Field::Antenna,         "ANTENNA",           QSOPAD_CONTACT(Antenna),          Writes::Own,         Reads::Plain,  Twin::Only},
    {Field::AntennaHeight,   "ANTENNA_HEIGHT",    QSOPAD_CONTACT(AntennaHeight),    Writes::Own,         Reads::Plain,  Twin::Only},
    {Field::MyAntennaHeight, "MY_ANTENNA_HEIGHT", QSOPAD_SETUP(AntennaHeight),      Writes::Own,         Reads::Plain,  Twin::Only},
}};
// clang-format on
#undef QSOPAD_AT
#undef QSOPAD_CONTACT
#undef QSOPAD_SETUP
#undef QSOPAD_NONE

inline const FieldRow& rowOf(Field f) { return kFieldRows[static_cast<size_t>(f)]; }

// The row a field name stands for, in any case, and whether the name was
// the APP_QSOPAD_ twin; none for every other name.
struct NamedField {
  Field field;
  bool twin;
};
std::optional<NamedField> fieldNamed(std::string_view name);

// fieldNamed for the names met last: a file's records, and a log's kept
// fields, name the same few fields again and again, each looked up once.
class RememberedNames {
 public:
  [[gnu::always_inline]] std::optional<NamedField> get(std::string_view name) {
    uint64_t first = wordOf(name.data(), std::min<size_t>(8, name.size())), last = 0;
    if (name.size() >= 8) std::memcpy(&last, name.data() + name.size() - 8, 8);
    const uint64_t h = (first ^ (last * 0xC2B2AE3D27D4EB4Fu) ^ name.size()) * 0x9E3779B97F4A7C15u;
    Slot& s = slots_[h >> 55];  // the top bits, which every bit of the name moves
    // The first and last eight bytes are the whole of a name up to sixteen.
    const bool same =
        s.first == first && s.last == last && s.name.size() == name.size() && (name.size() <= 16 || s.name == name);
    if (!same) s = {std::string(name), first, last, fieldNamed(name)};
    return s.named;
  }

 private:
  struct Slot {
    std::string name;
    uint64_t first = 0, last = 0;
    std::optional<NamedField> named;
  };
  std::array<Slot, 512> slots_{};  // as many as the top nine bits name
};

// The record's field a row stands for.
template <class R>
std::string_view fieldBytes(const R& record, const FieldRow& row) {
  return {reinterpret_cast<const char*>(&record) + row.offset, row.width};
}

}  // namespace qsopad::adif
