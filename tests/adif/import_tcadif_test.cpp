// A file that another program would hand over: written by tcadif from the
// npm registry (tools/adif-check/write.js), an ADIF library that shares
// nothing with ours and writes the fields in its own order with data-type
// indicators, once with LF and once with CR LF. Imported by the real
// binary, every stored field must be the one the record means.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "adif/data_dir.h"

namespace qsopad::test {
namespace {

namespace fs = std::filesystem;
using Record = std::map<std::string, std::string>;

// The JSON writer script and the installed package are looked up under the source tree, so the
// test finds them from whatever directory it is started in.
const fs::path kTools = fs::path(QSOPAD_SOURCE_DIR) / "tools" / "adif-check";

// An empty band or freq is left out of the record, so "" with 7.0385 must be stored as band 40
// worked out from the frequency, while 2m without a frequency keeps an empty one. 60m expects no
// band code, and 70cm and 23cm share UHF. Trailing zeros go: 14.074000 becomes 14.074.
struct BandRow {
  const char *band, *freq;  // as written
  const char *code, *stored;
};
const BandRow kBands[] = {
    {"20m", "14.074000", "20", "14.074"}, {"", "7.0385", "40", "7.0385"},   {"70cm", "432.100000", "UHF", "432.1"},
    {"2m", "", "2", ""},                  {"60m", "5.357", "", "5.357"},    {"", "145.5", "2", "145.5"},
    {"10m", "28.4", "10", "28.4"},        {"23cm", "1296.2", "UHF", "1296.2"}, {"160m", "1.84", "160", "1.84"},
    {"6m", "50.313", "6", "50.313"},      {"80m", "3.573", "80", "3.573"},
};
// typed is the mode the log must hold, at most three characters. A submode decides it where one is
// given (MFSK with FT4 gives FT4); otherwise the mode is cut, as RTTY to RTT.
struct ModeRow {
  const char *mode, *submode, *typed;
};
const ModeRow kModes[] = {{"SSB", "USB", "USB"},    {"CW", "", "CW"},          {"FT8", "", "FT8"},
                          {"MFSK", "FT4", "FT4"},   {"RTTY", "", "RTT"},       {"PSK", "PSK31", "PSK"},
                          {"DIGITALVOICE", "DSTAR", "DST"}, {"JT65", "", "JT6"}, {"SSTV", "", "SST"},
                          {"SSB", "LSB", "LSB"},    {"AM", "", "AM"}};
struct TextRow {
  const char *written, *stored;
};
// The long name has 26 characters and must come back as its first 25, in upper case.
const TextRow kNames[] = {{"John", "JOHN"}, {"Maria Jose Garcia Lopez Sr", "MARIA JOSE GARCIA LOPEZ S"},
                          {"O'Brien", "O'BRIEN"}, {"", ""}};
// IC-7610 Pro has 11 characters and must be cut to 10.
const TextRow kRigs[] = {{"FT-101", "FT-101"}, {"IC-7610 Pro", "IC-7610 PR"}, {"", ""}};
// 5.0 must stay as written, although 0.250 loses its last zero.
const TextRow kPowers[] = {{"100", "100"}, {"5.0", "5.0"}, {"1500", "1500"}, {"", ""}, {"0.250", "0.25"}};
const char* const kQslSent[] = {"Y", "N", "R", ""};
const char* const kQslRcvd[] = {"N", "Y", "", "R"};
// The first three columns are written, the last four expected. The street is what remains of the
// address once the line with city, state and zip is taken off: "Denver, CO" leaves no street, and
// "1 Rue Royale", with no city given, is all street.
struct AddressRow {
  const char *qth, *state, *address;
  const char *city, *stateStored, *street, *zip;
};
const AddressRow kAddresses[] = {
    {"Newington", "CT", "12 Main St\r\nNewington, CT 06111", "NEWINGTON", "CT", "12 MAIN ST", "06111"},
    {"Denver", "CO", "Denver, CO", "DENVER", "CO", "", ""},
    {"", "", "", "", "", "", ""},
    {"Boston", "MA", "PO Box 7\r\nBoston, MA 02101", "BOSTON", "MA", "PO BOX 7", "02101"},
    {"", "", "1 Rue Royale", "", "", "1 RUE ROYALE", ""},
};
struct Station {
  const char *name, *rig, *power, *antenna;
  const char *op, *powerStored;  // stored; HIRAM is the profile's name
};
const Station kStations[] = {{"Mary", "IC-7300", "50", "Dipole", "MARY", "50"},
                             {"", "FT-817", "5", "Whip", "HIRAM", "5"},
                             {"Joe", "", "100.000", "", "JOE", "100"}};

std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

struct Expected {
  LogRecord contact;
  OperatingRecord setUp;
};

// Record i's fields and what the log must hold for it. Two records running
// share their station and frequency, and so one set-up.
void generate(int count, std::vector<Record>& written, std::vector<Expected>& expected) {
  // Every value depends on i alone, so both rounds of the test compare with the same data. A step
  // of n keeps a table row for n records running. Bands and stations must both keep step 2, or the
  // pairs would no longer share a set-up. The received QSL uses step 3 because, with the same step
  // as the four sent values, each row would only ever meet its own partner.
  for (int i = 0; i < count; ++i) {
    auto pick = [i](const auto& table, int step = 1) -> const auto& { return table[(i / step) % std::size(table)]; };
    Record w;
    auto put = [&w](const std::string& name, const std::string& value) {
      // An empty value means the field is absent from the record, not present with length zero.
      if (!value.empty()) w[name] = value;
    };
    Contact c;
    c.call = "K" + std::to_string(i) + "TC";
    put("CALL", "k" + std::to_string(i) + "tc");
    // Years run from 1969 to 2068, so each two-digit year stands for just one of them. Days stop
    // at 28 to be valid in every month. For i = 1 the file gets 20060206 and the contact 02-6-06,
    // its day without a leading zero.
    const int year = 1969 + (i * 37) % 100, month = 1 + i % 12, day = 1 + (i * 5) % 28;
    put("QSO_DATE", std::to_string(year) + two(month) + two(day));
    c.date = two(month) + "-" + std::to_string(day) + "-" + two(year % 100);
    // Even records write four digits and expect zero seconds, odd ones write six: i = 1 gives
    // 010713 and 1:07:13.
    const int hour = i % 24, minute = (i * 7) % 60, second = i % 2 ? (i * 13) % 60 : 0;
    put("TIME_ON", two(hour) + two(minute) + (i % 2 ? two(second) : ""));
    c.time = std::to_string(hour) + ":" + two(minute) + ":" + two(second);

    const BandRow& b = pick(kBands, 2);
    put("BAND", b.band), put("FREQ", b.freq);
    c.band = b.code, c.freq = b.stored;
    const ModeRow& m = pick(kModes);
    put("MODE", m.mode), put("SUBMODE", m.submode);
    c.mode = m.typed;
    put("RST_SENT", i % 2 ? "59" : "599"), put("RST_RCVD", i % 2 ? "57" : "579");
    c.hisRst = i % 2 ? "59" : "599", c.myRst = i % 2 ? "57" : "579";
    put("QSL_SENT", pick(kQslSent)), put("QSL_RCVD", pick(kQslRcvd, 3));
    c.qslSent = pick(kQslSent), c.qslRcvd = pick(kQslRcvd, 3);
    put("NAME", pick(kNames).written);
    c.name = pick(kNames).stored;
    const AddressRow& a = pick(kAddresses, 3);
    put("QTH", a.qth), put("STATE", a.state), put("ADDRESS", a.address);
    c.city = a.city, c.state = a.stateStored, c.address = a.street, c.zip = a.zip;
    // RIG and RX_PWR describe the other station and belong to the contact; MY_RIG and TX_PWR below
    // go into the set-up.
    put("RIG", pick(kRigs).written), put("RX_PWR", pick(kPowers).written);
    c.xcvr = pick(kRigs).stored, c.power = pick(kPowers).stored;
    if (i % 3) put("TEN_TEN", std::to_string(100 + i)), c.tenTen = std::to_string(100 + i);
    if (i % 3 == 0) {
      // The line break inside the value must become a single space.
      put("NOTES", "line one\r\nline " + std::to_string(i));
      c.comments = "LINE ONE LINE " + std::to_string(i);
    } else {
      // The value holds text that looks like tags. A reader that searched for <EOR> instead of
      // counting the field's length would end the record here and take up a false call.
      put("COMMENT", "QSO " + std::to_string(i) + " <EOR> <CALL:4>FAKE");
      c.comments = "QSO " + std::to_string(i) + " <EOR> <CALL:4>FAKE";
    }
    put("GRIDSQUARE", "FN31pr"), put("OPERATOR", "W1AW");  // fields the log has no place for

    const Station& s = pick(kStations, 2);
    put("MY_NAME", s.name), put("MY_RIG", s.rig), put("TX_PWR", s.power), put("MY_ANTENNA", s.antenna);
    OperatingRecord o = setup(s.op, s.rig, s.powerStored, upper(s.antenna), "");
    // Frequency and band are part of the set-up too, so a change of either calls for a new one
    // even at the same station.
    setText(o.Frequency, c.freq);
    setText(o.Band, c.band);
    // The number depends on the records before this one; the test fills it in while it walks
    // through the log.
    c.setup = 0;
    written.push_back(w);
    expected.push_back({logRecord(c), o});
  }
}

// Only quotes, backslashes, CR and LF are escaped, so the tables above must not hold other control
// characters.
std::string json(const std::vector<Record>& records) {
  auto quoted = [](const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
      if (ch == '"' || ch == '\\') out += '\\', out += ch;
      else if (ch == '\r') out += "\\r";
      else if (ch == '\n') out += "\\n";
      else out += ch;
    }
    return out + "\"";
  };
  std::string out = "[";
  for (const Record& r : records) {
    // The text starts as a lone "[", so a size above 1 means that a record is already there and a
    // comma is due.
    out += out.size() > 1 ? ",\n{" : "{";
    bool first = true;
    for (const auto& [name, value] : r) out += (first ? "" : ",") + quoted(name) + ":" + quoted(value), first = false;
    out += "}";
  }
  return out + "]\n";
}

TEST(ImportTcadif, AFileOfAnotherAdifLibraryIsStoredFieldForField) {
  if (std::system("command -v node >/dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
  if (!fs::exists(kTools / "node_modules" / "tcadif" / "package.json"))
    GTEST_SKIP() << "tcadif is not installed: run tools/ensure-deps";

  std::vector<Record> written;
  std::vector<Expected> expected;
  // 240 records make 120 pairs, hence the 120 new set-ups in the summary below. Neighbouring pairs
  // always differ, since the station changes with each pair.
  generate(240, written, expected);
  TempDir work;
  writeFile(work.path() / "records.json", json(written));

  std::string logs[2];
  for (const bool crlf : {false, true}) {
    const fs::path adi = work.path() / (crlf ? "crlf.adi" : "lf.adi");
    const std::string write = "node '" + (kTools / "write.js").string() + "' '" + (work.path() / "records.json").string() +
                              "' '" + adi.string() + "'" + (crlf ? " crlf" : "") + " 2>'" +
                              (work.path() / "err").string() + "'";
    ASSERT_EQ(std::system(write.c_str()), 0) << readFile(work.path() / "err");
    const std::string text = readFile(adi);
    // Shows that the file really has the type indicator and the line ends asked for; otherwise
    // both rounds could test the same form.
    ASSERT_NE(text.find(crlf ? "<CALL:4:S>K0TC\r\n" : "<CALL:4:S>K0TC\n"), std::string::npos) << text.substr(0, 400);

    // Each round starts from an empty log, so that numbering begins at 1 and the two results can
    // be compared.
    DataDir d({}, {});
    ASSERT_EQ(runQsopad("import-adif '" + adi.string() + "' --dir '" + d.base.str() + "'", work.path() / "out",
                        work.path() / "err"),
              0)
        << readFile(work.path() / "err");
    const std::string summary = readFile(work.path() / "err");
    EXPECT_NE(summary.find("240 contacts imported into C:\\LOGS\\ as log numbers 1 to 240 with 120 new set-ups, "
                           "0 duplicates skipped, 0 invalid records skipped"),
              std::string::npos)
        << summary;

    const std::string log = readFile(d.logs / "loga.dat"), setUps = readFile(d.logs / "ScrDat.dat");
    // This must stop the test on failure, because the loop reads records by their position in the
    // file. The loop itself gives up after five wrong contacts to keep the output short.
    ASSERT_EQ(log.size(), expected.size() * sizeof(LogRecord));
    int wrong = 0, setUpNumber = 0;
    const OperatingRecord* previous = nullptr;
    for (size_t i = 0; i < expected.size() && wrong < 5; ++i) {
      const Expected& e = expected[i];
      // A set-up is compared only with the one just before it. Contact 67 has the same station and
      // band as contact 1, yet must get set-up 34, not 1 again.
      if (!previous || std::memcmp(previous, &e.setUp, sizeof e.setUp) != 0) ++setUpNumber;
      previous = &e.setUp;
      LogRecord want = e.contact;
      want.OperatingRecordNumber.set(setUpNumber);
      const LogRecord got = recordOf<LogRecord>(log, static_cast<int>(i + 1));
      // Whole records are compared byte by byte, so whatever fills the unused part of a field
      // counts as well.
      EXPECT_EQ(bytesOf(got), bytesOf(want)) << "contact " << i + 1;
      EXPECT_EQ(bytesOf(recordOf<OperatingRecord>(setUps, setUpNumber)), bytesOf(e.setUp)) << "set-up of " << i + 1;
      if (bytesOf(got) != bytesOf(want)) ++wrong;
    }
    // No set-up may follow the last one that a contact uses.
    EXPECT_EQ(setUps.size(), static_cast<size_t>(setUpNumber) * sizeof(OperatingRecord));
    logs[crlf] = log + setUps;
  }
  EXPECT_EQ(logs[0], logs[1]);
}

}  // namespace
}  // namespace qsopad::test
