#include <gtest/gtest.h>

#include "support/scenario.h"

namespace qsopad::test {

TEST(FirstStart, AsksDriveAndColourThenShowsLogScreen) {
  Scenario s;
  s.firstStart("Y");
  EXPECT_EQ(s.file("DEFALT.DRV"), "C:\\LOGS\\" + std::string(24, ' '));
  EXPECT_EQ(s.file("LOGS/DataSet.dat").size(), 315u) << s.dump();
  EXPECT_EQ(s.text(18, 30, 23), "DRIVE SET TO > C:\\LOGS\\") << s.dump();
}

}  // namespace qsopad::test
