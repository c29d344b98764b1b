// What the subcommands print on standard error never drives the terminal:
// a directory or file name is the operator's, and can hold anything.
#include <gtest/gtest.h>

#include "adif/data_dir.h"

namespace qsopad::test {

TEST(SubcommandMessages, ControlBytesOfNamesAreEscaped) {
  TempDir dir;
  const std::string hostile = "LOGS\x1B]0;pwned\x07\x1B[31m";
  const struct {
    std::string args;
  } cases[] = {
      {"export-adif --dir '" + hostile + "'"},
      {"import-adif '" + hostile + ".adi'"},
      {"import-adif - --dir '" + hostile + "'"},
      {"export-cabrillo --contest X --from 2026-12-19 --to 2026-12-20 --dir '" + hostile + "'"},
  };
  for (const auto& c : cases) {
    const auto out = dir.path() / "out", err = dir.path() / "err";
    EXPECT_EQ(runQsopad(c.args, out, err, dir.path()), 1) << c.args;
    const std::string said = readFile(err);
    EXPECT_EQ(said.find('\x1B'), std::string::npos) << c.args << ": " << said;
    EXPECT_EQ(said.find('\x07'), std::string::npos) << c.args << ": " << said;
    EXPECT_NE(said.find("\\x1B"), std::string::npos) << c.args << ": " << said;
    EXPECT_EQ(said.back(), '\n') << said;
  }
}

}  // namespace qsopad::test
