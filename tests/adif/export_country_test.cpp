// export-adif --country: the entity of each call from the country file that
// QSOPAD_CTY names, after the record's own fields; without the flag the
// same bytes as ever.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include "adif/data_dir.h"
#include "adif/export_command.h"
#include "country/country_fixture.h"

namespace qsopad::test {
namespace {

namespace fs = std::filesystem;

// QSOPAD_CTY for the length of a test.
class CountrySetting {
 public:
  // The final 1 overwrites a value that is already there. Child processes started by the test
  // inherit the setting as well.
  explicit CountrySetting(const fs::path& cty) { ::setenv("QSOPAD_CTY", cty.c_str(), 1); }
  // Removes the variable instead of putting an earlier value back, so later tests in this process
  // start without it.
  ~CountrySetting() { ::unsetenv("QSOPAD_CTY"); }
};

// One contact on 20 m for each call.
std::vector<LogRecord> logOfCalls(std::initializer_list<const char*> calls) {
  std::vector<LogRecord> log;
  // Log numbers follow the order of the calls. Set-up 1 is the single set-up each test here
  // writes.
  for (const char* call : calls)
    log.push_back(logRecord({.call = call,
                             .freq = "14.205",
                             .band = "20",
                             .mode = "SSB",
                             .date = "06-15-89",
                             .time = "12:00:00",
                             .setup = 1}));
  return log;
}

// The order matters: the first test pairs these calls by index with its list of expected fields.
// The last is a Hawaiian prefix before a mainland call, and the prefix must decide.
std::vector<LogRecord> dxLog() { return logOfCalls({"K2ABC", "4U1VIC", "JA1ABC", "K1ABC/MM", "KH6/W1XYZ"}); }

// Runs the export inside the test process, so a CountrySetting alive in the caller applies to it.
// The status is checked with EXPECT because ASSERT cannot be used in a function that returns a
// value.
std::string exported(const DataDir& d, std::vector<std::string> args, std::string* err = nullptr) {
  args.insert(args.begin(), {"--dir", d.base.str()});
  std::ostringstream out, errors;
  EXPECT_EQ(adif::exportAdif(args, out, errors), 0) << errors.str();
  if (err) *err = errors.str();
  std::string text = out.str();
  // Two runs may fall in different seconds.
  const auto at = text.find("<CREATED_TIMESTAMP:15>");
  // The tag is 22 characters long and the stamp after it 15, so 37 go. Without the tag the text is
  // returned whole.
  return at == std::string::npos ? text : text.erase(at, 22 + 15);
}

// The records of an ADI text, the header left out.
std::vector<std::string> records(const std::string& adi) {
  std::vector<std::string> out;
  // Both markers are five characters long. Each piece runs from just past the previous marker
  // through its own <EOR>, so the line end after a marker opens the next piece, and text after the
  // last <EOR> is dropped.
  for (size_t at = adi.find("<EOH>") + 5, end; (end = adi.find("<EOR>", at)) != std::string::npos; at = end + 5)
    out.push_back(adi.substr(at, end + 5 - at));
  return out;
}

}  // namespace

TEST(ExportAdifCountry, AddsTheEntityOfEachCallThatResolves) {
  DataDir d(dxLog(), {setup("HIRAM", "TS-430", "100", "DIPOLE", "35")});
  writeFile(d.base.path() / "cty.dat", kCountryFixture);
  // The setting below names only cty.dat; the DXCC numbers come from this csv beside it.
  writeFile(d.base.path() / "cty.csv", kCountryCsvFixture);
  // Needs a name: an unnamed temporary would unset the variable again before the exports run.
  const CountrySetting setting(d.base.path() / "cty.dat");

  std::string err;
  // QSOPAD_CTY is already set for this run, which shows that the flag, not the variable, adds the
  // fields.
  const std::string plain = exported(d, {});
  const std::string with = exported(d, {"--country"}, &err);
  EXPECT_EQ(plain.find("<COUNTRY"), std::string::npos);
  const auto r = records(with);
  ASSERT_EQ(r.size(), 5u) << with;
  const char* fields[] = {
      "<COUNTRY:13>UNITED STATES <DXCC:3>291 <CQZ:1>5 <ITUZ:1>8 <CONT:2>NA ",
      "<COUNTRY:7>AUSTRIA <DXCC:3>206 <CQZ:2>15 <ITUZ:2>28 <CONT:2>EU ",  // Vienna counts as Austria
      "<COUNTRY:5>JAPAN <CQZ:2>25 <ITUZ:2>45 <CONT:2>AS ",                // no number in the csv
      "",                                                                 // at sea: no entity
      "<COUNTRY:6>HAWAII <DXCC:3>110 <CQZ:2>31 <ITUZ:2>61 <CONT:2>OC ",
  };
  const auto p = records(plain);
  for (size_t i = 0; i < r.size(); ++i) {
    // After the record's own fields, before the application fields.
    const size_t apps = p[i].find("<APP_QSOPAD_");
    ASSERT_NE(apps, std::string::npos) << p[i];
    // Compares the whole record, so nothing else may move or change. For K1ABC/MM the insertion is
    // empty and both exports must agree byte for byte.
    EXPECT_EQ(r[i], p[i].substr(0, apps) + fields[i] + p[i].substr(apps)) << i;
  }
  EXPECT_NE(err.find("5 contacts exported"), std::string::npos) << err;
  // Neither the call without an entity nor the entity without a number counts as a warning.
  EXPECT_NE(err.find(", 0 warnings"), std::string::npos) << err;
}

TEST(ExportAdifCountry, ACountryFileThatCannotBeUsedWritesNothing) {
  struct Case {
    const char* what;
    std::string cty;  // "" for none there
    std::string said;
  };
  const Case cases[] = {
      {"a missing file", "", "cty.dat: No such file or directory"},
      {"a garbled file", kCountryFixture + "Broken: 5: 8: XX: 1: 2: 3: X:\n X;\n",
       "cty.dat, LINE 26: NO CONTINENT: 'XX'"},
  };
  for (const Case& c : cases) {
    // A fresh directory for each case keeps one case's cty.dat or output from reaching the next.
    DataDir d(dxLog(), {setup("HIRAM", "TS-430", "100", "DIPOLE", "35")});
    if (!c.cty.empty()) writeFile(d.base.path() / "cty.dat", c.cty);
    const CountrySetting setting(d.base.path() / "cty.dat");
    const fs::path adi = d.base.path() / "out.adi";
    std::ostringstream out, err;
    EXPECT_EQ(adif::exportAdif({"--dir", d.base.str(), "--country", "-o", adi.string()}, out, err), 1) << c.what;
    EXPECT_NE(err.str().find("qsopad export-adif: "), std::string::npos) << c.what;
    EXPECT_NE(err.str().find(c.said), std::string::npos) << c.what << ": " << err.str();
    EXPECT_EQ(out.str(), "") << c.what;
    // Not even an empty output file may be left behind.
    EXPECT_FALSE(fs::exists(adi)) << c.what;
  }
}

}  // namespace qsopad::test

namespace qsopad::test {

// The real binary with the installed country file, read back by the
// independent parser of tools/adif-check: every added field is one that
// ADIF's types and enumerations accept, and each record has its own.
TEST(ExportAdifCountry, TheIndependentParserTakesTheAddedFields) {
  const fs::path check = fs::path(QSOPAD_SOURCE_DIR) / "tools" / "adif-check";
  // Only tested for existence and never passed on: the binary has to find the country file by
  // itself, as this test does not set QSOPAD_CTY.
  const char* real = "/usr/share/hamradio-files/cty.dat";
  if (std::system("command -v node >/dev/null 2>&1") != 0) GTEST_SKIP() << "node is not installed";
  if (!fs::exists(check / "node_modules" / "tcadif" / "package.json")) GTEST_SKIP() << "tcadif is not installed";
  if (!fs::exists(real)) GTEST_SKIP() << "hamradio-files is not installed";

  // The position in this list gives the record number below: W1AW is R1 and KC4AAA is R9.
  const std::vector<LogRecord> log =
      logOfCalls({"W1AW", "KL7ABC", "4U1VIC", "IT9ABC/P", "TA1ABC", "JA1ABC/6", "VK9NS", "K1ABC/MM", "KC4AAA"});
  DataDir d(log, {setup("HIRAM", "TS-430", "100", "DIPOLE", "35")});
  TempDir work;
  const fs::path adi = work.path() / "log.adi", out = work.path() / "out", err = work.path() / "err";
  ASSERT_EQ(runQsopad("export-adif --country --dir '" + d.base.str() + "' -o '" + adi.string() + "'", out, err), 0)
      << readFile(err);
  const std::string cmd = "node '" + (check / "check.js").string() + "' '" + adi.string() + "' >'" + out.string() +
                          "' 2>'" + err.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << readFile(err);

  // record number -> "NAME=value ..." of the added fields
  std::map<std::string, std::string> added;
  std::istringstream lines(readFile(out));
  for (std::string line; std::getline(lines, line);) {
    // The checker's lines are label, name and value between tabs: R2, DXCC, 6 adds "DXCC=6 " under
    // R2. In a line without tabs both searches give npos, the name becomes the whole line, and the
    // filter drops it.
    const size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
    const std::string name = line.substr(tab1 + 1, tab2 - tab1 - 1);
    if (line[0] == 'R' && (name == "COUNTRY" || name == "DXCC" || name == "CQZ" || name == "ITUZ" || name == "CONT"))
      added[line.substr(0, tab1)] += name + "=" + line.substr(tab2 + 1) + " ";
  }
  // R8 is K1ABC/MM, at sea. A key is made only when an added field is seen, so its absence here
  // requires that the record has none.
  const std::map<std::string, std::string> expected = {
      {"R1", "COUNTRY=UNITED STATES OF AMERICA DXCC=291 CQZ=5 ITUZ=8 CONT=NA "},
      {"R2", "COUNTRY=ALASKA DXCC=6 CQZ=1 ITUZ=1 CONT=NA "},
      {"R3", "COUNTRY=AUSTRIA DXCC=206 CQZ=15 ITUZ=28 CONT=EU "},
      {"R4", "COUNTRY=ITALY DXCC=248 CQZ=15 ITUZ=28 CONT=EU "},
      {"R5", "COUNTRY=ASIATIC TURKEY DXCC=390 CQZ=20 ITUZ=39 CONT=EU "},
      {"R6", "COUNTRY=JAPAN DXCC=339 CQZ=25 ITUZ=45 CONT=AS "},
      {"R7", "COUNTRY=NORFOLK ISLAND DXCC=189 CQZ=32 ITUZ=60 CONT=OC "},
      {"R9", "COUNTRY=ANTARCTICA DXCC=13 CQZ=39 ITUZ=74 CONT=SA "},
  };
  EXPECT_EQ(added, expected) << readFile(adi);
}

}  // namespace qsopad::test
