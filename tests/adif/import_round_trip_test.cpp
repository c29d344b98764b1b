// A log exported by QSOPAD and imported into an empty data directory
// exports again to the same records: the import is the export read
// backwards, values kept in APP_QSOPAD_ fields included. All through the
// real binary.
#include <gtest/gtest.h>

#include "adif/data_dir.h"

namespace qsopad::test {
namespace {

namespace fs = std::filesystem;

// A frequency and band picked together, so that pairs which disagree, such as 14.205 with 40, are
// tested on purpose.
struct BandFreq {
  const char *freq, *band;
};
// Every way the export writes FREQ and BAND: both, one of them, or the
// stored text kept in APP_QSOPAD_FREQ or APP_QSOPAD_BAND.
const BandFreq kBandFreqs[] = {
    {"1.85", "160"},  {"3.5", "80"},     {"7.035", "40"},   {"10.12", "30"},   {"14.205", "20"},  {"18.1", "17"},
    {"21.45", "15"},  {"24.9", "12"},    {"28.4", "10"},    {"50.125", "6"},   {"145.5", "2"},    {"223.5", "UHF"},
    {"432.100", "UHF"}, {"903", "UHF"},  {"1296.1", "UHF"}, {"", "80"},        {"28.4", ""},      {".5", ""},
    {"14.205", "40"}, {"ABC", "20"},     {"145.5", "UHF"},  {"", "X"},         {"300", ""},       {"5.3", ""},
    {"", ""},         {"+7.1", "40"},    {"2304", "UHF"},
};
// Besides forms with a row in the mode tables there are unknown ones such as XYZ and a blank,
// which must survive the round trip too.
const char* const kModes[] = {"SSB", "USB", "LSB", "CW", "RTT", "FT8", "FT4", "SST", "PSK", "AM", "FM",
                              "OLI", "DMR", "JT6", "XYZ", "AMT", "",    "PCW", "ASC", "C4F", "MFS"};
// The bytes above 0x7f are in the log's own character set, not UTF-8, and must return as the same
// bytes.
const char* const kNames[] = {"JOHN", "J\x9aRGEN", "", "O'BRIEN", "MARY ANNE", "73 \xb0"};
struct Address {
  const char *street, *city, *state, *zip;
};
// Each mixture of missing parts is a different puzzle for the import, which has to take street and
// zip out of ADDRESS again.
const Address kAddresses[] = {
    {"12 MAIN ST", "NEWINGTON", "CT", "06111"}, {"", "DENVER", "CO", ""}, {"1 RUE ROYALE", "MONTREAL", "QUEBEC", "H2X"},
    {"", "", "", ""},                          {"12 MAIN ST", "", "", "06111"}, {"", "", "", "06111"},
    {"", "DENVER", "", "80202"},               {"PO BOX 7", "", "MA", ""},      {"", "", "CT", "06111"},
};
const char* const kPowers[] = {"100", "5", "1KW", "", "0.5", "+5"};
const char* const kTenTens[] = {"1234", "", "N/A", "0012"};
const char* const kQsls[] = {"Y", "N", "R", ""};
const char* const kRsts[] = {"59", "599", "5NN", ""};
// Formats for hour, minute and second. The shorter ones leave the surplus arguments unused, which
// printf allows: i = 1 gives "1:07:13", i = 3 "3:21", i = 6 "0642" and i = 9 "NOON".
const char* const kTimes[] = {"%d:%02d:%02d", "%d:%02d", "%02d%02d", "NOON"};

std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Four set-ups, which contacts name by the numbers 1 to 4. They include a blank operator and a
// power that is no number.
std::vector<OperatingRecord> setUps() {
  OperatingRecord blankOperator = setup("", "IC-271", "25", "BEAM", "12");
  return {setup("HIRAM", "TS-430", "100", "DIPOLE", "35"), blankOperator, setup("MARY", "FT-817", "QRP", "WHIP", ""),
          setup("HIRAM", "", "", "", "")};
}

// Contacts that vary every field; every 13th is deleted when asked.
std::vector<LogRecord> generate(int count, bool withDeleted) {
  std::vector<LogRecord> log;
  for (int i = 1; i <= count; ++i) {
    // `step` holds a value for that many contacts before moving on. Two picks from one table with
    // different steps, as for the two RSTs, therefore do not run in parallel.
    auto pick = [i](const auto& table, int step = 1) -> const auto& { return table[(i / step) % std::size(table)]; };
    Contact c;
    // A call of its own for each contact, so no two can be duplicates and the import can be held
    // to 0 of them.
    c.call = "K" + std::to_string(i) + "X";
    // Days stop at 28 and so exist in every month. Years run through both centuries: i = 1 gives
    // 76 and i = 5 gives 04.
    const int month = 1 + i % 12, day = 1 + i % 28, year = (69 + i * 7) % 100;
    c.date = i % 5 == 0 ? two(month) + "/" + two(day) + "/" + two(year)
             : i % 31 == 0 ? "13/45/89"
                           : two(month) + "-" + std::to_string(day) + "-" + two(year);
    char time[16];
    std::snprintf(time, sizeof time, pick(kTimes, 3), i % 24, (i * 7) % 60, (i * 13) % 60);
    c.time = time;
    c.freq = pick(kBandFreqs).freq, c.band = pick(kBandFreqs).band;
    c.mode = pick(kModes, 2);
    c.name = pick(kNames);
    const Address& a = pick(kAddresses, 5);
    c.address = a.street, c.city = a.city, c.state = a.state, c.zip = a.zip;
    c.xcvr = i % 4 ? "FT-101" : "";
    c.power = pick(kPowers);
    c.ant = i % 3 ? "YAGI" : "", c.antHeight = i % 3 == 1 ? std::to_string(i % 100) : "";
    // The comment imitates the end of a record and a new field, which only a reader that goes by
    // lengths survives. Its <EOR> is followed by a blank and not by CR LF, so records() does not
    // split there either.
    c.comments = i % 4 == 1 ? "" : "QSO " + std::to_string(i) + " <EOR> <CALL:4>FAKE";
    c.hisRst = pick(kRsts), c.myRst = pick(kRsts, 7);
    c.qslSent = pick(kQsls), c.qslRcvd = pick(kQsls, 3);
    c.tenTen = pick(kTenTens);
    c.setup = i % 6;  // 0 and 5 name no set-up
    // Set after the picks above, as it replaces the QSL mark chosen there.
    if (withDeleted && i % 13 == 0) c.qslRcvd = "D";
    log.push_back(logRecord(c));
  }
  return log;
}

// The records of an export, one a line; without the log numbers when asked.
std::vector<std::string> records(const std::string& adi, bool withoutLogNumbers) {
  std::vector<std::string> out;
  size_t at = adi.find("<EOH>\r\n");
  if (at == std::string::npos) return out;
  // 7 is the length of "<EOH>\r\n", and of "<EOR>\r\n" in the loop below.
  at += 7;
  for (size_t end; (end = adi.find("<EOR>\r\n", at)) != std::string::npos; at = end + 7) {
    std::string r = adi.substr(at, end - at);
    if (withoutLogNumbers) {
      const size_t n = r.find("<APP_QSOPAD_LOG_NUMBER:");
      // The tag's beginning is 23 characters long, so the digits of the length start at n + 23,
      // and stoul stops at the '>'.
      const size_t close = r.find('>', n), length = std::stoul(r.substr(n + 23));
      // Removes the tag, the value and the blank after it: for "<APP_QSOPAD_LOG_NUMBER:2>14 " that
      // is 25 + 2 + 1 characters.
      r.erase(n, close - n + 1 + length + 1);
    }
    out.push_back(r);
  }
  return out;
}

// Writes to the same export.adi in `work` each time, so a caller that needs the file later must
// keep a copy.
std::string exported(const DataDir& d, const fs::path& work) {
  const fs::path adi = work / "export.adi";
  EXPECT_EQ(runQsopad("export-adif --dir '" + d.base.str() + "' -o '" + adi.string() + "'", work / "out", work / "err"), 0)
      << readFile(work / "err");
  return readFile(adi);
}

// Returns the exit status and leaves the summary in work/err, where the next run of either command
// overwrites it.
int imported(const DataDir& d, const fs::path& file, const fs::path& work) {
  return runQsopad("import-adif '" + file.string() + "' --dir '" + d.base.str() + "'", work / "out", work / "err");
}

TEST(ImportRoundTrip, AnExportedLogImportedIntoAnEmptyDirectoryExportsTheSameRecords) {
  constexpr int kCount = 700;
  for (const bool withDeleted : {false, true}) {
    DataDir original(generate(kCount, withDeleted), setUps());
    TempDir work;
    const std::string first = exported(original, work.path());
    writeFile(work.path() / "first.adi", first);

    DataDir empty({}, {});
    ASSERT_EQ(imported(empty, work.path() / "first.adi", work.path()), 0) << readFile(work.path() / "err");
    // Every 13th of 700 contacts makes 53 deleted ones, leaving 647 to import.
    const int deleted = withDeleted ? kCount / 13 : 0;
    const std::string summary = readFile(work.path() / "err");
    // rfind from position 0 tests that the summary begins with this text.
    EXPECT_EQ(summary.rfind("qsopad import-adif: " + std::to_string(kCount - deleted) +
                                " contacts imported into C:\\LOGS\\ as log numbers 1 to " +
                                std::to_string(kCount - deleted) + " with ",
                            0),
              0u)
        << summary;
    EXPECT_NE(summary.find(", 0 duplicates skipped, 0 invalid records skipped, "), std::string::npos) << summary;

    // Deleted entries are not exported, so the log numbers after them move up.
    const std::vector<std::string> before = records(first, withDeleted),
                                   after = records(exported(empty, work.path()), withDeleted);
    // Must stop the test, since the loop indexes both lists by the length of the first.
    ASSERT_EQ(after.size(), before.size());
    int wrong = 0;
    for (size_t i = 0; i < before.size() && wrong < 5; ++i) {
      EXPECT_EQ(after[i], before[i]) << "record " << i + 1 << (withDeleted ? " (a log with deleted entries)" : "");
      // After five differing records the loop ends, so that one general fault does not print
      // hundreds of them.
      if (after[i] != before[i]) ++wrong;
    }

    // The same file again finds every contact there.
    const std::string logBytes = readFile(empty.logs / "loga.dat");
    // Finding nothing new is still a success, so the exit status stays 0.
    ASSERT_EQ(imported(empty, work.path() / "first.adi", work.path()), 0);
    EXPECT_NE(readFile(work.path() / "err").find("0 contacts imported, " + std::to_string(kCount - deleted) +
                                                 " duplicates skipped"),
              std::string::npos)
        << readFile(work.path() / "err");
    // Skipping duplicates must leave the log file as it was, byte for byte.
    EXPECT_EQ(readFile(empty.logs / "loga.dat"), logBytes);
  }
}

}  // namespace
}  // namespace qsopad::test
