#include "adif/export_command.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "adif/data_dir.h"

namespace qsopad::test {
namespace {

namespace fs = std::filesystem;

std::vector<LogRecord> smallLog() {
  return {logRecord({.call = "K2ABC", .freq = "14.205", .band = "20", .mode = "SSB", .date = "06-15-89",
                     .time = "12:00:00", .setup = 1}),
          logRecord({.call = "K2DEL", .qslRcvd = "D", .mode = "CW", .date = "06-15-89", .time = "12:01:00"}),
          logRecord({.call = "W2XYZ", .freq = "432.1", .band = "UHF", .mode = "CW", .date = "06-16-89",
                     .time = "1:02:03", .setup = 2})};
}
std::vector<OperatingRecord> smallSetups() {
  return {setup("HIRAM", "TS-430", "100", "DIPOLE", "35"), setup("HIRAM", "IC-271", "25", "BEAM", "12")};
}

// The real binary, as a user runs it: no terminal, the data files as the
// logbook left them, which it must leave exactly so.
TEST(ExportAdifCommand, ReadsTheDataFilesAndChangesNothing) {
  DataDir d(smallLog(), smallSetups());
  ageAll(d.base.path());
  const auto before = snapshot(d.base.path());
  TempDir elsewhere;
  const fs::path file = elsewhere.path() / "log.adi", out = elsewhere.path() / "stdout", err = elsewhere.path() / "stderr";

  ASSERT_EQ(runQsopad("export-adif --dir '" + d.base.str() + "' -o '" + file.string() + "'", out, err), 0)
      << readFile(err);
  ASSERT_EQ(runQsopad("export-adif --dir='" + d.base.str() + "'", out, err), 0) << readFile(err);

  EXPECT_EQ(snapshot(d.base.path()), before);
  const std::string adi = readFile(file);
  // Standard output holds the same; the two runs may fall in different seconds.
  const auto withoutStamp = [](std::string text) {
    const auto at = text.find("<CREATED_TIMESTAMP:15>");
    return at == std::string::npos ? text : text.erase(at, 22 + 15);
  };
  EXPECT_EQ(withoutStamp(readFile(out)), withoutStamp(adi));
  EXPECT_EQ(adi.rfind("QSOPAD log, exported as ADIF\r\n<ADIF_VER:5>3.1.7\r\n", 0), 0u);
  EXPECT_NE(adi.find("<CALL:5>K2ABC <QSO_DATE:8>19890615 <TIME_ON:6>120000 <FREQ:6>14.205 <BAND:3>20m"),
            std::string::npos);
  EXPECT_NE(adi.find("<MY_RIG:6>IC-271"), std::string::npos);
  EXPECT_EQ(adi.find("K2DEL"), std::string::npos);
  EXPECT_EQ(readFile(err),
            "qsopad export-adif: 2 contacts exported, 1 deleted entry skipped, 0 unmapped values kept in APP_QSOPAD_ "
            "fields, 0 warnings\n");
}

TEST(ExportAdifCommand, WithoutDirRunsInTheCurrentDirectory) {
  DataDir d(smallLog(), smallSetups());
  TempDir elsewhere;
  const fs::path out = elsewhere.path() / "stdout", err = elsewhere.path() / "stderr";
  ASSERT_EQ(runQsopad("export-adif", out, err, elsewhere.path()), 1);
  EXPECT_EQ(readFile(err),
            "qsopad export-adif: no DEFALT.DRV in the current directory: run qsopad there first to choose the "
            "data directory\n");
  ASSERT_EQ(runQsopad("export-adif", out, err, d.base.path()), 0) << readFile(err);
  EXPECT_NE(readFile(out).find("<CALL:5>W2XYZ"), std::string::npos);
}

// Every way the files can be missing or wrong is said on standard error,
// with a non-zero status, and nothing is created or changed.
TEST(ExportAdifCommand, ProblemsAreClearErrors) {
  struct Case {
    const char* what;
    std::function<void(DataDir&)> spoil;
    std::vector<std::string> args;  // after --dir BASE
    int status;
    std::string said;
  };
  const Case cases[] = {
      {"no DEFALT.DRV", [](DataDir& d) { fs::remove(d.base.path() / "DEFALT.DRV"); }, {}, 1, "no DEFALT.DRV in "},
      {"DEFALT.DRV of two records",
       [](DataDir& d) { writeFile(d.base.path() / "DEFALT.DRV", driveRecord("C:\\LOGS\\") + driveRecord("B:")); },
       {}, 1, "does not name the data directory"},
      {"a path without its ending blank",
       [](DataDir& d) { writeFile(d.base.path() / "DEFALT.DRV", "C:\\" + std::string(29, 'X')); }, {}, 1,
       "does not name the data directory"},
      {"no data directory",
       [](DataDir& d) { writeFile(d.base.path() / "DEFALT.DRV", driveRecord("C:\\ELSEWHERE\\")); }, {}, 1,
       "the data directory C:\\ELSEWHERE\\ ("},
      {"no DataSet.dat", [](DataDir& d) { fs::remove(d.logs / "DATASET.DAT"); }, {}, 1,
       "no DataSet.dat in the data directory C:\\LOGS\\"},
      {"no Loga.dat", [](DataDir& d) { fs::remove(d.logs / "loga.dat"); }, {}, 1,
       "no Loga.dat in the data directory C:\\LOGS\\"},
      {"Loga.dat that is no file",
       [](DataDir& d) {
         fs::remove(d.logs / "loga.dat");
         fs::create_directory(d.logs / "Loga.dat");
       },
       {}, 1, "NOT A FILE"},
      {"the output on the log itself", [](DataDir&) {}, {"-o", "LOGS/loga.dat"}, 1, "not overwritten"},
      {"an unknown argument", [](DataDir&) {}, {"--append"}, 2, "unknown argument '--append'"},
      {"-o without a file", [](DataDir&) {}, {"-o"}, 2, "-o needs a value"},
  };
  for (const Case& c : cases) {
    DataDir d(smallLog(), smallSetups());
    c.spoil(d);
    ageAll(d.base.path());
    const auto before = snapshot(d.base.path());
    std::vector<std::string> args = {"--dir", d.base.str()};
    for (std::string a : c.args) {
      if (a.rfind("LOGS/", 0) == 0) a = (d.base.path() / a).string();
      args.push_back(a);
    }
    std::ostringstream out, err;
    EXPECT_EQ(adif::exportAdif(args, out, err), c.status) << c.what;
    EXPECT_NE(err.str().find(c.said), std::string::npos) << c.what << ": " << err.str();
    EXPECT_EQ(out.str(), "") << c.what;
    EXPECT_EQ(snapshot(d.base.path()), before) << c.what;
  }
}

// ScrDat.dat is made with the first contact; a log copied without it still
// exports, without the station's set-up.
TEST(ExportAdifCommand, WithoutScrDatTheSetUpIsLeftOut) {
  DataDir d(smallLog(), smallSetups());
  fs::remove(d.logs / "ScrDat.dat");
  std::ostringstream out, err;
  ASSERT_EQ(adif::exportAdif({"--dir", d.base.str()}, out, err), 0) << err.str();
  EXPECT_EQ(out.str().find("MY_RIG"), std::string::npos);
  EXPECT_NE(out.str().find("<STATION_CALLSIGN:4>W1AW"), std::string::npos);
  EXPECT_NE(err.str().find("2 warnings"), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(d.logs / "ScrDat.dat"));
}

}  // namespace
}  // namespace qsopad::test
