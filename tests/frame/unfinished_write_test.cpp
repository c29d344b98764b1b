// The logbook opening a data directory where an import was killed or lost
// its power halfway: the files go back to what they were before it, and
// the operator is told so before the log screen.
#include <gtest/gtest.h>

#include "frame/write_intent.h"
#include "loga/logbook_fixture.h"

namespace qsopad::test {
namespace {

TEST(UnfinishedWrite, TheLogbookUndoesItAtStartAndSaysSo) {
  Station st;
  st.setUps = {setUp("HIRAM P MAXIM", "14.205", "20 ")};
  st.contacts = {contact("K1ABC", 1), contact("K2ABC", 1)};
  Scenario s;
  s.withDrive("C:\\LOGS\\");
  s.withFile("LOGS/DataSet.dat", bytesOf(st.station));
  s.withFile("LOGS/ScrDat.dat", bytesOf(st.setUps) + std::string(2 * 62, 'S'));
  s.withFile("LOGS/Loga.dat", bytesOf(st.contacts) + std::string(3 * 266 + 32, 'L'));
  s.withFile("LOGS/Rollback.dat", intentText({{"ScrDat.dat", 62}, {"Loga.dat", 2 * 266}}));
  s.start();
  EXPECT_EQ(s.row(11).rfind(" AN EARLIER WRITE THAT DID NOT FINISH WAS UNDONE: SCRDAT.DAT FROM 186 TO 62 ", 0), 0u)
      << s.dump();
  EXPECT_EQ(s.row(12).rfind(" BYTES, LOGA.DAT FROM 1362 TO 532 BYTES. ", 0), 0u) << s.dump();
  EXPECT_NE(s.row(25).find("ENTER TO CONTINUE."), std::string::npos) << s.dump();
  EXPECT_EQ(s.file("LOGS/Loga.dat"), bytesOf(st.contacts));
  EXPECT_EQ(s.file("LOGS/ScrDat.dat"), bytesOf(st.setUps));
  EXPECT_FALSE(s.exists("LOGS/Rollback.dat"));
  s.enter();
  EXPECT_NE(s.dump().find("DO YOU WISH TO DO THE SETUP"), std::string::npos) << s.dump();
  s.enter().wait(1.5);
  EXPECT_NE(s.dump().find("DISK ENTRIES >  2 "), std::string::npos) << s.dump();
}

}  // namespace
}  // namespace qsopad::test
