// A generated log exported by the real binary and read back by an ADIF
// parser that shares nothing with ours: tcadif from the npm registry
// (tools/adif-check), which refuses a file with any field out of ADIF's
// types or enumerations, or a record without CALL, QSO_DATE, TIME_ON, BAND
// or FREQ and MODE. Every field it reads must be the one the contact means.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <sstream>

#include "adif/data_dir.h"

namespace qsopad::test {
namespace {

namespace fs = std::filesystem;
using Fields = std::map<std::string, std::string>;

const fs::path kCheck = fs::path(QSOPAD_SOURCE_DIR) / "tools" / "adif-check";

// Asks the shell whether `node` is on the PATH. The lookup's own output is thrown away, since the
// exit status 0 is the answer.
bool haveNode() { return std::system("command -v node >/dev/null 2>&1") == 0; }

// Each table gives what is typed and what ADIF must read; a contact takes
// row i % size of each, the sizes chosen so that the combinations vary.
struct ModeRow {
  const char* typed;
  const char* mode;
  // An empty submode means that no SUBMODE field is expected in the record.
  const char* submode;
};
// Thirteen rows here against eighteen in kBands. The two sizes share no factor, so a pair of mode
// and band comes round again after 13 * 18 = 234 contacts, and the 600 of the test meet every
// pair.
const ModeRow kModes[] = {{"SSB", "SSB", ""},  {"USB", "SSB", "USB"},  {"LSB", "SSB", "LSB"}, {"CW", "CW", ""},
                          {"RTT", "RTTY", ""}, {"FT8", "FT8", ""},     {"FT4", "MFSK", "FT4"}, {"SST", "SSTV", ""},
                          {"PSK", "PSK", ""},  {"AM", "AM", ""},       {"FM", "FM", ""},       {"OLI", "OLIVIA", ""},
                          {"DMR", "DIGITALVOICE", "DMR"}};

struct BandRow {
  const char *freq, *band, *adifFreq, *adifBand;
};
// The UHF rows expect the band to follow from the frequency: 223.5 gives 1.25m and 903 gives 33cm.
// The last three rows leave one side out: a band without a frequency, a frequency whose band is
// worked out, and .5, which gains its leading zero and has no band to name.
const BandRow kBands[] = {
    {"1.85", "160", "1.85", "160m"},     {"3.5", "80", "3.5", "80m"},         {"7.035", "40", "7.035", "40m"},
    {"10.12", "30", "10.12", "30m"},     {"14.205", "20", "14.205", "20m"},   {"18.1", "17", "18.1", "17m"},
    {"21.45", "15", "21.45", "15m"},     {"24.9", "12", "24.9", "12m"},       {"28.4", "10", "28.4", "10m"},
    {"50.125", "6", "50.125", "6m"},     {"145.5", "2", "145.5", "2m"},       {"223.5", "UHF", "223.5", "1.25m"},
    {"432.100", "UHF", "432.100", "70cm"}, {"903", "UHF", "903", "33cm"},     {"1296.1", "UHF", "1296.1", "23cm"},
    {"", "80", "", "80m"},               {"28.4", "", "28.4", "10m"},         {".5", "", "0.5", ""},
};

struct TextRow {
  const char *typed, *adif;
};
// Bytes above 0x7F are expected as one plain letter, not always a capital: 0x87 reads back as c.
// The last name is split into two literals because the A after \xA4 would otherwise be read as a
// further hex digit.
const TextRow kNames[] = {{"JOHN", "JOHN"}, {"J\x9aRGEN", "JURGEN"}, {"FRAN\x87OIS", "FRANcOIS"}, {"", ""},
                          {"MAR\xA4" "A JOS\x90", "MARnA JOSE"}};

struct AddressRow {
  const char *street, *city, *state, *zip, *address;
  // Chooses between STATE and APP_QSOPAD_STATE for the value expected.
  bool stateInList;
};
// Missing parts must leave no stray separators behind: without a street there is no leading line
// break, and without a zip no trailing blank. The row with nothing in it expects no ADDRESS at
// all.
const AddressRow kAddresses[] = {
    {"12 MAIN ST", "NEWINGTON", "CT", "06111", "12 MAIN ST\r\nNEWINGTON, CT 06111", true},
    {"", "DENVER", "CO", "", "DENVER, CO", true},
    {"1 RUE ROYALE", "MONTREAL", "QUEBEC", "H2X", "1 RUE ROYALE\r\nMONTREAL, QUEBEC H2X", false},
    {"", "", "", "", "", false},
};

struct ValueRow {
  const char* typed;
  bool fits;  // ADIF's field takes it; otherwise it is kept in APP_QSOPAD_
};
const ValueRow kPowers[] = {{"100", true}, {"5", true}, {"1KW", false}, {"", true}, {"0.5", true}};
const ValueRow kTenTens[] = {{"1234", true}, {"", true}, {"N/A", false}};
const ValueRow kQsls[] = {{"Y", true}, {"N", true}, {"R", false}, {"", true}};

// Two-digit years on both sides of the turn between centuries: 69 is read as 1969 and 68 as 2068.
const char* const kYears[] = {"89", "95", "99", "00", "05", "23", "68", "69"};

std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

struct Generated {
  std::vector<LogRecord> log;
  std::vector<Fields> expected;  // one for each contact that is not deleted
};

// Builds each contact and the fields expected of it side by side, from the index alone, so a
// failure comes back the same on the next run. Counting starts at 1 because `i` is also the log
// number expected.
Generated generate(int count, const std::vector<OperatingRecord>& setups) {
  Generated g;
  for (int i = 1; i <= count; ++i) {
    // Takes the table by reference, so that std::size still sees an array and not a pointer. With
    // i = 1 it gives the second row; the first comes up when i reaches the table's size.
    auto pick = [i](const auto& table) -> const auto& { return table[i % std::size(table)]; };
    Fields f;
    // A blank value adds no key. The maps are compared whole at the end, so an empty field in the
    // export would count as a difference.
    auto expect = [&f](const std::string& name, const std::string& value) {
      if (!value.empty()) f[name] = value;
    };
    auto expectOrKeep = [&](const std::string& name, const ValueRow& v) {
      expect(v.fits ? name : "APP_QSOPAD_" + name, v.typed);
    };

    Contact c;
    c.call = "K" + std::to_string(i % 10) + "A" + std::string(1, static_cast<char>('A' + i % 26));
    expect("CALL", c.call);

    // The day stops at 28, so each combination of month and day exists in each year.
    const int month = 1 + i % 12, day = 1 + i % 28;
    const std::string year = pick(kYears);
    const int fullYear = std::stoi(year) + (std::stoi(year) >= 69 ? 1900 : 2000);
    // For i = 3 this gives 04/04/00, for i = 1 it gives 02-2-95 with the day unpadded; the dates
    // expected are 20000404 and 19950202.
    c.date = i % 3 == 0 ? two(month) + "/" + two(day) + "/" + year                   // typed
                        : two(month) + "-" + std::to_string(day) + "-" + year;  // the clock's
    expect("QSO_DATE", std::to_string(fullYear) + two(month) + two(day));
    const int hour = i % 24, minute = (i * 7) % 60, second = (i * 13) % 60;
    // The hour is typed without a leading zero but expected with one: i = 1 gives 1:07:13 and
    // TIME_ON 010713.
    c.time = std::to_string(hour) + ":" + two(minute) + ":" + two(second);
    expect("TIME_ON", two(hour) + two(minute) + two(second));

    const BandRow& b = pick(kBands);
    c.freq = b.freq, c.band = b.band;
    expect("FREQ", b.adifFreq);
    expect("BAND", b.adifBand);
    const ModeRow& m = pick(kModes);
    c.mode = m.typed;
    expect("MODE", m.mode);
    expect("SUBMODE", m.submode);

    const TextRow& n = pick(kNames);
    c.name = n.typed;
    expect("NAME", n.adif);
    const AddressRow& a = pick(kAddresses);
    c.address = a.street, c.city = a.city, c.state = a.state, c.zip = a.zip;
    expect("QTH", a.city);
    expect(a.stateInList ? "STATE" : "APP_QSOPAD_STATE", a.state);
    expect("ADDRESS", a.address);

    // The two reports differ in every contact, so an export that swapped sent and received would
    // be caught.
    c.hisRst = i % 2 ? "59" : "599", c.myRst = i % 2 ? "57" : "579";
    expect("RST_SENT", c.hisRst);
    expect("RST_RCVD", c.myRst);
    // The received flag moves on at half the pace of the sent one, so the pair isn't always equal:
    // i = 1 gives N sent and Y received.
    const ValueRow &sent = pick(kQsls), &rcvd = kQsls[(i / 2) % std::size(kQsls)];
    c.qslSent = sent.typed, c.qslRcvd = rcvd.typed;
    expectOrKeep("QSL_SENT", sent);
    expectOrKeep("QSL_RCVD", rcvd);
    c.xcvr = "FT-101";
    expect("RIG", c.xcvr);
    const ValueRow& power = pick(kPowers);
    c.power = power.typed;
    // The contact's own power belongs in RX_PWR; the power of the set-up is expected in TX_PWR
    // below.
    expectOrKeep("RX_PWR", power);
    const ValueRow& tenTen = pick(kTenTens);
    c.tenTen = tenTen.typed;
    expectOrKeep("TEN_TEN", tenTen);
    c.comments = "QSO NUMBER " + std::to_string(i) + " <EOR> <CALL:4>FAKE";  // the lengths keep this text
    expect("COMMENT", c.comments);
    c.ant = "YAGI", c.antHeight = std::to_string(i % 100);
    expect("APP_QSOPAD_ANTENNA", c.ant);
    expect("APP_QSOPAD_ANTENNA_HEIGHT", c.antHeight);
    // Deleted contacts use up a log number too: 17 is left out, so the 17th record read back
    // carries number 18.
    expect("APP_QSOPAD_LOG_NUMBER", std::to_string(i));
    expect("STATION_CALLSIGN", "W1AW");

    c.setup = i % 5;  // 0 and 4 name no set-up: ScrDat.dat holds 3
    if (c.setup >= 1 && c.setup <= static_cast<int>(setups.size())) {
      const OperatingRecord& s = setups[static_cast<size_t>(c.setup - 1)];
      expect("MY_NAME", trimRight(getText(s.Operator)));
      expect("MY_RIG", trimRight(getText(s.Transceiver)));
      expect("TX_PWR", trimRight(getText(s.Power)));
      expect("MY_ANTENNA", trimRight(getText(s.Antenna)));
      expect("APP_QSOPAD_MY_ANTENNA_HEIGHT", trimRight(getText(s.AntennaHeight)));
    }

    // Done last, since it overwrites the flag picked above. The expected fields of such a contact
    // are dropped, and of 600 contacts 35 go this way, leaving 565.
    if (i % 17 == 0) c.qslRcvd = "D";
    g.log.push_back(logRecord(c));
    if (i % 17 != 0) g.expected.push_back(f);
  }
  return g;
}

// Undoes the escapes in one pass, so an escaped backslash followed by n stays a backslash and an
// n. A character other than r or n after a backslash stands for itself, and a lone backslash at
// the end is kept.
std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char n = s[++i];
      out += n == 'r' ? '\r' : n == 'n' ? '\n' : n;
    } else {
      out += s[i];
    }
  }
  return out;
}

TEST(AdifParser, AGeneratedLogReadsBackFieldForField) {
  // A machine without node or the package skips the test instead of failing it.
  if (!haveNode()) GTEST_SKIP() << "node is not installed";
  if (!fs::exists(kCheck / "node_modules" / "tcadif" / "package.json"))
    GTEST_SKIP() << "tcadif is not installed: run tools/ensure-deps";

  const std::vector<OperatingRecord> setups = {setup("HIRAM", "TS-430", "100", "DIPOLE", "35"),
                                               setup("HIRAM", "IC-271", "25", "BEAM", "12"),
                                               setup("MARY", "FT-817", "5", "WHIP", "6")};
  const Generated g = generate(600, setups);
  DataDir d(g.log, setups);
  TempDir work;
  // `out` and `err` serve both commands in turn; the checker's run replaces what the export left
  // in them.
  const fs::path adi = work.path() / "log.adi", out = work.path() / "out", err = work.path() / "err";
  ASSERT_EQ(runQsopad("export-adif --dir '" + d.base.str() + "' -o '" + adi.string() + "'", out, err), 0)
      << readFile(err);

  const std::string cmd = "node '" + (kCheck / "check.js").string() + "' '" + adi.string() + "' >'" +
                          out.string() + "' 2>'" + err.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << readFile(err);

  Fields header;
  std::vector<Fields> records;
  std::istringstream lines(readFile(out));
  for (std::string line; std::getline(lines, line);) {
    // Without a first tab, tab1 + 1 wraps round to 0 and the second search fails as well, so the
    // one assertion on tab2 covers both. Tabs after the second stay in the value.
    const size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
    ASSERT_NE(tab2, std::string::npos) << line;
    const std::string where = line.substr(0, tab1), name = line.substr(tab1 + 1, tab2 - tab1 - 1);
    const std::string value = unescape(line.substr(tab2 + 1));
    if (where == "H") {
      header[name] = value;
      continue;
    }
    // The first column is H for the header, or one letter followed by the record's number counted
    // from 1.
    const size_t n = std::stoul(where.substr(1));
    if (records.size() < n) records.resize(n);
    // emplace refuses a name already there, which shows a field written twice in one record.
    EXPECT_TRUE(records[n - 1].emplace(name, value).second) << name << " twice in record " << n;
  }

  EXPECT_EQ(header["ADIF_VER"], "3.1.7");
  EXPECT_EQ(header["PROGRAMID"], "QSOPAD");
  EXPECT_EQ(header["PROGRAMVERSION"], QSOPAD_VERSION);
  // Date, blank and time make 8 + 1 + 6 characters. The moment itself changes from run to run, so
  // just the length is checked.
  EXPECT_EQ(header["CREATED_TIMESTAMP"].size(), 15u);
  ASSERT_EQ(records.size(), g.expected.size());
  // Stops after three differing records, so that one fault common to the whole log doesn't print
  // hundreds of maps.
  int wrong = 0;
  for (size_t i = 0; i < records.size() && wrong < 3; ++i) {
    EXPECT_EQ(records[i], g.expected[i]) << "record " << i + 1;
    if (records[i] != g.expected[i]) ++wrong;
  }
}

}  // namespace
}  // namespace qsopad::test
