/*
 * Plays the start of the logbook through a scripted screen: the drive, path, confirmation and
 * colour questions of a first run, and the silent start of later ones. Each Scenario feeds typed
 * lines in the order the questions come, then the test looks at the screen, the program's state
 * and the files left on disk. Drive C: stands for the scenario's base directory itself, while
 * other letters stand for a subdirectory of that name, such as B/ or Q/. The 32-byte DEFALT.DRV
 * links the runs: a usable one there means the drive is not asked for.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/scenario.h"

namespace qsopad::test {

namespace {
const std::string kPad32 = std::string(32, ' ');
std::string drivePadded(const std::string& path) { return path + std::string(32 - path.size(), ' '); }
}  // namespace

TEST(FirstStart, AsksDriveAndColourThenShowsLogScreen) {
  Scenario s;
  s.firstStart("Y");
  EXPECT_EQ(s.file("DEFALT.DRV"), drivePadded("C:\\LOGS\\"));
  const std::string station = s.file("LOGS/DataSet.dat");
  ASSERT_EQ(station.size(), 315u);
  EXPECT_EQ(station[129], 'Y');
  EXPECT_EQ(station.substr(0, 129), std::string(129, '\0'));  // the rest of the buffer as it was
  EXPECT_TRUE(s.exists("LOGS/ScrDat.dat"));
  EXPECT_EQ(s.file("LOGS/ScrDat.dat").size(), 0u);
  EXPECT_EQ(s.file("LOGS/Loga.dat").size(), 0u);
  EXPECT_EQ(s.text(18, 30, 23), "DRIVE SET TO > C:\\LOGS\\") << s.dump();
  EXPECT_EQ(s.program().DataPath, "C:\\LOGS\\");
}

// Only the first letter of a drive answer counts, and answers that do not start with a letter are
// asked again. A and B take no path. At the confirmation only an N refuses, so an empty line or
// "x" accepts, and a refusal returns to the path question, not to the drive.
TEST(FirstStart, DriveAnswers) {
  struct Case {
    std::vector<std::string> answers;
    std::string dataPath;
  } cases[] = {
      {{"a:"}, "A:"},
      {{"b"}, "B:"},
      {{"", "1", "#", "c", "\\logs\\", "y"}, "C:\\LOGS\\"},
      {{"cdrive", "\\x\\", ""}, "C:\\X\\"},
      {{"c", "logs", "yes"}, "C:LOGS"},
      {{"c", "\\a\\", "no", "\\b\\", "n", "\\c\\", "x"}, "C:\\C\\"},
      {{"z", "\\q\\", "y"}, "Z:\\Q\\"},
  };
  for (const auto& c : cases) {
    Scenario s;
    s.start();
    for (const auto& a : c.answers) s.line(a);
    s.line("n");  // the colour question
    EXPECT_EQ(s.program().DataPath, c.dataPath) << c.answers[0];
    EXPECT_EQ(s.file("DEFALT.DRV"), drivePadded(c.dataPath));
  }
}

// The data path is put before the file name with nothing between: C:LOGS and DataSet.dat make
// LOGSDataSet.dat in the base directory, not a file in LOGS.
TEST(FirstStart, PathWithoutBackslashIsUsedAsTyped) {
  Scenario s;
  s.start().line("c").line("logs").line("y").line("n").enter();
  EXPECT_TRUE(s.exists("LOGSDataSet.dat"));
  EXPECT_TRUE(s.exists("LOGSLoga.dat"));
}

TEST(FirstStart, ConfirmationIsReadAfterThePath) {
  Scenario s;
  s.start().line("c").type("\\logs\\").enter();
  EXPECT_EQ(s.text(10, 15, 31), "ENTER PATH TO DIRECTORY. \\logs\\");  // echoed as typed
  EXPECT_EQ(s.text(12, 15, 27), "IS -> C:\\LOGS\\ <- CORRECT ?");
  EXPECT_EQ(s.screen().row(), 14);
  // The 2 is the length of C: and the 6 that of \LOGS\, so the cursor column moves with the path.
  EXPECT_EQ(s.screen().col(), 43);  // 35 + 2 + 6
}

TEST(FirstStart, TooLongPathIsRefusedWithAReason) {
  Scenario s;
  // 42 characters in all. The limit of 29 with the two of the drive makes 31, which fits the
  // 32-byte record. The path alone is asked again.
  s.start().line("c").line("\\" + std::string(40, 'x') + "\\");
  EXPECT_NE(s.row(17).find("AT MOST 29 CHARACTERS"), std::string::npos) << s.dump();
  s.line("\\ok\\").line("y").line("n");
  EXPECT_EQ(s.program().DataPath, "C:\\OK\\");
}

// Stricter than the path confirmation: an empty line or "x" is no answer here, and the question
// comes back until a Y or N is typed.
TEST(FirstStart, ColourAnswers) {
  struct Case {
    std::vector<std::string> answers;
    char stored;
  } cases[] = {{{"yes"}, 'Y'}, {{"n"}, 'N'}, {{"", "x", "N"}, 'N'}};
  for (const auto& c : cases) {
    Scenario s;
    s.start().line("c").line("\\l\\").line("y");
    for (const auto& a : c.answers) s.line(a);
    EXPECT_EQ(s.file("L/DataSet.dat")[129], c.stored);
    EXPECT_EQ(s.program().ColorSwitch, std::string(1, c.stored));
  }
}

TEST(LaterStart, AsksNothingAndReadsTheDriveRecord) {
  std::string station(315, '\0');
  // The colour answer is already in the station record, so neither question is due.
  station[129] = 'N';
  Scenario s;
  s.withDrive("B:").withFile("B/DataSet.dat", station).start().enter();
  EXPECT_EQ(s.program().DataPath, "B:");
  EXPECT_EQ(s.text(18, 30, 17), "DRIVE SET TO > B:") << s.dump();
  EXPECT_EQ(s.file("B/DataSet.dat"), station);  // nothing written
}

TEST(LaterStart, DriveRecordThatIsNotOneRecordIsAskedAgain) {
  // An empty file, one of two records, and one of the right length that names no drive.
  for (const std::string& content : {std::string(), std::string(64, ' '), std::string(32, 'X')}) {
    Scenario s;
    s.withFile("DEFALT.DRV", content).start();
    EXPECT_NE(s.row(12).find("(A , B , OR C AND INCLUDE THE COLON.)? "), std::string::npos) << s.dump();
    s.line("a").line("y");
    const std::string drv = s.file("DEFALT.DRV");
    EXPECT_EQ(drv.substr(0, 32), drivePadded("A:"));
    if (content.size() == 64) {
      // The new record is written over the first 32 bytes in place, without cutting the file to
      // length.
      EXPECT_EQ(drv.substr(32), std::string(32, ' '));  // the rest stays
    }
  }
}

TEST(LaterStart, UnusableDataDirectoryGivesAMessageAndTheQuestionAgain) {
  Scenario s;
  // BLOCKED exists as a plain file, so the directory in the drive record can be neither used nor
  // made.
  s.withDrive("C:\\BLOCKED\\").withFile("BLOCKED", "a file, not a directory").start();
  EXPECT_NE(s.dump().find("NOT A DIRECTORY"), std::string::npos) << s.dump();
  s.line("c").line("\\good\\").line("y").line("n");
  EXPECT_EQ(s.program().DataPath, "C:\\GOOD\\");
  EXPECT_EQ(s.file("DEFALT.DRV"), drivePadded("C:\\GOOD\\"));
}

TEST(LaterStart, ASecondRunOnTheSameDirectoryIsRefused) {
  Scenario first;
  first.firstStart("N");
  Scenario second;
  second.withDrive("C:\\LOGS\\");
  // The second run's current directory is the first one's.
  std::filesystem::remove_all(second.base());
  std::filesystem::create_directory_symlink(first.base(), second.base());
  second.start();
  EXPECT_TRUE(second.finished());
  EXPECT_NE(second.ending().find("ALREADY RUNNING"), std::string::npos) << second.ending();
  // Removes the link alone, not the first run's directory behind it, and gives the second scenario
  // a real directory again before it is destroyed.
  std::filesystem::remove(second.base());
  std::filesystem::create_directory(second.base());
}

}  // namespace qsopad::test

namespace qsopad::test {

TEST(BadInput, LongLinesCommasControlAndNonAsciiAtTheQuestions) {
  Scenario s;
  s.start();
  s.line(std::string(400, 'q'));  // Q: a drive letter, the rest dropped
  s.line("\\a,b\\\x01\x02");        // commas are part of a path; control keys are not typed
  EXPECT_NE(s.row(12).find("IS -> Q:\\A,B\\ <- CORRECT ?"), std::string::npos) << s.dump();
  s.line("n");
  s.line("\\\x82t\x82\\");  // CP437 letters stay as typed
  s.line("y");
  s.line(std::string(300, ','));  // the colour question: no Y or N, asked again
  s.line("\x82");
  s.line("y");
  EXPECT_EQ(s.program().DataPath, "Q:\\\x82T\x82\\");
  EXPECT_EQ(s.file("DEFALT.DRV").size(), 32u);
  EXPECT_EQ(s.file("Q/\x82T\x82/DataSet.dat").size(), 315u);
}

TEST(BadInput, LogFileThatIsNotWholeRecordsShowsWhatItHolds) {
  std::string station(315, '\0');
  station[129] = 'N';
  // 400 / 266 is about 1.5 and rounds up to 2; the second record has only 134 bytes on disk.
  std::string log(400, '\0');  // one record and a half: counts as 2
  log.replace(0, 5, "K1ABC");
  log.replace(266, 5, "W2XYZ");
  Scenario s;
  s.withDrive("C:").withFile("DataSet.dat", station).withFile("Loga.dat", log).start().enter();
  EXPECT_EQ(s.text(19, 30, 18), "DISK ENTRIES >  2 ");
  EXPECT_EQ(s.text(9, 14, 5), "W2XYZ");  // the rest of record 2 reads as zero bytes
  EXPECT_EQ(s.file("Loga.dat"), log);
}

}  // namespace qsopad::test
