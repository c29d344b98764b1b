// The import as a careful operator's machine attacks it: killed or asked
// to end while it writes, given input that cannot be read or is no ADI,
// run beside the logbook, another import or an export. Each time the log
// is all before or all after, and the operator is told the truth.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "adif/data_dir.h"
#include "frame/data_lock.h"
#include "frame/write_intent.h"

namespace qsopad::test {
namespace {

namespace fs = std::filesystem;

std::vector<LogRecord> twoContacts() {
  return {logRecord({.call = "K2ABC",
                     .freq = "14.205",
                     .band = "20",
                     .mode = "SSB",
                     .date = "06-15-89",
                     .time = "12:00:00",
                     .setup = 1}),
          logRecord({.call = "K2DEL", .band = "40", .mode = "CW", .date = "06-15-89", .time = "12:01:00", .setup = 1})};
}
std::vector<OperatingRecord> oneSetUp() { return {setup("HIRAM", "TS-430", "100", "DIPOLE", "35")}; }

// `n` records of another program, a new set-up every tenth.
std::string adiFile(int n) {
  std::string text = "made by hand <EOH>\n";
  for (int i = 0; i < n; ++i) {
    const std::string call = "W" + std::to_string(i) + "X";
    text += "<CALL:" + std::to_string(call.size()) + ">" + call +
            " <QSO_DATE:8>20231105 <TIME_ON:4>1432 <FREQ:6>14.074 <MODE:3>FT8 <MY_RIG:" +
            std::to_string(std::to_string(i / 10).size() + 3) + ">IC-" + std::to_string(i / 10) + " <EOR>\n";
  }
  return text;
}

struct Ran {
  int status;  // the exit status, or 128 + the signal that ended it
  std::string err;
};

// A shell command line with the real binary in it as $Q, run in `cwd`.
Ran shell(const std::string& line, const fs::path& cwd) {
  const fs::path err = cwd / "stderr.txt";
  const std::string cmd = "cd '" + cwd.string() + "' && export Q='" + QSOPAD_BINARY +
                          "' && env -u QSOPAD_DRIVE_C sh -c '" + line + "' 2>'" + err.string() + "' >/dev/null";
  const int status = std::system(cmd.c_str());
  Ran r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(err)};
  fs::remove(err);
  return r;
}

size_t records(const fs::path& file, size_t length) { return fs::exists(file) ? fs::file_size(file) / length : 0; }

// Input that cannot be read, or that cannot be ADI, is said so with status
// 1, in a moment and in little memory, and nothing changes.
TEST(ImportSafety, InputThatIsNoAdiOrCannotBeReadIsRefused) {
  DataDir d(twoContacts(), oneSetUp());
  ageAll(d.base.path());
  const auto before = snapshot(d.logs);
  const struct {
    const char* line;
    const char* says;
  } cases[] = {
      {"$Q import-adif - <&-", "qsopad import-adif: cannot read standard input: Bad file descriptor"},
      {"$Q import-adif - < /tmp", "qsopad import-adif: standard input is a directory"},
      {"$Q import-adif /dev/zero",
       "qsopad import-adif: /dev/zero, line 1, column 1: a NUL byte outside a field value, which ADI text never holds"},
      {"yes | $Q import-adif -",
       "qsopad import-adif: standard input, line 524289, column 1: no ADI tag in the first 1048576"},
      // A merge reads as the import does: as a stream, refused as soon.
      {"$Q import-adif --confirmations /dev/zero",
       "qsopad import-adif: /dev/zero, line 1, column 1: a NUL byte outside a field value, which ADI text never holds"},
      {"yes | $Q import-adif --confirmations -",
       "qsopad import-adif: standard input, line 524289, column 1: no ADI tag in the first 1048576"},
      {"{ printf \"<APP_LoTW_LASTQSL:1>1<eoh>\"; cat /dev/zero; } | $Q import-adif -",
       "qsopad import-adif: standard input, line 1, column 27: a NUL byte outside a field value"},
      {"$Q import-adif --confirmations - <&-", "qsopad import-adif: cannot read standard input: Bad file descriptor"},
  };
  for (const auto& c : cases) {
    const Ran r = shell(c.line + std::string(" --dir ."), d.base.path());
    EXPECT_EQ(r.status, 1) << c.line << ": " << r.err;
    EXPECT_EQ(r.err.substr(0, std::string(c.says).size()), c.says) << c.line << ": " << r.err;
    EXPECT_EQ(snapshot(d.logs), before) << c.line;
  }
}

// The limit of the log numbers is applied while the file is read: a file
// far beyond it is refused before it has been read through, and nothing
// is written.
TEST(ImportSafety, TheRecordLimitStopsTheReading) {
  DataDir d(twoContacts(), oneSetUp());
  writeFile(d.base.path() / "many.sh",
            "i=0; while :; do c=W$i; echo \"<CALL:${#c}>$c <QSO_DATE:8>20231105 <TIME_ON:4>1432 <MODE:2>CW "
            "<EOR>\" || exit 0; i=$((i+1)); [ $i -gt 200000 ] && { echo READ TO THE END >&2; exit 0; }; done");
  const Ran r = shell("sh many.sh | $Q import-adif - --dir .", d.base.path());
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err,
            "qsopad import-adif: Loga.dat holds 2 contacts and the file has at least 32766 more to import: 32768 would "
            "pass the 32767 that the log numbers hold; nothing imported\n");
  EXPECT_EQ(records(d.logs / "loga.dat", sizeof(LogRecord)), 2u);
}

bool haveStrace() { return std::system("strace -V >/dev/null 2>&1") == 0; }

// A signal that asks the import to end once it has begun to write waits
// until the write is done: the summary tells what was stored, and the
// status says it was (0). A kill between the two files is undone by the
// next command, which says so.
TEST(ImportSafety, ASignalDuringTheWriteEndsItOnlyOnceStored) {
  if (!haveStrace()) GTEST_SKIP() << "strace is not installed";
  for (const char* signal : {"SIGTERM", "SIGINT", "SIGHUP"}) {
    DataDir d(twoContacts(), oneSetUp());
    writeFile(d.base.path() / "in.adi", adiFile(25));
    const Ran r = shell(std::string("ASAN_OPTIONS=detect_leaks=0 strace -o /dev/null -e inject=pwrite64:signal=") +
                            signal + ":when=1 $Q import-adif in.adi --dir .",
                        d.base.path());
    EXPECT_EQ(r.status, 0) << signal << ": " << r.err;
    EXPECT_NE(r.err.find("25 contacts imported"), std::string::npos) << r.err;
    EXPECT_NE(
        r.err.find(std::string(signal) + " came while the files were written: the import was finished and is stored"),
        std::string::npos)
        << r.err;
    EXPECT_EQ(records(d.logs / "loga.dat", sizeof(LogRecord)), 27u) << signal;
    EXPECT_EQ(records(d.logs / "ScrDat.dat", sizeof(OperatingRecord)), 4u) << signal;
    EXPECT_FALSE(fs::exists(d.logs / kWriteIntentName));
  }
  // A LoTW report merged: the same, for its one file.
  {
    DataDir d(twoContacts(), oneSetUp());
    writeFile(d.base.path() / "report.adi",
              "<APP_LoTW_LASTQSL:19>1989-07-01 10:00:00 <EOH>\n<CALL:5>K2ABC <QSO_DATE:8>19890615 <TIME_ON:4>1205 "
              "<BAND:3>20M <MODE:3>SSB <QSL_RCVD:1>Y <EOR>\n<APP_LoTW_EOF>\n");
    const Ran r = shell(
        "ASAN_OPTIONS=detect_leaks=0 strace -o /dev/null -e inject=pwrite64:signal=SIGTERM:when=1 $Q import-adif "
        "report.adi --dir .",
        d.base.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("LoTW report merged"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("SIGTERM came while the files were written: the import was finished and is stored"),
              std::string::npos)
        << r.err;
  }
  // Killed when the set-ups are written and the contacts not: whichever
  // command comes next takes ScrDat.dat back.
  for (const char* next : {"$Q import-adif empty.adi --dir .", "$Q export-adif --dir ."}) {
    DataDir d(twoContacts(), oneSetUp());
    writeFile(d.base.path() / "in.adi", adiFile(25));
    writeFile(d.base.path() / "empty.adi", "");
    const std::string log = readFile(d.logs / "loga.dat");
    const Ran killed = shell(
        "ASAN_OPTIONS=detect_leaks=0 strace -o /dev/null -e inject=pwrite64:signal=SIGKILL:when=2 $Q import-adif "
        "in.adi --dir .",
        d.base.path());
    EXPECT_NE(killed.status, 0);
    EXPECT_EQ(records(d.logs / "ScrDat.dat", sizeof(OperatingRecord)), 4u);
    const Ran r = shell(next, d.base.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("an earlier write that did not finish was undone: ScrDat.dat from 248 to 62 bytes"),
              std::string::npos)
        << next << ": " << r.err;
    EXPECT_EQ(readFile(d.logs / "ScrDat.dat"), bytesOf(oneSetUp()));
    EXPECT_EQ(readFile(d.logs / "loga.dat"), log);
    EXPECT_FALSE(fs::exists(d.logs / kWriteIntentName));
  }
}

// What a kill or a power cut halfway through leaves: the record of the
// lengths, part of the set-ups and a torn tail of contacts.
void leaveUnfinished(const DataDir& d) {
  WriteIntent killed(d.logs.string(), {{"ScrDat.dat", 62}, {"loga.dat", 2 * 266}});
  writeFile(d.logs / "ScrDat.dat", bytesOf(oneSetUp()) + std::string(3 * 62, 'S'));
  writeFile(d.logs / "loga.dat", bytesOf(twoContacts()) + std::string(7 * 266 + 24, 'L'));
}

// The export never shows an import half done: one that did not finish is
// undone when nothing holds the directory, and otherwise left out; a log
// that is not whole records is warned of.
TEST(ImportSafety, TheExportNeverShowsHalfAnImport) {
  const std::string whole = "qsopad export-adif: 2 contacts exported, 0 deleted entries skipped";
  {
    DataDir d(twoContacts(), oneSetUp());
    leaveUnfinished(d);
    const Ran r = shell("$Q export-adif --dir .", d.base.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
              "qsopad export-adif: an earlier write that did not finish was undone: ScrDat.dat from 248 to 62 bytes, "
              "loga.dat from 2418 to 532 bytes\n");
    EXPECT_NE(r.err.find(whole), std::string::npos) << r.err;
    EXPECT_EQ(readFile(d.logs / "loga.dat"), bytesOf(twoContacts()));
  }
  {
    DataDir d(twoContacts(), oneSetUp());
    leaveUnfinished(d);
    DataLock held;  // an import, or the logbook, that will undo it itself
    ASSERT_EQ(held.lock(d.logs.string()), "");
    const auto before = snapshot(d.logs);
    const Ran r = shell("$Q export-adif --dir .", d.base.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("qsopad export-adif: an earlier write that did not finish is left out"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(whole), std::string::npos) << r.err;
    EXPECT_EQ(snapshot(d.logs), before);
  }
  {
    DataDir d(twoContacts(), oneSetUp());
    writeFile(d.logs / "loga.dat", bytesOf(twoContacts()) + std::string(24, 'L'));
    const Ran r = shell("$Q export-adif --dir .", d.base.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("qsopad export-adif: warning: Loga.dat (./LOGS/loga.dat) is 556 bytes, not a whole number "
                         "of 266-byte records: its last 24 bytes are not exported\n"),
              std::string::npos)
        << r.err;
  }
}

// An export started while an import writes waits for it (the import holds
// the log's lock meanwhile) and exports all of it.
TEST(ImportSafety, AnExportDuringTheWriteWaitsForIt) {
  DataDir d(twoContacts(), oneSetUp());
  const int fd = ::open((d.logs / "loga.dat").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string more = bytesOf(twoContacts());
    ASSERT_EQ(::pwrite(fd, more.data(), more.size(), 2 * 266), static_cast<ssize_t>(more.size()));
    ::close(fd);  // and with it the lock
  });
  const Ran r = shell("$Q export-adif --dir .", d.base.path());
  later.join();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("4 contacts exported"), std::string::npos) << r.err;
}

// A second import, or the logbook, started while an import holds the data
// directory is told that an import runs there.
TEST(ImportSafety, AnImportRunningIsNamedAsOne) {
  DataDir d(twoContacts(), oneSetUp());
  int in[2];
  ASSERT_EQ(::pipe(in), 0);
  const pid_t first = fork();
  if (first == 0) {
    dup2(in[0], 0);
    ::close(in[1]);
    ::unsetenv("QSOPAD_DRIVE_C");
    execl(QSOPAD_BINARY, QSOPAD_BINARY, "import-adif", "-", "--dir", d.base.str().c_str(), nullptr);
    _exit(127);
  }
  ::close(in[0]);
  // The first holds the directory from before it reads its input: the
  // kernel's table of locks shows it.
  const std::string holder = " " + std::to_string(first) + " ";
  bool held = false;
  for (int i = 0; i < 1000 && !held; ++i) {
    held = readFile("/proc/locks").find(holder) != std::string::npos;
    if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(held);
  const Ran r = shell("echo | $Q import-adif - --dir .", d.base.path());
  EXPECT_EQ(r.status, 1);
  const std::string dir = fs::canonical(d.logs).string();
  EXPECT_EQ(r.err, "qsopad import-adif: AN IMPORT IS RUNNING ON " + dir + ": nothing imported\n");
  DataLock logbook;
  EXPECT_EQ(logbook.lock(d.logs.string()), "AN IMPORT IS RUNNING ON " + dir);
  ::close(in[1]);
  int status = 0;
  waitpid(first, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace qsopad::test
