#include "adif/export_command.h"

#include <gtest/gtest.h>

#include <functional>
#include <fstream>
#include <sstream>

#include "adif/adi_export.h"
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
      // The program finds its files whatever their case: an output of the
      // log's name in another case would be the log of the next run.
      {"the log's name in another case", [](DataDir&) {}, {"-o", "LOGS/Loga.dat"}, 1,
       "would be taken for the data file Loga.dat"},
      {"the profile's name in another case", [](DataDir&) {}, {"-o", "LOGS/DataSet.dat"}, 1,
       "would be taken for the data file DataSet.dat"},
      {"the set-ups' name not yet made", [](DataDir& d) { fs::remove(d.logs / "ScrDat.dat"); },
       {"-o", "LOGS/SCRDAT.DAT"}, 1, "would be taken for the data file ScrDat.dat"},
      {"DEFALT.DRV's name in another case", [](DataDir&) {}, {"-o", "defalt.drv"}, 1,
       "would be taken for the data file DEFALT.DRV"},
      {"the log by another name (a hard link)",
       [](DataDir& d) { fs::create_hard_link(d.logs / "loga.dat", d.base.path() / "copy.adi"); }, {"-o", "copy.adi"},
       1, "not overwritten"},
      {"a link to a data file's name",
       [](DataDir& d) { fs::create_symlink(d.logs / "LOGA.DAT", d.base.path() / "out.adi"); }, {"-o", "out.adi"}, 1,
       "would be taken for the data file Loga.dat"},
      // A FIFO holds an open for reading until someone writes: refused at
      // once instead.
      {"Loga.dat that is a FIFO",
       [](DataDir& d) {
         fs::remove(d.logs / "loga.dat");
         ::mkfifo((d.logs / "Loga.dat").c_str(), 0600);
       },
       {}, 1, "is a FIFO"},
      {"ScrDat.dat that is a FIFO",
       [](DataDir& d) {
         fs::remove(d.logs / "ScrDat.dat");
         ::mkfifo((d.logs / "ScrDat.dat").c_str(), 0600);
       },
       {}, 1, "is a FIFO"},
      {"DataSet.dat that is a FIFO",
       [](DataDir& d) {
         fs::remove(d.logs / "DATASET.DAT");
         ::mkfifo((d.logs / "DataSet.dat").c_str(), 0600);
       },
       {}, 1, "is a FIFO"},
      {"DEFALT.DRV that is a FIFO",
       [](DataDir& d) {
         fs::remove(d.base.path() / "DEFALT.DRV");
         ::mkfifo((d.base.path() / "DEFALT.DRV").c_str(), 0600);
       },
       {}, 1, "is a FIFO"},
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
      if (a != "-o" && a[0] != '-') a = (d.base.path() / a).string();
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
// Standard output sent with >> onto a data file: refused before a byte of
// the text goes there, as -o onto it is.
TEST(ExportAdifCommand, StandardOutputOntoADataFileIsRefused) {
  DataDir d(smallLog(), smallSetups());
  ageAll(d.base.path());
  const auto before = snapshot(d.base.path());
  TempDir elsewhere;
  const fs::path err = elsewhere.path() / "stderr";
  for (const char* file : {"LOGS/loga.dat", "LOGS/ScrDat.dat", "DEFALT.DRV"}) {
    const std::string cmd = "cd '" + d.base.str() + "' && '" + std::string(QSOPAD_BINARY) +
                            "' export-adif </dev/null >>'" + file + "' 2>'" + err.string() + "'";
    const int status = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1) << file;
    EXPECT_NE(readFile(err).find("qsopad export-adif: standard output is the data file "), std::string::npos)
        << file << ": " << readFile(err);
    EXPECT_EQ(snapshot(d.base.path()), before) << file;
  }
}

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

// The log is read as it is written out: a hole in the file (as a copy
// tool may leave) reads as empty records, counted, and the contacts after
// it keep their log numbers.
TEST(ExportAdifCommand, AHoleInTheLogIsCountedAndSkipped) {
  DataDir d(smallLog(), smallSetups());
  const fs::path log = d.logs / "loga.dat";
  const LogRecord last = logRecord({.call = "K9END", .band = "20", .mode = "CW", .date = "06-20-89",
                                    .time = "12:00:00", .setup = 2});
  fs::resize_file(log, 5002 * sizeof(LogRecord));
  {
    std::ofstream out(log, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(&last), sizeof last);
  }
  std::ostringstream out, err;
  ASSERT_EQ(adif::exportAdif({"--dir", d.base.str()}, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("<CALL:5>K9END <QSO_DATE:8>19890620"), std::string::npos);
  EXPECT_NE(out.str().find("<APP_QSOPAD_LOG_NUMBER:4>5003 <APP_QSOPAD_MY_ANTENNA_HEIGHT:2>12 <EOR>"),
            std::string::npos);
  EXPECT_EQ(err.str(),
            "qsopad export-adif: 3 contacts exported, 1 deleted entry skipped, 4999 empty records skipped, 0 "
            "unmapped values kept in APP_QSOPAD_ fields, 0 warnings\n");
}

// However long the log, the account lists a hundred notes and counts the
// rest, and holds no more than that.
TEST(ExportAdifCommand, NotesBeyondAHundredAreCounted) {
  std::vector<LogRecord> log;
  for (int i = 1; i <= 130; ++i)
    log.push_back(logRecord({.call = "K" + std::to_string(i), .band = "20", .mode = "CW", .date = "06-20-89",
                             .time = "12:00:00", .setup = 0}));
  DataDir d(log, smallSetups());
  std::ostringstream out, err;
  ASSERT_EQ(adif::exportAdif({"--dir", d.base.str()}, out, err), 0) << err.str();
  const std::string text = err.str();
  EXPECT_NE(text.find("130 warnings\n  log 1: set-up 0 is not in ScrDat.dat"), std::string::npos) << text;
  EXPECT_NE(text.find("\n  log 100: set-up 0"), std::string::npos) << text;
  EXPECT_EQ(text.find("log 101:"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.rfind("\n  ") + 1), "  ... and 30 more\n") << text;

  adif::ExportSummary summary;
  adif::ExportInput in;
  in.log = log;
  adif::exportAdi(in, summary);
  EXPECT_EQ(summary.notes.size(), 100u);
  EXPECT_EQ(summary.notesNotKept, 31);  // and the profile without a call sign
}

}  // namespace
}  // namespace qsopad::test
