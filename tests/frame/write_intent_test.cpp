#include "frame/write_intent.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "frame/record_file.h"
#include "support/scenario.h"

namespace qsopad::test {
namespace {

namespace fs = std::filesystem;

TEST(WriteIntent, TheRecordReadsBackOnlyWhole) {
  const std::vector<FileLength> files = {{"ScrDat.dat", 620}, {"Loga.dat", 2660}};
  const std::string text = intentText(files);
  EXPECT_EQ(text, "QSOPAD ROLLBACK 1\n620 ScrDat.dat\n2660 Loga.dat\nEND 2\n");
  const auto back = parseIntent(text);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 2u);
  EXPECT_EQ((*back)[1].name, "Loga.dat");
  EXPECT_EQ((*back)[1].length, 2660);
  EXPECT_TRUE(parseIntent(intentText({})));

  // Cut short, added to, or naming a file outside its directory: not a
  // record, and nothing is cut by it.
  const char* broken[] = {
      "",
      "QSOPAD ROLLBACK 1\n620 ScrDat.dat\n",
      "QSOPAD ROLLBACK 1\n620 ScrDat.dat\nEND 2\n",
      "QSOPAD ROLLBACK 1\n620 ScrDat.dat\nEND 1\nmore\n",
      "QSOPAD ROLLBACK 1\n620 ../Loga.dat\nEND 1\n",
      "QSOPAD ROLLBACK 1\n620 /etc/passwd\nEND 1\n",
      "QSOPAD ROLLBACK 1\n-5 Loga.dat\nEND 1\n",
      "QSOPAD ROLLBACK 1\n 5 Loga.dat\nEND 1\n",
      "QSOPAD ROLLBACK 1\n99999999999999999999 Loga.dat\nEND 1\n",
      "QSOPAD ROLLBACK 1\n5 ..\nEND 1\n",
      "QSOPAD ROLLBACK 2\nEND 0\n",
  };
  for (const char* text : broken) EXPECT_FALSE(parseIntent(text)) << text;
}

// Made durable before the write and removed after it; left behind by a
// write that never finished, it takes every file it names back, and only
// back: a file already shorter, or missing, stays as it is.
TEST(WriteIntent, AnUnfinishedWriteIsUndoneByTheNextOpener) {
  TempDir dir;
  const fs::path d = dir.path();
  writeFile(d / "a.dat", std::string(100, 'a'));
  writeFile(d / "b.dat", std::string(50, 'b'));
  {
    WriteIntent intent(dir.str(), {{"a.dat", 100}, {"b.dat", 50}});
    EXPECT_TRUE(fs::exists(d / kWriteIntentName));
    EXPECT_FALSE(fs::exists(d / "Rollback.new"));
    intent.finish();
    EXPECT_FALSE(fs::exists(d / kWriteIntentName));
  }
  EXPECT_FALSE(rollBackUnfinished(dir.str()).found);

  {
    WriteIntent killed(dir.str(), {{"a.dat", 100}, {"b.dat", 50}, {"c.dat", 0}, {"d.dat", 10}});
    writeFile(d / "a.dat", std::string(300, 'a'));  // what a kill left: a whole part, a torn part
    writeFile(d / "b.dat", std::string(77, 'b'));
    writeFile(d / "d.dat", std::string(4, 'd'));
  }
  ASSERT_TRUE(pendingIntent(dir.str()));
  const RollBack back = rollBackUnfinished(dir.str());
  EXPECT_TRUE(back.found);
  EXPECT_EQ(back.summary(),
            "an earlier write that did not finish was undone: a.dat from 300 to 100 bytes, b.dat from 77 to 50 bytes");
  EXPECT_EQ(readFile(d / "a.dat"), std::string(100, 'a'));
  EXPECT_EQ(readFile(d / "b.dat"), std::string(50, 'b'));
  EXPECT_EQ(readFile(d / "d.dat"), std::string(4, 'd'));
  EXPECT_FALSE(fs::exists(d / "c.dat"));
  EXPECT_FALSE(fs::exists(d / kWriteIntentName));
  EXPECT_FALSE(rollBackUnfinished(dir.str()).found);

  // Killed before any file was added to.
  { WriteIntent early(dir.str(), {{"a.dat", 100}}); }
  EXPECT_EQ(rollBackUnfinished(dir.str()).summary(),
            "an earlier write that did not finish was undone: none of it had reached the files");
  // Killed while the record itself was written: it never came into force.
  writeFile(d / "Rollback.new", "QSOPAD ROLLBACK 1\n0 a.d");
  EXPECT_FALSE(rollBackUnfinished(dir.str()).found);
  EXPECT_FALSE(fs::exists(d / "Rollback.new"));
  EXPECT_EQ(readFile(d / "a.dat"), std::string(100, 'a'));
}

TEST(WriteIntent, ARecordThatIsNoneIsLeftAndSaidSo) {
  TempDir dir;
  writeFile(dir.path() / "a.dat", std::string(100, 'a'));
  writeFile(dir.path() / kWriteIntentName, "QSOPAD ROLLBACK 1\n0 ../a.dat\nEND 1\n");
  try {
    rollBackUnfinished(dir.str());
    ADD_FAILURE() << "taken for a record";
  } catch (const FileError& e) {
    EXPECT_NE(std::string(e.what()).find("is not a record of lengths to go back to"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(fs::exists(dir.path() / kWriteIntentName));
  EXPECT_EQ(fs::file_size(dir.path() / "a.dat"), 100u);
}

}  // namespace
}  // namespace qsopad::test
