/*
 * Checks how HostPaths turns DOS names into host paths under a base directory and creates missing
 * data directories. Each test works in its own temporary directory, so the files that matter to
 * name matching are just those it makes.
 */
#include "frame/dos_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/scenario.h"

namespace qsopad::test {

TEST(HostPaths, MapsDrivesAndDirectories) {
  TempDir dir;
  const std::string b = dir.str();
  // The lookup is passed in, so drive D gets a root without touching the real environment; A falls
  // back to a subdirectory of the base.
  HostPaths paths(b, [](const std::string& n) -> std::optional<std::string> {
    if (n == "QSOPAD_DRIVE_D") return std::string("/mnt/d");
    return std::nullopt;
  });
  struct Case {
    const char* dos;
    std::string host;
  } cases[] = {
      {"C:\\LOGS\\Loga.dat", b + "/LOGS/Loga.dat"},
      {"C:Loga.dat", b + "/Loga.dat"},
      {"C:LOGSDataSet.dat", b + "/LOGSDataSet.dat"},
      {"A:Loga.dat", b + "/A/Loga.dat"},
      {"D:\\X\\ScrDat.dat", "/mnt/d/X/ScrDat.dat"},
      {"c:/logs/Loga.dat", b + "/logs/Loga.dat"},
      {"DEFALT.DRV", b + "/DEFALT.DRV"},
  };
  for (const auto& c : cases) EXPECT_EQ(paths.hostFile(c.dos), c.host) << c.dos;
  EXPECT_EQ(paths.hostDirOf("C:\\LOGS\\"), b + "/LOGS");
  EXPECT_EQ(paths.hostDirOf("C:"), b);
}

TEST(HostPaths, ExistingNamesMatchInAnyCase) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "logs");
  writeFile(dir.path() / "logs" / "DATASET.DAT", "x");
  HostPaths paths(dir.str());
  EXPECT_EQ(paths.hostFile("C:\\LOGS\\DataSet.dat"), dir.str() + "/logs/DATASET.DAT");
  // Only the directory exists here, so it takes its name on disk while the file keeps the spelling
  // asked for.
  EXPECT_EQ(paths.hostFile("C:\\LOGS\\Loga.dat"), dir.str() + "/logs/Loga.dat");
}

TEST(HostPaths, CreatesTheDataDirectoryOrSaysWhyNot) {
  TempDir dir;
  HostPaths paths(dir.str());
  EXPECT_EQ(paths.ensureDirOf("C:\\HAM\\LOGS\\"), "");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "HAM" / "LOGS"));
  writeFile(dir.path() / "FILE", "x");
  // A plain file holds the name, so the result is a reason, not the empty string of success.
  EXPECT_NE(paths.ensureDirOf("C:\\FILE\\"), "");
}

}  // namespace qsopad::test
