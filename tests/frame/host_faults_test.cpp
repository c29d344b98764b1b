// Faults of the host while the program runs or starts: directories moved or
// removed, files replaced behind the program or made unusable, a directory
// another run holds. The operator is told why, ENTER tries again, and no
// typed contact is lost or written where it was not meant to go.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <thread>

#include "frame/shown_text.h"
#include "loga/logbook_fixture.h"

namespace qsopad::test {

namespace fs = std::filesystem;

namespace {

Station twoContacts() {
  Station st;
  st.setUps = {setUp("HIRAM P MAXIM", "14.205", "20 ")};
  st.contacts = {contact("K1ABC", 1), contact("K2DEF", 1)};
  return st;
}

bool legendShown(const Scenario& s) { return s.text(24, 3, 14) == "F6-> SRCH. QSO"; }
bool noticeShown(const Scenario& s) { return s.text(25, 30, 19) == "ENTER TO TRY AGAIN."; }
bool bannerShown(const Scenario& s) { return s.row(18).find("-- ENTERED INTO LOG --") != std::string::npos; }

// Rows 22-23 of the notice, as one text.
std::string noticeText(const Scenario& s) { return trimRight(s.row(22)) + " " + trimRight(s.row(23).substr(2)); }

bool runningAsRoot() { return geteuid() == 0; }

// Another run's lock on a directory.
class HeldByAnother {
 public:
  explicit HeldByAnother(const fs::path& dir) {
    fs::create_directories(dir);
    fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    EXPECT_EQ(flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~HeldByAnother() { ::close(fd_); }

 private:
  int fd_ = -1;
};

// A fault of the host and how the operator puts it right.
struct Fault {
  const char* what;
  std::function<void(Scenario&, const std::string&file)> spoil, mend;
  bool needsNonRoot = false;
};

rlimit savedFiles{};

std::vector<Fault> faults() {
  // The bytes of the data directory, kept to put it back as it was.
  static std::map<std::string, std::string> kept;
  auto keep = [](Scenario& s) {
    kept.clear();
    for (const char* f : {"DataSet.dat", "ScrDat.dat", "Loga.dat"}) kept[f] = s.file("LOGS/" + std::string(f));
  };
  return {
      {"the data directory removed",
       [keep](Scenario& s, const std::string&) {
         keep(s);
         fs::remove_all(s.base() / "LOGS");
       },
       [](Scenario& s, const std::string&) {
         for (const auto& [name, bytes] : kept) writeFile(s.base() / "LOGS" / name, bytes);
       }},
      {"the data directory renamed",
       [](Scenario& s, const std::string&) { fs::rename(s.base() / "LOGS", s.base() / "LOGS.OLD"); },
       [](Scenario& s, const std::string&) { fs::rename(s.base() / "LOGS.OLD", s.base() / "LOGS"); }},
      {"the file replaced by a directory",
       [keep](Scenario& s, const std::string& file) {
         keep(s);
         fs::remove(s.base() / "LOGS" / file);
         fs::create_directory(s.base() / "LOGS" / file);
       },
       [](Scenario& s, const std::string& file) {
         fs::remove(s.base() / "LOGS" / file);
         writeFile(s.base() / "LOGS" / file, kept[file]);
       }},
      {"no file descriptor left",
       [](Scenario&, const std::string&) {
         getrlimit(RLIMIT_NOFILE, &savedFiles);
         rlimit none = savedFiles;
         none.rlim_cur = 0;
         setrlimit(RLIMIT_NOFILE, &none);
       },
       [](Scenario&, const std::string&) { setrlimit(RLIMIT_NOFILE, &savedFiles); }},
      {"the file made unreadable",
       [](Scenario& s, const std::string& file) { fs::permissions(s.base() / "LOGS" / file, fs::perms::none); },
       [](Scenario& s, const std::string& file) {
         fs::permissions(s.base() / "LOGS" / file, fs::perms::owner_read | fs::perms::owner_write);
       },
       true},
  };
}

// Where an open happens in the middle of the run: the keys up to it (the
// last ENTER is left to the test) and what is left to type after it.
struct Site {
  const char* what;
  const char* file;  // the file that site opens
  std::function<void(Scenario&)> upTo, rest;
  int contactsAfter;
};

std::vector<Site> sites() {
  return {
      {"the band step", "ScrDat.dat",
       [](Scenario& s) {
         s.press(Down).line("w9band");
         enters(s, 5);  // steps 2-6; ENTER at step 7 leads into the band step
       },
       [](Scenario& s) { enters(s, kNewContactLines - 7); }, 3},
      {"the station editor", "ScrDat.dat",
       [](Scenario& s) {
         s.press(Up);
         enters(s, 6);  // the operator and five fields; the sixth ends it
       },
       [](Scenario&) {}, 2},
      {"the edit menu", "ScrDat.dat", [](Scenario&) {}, [](Scenario& s) { s.line("2"); }, 2},
      {"the reopen after a stored contact", "Loga.dat",
       [](Scenario& s) {
         s.press(Down).line("w9band");
         enters(s, kNewContactLines - 2);
       },
       [](Scenario&) {}, 3},
  };
}

}  // namespace

TEST(HostFaults, AnOpenRefusedMidRunIsToldAndTriedAgain) {
  for (const Site& site : sites()) {
    for (const Fault& fault : faults()) {
      if (fault.needsNonRoot && runningAsRoot()) continue;  // root reads what it likes
      SCOPED_TRACE(std::string(site.what) + ", " + fault.what);
      Scenario s;
      twoContacts().startIn(s);
      site.upTo(s);
      fault.spoil(s, site.file);
      if (std::string(site.what) == "the edit menu")
        s.press(PgDn);
      else
        s.enter();
      const bool shown = noticeShown(s);
      const std::string notice = noticeText(s);
      const bool banner = bannerShown(s);
      fault.mend(s, site.file);
      ASSERT_FALSE(s.finished()) << s.ending();
      ASSERT_TRUE(shown) << s.dump();
      EXPECT_EQ(notice.substr(2, 3), ">> ") << notice;
      // The banner only once the contact is on the disk (the mend writes no contact).
      EXPECT_EQ(banner, s.file("LOGS/Loga.dat").size() == 3 * sizeof(LogRecord)) << s.dump();

      s.enter();  // put right: tried again
      ASSERT_FALSE(noticeShown(s)) << s.dump();
      if (std::string(site.what) == "the edit menu") {
        EXPECT_EQ(s.text(23, 25, 23), "(1) EDIT LOG. (2) EXIT.") << s.dump();
      } else {
        EXPECT_TRUE(legendShown(s)) << "the notice stays over the screen\n" << s.dump();
      }
      site.rest(s);
      ASSERT_FALSE(s.finished()) << s.ending();
      EXPECT_TRUE(legendShown(s)) << s.dump();
      const std::string log = s.file("LOGS/Loga.dat");
      ASSERT_EQ(log.size(), site.contactsAfter * sizeof(LogRecord));
      if (site.contactsAfter == 3) {
        EXPECT_EQ(getText(recordOf<LogRecord>(log, 3).HisCall), "W9BAND      ");
      }
      EXPECT_EQ(s.file("LOGS/ScrDat.dat").size() % sizeof(OperatingRecord), 0u);
      EXPECT_EQ(s.program().LogCount, site.contactsAfter);
    }
  }
}

// A backup or sync tool replaces Loga.dat by rename while the log screen
// waits: the contact goes into the file the path names now, never into the
// old, unlinked one.
TEST(HostFaults, ALogReplacedBehindTheProgramIsFollowed) {
  struct Case {
    const char* what;
    std::vector<LogRecord> replacement;  // what the path names before the contact is stored
  } cases[] = {
      {"a copy of the same log", {contact("K1ABC", 1), contact("K2DEF", 1)}},
      {"a log that grew elsewhere", {contact("K1ABC", 1), contact("K2DEF", 1), contact("K3GHI", 1)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s;
    twoContacts().startIn(s);
    const fs::path logs = s.base() / "LOGS";
    s.press(Down).line("w9new");
    fs::rename(logs / "Loga.dat", logs / "Loga.bak");
    writeFile(logs / "Loga.dat", bytesOf(c.replacement));
    enters(s, kNewContactLines - 1);
    ASSERT_TRUE(legendShown(s)) << s.dump();
    const std::string log = s.file("LOGS/Loga.dat");
    const int n = static_cast<int>(c.replacement.size()) + 1;
    ASSERT_EQ(log.size(), n * sizeof(LogRecord));
    EXPECT_EQ(getText(recordOf<LogRecord>(log, n).HisCall), "W9NEW       ");
    EXPECT_EQ(s.file("LOGS/Loga.bak").size(), 2 * sizeof(LogRecord));  // the old file as it was
    EXPECT_EQ(s.program().LastLogNumber, n);
    EXPECT_EQ(s.text(19, 30, 18), "DISK ENTRIES >  " + std::to_string(n) + " ") << s.dump();
  }
}

TEST(HostFaults, ALogRemovedBehindTheProgramIsToldUntilItIsBack) {
  Scenario s;
  twoContacts().startIn(s);
  const fs::path logs = s.base() / "LOGS";
  const std::string before = s.file("LOGS/Loga.dat");
  s.press(Down).line("w9new");
  fs::remove(logs / "Loga.dat");
  enters(s, kNewContactLines - 1);
  ASSERT_TRUE(noticeShown(s)) << s.dump();
  EXPECT_NE(noticeText(s).find("NOT STORED: NO LONGER THERE: "), std::string::npos) << s.dump();
  EXPECT_FALSE(bannerShown(s));
  EXPECT_FALSE(s.exists("LOGS/Loga.dat"));  // no new log made in its place
  s.enter();
  ASSERT_TRUE(noticeShown(s)) << "still gone";
  writeFile(logs / "Loga.dat", before);
  s.enter();
  ASSERT_TRUE(legendShown(s)) << s.dump();
  const std::string log = s.file("LOGS/Loga.dat");
  ASSERT_EQ(log.size(), 3 * sizeof(LogRecord));
  EXPECT_EQ(getText(recordOf<LogRecord>(log, 3).HisCall), "W9NEW       ");
}

// A FIFO put in place of Loga.dat: the search reads the log the program has
// open (never waiting on the FIFO), and the next contact is refused until a
// log is back.
TEST(HostFaults, AFifoInPlaceOfTheLogNeitherBlocksNorTakesAContact) {
  Scenario s;
  twoContacts().startIn(s);
  const fs::path logs = s.base() / "LOGS";
  const std::string before = s.file("LOGS/Loga.dat");
  fs::rename(logs / "Loga.dat", logs / "Loga.bak");
  ASSERT_EQ(mkfifo((logs / "Loga.dat").c_str(), 0666), 0);
  // Should the program wait on the FIFO after all, a writer lets it go on,
  // so the test fails instead of hanging.
  std::jthread guard([&](std::stop_token stop) {
    for (int i = 0; i < 200 && !stop.stop_requested(); ++i) usleep(50000);
    if (stop.stop_requested()) return;
    const int fd = ::open((logs / "Loga.dat").c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  });
  s.press(F6).line("2").line("3").line("1");
  guard.request_stop();
  EXPECT_EQ(trimRight(s.text(8, 2, 12)), "K1ABC") << s.dump();
  EXPECT_EQ(trimRight(s.text(9, 2, 12)), "K2DEF") << s.dump();
  for (int i = 0; i < 5 && !legendShown(s); ++i) s.enter();
  ASSERT_TRUE(legendShown(s)) << s.dump();

  s.wait(1.1).press(Down).line("w9new");
  enters(s, kNewContactLines - 1);
  ASSERT_TRUE(noticeShown(s)) << s.dump();
  EXPECT_NE(noticeText(s).find("IS A FIFO"), std::string::npos) << s.dump();
  fs::remove(logs / "Loga.dat");
  fs::rename(logs / "Loga.bak", logs / "Loga.dat");
  s.enter();
  ASSERT_TRUE(legendShown(s)) << s.dump();
  const std::string log = s.file("LOGS/Loga.dat");
  ASSERT_EQ(log.size(), 3 * sizeof(LogRecord));
  EXPECT_EQ(log.substr(0, before.size()), before);
  EXPECT_EQ(getText(recordOf<LogRecord>(log, 3).HisCall), "W9NEW       ");
}

// An edit rewrites its contact in the log the path names, but only while
// that contact is still the one the edit began from.
TEST(HostFaults, AnEditOfAReplacedLogWritesOnlyOverTheSameContact) {
  for (bool sameContact : {true, false}) {
    SCOPED_TRACE(sameContact ? "a copy" : "another log");
    Scenario s;
    twoContacts().startIn(s);
    const fs::path logs = s.base() / "LOGS";
    const std::string before = s.file("LOGS/Loga.dat");
    s.press(PgDn).line("1").line("1").enter().line("2");
    s.line("w1edit");
    fs::rename(logs / "Loga.dat", logs / "Loga.bak");
    writeFile(logs / "Loga.dat", sameContact ? before : bytesOf(std::vector{contact("N0PE", 1), contact("K2DEF", 1)}));
    const std::string replacement = s.file("LOGS/Loga.dat");
    enters(s, kEditLines - 1);
    if (!sameContact) {
      ASSERT_TRUE(noticeShown(s)) << s.dump();
      EXPECT_NE(noticeText(s).find("IS ANOTHER CONTACT NOW"), std::string::npos) << s.dump();
      EXPECT_EQ(s.file("LOGS/Loga.dat"), replacement);   // not written over
      fs::rename(logs / "Loga.bak", logs / "Loga.dat");  // the log put back
      s.enter();
    }
    ASSERT_FALSE(noticeShown(s)) << s.dump();
    s.enter();  // ENTER TO CONTINUE
    const std::string log = s.file("LOGS/Loga.dat");
    ASSERT_EQ(log.size(), 2 * sizeof(LogRecord));
    EXPECT_EQ(getText(recordOf<LogRecord>(log, 1).HisCall), "W1EDIT      ");
    EXPECT_EQ(log.substr(sizeof(LogRecord)), before.substr(sizeof(LogRecord)));
    if (sameContact) {
      EXPECT_EQ(s.file("LOGS/Loga.bak"), before);
    }
  }
}

// Another contact where the edit began is a state of the log, not a refusal
// of the host: the notice says how to mend it, and Q leaves the log as it is
// now, nothing written, for an edit and a deletion alike.
TEST(HostFaults, AnEditOfAReplacedLogCanBeLeftWithTheLogAsItIsNow) {
  struct Case {
    const char* what;
    std::function<void(Scenario&)> choose, finish;
  } cases[] = {
      {"an edit", [](Scenario& s) { s.line("2").line("w1edit"); }, [](Scenario& s) { enters(s, kEditLines - 1); }},
      {"a deletion", [](Scenario&) {}, [](Scenario& s) { s.line("1"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s;
    twoContacts().startIn(s);
    const fs::path logs = s.base() / "LOGS";
    s.press(PgDn).line("1").line("1").enter();
    c.choose(s);
    writeFile(logs / "Loga.dat", bytesOf(std::vector{contact("N0PE", 1), contact("K2DEF", 1)}));
    const std::string replacement = s.file("LOGS/Loga.dat");
    const size_t tunesBefore = s.device().tunes.size();
    c.finish(s);
    ASSERT_TRUE(noticeShown(s)) << s.dump();
    EXPECT_NE(noticeText(s).find("IS ANOTHER CONTACT NOW"), std::string::npos) << s.dump();
    EXPECT_EQ(trimRight(s.row(24)), "  PUT THE EDITED LOG BACK AND PRESS ENTER, OR Q TO LEAVE THIS LOG AS IT IS.");
    s.enter();  // the log is still the other one: asked again
    ASSERT_TRUE(noticeShown(s)) << s.dump();
    s.line("q");
    ASSERT_FALSE(noticeShown(s)) << s.dump();
    EXPECT_EQ(s.device().tunes.size(), tunesBefore);  // no tune of a stored edit
    s.enter();                                        // ENTER TO CONTINUE
    ASSERT_TRUE(legendShown(s)) << s.dump();
    EXPECT_EQ(s.file("LOGS/Loga.dat"), replacement);
    // The log's last contact shows, as after any edit.
    EXPECT_EQ(s.text(9, 14, 5), "K2DEF") << s.dump();
  }
}

// A Loga.dat that cannot be used is said so under the drive question, which
// comes again, as for the other data files; nothing is made through a link.
TEST(HostFaults, AnUnusableLogAtStartUpIsToldUnderTheDriveQuestion) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& loga)> make;
    const char* reason;
    bool needsNonRoot = false;
  } cases[] = {
      {"a directory", [](const fs::path& f) { fs::create_directories(f); }, "IS A DIRECTORY"},
      {"a FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0666), 0); }, "IS A FIFO"},
      {"a device", [](const fs::path& f) { fs::create_symlink("/dev/null", f); }, "IS A DEVICE"},
      {"a link to nothing", [](const fs::path& f) { fs::create_symlink(f.parent_path() / "gone.dat", f); },
       "BROKEN LINK"},
      {"read-only",
       [](const fs::path& f) {
         writeFile(f, "");
         fs::permissions(f, fs::perms::owner_read);
       },
       "Permission denied", true},
  };
  for (const Case& c : cases) {
    if (c.needsNonRoot && runningAsRoot()) continue;
    SCOPED_TRACE(c.what);
    Scenario s;
    s.withDrive("C:\\LOGS\\").withFile("LOGS/DataSet.dat", bytesOf(profile()));
    c.make(s.base() / "LOGS" / "Loga.dat");
    s.start();
    ASSERT_FALSE(s.finished()) << s.ending();
    EXPECT_NE(s.row(17).find(c.reason), std::string::npos) << s.dump();
    EXPECT_NE(s.row(17).find("/LOGS/Loga.dat"), std::string::npos) << s.dump();
    EXPECT_NE(s.row(12).find("(A , B , OR C AND INCLUDE THE COLON.)? "), std::string::npos) << s.dump();
    EXPECT_FALSE(s.exists("LOGS/gone.dat"));
    s.line("c").line("\\good\\").line("y").line("n").enter();
    ASSERT_TRUE(legendShown(s)) << s.dump();
    EXPECT_EQ(s.program().DataPath, "C:\\GOOD\\");
    EXPECT_EQ(s.file("DEFALT.DRV").substr(0, 8), "C:\\GOOD\\");
  }
}

// DEFALT.DRV is read, not opened for writing, when it names a usable path.
TEST(HostFaults, DefaltDrvIsOnlyReadAtAStart) {
  Scenario again;
  const Station st = twoContacts();
  again.withDrive("C:\\LOGS\\").withFile("LOGS/DataSet.dat", bytesOf(st.station));
  const fs::path drv = again.base() / "DEFALT.DRV";
  fs::permissions(drv, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Any open for writing shows as IN_CLOSE_WRITE when it is closed, even as root.
  const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(inotify_add_watch(watch, drv.c_str(), IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB), 0);
  again.start().enter();
  ASSERT_FALSE(again.finished()) << again.ending();
  EXPECT_TRUE(legendShown(again)) << again.dump();
  char events[4096];
  EXPECT_LT(read(watch, events, sizeof events), 0) << "DEFALT.DRV was opened for writing";
  ::close(watch);
}

// A drive setting onto a directory that another run holds is refused under
// the drive question before DEFALT.DRV is written; the question comes again.
TEST(HostFaults, ADirectoryAnotherRunHoldsIsRefusedAtTheDriveQuestion) {
  {
    SCOPED_TRACE("a drive reset");
    Scenario s;
    twoContacts().startIn(s);
    const std::string drive = s.file("DEFALT.DRV");
    HeldByAnother other(s.base() / "NEW");
    s.press(F10).line("3").line("c").line("\\new\\").line("y");
    ASSERT_FALSE(s.finished()) << s.ending();
    EXPECT_EQ(s.row(25).substr(0, 29), "QSOPAD IS ALREADY RUNNING ON ") << s.dump();
    EXPECT_NE(s.row(25).find(shownPath((s.base() / "NEW").string())), std::string::npos) << s.dump();
    EXPECT_EQ(s.text(23, 15, 43), "ENTER THE DRIVE THAT SAVE FILES WILL BE ON ") << s.dump();
    EXPECT_EQ(s.file("DEFALT.DRV"), drive);
    EXPECT_FALSE(s.exists("NEW/Loga.dat"));  // nothing made in a directory another run holds
    s.line("c").line("\\other\\").line("y");
    ASSERT_TRUE(legendShown(s)) << s.dump();
    EXPECT_EQ(s.file("DEFALT.DRV").substr(0, 10), "C:\\OTHER\\ ");
    // The directory left behind is free again for another run.
    HeldByAnother next(s.base() / "LOGS");
  }
  {
    SCOPED_TRACE("a first start");
    Scenario s;
    HeldByAnother other(s.base() / "LOGS");
    s.start().line("c").line("\\logs\\").line("y");
    ASSERT_FALSE(s.finished()) << s.ending();
    EXPECT_NE(s.row(17).find("QSOPAD IS ALREADY RUNNING ON "), std::string::npos) << s.dump();
    EXPECT_FALSE(s.exists("DEFALT.DRV"));
    s.line("c").line("\\mine\\").line("y").line("n").enter();
    ASSERT_TRUE(legendShown(s)) << s.dump();
    EXPECT_EQ(s.program().DataPath, "C:\\MINE\\");
  }
}

// A path with control bytes (from DEFALT.DRV) is shown escaped, absolute.
TEST(HostFaults, PathsInMessagesAreAbsoluteAndEscaped) {
  Scenario s;
  s.withDrive("C:\\A\x1B[2J\\").withFile("A\x1B[2J", "a file, not a directory");
  s.start();
  const std::string notice = s.row(17);
  EXPECT_NE(notice.find("NOT A DIRECTORY: " + s.base().string() + "/A\\x1B[2J"), std::string::npos) << s.dump();
  EXPECT_EQ(notice.find('\x1B'), std::string::npos);
}

TEST(ShownText, EscapesControlsAndFitsLongPaths) {
  const struct {
    std::string in, out;
  } escapes[] = {
      {"plain /a/b", "plain /a/b"},
      {"esc\x1B[31m", "esc\\x1B[31m"},
      {"bel\a del\x7F", "bel\\x07 del\\x7F"},
      {"csi \xC2\x9B as UTF-8", "csi \\xC2\\x9B as UTF-8"},
      {"lone \x9B and \x82", "lone \\x9B and \\x82"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
  };
  for (const auto& e : escapes) EXPECT_EQ(escapedText(e.in), e.out) << e.in;

  EXPECT_EQ(shownPath("/x/./y/"), "/x/y");
  EXPECT_EQ(shownPath("."), fs::current_path().string());
  EXPECT_EQ(shownPath("LOGS/Loga.dat"), (fs::current_path() / "LOGS" / "Loga.dat").string());

  const std::string longPath = "/home/" + std::string(80, 'd') + "/LOGS/Loga.dat";
  const std::string fitted = fitText("CANNOT OPEN " + longPath + ": Permission denied", 79);
  EXPECT_EQ(fitted.size(), 79u);
  EXPECT_EQ(fitted.substr(0, 18), "CANNOT OPEN /home/");
  EXPECT_NE(fitted.find("...d"), std::string::npos) << fitted;
  EXPECT_TRUE(fitted.ends_with("/LOGS/Loga.dat: Permission denied")) << fitted;
  // Two paths: both give up their middle before a reason is cut.
  const std::string two = fitText("CANNOT MOVE " + longPath + " TO " + longPath + ": No space left on device", 79);
  EXPECT_EQ(two.size(), 79u);
  EXPECT_EQ(two.substr(0, 18), "CANNOT MOVE /home/") << two;
  EXPECT_TRUE(two.ends_with("Loga.dat: No space left on device")) << two;
  EXPECT_EQ(fitText("short", 79), "short");
}

}  // namespace qsopad::test
