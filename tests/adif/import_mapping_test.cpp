// ADIF records against the bytes the import stores: the contact, its
// set-up and the notes, one row a case.
#include "adif/import_mapping.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "adif/adif_fixture.h"

namespace qsopad::test {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// A record, each field with its length counted.
std::string adi(const Fields& fields) {
  // The length is the value's size in bytes, NULs included: {"CALL", "K1ABC"} becomes
  // "<CALL:5>K1ABC ". The blank after it lies outside the counted value, so the reader passes over
  // it as text between fields.
  std::string out;
  for (const auto& [name, value] : fields) out += "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
  // No header is written. The text begins with '<' and holds no <EOH>, so the reader takes these
  // fields as the first record.
  return out + "<EOR>";
}

// The station's side of a contact, filled by position, so {"", "TS-430", "", "", "35"} is a
// transceiver and an antenna height. MY_NAME, MY_RIG, TX_PWR and MY_ANTENNA end here, while RIG
// and RX_PWR go to the contact.
struct SetUp {
  std::string op, xcvr, power, ant, height;
};

// One case: the fields fed in and what importRecord must return for them. The rows fill it by
// position, so a new member has to go at the end or every row shifts.
struct Row {
  const char* what;
  Fields fields;
  std::optional<Contact> contact;  // none: skipped
  // Looked at only when a contact is expected; skipped rows leave it {}.
  SetUp setUp;
  // The whole list in the order the import reports it, which need not be the record's: NAME comes
  // before FREQ in the row of cut values, but the note on FREQ comes first. An empty list demands
  // that nothing was noted.
  std::vector<std::string> notes;
};

// A record of another program; `more` adds or replaces fields.
Fields foreign(Fields more) {
  // These three are what a record needs in order not to be skipped. They match the defaults of
  // at(), so a row names only what it changes: 20231105 and 1432 come back as 11-5-23 and
  // 14:32:00.
  Fields f = {{"CALL", "K1ABC"}, {"QSO_DATE", "20231105"}, {"TIME_ON", "1432"}};
  for (auto& m : more) {
    // Names are compared exactly here, so "call" would be added beside "CALL" instead of replacing
    // it. A name given twice in `more` would keep only its last value, which is why the row with
    // the same field twice lists its fields without this helper.
    auto it = std::find_if(f.begin(), f.end(), [&](const auto& x) { return x.first == m.first; });
    // Replacing in place keeps the order of the fields. An empty value stays as a field of length
    // 0, which is how a row tests an empty QSO_DATE.
    if (it != f.end()) it->second = m.second;
    else f.push_back(m);
  }
  return f;
}
// A record the export wrote: it carries the log number.
Fields own(Fields more) {
  // The number's presence changes what the rows expect: TIME_ON 0905 is stored as "9:05" without
  // seconds, and a missing MY_NAME leaves the operator blank instead of taking the profile's.
  more.insert(more.begin(), {"APP_QSOPAD_LOG_NUMBER", "7"});
  return foreign(std::move(more));
}
// Completes an expected contact with the stored forms of foreign()'s defaults. Only empty members
// are filled, so a row cannot use it to expect a blank call, date or time.
Contact at(Contact c) {
  if (c.call.empty()) c.call = "K1ABC";
  // The month keeps two digits and the day loses its leading zero: 20231105 gives 11-5-23,
  // 19890605 gives 06-5-89.
  if (c.date.empty()) c.date = "11-5-23";
  if (c.time.empty()) c.time = "14:32:00";
  // The imported contact must not name a set-up yet, since importRecord hands the set-up back
  // beside it. The bytes are compared whole, so any other number here would fail.
  c.setup = 0;
  return c;
}
// What a record of another program gets when it says nothing of the station: the owner's name from
// the profile and blanks. The name must stay the one the test puts into OwnerName.
const SetUp kProfileOperator{"HIRAM", "", "", "", ""};

// Zeros at the end of a number go only when it is too long for its field. FREQ 14.250000 has 9
// characters for 7 and becomes 14.25, 432.100 fits and keeps its zeros, and TX_PWR 1500.0 becomes
// 1500 without a note. 14.0740001 has no such zeros, so it is cut to 14.0740 and noted. Letters
// beyond a to z keep their case: \xf6 becomes \x94 in K\x94LN. The literals with a NUL are split
// because "\0105" would read as the octal escape \010 and a 5, and their lengths are given because
// a plain literal would end at the NUL.
const Row kRows[] = {
    {"every field of another program's record, in its case",
     {{"call", "k1abc"},        {"qso_date", "20231105"},   {"time_on", "1432"},
      {"band", "20M"},          {"freq", "14.250000"},      {"mode", "ssb"},
      {"submode", "lsb"},       {"rst_sent", "59"},         {"rst_rcvd", "57"},
      {"qsl_sent", "y"},        {"qsl_rcvd", "N"},          {"name", "John"},
      {"qth", "Newington"},     {"state", "ct"},            {"address", "12 Main St\r\nNewington, CT 06111"},
      {"rig", "FT-101"},        {"rx_pwr", "100"},          {"ten_ten", "1234"},
      {"comment", "First QSO"}, {"my_name", "Mary"},        {"my_rig", "IC-7300"},
      {"tx_pwr", "50"},         {"my_antenna", "Dipole"},   {"gridsquare", "FN31"}},
     at({.name = "JOHN", .address = "12 MAIN ST", .city = "NEWINGTON", .state = "CT", .zip = "06111",
         .xcvr = "FT-101", .freq = "14.25", .power = "100", .band = "20", .comments = "FIRST QSO", .hisRst = "59",
         .myRst = "57", .qslSent = "Y", .qslRcvd = "N", .mode = "LSB", .tenTen = "1234"}),
     {"MARY", "IC-7300", "50", "DIPOLE", ""},
     {}},
    {"the clock's forms of date and time", foreign({{"QSO_DATE", "19890605"}, {"TIME_ON", "090500"}}),
     at({.date = "06-5-89", .time = "9:05:00"}), kProfileOperator, {}},
    {"the first day two-digit years hold", foreign({{"QSO_DATE", "19690101"}, {"TIME_ON", "0000"}}),
     at({.date = "01-1-69", .time = "0:00:00"}), kProfileOperator, {}},
    {"the last", foreign({{"QSO_DATE", "20681231"}, {"TIME_ON", "235959"}}),
     at({.date = "12-31-68", .time = "23:59:59"}), kProfileOperator, {}},
    {"a leap day", foreign({{"QSO_DATE", "20000229"}}), at({.date = "02-29-00"}), kProfileOperator, {}},
    {"without BAND, the band step's table gives it from FREQ", foreign({{"FREQ", "7.15"}}),
     at({.freq = "7.15", .band = "40"}), kProfileOperator, {}},
    {"432.1 MHz is UHF", foreign({{"FREQ", "432.100"}}), at({.freq = "432.100", .band = "UHF"}), kProfileOperator, {}},
    {"the 70 cm band and above are UHF", foreign({{"BAND", "70cm"}}), at({.band = "UHF"}), kProfileOperator, {}},
    {"above 23 cm the band says more than UHF", foreign({{"BAND", "13cm"}, {"FREQ", "2304.1"}}),
     at({.freq = "2304.1", .band = "UHF"}), kProfileOperator, {"BAND 13cm stored as UHF, the log's highest band"}},
    {"1.25 m lies in UHF's range", foreign({{"BAND", "1.25m"}}), at({.band = "UHF"}), kProfileOperator, {}},
    {"60 m has no band code", foreign({{"BAND", "60m"}, {"FREQ", "5.3305"}}), at({.freq = "5.3305"}),
     kProfileOperator, {"BAND 60m has no band code in the log: left blank"}},
    {"no ADIF band", foreign({{"BAND", "20 m"}}), at({}), kProfileOperator,
     {"BAND \"20 M\" is not an ADIF band: left blank"}},
    {"a submode filed under its mode", foreign({{"MODE", "MFSK"}, {"SUBMODE", "FT4"}}), at({.mode = "FT4"}),
     kProfileOperator, {}},
    {"RTTY in three characters", foreign({{"MODE", "RTTY"}}), at({.mode = "RTT"}), kProfileOperator, {}},
    {"a submode the log has no form for", foreign({{"MODE", "PSK"}, {"SUBMODE", "PSK31"}}), at({.mode = "PSK"}),
     kProfileOperator, {"MODE PSK SUBMODE PSK31 stored as PSK: the submode has no form in the log"}},
    {"a mode the log has no form for", foreign({{"MODE", "JT65"}}), at({.mode = "JT6"}), kProfileOperator,
     {"MODE JT65 cut to JT6"}},
    {"D would mark the contact deleted", foreign({{"QSL_RCVD", "D"}, {"QSL_SENT", "R"}}), at({.qslSent = "R"}),
     kProfileOperator, {"QSL_RCVD \"D\" would mark the contact deleted: left blank"}},
    {"values cut to the field widths; numbers lose the zeros that end them first",
     foreign({{"NAME", "Johann Sebastian Bach Junior"},
              {"RST_SENT", "5NN9"},
              {"RX_PWR", "0.125"},
              {"TX_PWR", "1500.0"},
              {"FREQ", "14.0740001"}}),
     at({.name = "JOHANN SEBASTIAN BACH JUN", .freq = "14.0740", .power = "0.12", .band = "20", .hisRst = "5NN"}),
     {"HIRAM", "", "1500", "", ""},
     {"FREQ cut to its first 7 characters: \"14.0740001\"", "RST_SENT cut to its first 3 characters: \"5NN9\"",
      "NAME cut to its first 25 characters: \"JOHANN SEBASTIAN BACH JUNIOR\"",
      "RX_PWR cut to its first 4 characters: \"0.125\""}},
    {"the same field twice: the last",
     {{"CALL", "K1ABC"}, {"NAME", "JACK"}, {"QSO_DATE", "20231105"}, {"TIME_ON", "1432"}, {"name", "JOE"}},
     at({.name = "JOE"}), kProfileOperator, {}},
    {"no CALL", {{"QSO_DATE", "20231105"}, {"TIME_ON", "1432"}, {"CALL", ""}}, std::nullopt, {}, {"no CALL: skipped"}},
    {"neither date nor time", {{"CALL", "K1ABC"}}, std::nullopt, {}, {"no QSO_DATE, no TIME_ON: skipped"}},
    {"before 1969", foreign({{"QSO_DATE", "19681231"}}), std::nullopt, {},
     {"QSO_DATE 19681231 lies outside 1969-2068, the years the log's two-digit years hold: skipped"}},
    {"after 2068", foreign({{"QSO_DATE", "20690101"}}), std::nullopt, {},
     {"QSO_DATE 20690101 lies outside 1969-2068, the years the log's two-digit years hold: skipped"}},
    {"no such day", foreign({{"QSO_DATE", "20230229"}}), std::nullopt, {},
     {"QSO_DATE \"20230229\" is not a date (YYYYMMDD): skipped"}},
    {"no such time", foreign({{"TIME_ON", "2460"}}), std::nullopt, {},
     {"TIME_ON \"2460\" is not a time (HHMM or HHMMSS): skipped"}},
    {"a time with colons", foreign({{"TIME_ON", "14:32"}}), std::nullopt, {},
     {"TIME_ON \"14:32\" is not a time (HHMM or HHMMSS): skipped"}},
    // A NUL is no blank to be trimmed away, wherever it stands.
    {"a NUL byte in a date", foreign({{"QSO_DATE", std::string("2023\0" "105", 8)}}), std::nullopt, {},
     {"QSO_DATE: 1 character the log cannot show stored as ?",
      "QSO_DATE \"2023?105\" is not a date (YYYYMMDD): skipped"}},
    {"a NUL byte after a date", foreign({{"QSO_DATE", std::string("20231105\0", 9)}}), std::nullopt, {},
     {"QSO_DATE: 1 character the log cannot show stored as ?",
      "QSO_DATE \"20231105?\" is not a date (YYYYMMDD): skipped"}},
    {"a NUL byte before a date", foreign({{"QSO_DATE", std::string("\0" "20231105", 9)}}), std::nullopt, {},
     {"QSO_DATE: 1 character the log cannot show stored as ?",
      "QSO_DATE \"?20231105\" is not a date (YYYYMMDD): skipped"}},
    {"a record the export wrote comes back as it was stored",
     own({{"TIME_ON", "0905"},
          {"FREQ", "300"},
          {"MY_RIG", "TS-430"},
          {"APP_QSOPAD_ANTENNA", "Yagi"},
          {"APP_QSOPAD_ANTENNA_HEIGHT", "50"},
          {"APP_QSOPAD_MY_ANTENNA_HEIGHT", "35"}}),
     at({.freq = "300", .ant = "YAGI", .antHeight = "50", .time = "9:05"}), {"", "TS-430", "", "", "35"}, {}},
    {"what the export kept in its own fields wins",
     own({{"APP_QSOPAD_QSO_DATE", "13/45/89"},
          {"QSO_DATE", ""},
          {"APP_QSOPAD_TIME_ON", "NOON"},
          {"BAND", "20m"},
          {"APP_QSOPAD_BAND", "X"},
          {"APP_QSOPAD_FREQ", "abc"},
          {"APP_QSOPAD_MODE", "JT6"},
          {"APP_QSOPAD_STATE", "Quebec"},
          {"APP_QSOPAD_QSL_SENT", "R"},
          {"APP_QSOPAD_QSL_RCVD", "Q"},
          {"APP_QSOPAD_RX_PWR", "1KW"},
          {"APP_QSOPAD_TX_PWR", "QRP"},
          {"APP_QSOPAD_TEN_TEN", "N/A"}}),
     at({.state = "QUEBEC", .freq = "ABC", .power = "1KW", .band = "X", .qslSent = "R", .qslRcvd = "Q",
         .mode = "JT6", .date = "13/45/89", .time = "NOON", .tenTen = "N/A"}),
     {"", "", "QRP", "", ""},
     {}},
    {"the city alone", foreign({{"ADDRESS", "Denver, CO"}, {"QTH", "Denver"}, {"STATE", "CO"}}),
     at({.city = "DENVER", .state = "CO"}), kProfileOperator, {}},
    {"a street and a zip", foreign({{"ADDRESS", "12 Main St\r\n06111"}}), at({.address = "12 MAIN ST", .zip = "06111"}),
     kProfileOperator, {}},
    {"a street alone", foreign({{"ADDRESS", "12 Main St"}}), at({.address = "12 MAIN ST"}), kProfileOperator, {}},
    {"a zip after the state", foreign({{"ADDRESS", "CT 06111"}, {"STATE", "CT"}}), at({.state = "CT", .zip = "06111"}),
     kProfileOperator, {}},
    {"three lines of another program",
     foreign({{"ADDRESS", "John Smith\n12 Main St\nNewington, CT 06111"}, {"QTH", "Newington"}, {"STATE", "CT"}}),
     at({.address = "JOHN SMITH, 12 MAIN ST", .city = "NEWINGTON", .state = "CT", .zip = "06111"}),
     kProfileOperator, {}},
    {"an address in another order",
     foreign({{"ADDRESS", "1 Rue Royale\r\nMontreal QC H2X 1Y4"}, {"QTH", "Montreal"}}),
     at({.address = "1 RUE ROYALE, MONTREAL QC", .city = "MONTREAL"}), kProfileOperator,
     {"ADDRESS cut to its first 25 characters: \"1 RUE ROYALE, MONTREAL QC H2X 1Y4\""}},
    {"NOTES where there is no COMMENT, on one line", foreign({{"NOTES", "line one\r\nline two"}}),
     at({.comments = "LINE ONE LINE TWO"}), kProfileOperator, {}},
    {"COMMENT before NOTES", foreign({{"NOTES", "notes"}, {"COMMENT", "comment"}}), at({.comments = "COMMENT"}),
     kProfileOperator, {}},
    {"UTF-8 and Latin-1 letters in the log's character set",
     foreign({{"NAME", "J\xc3\xbcrgen"}, {"QTH", "K\xf6ln"}, {"COMMENT", "Ren\xc3\xa9 \xe2\x98\x83"}}),
     at({.name = "J\x81RGEN", .city = "K\x94LN", .comments = "REN\x82 ?"}), kProfileOperator,
     {"COMMENT: 1 character the log cannot show stored as ?"}},
    {"Latin-1 letters before signs of the upper half, never taken for UTF-8",
     foreign({{"COMMENT", "\xf7\xbd\xb0 \xff\xab\xbb"}}), at({.comments = "\xf6\xab\xf8 \x98\xae\xaf"}),
     kProfileOperator, {}},
};

// The set-up a row expects. Frequency and band are stored in the set-up as well as in the contact,
// so they are taken from the expected contact: a row with .freq = "14.25" and .band = "20" demands
// both values in both records.
OperatingRecord operating(const SetUp& s, const Contact& c) {
  OperatingRecord o = setup(s.op, s.xcvr, s.power, s.ant, s.height);
  setText(o.Frequency, c.freq);
  setText(o.Band, c.band);
  return o;
}

// Sends each row through the reader and the mapping, as an import would, and compares the results
// as bytes, so that what fills the rest of a field counts as well as its text.
TEST(ImportRecord, StoresWhatTheRecordSays) {
  // Zeroed, so that the owner's name is the only thing the profile can lend to a set-up.
  StationRecord profile{};
  setText(profile.OwnerName, "HIRAM");
  for (const Row& row : kRows) {
    const std::string text = adi(row.fields);
    adif::AdiReader reader(text);
    adif::AdiRecord record;
    // A row holds one record, so one call is enough. A failure here ends the whole test, and the
    // rows after it are not tried.
    ASSERT_TRUE(reader.next(record)) << row.what;
    std::vector<std::string> notes;
    const auto got = adif::importRecord(record, profile, notes);
    // Checked before the result, because a skipped row has only its notes to show why it was
    // skipped.
    EXPECT_EQ(notes, row.notes) << row.what;
    // Must stop the test and not just report: the lines below dereference row.contact, which is
    // empty in a skipped row.
    ASSERT_EQ(got.has_value(), row.contact.has_value()) << row.what;
    // Both sides agree that the record is skipped, so there are no bytes to compare.
    if (!got) continue;
    EXPECT_EQ(bytesOf(got->contact), bytesOf(logRecord(*row.contact))) << row.what;
    EXPECT_EQ(bytesOf(got->setup), bytesOf(operating(row.setUp, *row.contact))) << row.what;
  }
}

// One stored contact against others: spelling must not change the key, while a change in any one
// of the five parts must.
TEST(ImportRecord, DuplicatesAreTheSameCallDateTimeBandAndMode) {
  // Keys are made from the stored record, so each contact passes through logRecord first, as the
  // entries of a log would.
  auto key = [](Contact c) { return adif::duplicateKey(logRecord(c)); };
  const Contact stored{.call = "K1ABC", .band = "20", .mode = "SSB", .date = "06-5-89", .time = "9:05:00"};
  // Case, blanks at the end, the date's separator and its zeros do not count, and a time without
  // seconds equals one with 00: 6/05/89 at 9:05 is 06-5-89 at 9:05:00.
  EXPECT_EQ(key(stored), key({.call = "k1abc ", .band = "20 ", .mode = "ssb", .date = "6/05/89", .time = "9:05"}));
  // Name and set-up number stay out of the key. A year of four digits and a time without a colon
  // give the same key as the short forms.
  EXPECT_EQ(key(stored), key({.call = "K1ABC", .name = "JOHN", .band = "20", .mode = "SSB", .date = "6-5-1989",
                              .time = "0905", .setup = 3}));
  // Each differs from the stored contact in exactly one part, in the order call, band, mode, date,
  // time. The last is one second later, so seconds do count when they are given.
  for (const Contact& other : {Contact{.call = "K1ABD", .band = "20", .mode = "SSB", .date = "06-5-89", .time = "9:05:00"},
                               Contact{.call = "K1ABC", .band = "40", .mode = "SSB", .date = "06-5-89", .time = "9:05:00"},
                               Contact{.call = "K1ABC", .band = "20", .mode = "CW", .date = "06-5-89", .time = "9:05:00"},
                               Contact{.call = "K1ABC", .band = "20", .mode = "SSB", .date = "06-6-89", .time = "9:05:00"},
                               Contact{.call = "K1ABC", .band = "20", .mode = "SSB", .date = "06-5-89", .time = "9:05:01"}})
    EXPECT_NE(key(stored), key(other)) << other.call << " " << other.band << " " << other.mode << " " << other.date
                                       << " " << other.time;
}

}  // namespace
}  // namespace qsopad::test
