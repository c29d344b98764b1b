// A disk that refuses a write: the operator is told, and the contact is
// stored once the disk takes it again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "loga/logbook_fixture.h"

namespace qsopad::test {

namespace {
// Files may not grow past `bytes` while it lives (as on a full disk).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit l = saved_;
    l.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
};
}  // namespace

TEST(StoreFailure, ContactRefusedByTheDiskIsKeptAndStoredOnRetry) {
  Scenario s;
  Station st;
  st.setUps = {setUp("HIRAM P MAXIM", "14.205", "20 ")};
  st.contacts = {contact("K1ABC", 1)};
  st.startIn(s);
  s.press(Down).line("w9full");
  {
    FileSizeLimit full(sizeof(LogRecord));  // room for the one record there is
    enters(s, kNewContactLines - 1);
    EXPECT_NE(s.row(22).find(">> NOT STORED: CANNOT WRITE"), std::string::npos) << s.dump();
    EXPECT_EQ(s.file("LOGS/Loga.dat").size(), sizeof(LogRecord));  // no part of a record
  }
  s.enter();
  const std::string log = s.file("LOGS/Loga.dat");
  ASSERT_EQ(log.size(), 2 * sizeof(LogRecord));
  EXPECT_EQ(getText(recordOf<LogRecord>(log, 2).HisCall), "W9FULL      ");
  EXPECT_EQ(s.text(19, 30, 18), "DISK ENTRIES >  2 ") << s.dump();
}

// The banner says the contact is on the disk: never while the disk refuses
// it. A refusal in the middle of a contact (the band step's set-up) leaves
// the key legend again once the retry is taken.
TEST(StoreFailure, TheBannerComesOnlyAfterTheWriteAndTheLegendAfterARetry) {
  Scenario s;
  Station st;
  st.setUps = {setUp("HIRAM P MAXIM", "14.205", "20 ")};
  st.contacts = {contact("K1ABC", 1)};
  st.startIn(s);
  s.press(Down).line("w9full");
  enters(s, 5);
  {
    FileSizeLimit full(sizeof(OperatingRecord));  // no room for set-up 2
    s.enter();                                    // the band step stores it
    EXPECT_NE(s.row(22).find(">> NOT STORED: CANNOT WRITE"), std::string::npos) << s.dump();
  }
  s.enter();
  EXPECT_EQ(s.file("LOGS/ScrDat.dat").size(), 2 * sizeof(OperatingRecord));
  EXPECT_EQ(s.text(24, 3, 14), "F6-> SRCH. QSO") << "the notice stays over the fields\n" << s.dump();
  {
    FileSizeLimit full(sizeof(LogRecord));
    enters(s, kNewContactLines - 7);
    EXPECT_NE(s.row(22).find(">> NOT STORED: CANNOT WRITE"), std::string::npos) << s.dump();
    EXPECT_EQ(s.row(18).find("-- ENTERED INTO LOG --"), std::string::npos) << s.dump();
  }
  s.enter();
  EXPECT_EQ(s.file("LOGS/Loga.dat").size(), 2 * sizeof(LogRecord));
  EXPECT_EQ(s.text(24, 3, 14), "F6-> SRCH. QSO") << s.dump();
}

}  // namespace qsopad::test
