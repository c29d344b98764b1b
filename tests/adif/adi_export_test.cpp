/*
 * Checks the ADI export against its whole expected output, and the converters for dates, times and
 * numbers against a table of inputs. One table holds each contact beside the record it must give;
 * a single export runs over all of them, and the test walks the output from record to record by
 * expected length. The counts and notes of the summary are drawn from the same table, so a changed
 * row can mean changed numbers further down. A second, smaller export covers a profile without a
 * call sign.
 */
#include "adif/adi_export.h"

#include <gtest/gtest.h>

#include "adif/adif_fixture.h"
#include "adif/adif_values.h"

namespace qsopad::test {
namespace {

using adif::ExportInput;
using adif::ExportSummary;

// The length in a tag counts the bytes of the value, line ends included: the first row's address
// is 10 for the street, 2 for CR LF and 19 for the town line, hence ADDRESS:31.
struct Row {
  const char* what;
  Contact contact;
  std::string record;  // the expected ADI record, empty when none is written
};

// Log number n is row n. Lengths are counted by hand.
const Row kRows[] = {
    {"plain",
     {.call = "K2ABC", .name = "JOHN", .address = "12 MAIN ST", .city = "NEWINGTON", .state = "CT", .zip = "06111",
      .xcvr = "FT-101", .freq = "14.205", .power = "100", .ant = "YAGI", .antHeight = "50", .band = "20",
      .comments = "FIRST QSO", .hisRst = "59", .myRst = "57", .qslSent = "Y", .qslRcvd = "N", .mode = "SSB",
      .date = "06-15-89", .time = "12:00:00", .tenTen = "1234"},
     "<CALL:5>K2ABC <QSO_DATE:8>19890615 <TIME_ON:6>120000 <FREQ:6>14.205 <BAND:3>20m <MODE:3>SSB "
     "<RST_SENT:2>59 <RST_RCVD:2>57 <QSL_SENT:1>Y <QSL_RCVD:1>N <NAME:4>JOHN <QTH:9>NEWINGTON <STATE:2>CT "
     "<ADDRESS:31>12 MAIN ST\r\nNEWINGTON, CT 06111 <RIG:6>FT-101 <RX_PWR:3>100 <TEN_TEN:4>1234 "
     "<COMMENT:9>FIRST QSO <STATION_CALLSIGN:4>W1AW <MY_NAME:5>HIRAM <MY_RIG:6>TS-430 <TX_PWR:3>100 "
     "<MY_ANTENNA:6>DIPOLE <APP_QSOPAD_LOG_NUMBER:1>1 <APP_QSOPAD_ANTENNA:4>YAGI <APP_QSOPAD_ANTENNA_HEIGHT:2>50 "
     "<APP_QSOPAD_MY_ANTENNA_HEIGHT:2>35 <EOR>\r\n"},
    {"deleted",
     {.call = "K2DEL", .freq = "14.205", .band = "20",
      .comments = "- DELETED - TO RE-ENTER REMOVE -D- FROM QSL REC. CHANGE COMMENT.", .qslRcvd = "D",
      .mode = "SSB", .date = "06-15-89", .time = "12:05:00"},
     ""},
    {"UHF takes the band of its frequency",
     {.call = "W2XYZ", .freq = "432.100", .band = "UHF", .hisRst = "599", .myRst = "579", .mode = "CW",
      .date = "06-15-89", .time = "13:01:02", .setup = 2},
     "<CALL:5>W2XYZ <QSO_DATE:8>19890615 <TIME_ON:6>130102 <FREQ:7>432.100 <BAND:4>70cm <MODE:2>CW "
     "<RST_SENT:3>599 <RST_RCVD:3>579 <STATION_CALLSIGN:4>W1AW <MY_NAME:5>HIRAM <MY_RIG:6>IC-271 <TX_PWR:2>25 "
     "<MY_ANTENNA:4>BEAM <APP_QSOPAD_LOG_NUMBER:1>3 <APP_QSOPAD_MY_ANTENNA_HEIGHT:2>12 <EOR>\r\n"},
    {"6 m, USB filed under SSB",
     {.call = "VE3AAA", .freq = "50.125", .band = "6", .mode = "USB", .date = "06-15-89", .time = "14:00:00",
      .setup = 2},
     "<CALL:6>VE3AAA <QSO_DATE:8>19890615 <TIME_ON:6>140000 <FREQ:6>50.125 <BAND:2>6m <MODE:3>SSB "
     "<SUBMODE:3>USB <STATION_CALLSIGN:4>W1AW <MY_NAME:5>HIRAM <MY_RIG:6>IC-271 <TX_PWR:2>25 "
     "<MY_ANTENNA:4>BEAM <APP_QSOPAD_LOG_NUMBER:1>4 <APP_QSOPAD_MY_ANTENNA_HEIGHT:2>12 <EOR>\r\n"},
    {"RTT is RTTY cut short",
     {.call = "K3RT", .freq = "7.080", .band = "40", .mode = "RTT", .date = "06-16-89", .time = "0:30:15"},
     "<CALL:4>K3RT <QSO_DATE:8>19890616 <TIME_ON:6>003015 <FREQ:5>7.080 <BAND:3>40m <MODE:4>RTTY "
     "<STATION_CALLSIGN:4>W1AW <MY_NAME:5>HIRAM <MY_RIG:6>TS-430 <TX_PWR:3>100 <MY_ANTENNA:6>DIPOLE "
     "<APP_QSOPAD_LOG_NUMBER:1>5 <APP_QSOPAD_MY_ANTENNA_HEIGHT:2>35 <EOR>\r\n"},
    {"JT6 could be JT65 or JT6M",
     {.call = "K4JT", .freq = "50.276", .band = "6", .mode = "JT6", .date = "06-16-89", .time = "1:00:00",
      .setup = 2},
     "<CALL:4>K4JT <QSO_DATE:8>19890616 <TIME_ON:6>010000 <FREQ:6>50.276 <BAND:2>6m <STATION_CALLSIGN:4>W1AW "
     "<MY_NAME:5>HIRAM <MY_RIG:6>IC-271 <TX_PWR:2>25 <MY_ANTENNA:4>BEAM <APP_QSOPAD_LOG_NUMBER:1>6 "
     "<APP_QSOPAD_MODE:3>JT6 <APP_QSOPAD_MY_ANTENNA_HEIGHT:2>12 <EOR>\r\n"},
    {"blank fields and no set-up",
     {.call = "N5BLK", .band = "10", .mode = "AM", .date = "06-17-89", .time = "2:00:00", .setup = 0},
     "<CALL:5>N5BLK <QSO_DATE:8>19890617 <TIME_ON:6>020000 <BAND:3>10m <MODE:2>AM <STATION_CALLSIGN:4>W1AW "
     "<APP_QSOPAD_LOG_NUMBER:1>7 <EOR>\r\n"},
    {"non-current date and time as typed",
     {.call = "W6OLD", .freq = "3.850", .band = "80", .mode = "LSB", .date = "12/24/89", .time = "23:15:00"},
     "<CALL:5>W6OLD <QSO_DATE:8>19891224 <TIME_ON:6>231500 <FREQ:5>3.850 <BAND:3>80m <MODE:3>SSB "
     "<SUBMODE:3>LSB <STATION_CALLSIGN:4>W1AW <MY_NAME:5>HIRAM <MY_RIG:6>TS-430 <TX_PWR:3>100 "
     "<MY_ANTENNA:6>DIPOLE <APP_QSOPAD_LOG_NUMBER:1>8 <APP_QSOPAD_MY_ANTENNA_HEIGHT:2>35 <EOR>\r\n"},
    {"a day of one digit",
     {.call = "K7DAY", .freq = "21.300", .band = "15", .mode = "FM", .date = "06-5-89", .time = "9:05:00"},
     "<CALL:5>K7DAY <QSO_DATE:8>19890605 <TIME_ON:6>090500 <FREQ:6>21.300 <BAND:3>15m <MODE:2>FM "
     "<STATION_CALLSIGN:4>W1AW <MY_NAME:5>HIRAM <MY_RIG:6>TS-430 <TX_PWR:3>100 <MY_ANTENNA:6>DIPOLE "
     "<APP_QSOPAD_LOG_NUMBER:1>9 <APP_QSOPAD_MY_ANTENNA_HEIGHT:2>35 <EOR>\r\n"},
    {"letters with accents, and signs without ASCII",
     {.call = "DL1ABC", .name = "J\x9aRGEN", .city = "K\x99LN", .freq = "14.010", .band = "20",
      .comments = "73 \xb0\xb0", .mode = "CW", .date = "06-18-89", .time = "10:00:00"},
     "<CALL:6>DL1ABC <QSO_DATE:8>19890618 <TIME_ON:6>100000 <FREQ:6>14.010 <BAND:3>20m <MODE:2>CW "
     "<NAME:6>JURGEN <QTH:4>KOLN <ADDRESS:4>KOLN <COMMENT:5>73 ?? <STATION_CALLSIGN:4>W1AW <MY_NAME:5>HIRAM "
     "<MY_RIG:6>TS-430 <TX_PWR:3>100 <MY_ANTENNA:6>DIPOLE <APP_QSOPAD_LOG_NUMBER:2>10 "
     "<APP_QSOPAD_MY_ANTENNA_HEIGHT:2>35 <EOR>\r\n"},
    {"values ADIF's fields cannot take",
     {.call = "VE3XYZ", .state = "ONTARIO", .freq = "14,205", .power = "1KW", .band = "20", .qslSent = "R",
      .mode = "SSB", .date = "06-18-89", .time = "11:00:00", .tenTen = "N/A"},
     "<CALL:6>VE3XYZ <QSO_DATE:8>19890618 <TIME_ON:6>110000 <BAND:3>20m <MODE:3>SSB <ADDRESS:7>ONTARIO "
     "<STATION_CALLSIGN:4>W1AW <MY_NAME:5>HIRAM <MY_RIG:6>TS-430 <TX_PWR:3>100 <MY_ANTENNA:6>DIPOLE "
     "<APP_QSOPAD_LOG_NUMBER:2>11 <APP_QSOPAD_FREQ:6>14,205 <APP_QSOPAD_QSL_SENT:1>R "
     "<APP_QSOPAD_STATE:7>ONTARIO <APP_QSOPAD_RX_PWR:3>1KW <APP_QSOPAD_TEN_TEN:3>N/A "
     "<APP_QSOPAD_MY_ANTENNA_HEIGHT:2>35 <EOR>\r\n"},
    {"no date, no time, a frequency outside its band",
     {.call = "K8BAD", .freq = "14.205", .band = "40", .mode = "CW", .date = "13-45-89", .time = "25:00"},
     "<CALL:5>K8BAD <BAND:3>40m <MODE:2>CW <STATION_CALLSIGN:4>W1AW <MY_NAME:5>HIRAM <MY_RIG:6>TS-430 "
     "<TX_PWR:3>100 <MY_ANTENNA:6>DIPOLE <APP_QSOPAD_LOG_NUMBER:2>12 <APP_QSOPAD_QSO_DATE:8>13-45-89 "
     "<APP_QSOPAD_TIME_ON:5>25:00 <APP_QSOPAD_FREQ:6>14.205 <APP_QSOPAD_MY_ANTENNA_HEIGHT:2>35 <EOR>\r\n"},
    {"no band code: the band of the frequency",
     {.call = "W9NOB", .freq = " 5.357", .mode = "PSK", .date = "06-19-89", .time = "12:00:00"},
     "<CALL:5>W9NOB <QSO_DATE:8>19890619 <TIME_ON:6>120000 <FREQ:5>5.357 <BAND:3>60m <MODE:3>PSK "
     "<STATION_CALLSIGN:4>W1AW <MY_NAME:5>HIRAM <MY_RIG:6>TS-430 <TX_PWR:3>100 <MY_ANTENNA:6>DIPOLE "
     "<APP_QSOPAD_LOG_NUMBER:2>13 <APP_QSOPAD_MY_ANTENNA_HEIGHT:2>35 <EOR>\r\n"},
    {"UHF at a frequency of 2 m",
     {.call = "W0UHF", .freq = "145.5", .band = "UHF", .mode = "FM", .date = "06-19-89", .time = "13:00:00",
      .setup = 2},
     "<CALL:5>W0UHF <QSO_DATE:8>19890619 <TIME_ON:6>130000 <FREQ:5>145.5 <MODE:2>FM <STATION_CALLSIGN:4>W1AW "
     "<MY_NAME:5>HIRAM <MY_RIG:6>IC-271 <TX_PWR:2>25 <MY_ANTENNA:4>BEAM <APP_QSOPAD_LOG_NUMBER:2>14 "
     "<APP_QSOPAD_BAND:3>UHF <APP_QSOPAD_MY_ANTENNA_HEIGHT:2>12 <EOR>\r\n"},
};

// The expected log numbers are the places in this vector, so a row put in the middle renumbers
// those after it, both in APP_QSOPAD_LOG_NUMBER and in the notes. The deleted row uses up its
// number, which is why 3 follows 1 in the output.
ExportInput tableInput() {
  ExportInput in;
  // The station gives only the call sign here; MY_NAME comes from the set-ups, as the row with
  // set-up 0 shows by lacking it.
  setText(in.station.CallSign, "W1AW");
  // Set-up numbers count from 1: contacts with .setup = 2 expect the IC-271, and those that name
  // none expect the TS-430.
  in.setups = {setup("HIRAM", "TS-430", "100", "DIPOLE", "35"), setup("HIRAM", "IC-271", "25", "BEAM", "12")};
  for (const Row& row : kRows) in.log.push_back(logRecord(row.contact));
  in.log.push_back(LogRecord{});  // a record never written: NUL bytes only
  // A fixed version and time keep the header the same on every run.
  in.programVersion = "1.5.0";
  in.createdTimestamp = "19890615 120000";
  return in;
}

TEST(AdiExport, TableOfContacts) {
  ExportSummary summary;
  const std::string adi = adif::exportAdi(tableInput(), summary);

  const std::string header =
      "QSOPAD log, exported as ADIF\r\n<ADIF_VER:5>3.1.7\r\n<PROGRAMID:6>QSOPAD\r\n<PROGRAMVERSION:5>1.5.0\r\n"
      "<CREATED_TIMESTAMP:15>19890615 120000\r\n<EOH>\r\n";
  // Stops the test on a mismatch, since the records are located from the header's end.
  ASSERT_EQ(adi.substr(0, header.size()), header);
  size_t at = header.size();
  for (const Row& row : kRows) {
    // For the deleted row the expected text is empty and this comparison holds whatever was
    // written; a record wrongly exported for it shows up as a mismatch on the next row.
    EXPECT_EQ(adi.substr(at, row.record.size()), row.record) << row.what;
    // Moves by the expected length, not the actual one, so a record of the wrong length also
    // throws off the rows after it: the first failure is the one to look at.
    at += row.record.size();
  }
  // Nothing may follow the last expected record; output for the never-written entry would be
  // noticed here.
  EXPECT_EQ(at, adi.size()) << adi.substr(at);

  // Fourteen rows less the deleted one; the never-written record is counted apart.
  EXPECT_EQ(summary.exported, 13);
  EXPECT_EQ(summary.deletedSkipped, 1);
  EXPECT_EQ(summary.emptySkipped, 1);
  // One for each value that a note reports as kept: 1 in log 6, 5 in log 11, 3 in log 12 and 1 in
  // log 14. The antenna fields also go to APP_QSOPAD tags, but without a note and uncounted.
  EXPECT_EQ(summary.unmapped, 10);
  // The notes that keep no value aside: the missing MODE of log 6, the set-up of log 7, the two
  // signs of log 10, and the missing date and time of log 12, which share one. With the 10
  // unmapped values they make the 14 notes.
  EXPECT_EQ(summary.warnings, 4);
  // Notes follow log order, and within an entry the kept values come before the line on missing
  // fields. Logs 12 and 14 settle a clash of band and frequency in opposite ways: band 40 stays
  // and 14.205 is put aside, while UHF gives way to 145.5.
  const std::vector<std::string> notes = {
      "log 6: MODE \"JT6\" is not an ADIF mode: kept in APP_QSOPAD_MODE",
      "log 6: without MODE: some programs will not import this contact",
      "log 7: set-up 0 is not in ScrDat.dat: MY_NAME, MY_RIG, TX_PWR and MY_ANTENNA left out",
      "log 10: COMMENT: 2 characters without an ASCII form written as ?",
      "log 11: FREQ \"14,205\" is not a frequency in MHz: kept in APP_QSOPAD_FREQ",
      "log 11: QSL_SENT \"R\" is neither Y nor N: kept in APP_QSOPAD_QSL_SENT",
      "log 11: STATE \"ONTARIO\" is not one of the 51 state abbreviations: kept in APP_QSOPAD_STATE",
      "log 11: RX_PWR \"1KW\" is not a power in watts: kept in APP_QSOPAD_RX_PWR",
      "log 11: TEN_TEN \"N/A\" is not a ten/ten number: kept in APP_QSOPAD_TEN_TEN",
      "log 12: QSO_DATE \"13-45-89\" is not a date: kept in APP_QSOPAD_QSO_DATE",
      "log 12: TIME_ON \"25:00\" is not a time: kept in APP_QSOPAD_TIME_ON",
      "log 12: FREQ \"14.205\" lies outside the band 40m: kept in APP_QSOPAD_FREQ",
      "log 12: without QSO_DATE, TIME_ON: some programs will not import this contact",
      "log 14: BAND \"UHF\" has no UHF band at 145.5 MHz: kept in APP_QSOPAD_BAND",
  };
  EXPECT_EQ(summary.notes, notes);
}

TEST(AdiExport, ProfileWithoutCallSignIsAWarning) {
  // The station stays empty and no set-ups are supplied, so the contact's set-up 0 gives one
  // warning and the profile the other.
  ExportInput in;
  in.log.push_back(logRecord({.call = "K2ABC", .band = "20", .mode = "CW", .date = "06-15-89", .time = "12:00:00",
                              .setup = 0}));
  ExportSummary summary;
  const std::string adi = adif::exportAdi(in, summary);
  // The tag must be absent altogether, not written with length 0.
  EXPECT_EQ(adi.find("STATION_CALLSIGN"), std::string::npos);
  EXPECT_EQ(summary.warnings, 2);  // no set-up, no call sign
  // The profile's note comes after those of the contacts.
  EXPECT_EQ(summary.notes.back(), "DataSet.dat holds no call sign: STATION_CALLSIGN left out");
}

// The texts the log keeps, in ADIF's types.
TEST(AdifValues, DatesTimesNumbers) {
  // Every input goes through all three converters, so a row also states which of them must refuse
  // it, with nullopt. Only 2315 is accepted twice, as a time and as a number.
  struct Case {
    const char* in;
    std::optional<std::string> date, time, number;
  };
  // Dates are read as month, day, year, and month and day may have one digit. A time without
  // seconds stays at four digits, 9:05 giving 0905, but minutes need two, so 9:5:00 is refused.
  // Numbers are tidied, .5 to 0.5 and +7. to 7, and an exponent is refused.
  const Case cases[] = {
      {"06-5-89", "19890605", std::nullopt, std::nullopt},
      {"06-15-89", "19890615", std::nullopt, std::nullopt},
      {"12/24/89", "19891224", std::nullopt, std::nullopt},
      {"1.2.05", "20050102", std::nullopt, std::nullopt},  // 00-68 are 20xx
      {"12-31-68", "20681231", std::nullopt, std::nullopt},
      {"01-01-69", "19690101", std::nullopt, std::nullopt},
      {"2/29/1992", "19920229", std::nullopt, std::nullopt},
      {"2/29/89", std::nullopt, std::nullopt, std::nullopt},  // no leap day in 1989
      {"6/31/89", std::nullopt, std::nullopt, std::nullopt},
      {"1/1/1929", std::nullopt, std::nullopt, std::nullopt},  // ADIF dates begin in 1930
      {"06-15", std::nullopt, std::nullopt, std::nullopt},
      {"9:05:00", std::nullopt, "090500", std::nullopt},
      {"23:59:59", std::nullopt, "235959", std::nullopt},
      {"9:05", std::nullopt, "0905", std::nullopt},
      {"2315", std::nullopt, "2315", "2315"},
      {"24:00:00", std::nullopt, std::nullopt, std::nullopt},
      {"9:5:00", std::nullopt, std::nullopt, std::nullopt},
      {"14.205", std::nullopt, std::nullopt, "14.205"},
      {".5", std::nullopt, std::nullopt, "0.5"},
      {"+7.", std::nullopt, std::nullopt, "7"},
      {"-3", std::nullopt, std::nullopt, "-3"},
      {"1E3", std::nullopt, std::nullopt, std::nullopt},
      {"1.2.3", std::nullopt, std::nullopt, std::nullopt},
      {".", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(adif::adifDate(c.in), c.date) << c.in;
    EXPECT_EQ(adif::adifTime(c.in), c.time) << c.in;
    // Only the number's text is compared; a refusal stays nullopt and does not become an empty
    // string.
    const auto n = adif::adifNumber(c.in);
    EXPECT_EQ(n ? std::optional<std::string>(n->text) : std::nullopt, c.number) << c.in;
  }
}

}  // namespace
}  // namespace qsopad::test
