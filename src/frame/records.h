// The four fixed-length records of QSOPAD's files, byte for byte. Files made
// by any build must read in any other, so layout and names live here alone.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/ascii.h"

namespace qsopad {

template <size_t N>
using Text = std::array<char, N>;

// A 16-bit signed integer, least significant byte first.
struct Int16 {
  unsigned char lo = 0, hi = 0;
  int get() const { return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8))); }
  void set(int v) {
    const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
    lo = static_cast<unsigned char>(u & 0xFF);
    hi = static_cast<unsigned char>(u >> 8);
  }
};

// Stores a text into a field: cut to its width or padded with blanks.
template <size_t N>
void setText(Text<N>& field, std::string_view value) {
  const size_t n = value.size() < N ? value.size() : N;
  if (n > 0) std::memcpy(field.data(), value.data(), n);
  std::memset(field.data() + n, ' ', N - n);
}
// The whole field, blanks (or NULs) included.
template <size_t N>
std::string getText(const Text<N>& field) {
  return std::string(field.data(), N);
}
// The field without its trailing blanks.
std::string trimRight(std::string_view s);

// The values of the four default switches (CheckDefault ... CountyDefault)
// and of the log screen's CHECK, WAS, 10-10 and COUNTY states taken from them.
inline constexpr std::string_view kSwitchOn = "ON ", kSwitchOff = "OFF";
inline bool switchOn(std::string_view value) { return value == kSwitchOn; }

struct DriveRecord {  // DEFALT.DRV
  Text<32> PathText{};
};

// `DataPath` of a DEFALT.DRV record: the text before the first blank; none
// when the record holds no blank.
std::optional<std::string> dataPathOf(const DriveRecord& r);

// The longest `DataPath` that DEFALT.DRV can hold with its ending blank.
constexpr size_t kMaxDataPath = 31;

struct StationRecord {  // DataSet.dat
  Text<12> CallSign{};
  Text<25> OwnerName{};
  Text<25> Street{};
  Text<25> City{};
  Text<25> StateOrCountry{};
  Text<15> ZipCode{};
  Int16 UtcOffsetHours{};
  Text<1> ColorDisplay{};
  Text<3> CheckDefault{};
  Text<3> WasDefault{};
  Text<3> TenTenDefault{};
  Text<3> CountyDefault{};
  Text<1> SplitEntry{};
  Text<1> SoundEffects{};
  Text<10> HfTransceiver{};
  Text<10> VhfTransceiver{};
  Text<4> HfPower{};
  Text<4> VhfPower{};
  Text<110> Antenna{};       // eleven slots of 10, band order 160 ... 2 m
  Text<33> AntennaHeight{};  // eleven slots of 3

  static constexpr int kSlots = 11;
  std::string antennaSlot(int slot) const { return std::string(Antenna.data() + (slot - 1) * 10, 10); }
  std::string heightSlot(int slot) const { return std::string(AntennaHeight.data() + (slot - 1) * 3, 3); }
  void setAntennaSlot(int slot, std::string_view v);
  void setHeightSlot(int slot, std::string_view v);
};

struct OperatingRecord {  // ScrDat.dat
  Text<25> Operator{};
  Text<10> Transceiver{};
  Text<7> Frequency{};
  Text<4> Power{};
  Text<10> Antenna{};
  Text<3> AntennaHeight{};
  Text<3> Band{};
};

struct LogRecord {  // Loga.dat
  Text<12> HisCall{};
  Text<25> Name{};
  Text<25> Address{};
  Text<25> City{};
  Text<25> State{};
  Text<15> Zip{};
  Text<10> Transceiver{};
  Text<7> Frequency{};
  Text<4> Power{};
  Text<10> Antenna{};
  Text<3> AntennaHeight{};
  Text<3> Band{};
  Text<65> Comments{};
  Text<3> HisRst{};
  Text<3> MyRst{};
  Text<1> QslSent{};
  Text<1> QslReceived{};
  Text<3> Mode{};
  Text<8> Date{};
  Text<8> UtcTime{};
  Text<8> TenTenNumber{};
  Int16 OperatingRecordNumber{};

  bool deleted() const { return QslReceived[0] == 'D'; }
};

static_assert(sizeof(DriveRecord) == 32);
static_assert(sizeof(StationRecord) == 315);
static_assert(sizeof(OperatingRecord) == 62);
static_assert(sizeof(LogRecord) == 266);

// Every field at its documented offset: files made by other builds and tools
// are read byte for byte.
#define QSOPAD_AT(R, F, OFFSET) static_assert(offsetof(R, F) == (OFFSET), #R "." #F)
QSOPAD_AT(StationRecord, CallSign, 0);
QSOPAD_AT(StationRecord, OwnerName, 12);
QSOPAD_AT(StationRecord, Street, 37);
QSOPAD_AT(StationRecord, City, 62);
QSOPAD_AT(StationRecord, StateOrCountry, 87);
QSOPAD_AT(StationRecord, ZipCode, 112);
QSOPAD_AT(StationRecord, UtcOffsetHours, 127);
QSOPAD_AT(StationRecord, ColorDisplay, 129);
QSOPAD_AT(StationRecord, CheckDefault, 130);
QSOPAD_AT(StationRecord, WasDefault, 133);
QSOPAD_AT(StationRecord, TenTenDefault, 136);
QSOPAD_AT(StationRecord, CountyDefault, 139);
QSOPAD_AT(StationRecord, SplitEntry, 142);
QSOPAD_AT(StationRecord, SoundEffects, 143);
QSOPAD_AT(StationRecord, HfTransceiver, 144);
QSOPAD_AT(StationRecord, VhfTransceiver, 154);
QSOPAD_AT(StationRecord, HfPower, 164);
QSOPAD_AT(StationRecord, VhfPower, 168);
QSOPAD_AT(StationRecord, Antenna, 172);
QSOPAD_AT(StationRecord, AntennaHeight, 282);
QSOPAD_AT(OperatingRecord, Operator, 0);
QSOPAD_AT(OperatingRecord, Transceiver, 25);
QSOPAD_AT(OperatingRecord, Frequency, 35);
QSOPAD_AT(OperatingRecord, Power, 42);
QSOPAD_AT(OperatingRecord, Antenna, 46);
QSOPAD_AT(OperatingRecord, AntennaHeight, 56);
QSOPAD_AT(OperatingRecord, Band, 59);
QSOPAD_AT(LogRecord, HisCall, 0);
QSOPAD_AT(LogRecord, Name, 12);
QSOPAD_AT(LogRecord, Address, 37);
QSOPAD_AT(LogRecord, City, 62);
QSOPAD_AT(LogRecord, State, 87);
QSOPAD_AT(LogRecord, Zip, 112);
QSOPAD_AT(LogRecord, Transceiver, 127);
QSOPAD_AT(LogRecord, Frequency, 137);
QSOPAD_AT(LogRecord, Power, 144);
QSOPAD_AT(LogRecord, Antenna, 148);
QSOPAD_AT(LogRecord, AntennaHeight, 158);
QSOPAD_AT(LogRecord, Band, 161);
QSOPAD_AT(LogRecord, Comments, 164);
QSOPAD_AT(LogRecord, HisRst, 229);
QSOPAD_AT(LogRecord, MyRst, 232);
QSOPAD_AT(LogRecord, QslSent, 235);
QSOPAD_AT(LogRecord, QslReceived, 236);
QSOPAD_AT(LogRecord, Mode, 237);
QSOPAD_AT(LogRecord, Date, 240);
QSOPAD_AT(LogRecord, UtcTime, 248);
QSOPAD_AT(LogRecord, TenTenNumber, 256);
QSOPAD_AT(LogRecord, OperatingRecordNumber, 264);
#undef QSOPAD_AT

// Record numbers and log numbers are 16-bit in the files.
constexpr int kMaxRecords = 32767;

// The band codes, three characters each, in band order.
inline constexpr std::string_view kBandCodes[] = {"160", "80 ", "40 ", "30 ", "20 ", "17 ",
                                                  "15 ", "12 ", "10 ", "6  ", "2  ", "UHF"};

}  // namespace qsopad
