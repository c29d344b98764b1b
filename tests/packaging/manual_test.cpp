// The manual page qsopad(1): it renders without a warning, and it says what
// the README and the program say (keys, subcommands, settings, version).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <utility>

#include "packaging/shell.h"

namespace qsopad::test {
namespace {

namespace fs = std::filesystem;

// The page is checked in two forms: its roff source, which section cuts up line by line, and the
// text that groff or man makes of it. These are held against the README's key table, the output of
// --help, the string literals under src and the version compiled in. The key tables must agree
// entry for entry, while usages and settings are checked one way, so the manual may hold more of
// them.
const fs::path kSource = QSOPAD_SOURCE_DIR;
const fs::path kPage = kSource / "doc" / "qsopad.1";

// roff writes a plain hyphen as \-, so F1\-F4 becomes F1-F4. Each round shortens the text by one
// character, which ends the loop. Other escapes stay as they are.
std::string unescape(std::string text) {
  for (size_t at; (at = text.find("\\-")) != std::string::npos;) text.replace(at, 2, "-");
  return text;
}

// The lines of one section, from its .SH to the next.
std::vector<std::string> section(const std::string& name) {
  std::vector<std::string> out;
  bool in = false;
  for (const auto& l : lines(readFile(kPage))) {
    if (l.rfind(".SH", 0) == 0) {
      if (in) break;
      in = l == ".SH " + name || l == ".SH \"" + name + "\"";
      continue;
    }
    if (in) out.push_back(l);
  }
  return out;
}

using KeyTable = std::vector<std::pair<std::string, std::string>>;

KeyTable readmeKeys() {
  KeyTable keys;
  bool in = false;
  int row = 0;
  for (const auto& l : lines(readFile(kSource / "README.md"))) {
    if (l == "## Keys of the log screen")
      in = true;
    else if (in && l.rfind("|", 0) == 0) {
      // Rows 0 and 1 are skipped. From then on row is above 0, which lets the first line that is
      // no table row end the loop; before the table such lines are passed over.
      if (row++ < 2) continue;  // the heading and its rule
      // The lazy groups leave the padding to \s*: "| F9 | Print |" gives "F9" and "Print".
      static const std::regex cells(R"(^\|\s*(.*?)\s*\|\s*(.*?)\s*\|$)");
      std::smatch m;
      if (std::regex_match(l, m, cells)) keys.emplace_back(m[1], m[2]);
    } else if (in && row > 0)
      break;
  }
  return keys;
}

// The tagged paragraphs that open KEYS: .TP, .B key, the action.
KeyTable manualKeys() {
  KeyTable keys;
  const auto body = section("KEYS");
  // i + 2 < size() guarantees the three lines of an entry and, unlike size() - 2, cannot wrap when
  // the section is empty.
  for (size_t i = 0; i + 2 < body.size(); ++i) {
    if (body[i].rfind(".TP", 0) != 0) continue;
    if (body[i + 1].rfind(".B ", 0) != 0) break;
    // The action must stand on one source line: text continued on the next is not read and would
    // differ from the README.
    keys.emplace_back(unescape(body[i + 1].substr(3)), unescape(body[i + 2]));
    i += 2;
  }
  return keys;
}

ShellResult render(const std::string& how) { return shell(how + " '" + kPage.string() + "'"); }

TEST(ManualPage, RendersWithoutAWarning) {
  if (const auto m = missingCommand({"groff", "man"}); !m.empty())
    GTEST_SKIP() << m << " is not installed: run tools/ensure-deps test";
  const ShellResult groff = render("groff -man -Tutf8 -ww -z");
  EXPECT_EQ(groff.status, 0);
  // groff can warn and still exit with 0, so its error output has to be empty too.
  EXPECT_EQ(groff.err, "");

  const ShellResult man = render("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l");
  EXPECT_EQ(man.status, 0);
  EXPECT_EQ(man.err, "");
  for (const char* heading : {"NAME", "SYNOPSIS", "DESCRIPTION", "COMMANDS", "KEYS", "FILES", "ENVIRONMENT",
                              "EXIT STATUS", "EXAMPLES", "SEE ALSO"})
    EXPECT_NE(man.out.find(std::string("\n") + heading + "\n"), std::string::npos) << heading;
}

TEST(ManualPage, KeysAreTheReadmesKeys) {
  const KeyTable readme = readmeKeys();
  // Without this floor, two tables that both failed to parse would compare equal.
  ASSERT_GE(readme.size(), 13u) << "the README's key table was not found";
  EXPECT_EQ(manualKeys(), readme);
}

// Every usage line of --help (the part before its explanation) is a line of
// the rendered SYNOPSIS.
TEST(ManualPage, SynopsisHoldsEveryUsageOfHelp) {
  if (!haveCommand("groff")) GTEST_SKIP() << "groff is not installed: run tools/ensure-deps test";
  const ShellResult help = shell("'" + std::string(QSOPAD_BINARY) + "' --help");
  ASSERT_EQ(help.status, 0);
  std::set<std::string> synopsis;
  bool in = false;
  // The letters after -P- go to groff's terminal driver and turn off escape sequences and
  // overstriking, which leaves plain text to compare. The section ends at the next line with text
  // in its first column.
  for (const auto& l : lines(render("groff -man -Tascii -P-cbou").out)) {
    if (l == "SYNOPSIS")
      in = true;
    else if (in && !l.empty() && l[0] != ' ')
      break;
    else if (in)
      synopsis.insert(l.substr(std::min(l.find_first_not_of(' '), l.size())));
  }
  int usages = 0;
  // Single spaces join the words of a usage and two or more begin its explanation: "  qsopad
  // export-adif  text" yields "qsopad export-adif".
  static const std::regex usage(R"(^(?:usage: |\s+)(qsopad(?: \S+)*?)(?:\s{2,}.*)?$)");
  for (const auto& l : lines(help.out)) {
    std::smatch m;
    if (!std::regex_match(l, m, usage)) continue;
    ++usages;
    EXPECT_TRUE(synopsis.count(m[1])) << "qsopad --help has \"" << m[1] << "\", the manual's SYNOPSIS not";
  }
  EXPECT_GE(usages, 4);
}

// A setting the program reads and the manual does not name is a setting no
// one finds.
TEST(ManualPage, NamesEverySettingTheProgramReads) {
  std::set<std::string> read;
  static const std::regex literal("\"(QSOPAD_[A-Z_]+)");
  for (const auto& e : fs::recursive_directory_iterator(kSource / "src")) {
    if (!e.is_regular_file()) continue;
    // A named string, because the regex iterators point into it for the whole loop.
    const std::string text = readFile(e.path());
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
      std::string name = (*it)[1];
      if (name.back() == '_') name += "X";  // QSOPAD_DRIVE_ and a letter
      read.insert(name);
    }
  }
  // One whole name and one completed prefix show that the scan found both kinds before the loop
  // below relies on it.
  ASSERT_TRUE(read.count("QSOPAD_PRINTER") && read.count("QSOPAD_DRIVE_X"));
  std::set<std::string> named;
  for (const auto& l : section("ENVIRONMENT"))
    if (l.rfind(".B QSOPAD_", 0) == 0) named.insert(l.substr(3));
  for (const auto& name : read) EXPECT_TRUE(named.count(name)) << name << " is not in the manual's ENVIRONMENT";
}

TEST(ManualPage, CarriesTheProgramsVersion) {
  const auto all = lines(readFile(kPage));
  std::string th;
  for (const auto& l : all)
    if (l.rfind(".TH ", 0) == 0) th = l;
  // QSOPAD_VERSION is a string literal, joined to its neighbours at compile time. A page without a
  // .TH line leaves th empty and fails here.
  EXPECT_NE(th.find("\"qsopad " QSOPAD_VERSION "\""), std::string::npos) << th;
}

}  // namespace
}  // namespace qsopad::test
