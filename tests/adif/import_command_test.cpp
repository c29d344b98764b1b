// `qsopad import-adif` on data directories as the logbook leaves them:
// what it appends, what it skips, and that a file it refuses, a run of the
// logbook, a full log or a full disk leave every byte as it was.
#include "adif/import_command.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "adif/data_dir.h"
#include "adif/run_subcommand.h"
#include "frame/data_lock.h"
#include "frame/extra_fields.h"

namespace qsopad::test {
namespace {

namespace fs = std::filesystem;

std::vector<LogRecord> storedLog() {
  return {logRecord({.call = "K2ABC", .freq = "14.205", .band = "20", .mode = "SSB", .date = "06-15-89",
                     .time = "12:00:00", .setup = 1}),
          logRecord({.call = "K2DEL", .band = "40", .qslRcvd = "D", .mode = "CW", .date = "06-15-89",
                     .time = "12:01:00", .setup = 2})};
}
std::vector<OperatingRecord> storedSetUps() {
  return {setup("HIRAM", "TS-430", "100", "DIPOLE", "35"), setup("HIRAM", "IC-271", "25", "BEAM", "12")};
}

// Four records of another program: two from one station on one frequency,
// one from another, one without a time.
const char* const kFile =
    "Exported by another logger\r\n<ADIF_VER:5>3.1.4 <EOH>\r\n"
    "<CALL:4>W1AW <QSO_DATE:8>20231105 <TIME_ON:4>1432 <FREQ:6>14.074 <MODE:3>FT8 <MY_NAME:4>Mary "
    "<MY_RIG:7>IC-7300 <TX_PWR:2>50 <EOR>\r\n"
    "<call:4>k1jt <qso_date:8>20231105 <time_on:6>143315 <freq:6>14.074 <mode:3>FT8 <my_name:4>Mary "
    "<my_rig:7>IC-7300 <tx_pwr:2>50 <EOR>\r\n"
    "<CALL:5>VE3XX <QSO_DATE:8>20231106 <TIME_ON:4>0100 <BAND:3>40m <MODE:2>CW <NAME:40>Johann Sebastian Bach "
    "Junior the Second <EOR>\r\n"
    "<CALL:4>N0NE <QSO_DATE:8>20231106 <MODE:2>CW <EOR>\r\n";

// Every file under a root with its bytes: what a cut back restores (their
// times it cannot).
std::map<std::string, std::string> contents(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) out[e.path().string()] = readFile(e.path());
  return out;
}

LogRecord contact(const DataDir& d, int n) { return recordOf<LogRecord>(readFile(d.logs / "loga.dat"), n); }
OperatingRecord setUp(const DataDir& d, int n) {
  return recordOf<OperatingRecord>(readFile(d.logs / "ScrDat.dat"), n);
}

TEST(ImportAdifCommand, AppendsAfterTheLastContactAndChangesNothingStored) {
  DataDir d(storedLog(), storedSetUps());
  const std::string logBefore = readFile(d.logs / "loga.dat"), setUpsBefore = readFile(d.logs / "ScrDat.dat");

  const Ran r = importText(d, kFile);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "qsopad import-adif: 3 contacts imported into C:\\LOGS\\ as log numbers 3 to 5 with 2 new set-ups, "
            "0 duplicates skipped, 1 invalid record skipped, 2 warnings\n"
            "  kept beside the log in Extras.dat: 1 field: NAME (1)\n"
            "  record 3 (line 5): NAME cut to its first 25 characters: \"JOHANN SEBASTIAN BACH JUNIOR THE SECOND\"\n"
            "  record 4 (line 6): no TIME_ON: skipped\n");

  const std::string log = readFile(d.logs / "loga.dat"), setUps = readFile(d.logs / "ScrDat.dat");
  ASSERT_EQ(log.size(), 5 * sizeof(LogRecord));
  ASSERT_EQ(setUps.size(), 4 * sizeof(OperatingRecord));
  EXPECT_EQ(log.substr(0, logBefore.size()), logBefore);
  EXPECT_EQ(setUps.substr(0, setUpsBefore.size()), setUpsBefore);

  EXPECT_EQ(bytesOf(contact(d, 3)), bytesOf(logRecord({.call = "W1AW", .freq = "14.074", .band = "20", .mode = "FT8",
                                                        .date = "11-5-23", .time = "14:32:00", .setup = 3})));
  EXPECT_EQ(bytesOf(contact(d, 4)), bytesOf(logRecord({.call = "K1JT", .freq = "14.074", .band = "20", .mode = "FT8",
                                                        .date = "11-5-23", .time = "14:33:15", .setup = 3})));
  EXPECT_EQ(bytesOf(contact(d, 5)),
            bytesOf(logRecord({.call = "VE3XX", .name = "JOHANN SEBASTIAN BACH JUN", .band = "40", .mode = "CW",
                               .date = "11-6-23", .time = "1:00:00", .setup = 4})));
  OperatingRecord mary = setup("MARY", "IC-7300", "50", "", "");
  setText(mary.Frequency, "14.074");
  setText(mary.Band, "20");
  EXPECT_EQ(bytesOf(setUp(d, 3)), bytesOf(mary));
  OperatingRecord owner = setup("HIRAM", "", "", "", "");  // the profile's name, no MY_NAME
  setText(owner.Band, "40");
  EXPECT_EQ(bytesOf(setUp(d, 4)), bytesOf(owner));
}

// The same file twice adds nothing; a contact stored, or earlier in the
// file, is a duplicate; a deleted entry is no longer in the log.
TEST(ImportAdifCommand, DuplicatesAreSkippedAndCounted) {
  DataDir d(storedLog(), storedSetUps());
  ASSERT_EQ(importText(d, kFile).status, 0);
  const std::string log = readFile(d.logs / "loga.dat"), setUps = readFile(d.logs / "ScrDat.dat");
  const Ran again = importText(d, kFile);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err.substr(0, again.err.find('\n')),
            "qsopad import-adif: 0 contacts imported, 3 duplicates skipped, 1 invalid record skipped, 1 warning");
  EXPECT_EQ(readFile(d.logs / "loga.dat"), log);
  EXPECT_EQ(readFile(d.logs / "ScrDat.dat"), setUps);

  DataDir fresh(storedLog(), storedSetUps());
  const Ran r = importText(fresh,
                           "<CALL:5>K2ABC <QSO_DATE:8>19890615 <TIME_ON:6>120000 <BAND:3>20m <MODE:3>SSB <EOR>"  // stored
                           "<CALL:5>K2DEL <QSO_DATE:8>19890615 <TIME_ON:4>1201 <BAND:3>40m <MODE:2>CW <EOR>"  // deleted
                           "<CALL:5>K2ABC <QSO_DATE:8>19890615 <TIME_ON:6>120000 <BAND:3>40m <MODE:3>SSB <EOR>"
                           "<CALL:5>k2abc <QSO_DATE:8>19890615 <TIME_ON:4>1200 <FREQ:5>7.150 <MODE:3>SSB <EOR>");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "qsopad import-adif: 2 contacts imported into C:\\LOGS\\ as log numbers 3 to 4 with 1 new set-up, "
            "2 duplicates skipped, 0 invalid records skipped, 0 warnings\n");
  EXPECT_EQ(getText(contact(fresh, 3).HisCall), "K2DEL       ");
  EXPECT_EQ(getText(contact(fresh, 4).Band), "40 ");
}

TEST(ImportAdifCommand, DryRunTellsEverythingAndWritesNothing) {
  DataDir d(storedLog(), storedSetUps());
  fs::remove(d.logs / "loga.dat");
  fs::remove(d.logs / "ScrDat.dat");
  ageAll(d.base.path());
  writeFile(d.base.path() / "in.adi", kFile);
  ageAll(d.base.path());
  const auto before = snapshot(d.base.path());
  std::istringstream in;
  std::ostringstream out, err;
  ASSERT_EQ(adif::importAdif({"--dry-run", (d.base.path() / "in.adi").string(), "--dir=" + d.base.str()}, in, out,
                             err),
            0)
      << err.str();
  EXPECT_EQ(snapshot(d.base.path()), before);
  EXPECT_EQ(err.str().substr(0, err.str().find('\n')),
            "qsopad import-adif: dry run, nothing written: 3 contacts to import into C:\\LOGS\\ as log numbers 1 to 3 "
            "with 2 new set-ups, 0 duplicates skipped, 1 invalid record skipped, 2 warnings");

  // Without --dry-run the same files are made.
  const Ran r = importText(d, kFile);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(d.logs / "Loga.dat").size(), 3 * sizeof(LogRecord));
  EXPECT_EQ(readFile(d.logs / "ScrDat.dat").size(), 2 * sizeof(OperatingRecord));
}

// Whatever stops the import stops it before anything is written: the
// data files keep every byte and their times, and the status is 1.
TEST(ImportAdifCommand, RefusedImportsChangeNothing) {
  struct Case {
    const char* what;
    std::string file;
    std::function<void(DataDir&)> spoil;
    std::vector<std::string> more;
    int status;
    std::string said;
  };
  const std::string good = "<CALL:4>W1AW <QSO_DATE:8>20231105 <TIME_ON:4>1432 <BAND:3>20m <MODE:2>CW <EOR>\n";
  // Records enough to be read ahead in several pieces before the fault.
  std::string many;
  for (int i = 0; i < 1000; ++i)
    many += "<CALL:5>K" + std::to_string(1000 + i) + " <QSO_DATE:8>20231105 <TIME_ON:4>1432 <MODE:2>CW <EOR>\n";
  const Case cases[] = {
      {"a broken tag after a thousand records", many + "<CALL:4>K1AB <TIME_ON:4 1432 <EOR>\n", {}, {}, 1,
       "in.adi, line 1001, column 14: a tag not closed by '>' at \"<TIME_ON:4 1432 <EOR>\": not an ADI file"},
      {"a length past the end", good + "<CALL:4>K1AB <QSO_DATE:8>20231105 <NAME:30>JOHN <EOR>\n", {}, {}, 1,
       "in.adi, line 2, column 35: the value of NAME (30 bytes) runs past the end of the file: not an ADI file that "
       "can be read; nothing imported\n"},
      {"a broken tag", good + "<CALL:4>K1AB <QSO_DATE:8>20231105 <TIME_ON:4 1432 <EOR>\n", {}, {}, 1,
       "in.adi, line 2, column 35: a tag not closed by '>' at \"<TIME_ON:4 1432 <EOR>\": not an ADI file"},
      {"no <EOR> at the end", good + "<CALL:4>K1AB <QSO_DATE:8>20231105\n", {}, {}, 1,
       "in.adi, line 2, column 1: a record not closed by <EOR>"},
      {"not ADIF at all", "CALL,DATE,TIME\nW1AW,20231105,1432\n", {}, {}, 1,
       "in.adi, line 1, column 1: text before the first field, but no <EOH> ends it as a header"},
      {"no DEFALT.DRV", good, [](DataDir& d) { fs::remove(d.base.path() / "DEFALT.DRV"); }, {}, 1,
       "no DEFALT.DRV in "},
      {"no data directory", good, [](DataDir& d) { writeFile(d.base.path() / "DEFALT.DRV", driveRecord("D:\\LOGS\\")); },
       {}, 1, "the data directory D:\\LOGS\\ ("},
      {"Loga.dat not of whole records",
       good, [](DataDir& d) { writeFile(d.logs / "loga.dat", readFile(d.logs / "loga.dat") + "X"); }, {}, 1,
       "is 533 bytes, not a whole number of 266-byte records: not added to"},
      {"Loga.dat that is no file", good,
       [](DataDir& d) {
         fs::remove(d.logs / "loga.dat");
         fs::create_directory(d.logs / "Loga.dat");
       },
       {}, 1, "Loga.dat is not a file"},
      {"no FILE", good, [](DataDir& d) { fs::remove(d.base.path() / "in.adi"); }, {}, 1,
       "cannot read " },
      // An old disk's file of another program, of the name QSOPAD keeps
      // fields in: a field to keep beside the log never empties it.
      {"another program's EXTRAS.DAT",
       "<CALL:4>W1AW <QSO_DATE:8>20231105 <TIME_ON:4>1432 <MODE:2>CW <GRIDSQUARE:4>FN31 <EOR>\n",
       [](DataDir& d) { writeFile(d.logs / "EXTRAS.DAT", "EXTRA DATA OF ANOTHER PROGRAM\r\n"); }, {}, 1,
       "EXTRAS.DAT is another program's file, not the fields QSOPAD keeps: it is left as it is"},
      {"an unknown argument", good, {}, {"--append"}, 2, "unknown argument '--append'"},
      {"two files", good, {}, {"other.adi"}, 2, "one FILE only"},
  };
  for (const Case& c : cases) {
    DataDir d(storedLog(), storedSetUps());
    writeFile(d.base.path() / "in.adi", c.file);
    if (c.spoil) c.spoil(d);
    ageAll(d.base.path());
    const auto before = snapshot(d.base.path());
    std::vector<std::string> args = {(d.base.path() / "in.adi").string(), "--dir", d.base.str()};
    args.insert(args.end(), c.more.begin(), c.more.end());
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(adif::importAdif(args, in, out, err), c.status) << c.what;
    EXPECT_NE(err.str().find(c.said), std::string::npos) << c.what << ": " << err.str();
    EXPECT_EQ(snapshot(d.base.path()), before) << c.what;
  }
}

// The logbook and the import on one data directory would both append: while
// the logbook runs there, the import is refused, dry run or not.
TEST(ImportAdifCommand, RefusedWhileTheLogbookRunsOnTheDirectory) {
  DataDir d(storedLog(), storedSetUps());
  writeFile(d.base.path() / "in.adi", kFile);
  ageAll(d.base.path());
  const auto before = snapshot(d.base.path());
  {
    DataLock logbook;
    ASSERT_EQ(logbook.lock(d.logs.string()), "");
    for (const std::vector<std::string>& more : {std::vector<std::string>{}, {"--dry-run"}}) {
      TempDir elsewhere;
      std::string args = "import-adif '" + (d.base.path() / "in.adi").string() + "' --dir '" + d.base.str() + "'";
      for (const auto& m : more) args += " " + m;
      EXPECT_EQ(runQsopad(args, elsewhere.path() / "out", elsewhere.path() / "err"), 1);
      const std::string err = readFile(elsewhere.path() / "err");
      EXPECT_NE(err.find("RUNNING ON"), std::string::npos) << err;
      EXPECT_NE(err.find("nothing imported"), std::string::npos) << err;
      EXPECT_EQ(snapshot(d.base.path()), before);
    }
  }
  EXPECT_EQ(importText(d, kFile).status, 0);
}

// Log numbers and set-up numbers are 16-bit: an import that would pass
// 32,767 in either file is refused with the numbers, before it writes.
TEST(ImportAdifCommand, RefusedPastTheRecordLimit) {
  const std::string three =
      "<CALL:4>W1AW <QSO_DATE:8>20231105 <TIME_ON:4>1432 <FREQ:6>14.074 <MODE:3>FT8 <EOR>"
      "<CALL:4>W2AW <QSO_DATE:8>20231105 <TIME_ON:4>1433 <FREQ:6>14.075 <MODE:3>FT8 <EOR>"
      "<CALL:4>W3AW <QSO_DATE:8>20231105 <TIME_ON:4>1434 <FREQ:6>14.076 <MODE:3>FT8 <EOR>";
  {
    DataDir d(std::vector<LogRecord>(kMaxRecords - 3, storedLog()[0]), storedSetUps());
    ASSERT_EQ(importText(d, three).status, 0);  // exactly full
    EXPECT_EQ(readFile(d.logs / "loga.dat").size(), kMaxRecords * sizeof(LogRecord));
  }
  {
    DataDir d(std::vector<LogRecord>(kMaxRecords - 2, storedLog()[0]), storedSetUps());
    ageAll(d.base.path());
    const auto before = snapshot(d.logs);
    for (const std::vector<std::string>& more : {std::vector<std::string>{}, {"--dry-run"}}) {
      const Ran r = importText(d, three, more);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err,
                "qsopad import-adif: Loga.dat holds 32765 contacts and the file has 3 more to import: 32768 would "
                "pass the 32767 that the log numbers hold; nothing imported\n");
      EXPECT_EQ(snapshot(d.logs), before);
    }
  }
  {
    DataDir d(storedLog(), std::vector<OperatingRecord>(kMaxRecords - 2, storedSetUps()[0]));
    ageAll(d.base.path());
    const auto before = snapshot(d.logs);
    const Ran r = importText(d, three);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "qsopad import-adif: ScrDat.dat holds 32765 set-ups and the import needs 3 more: 32768 would pass "
              "the 32767 that the set-up numbers hold; nothing imported\n");
    EXPECT_EQ(snapshot(d.logs), before);
  }
}

// The real binary under a file size limit that the second file reaches
// halfway: the disk is full. Both files are cut back to what they were;
// files the import made are gone again.
int runLimited(const std::vector<std::string>& args, rlim_t maxBytes, const fs::path& err) {
  const pid_t pid = fork();
  if (pid == 0) {
    const rlimit limit{maxBytes, maxBytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    const int null = ::open("/dev/null", O_RDWR), e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null, 0), dup2(null, 1), dup2(e, 2);
    std::vector<char*> argv = {const_cast<char*>(QSOPAD_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::unsetenv("QSOPAD_DRIVE_C");
    execv(QSOPAD_BINARY, argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(ImportAdifCommand, AFullDiskCutsBothFilesBack) {
  std::string many;
  for (int i = 0; i < 40; ++i)
    many += "<CALL:5>W" + std::to_string(10 + i) + "AW <QSO_DATE:8>20231105 <TIME_ON:4>1432 <FREQ:5>14.0" +
            std::to_string(10 + i) + " <MODE:3>FT8 <EOR>\n";
  for (const bool empty : {false, true}) {
    DataDir d(empty ? std::vector<LogRecord>{} : storedLog(), empty ? std::vector<OperatingRecord>{} : storedSetUps());
    if (empty) fs::remove(d.logs / "loga.dat"), fs::remove(d.logs / "ScrDat.dat");
    const fs::path file = d.base.path() / "in.adi", err = d.base.path() / "err";
    writeFile(file, many);
    const auto before = contents(d.logs);
    // ScrDat.dat grows to at most 2,604 bytes and fits; Loga.dat to 11,172 and does not.
    EXPECT_EQ(runLimited({"import-adif", file.string(), "--dir", d.base.str()}, 6000, err), 1) << empty;
    const std::string said = readFile(err);
    EXPECT_NE(said.find("cannot write " + (d.logs / (empty ? "Loga.dat" : "loga.dat")).string() + ": File too large"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("ScrDat.dat and Loga.dat are as they were; nothing imported"), std::string::npos) << said;
    EXPECT_EQ(contents(d.logs), before) << empty;

    // With room, the same import goes through.
    EXPECT_EQ(runLimited({"import-adif", file.string(), "--dir", d.base.str()}, RLIM_INFINITY, err), 0) << readFile(err);
  }
}

// The disk full while the fields kept beside the log are written, after
// the two record files: all three are as they were, Extras.dat gone again.
TEST(ImportAdifCommand, AFullDiskWhileKeepingFieldsCutsAllThreeBack) {
  std::string many;
  for (int i = 0; i < 40; ++i)
    many += "<CALL:5>W" + std::to_string(10 + i) + "AW <QSO_DATE:8>20231105 <TIME_ON:4>1432 <MODE:3>FT8 <APP_X_BIG:500>" +
            std::string(500, 'x') + " <EOR>\n";
  DataDir d(storedLog(), storedSetUps());
  const fs::path file = d.base.path() / "in.adi", err = d.base.path() / "err";
  writeFile(file, many);
  const auto before = contents(d.logs);
  // Loga.dat grows to 11,172 bytes and fits; Extras.dat to some 21,000 and does not.
  EXPECT_EQ(runLimited({"import-adif", file.string(), "--dir", d.base.str()}, 15000, err), 1);
  const std::string said = readFile(err);
  EXPECT_NE(said.find("cannot write " + (d.logs / "Extras.dat").string() + ": File too large"), std::string::npos)
      << said;
  EXPECT_EQ(contents(d.logs), before);
  EXPECT_FALSE(fs::exists(d.logs / "Extras.dat"));
  EXPECT_EQ(runLimited({"import-adif", file.string(), "--dir", d.base.str()}, RLIM_INFINITY, err), 0) << readFile(err);
  EXPECT_TRUE(fs::exists(d.logs / "Extras.dat"));
}

// An import larger than what it keeps in memory: its contacts, set-ups and
// kept fields are held in pieces beside the files until all are read, and
// each field still lands on its own contact. The disk full while they are
// held leaves the rest in memory, and the files as they were.
TEST(ImportAdifCommand, WhatIsHeldBeforeTheAppendComesBackWhole) {
  std::string many;
  const int records = 1500;  // Loga.dat's part passes a held piece, and Extras.dat's twice over
  for (int i = 0; i < records; ++i)
    many += "<CALL:7>W" + std::to_string(100000 + i) + " <QSO_DATE:8>20231105 <TIME_ON:4>1432 <MODE:3>FT8 <TX_PWR:" +
            std::to_string(std::to_string(i % 97).size()) + ">" + std::to_string(i % 97) + " <APP_X_BIG:500>" +
            std::to_string(1000000 + i) + std::string(493, 'x') + " <EOR>\n";
  DataDir d(storedLog(), storedSetUps());
  const fs::path file = d.base.path() / "in.adi", err = d.base.path() / "err";
  writeFile(file, many);
  const auto before = contents(d.logs);
  EXPECT_EQ(runLimited({"import-adif", file.string(), "--dir", d.base.str()}, 200 * 1024, err), 1);
  EXPECT_NE(readFile(err).find("File too large"), std::string::npos) << readFile(err);
  EXPECT_EQ(contents(d.logs), before);

  ASSERT_EQ(runLimited({"import-adif", file.string(), "--dir", d.base.str()}, RLIM_INFINITY, err), 0) << readFile(err);
  const ExtraFields kept = ExtraFields::read((d.logs / "Extras.dat").string());
  auto text = [](const auto& field) { return std::string(trimmed(getText(field))); };
  for (int i = 0; i < records; ++i) {
    const LogRecord c = contact(d, 3 + i);
    ASSERT_EQ(text(c.HisCall), "W" + std::to_string(100000 + i));
    ASSERT_EQ(text(setUp(d, c.OperatingRecordNumber.get()).Power), std::to_string(i % 97));
    ASSERT_EQ(kept.get(3 + i, c, "APP_X_BIG").substr(0, 7), std::to_string(1000000 + i));
  }
}

TEST(ImportAdifCommand, HelpAndStandardInput) {
  TempDir t;
  ASSERT_EQ(runQsopad("import-adif --help", t.path() / "out", t.path() / "err"), 0);
  const std::string help = readFile(t.path() / "out");
  EXPECT_EQ(help.rfind("usage: qsopad import-adif FILE [--dir DIR] [--dry-run]\n", 0), 0u) << help;
  EXPECT_NE(help.find("--dry-run   read and tell everything, write nothing"), std::string::npos);
  ASSERT_EQ(runQsopad("--help", t.path() / "out", t.path() / "err"), 0);
  EXPECT_NE(readFile(t.path() / "out").find("qsopad import-adif FILE [--dir DIR] [--dry-run]"), std::string::npos);
  EXPECT_EQ(runQsopad("import-adif", t.path() / "out", t.path() / "err"), 2);
  EXPECT_EQ(readFile(t.path() / "err").rfind("qsopad import-adif: which FILE to import?\nusage:", 0), 0u);

  DataDir d(storedLog(), storedSetUps());
  std::istringstream in(kFile);
  std::ostringstream out, err;
  ASSERT_EQ(adif::importAdif({"-", "--dir", d.base.str()}, in, out, err), 0) << err.str();
  EXPECT_NE(err.str().find("3 contacts imported"), std::string::npos) << err.str();
  EXPECT_EQ(readFile(d.logs / "loga.dat").size(), 5 * sizeof(LogRecord));
}

}  // namespace
}  // namespace qsopad::test
