// What may include what, read from the sources themselves: each rule names
// the files it binds and the headers they must not reach, directly or
// through other headers of the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace qsopad::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSrc = fs::path(QSOPAD_SOURCE_DIR) / "src";

// With a start position of 0, rfind tries the beginning only and does not search the rest of the
// string.
bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Every file under src/ (its path below src/), with the program headers it
// includes by quotes and the system headers it includes by angle brackets.
struct Includes {
  // Both maps get an entry for each source file, even one that includes nothing, so the test can
  // use angled.at(file) without a check.
  std::map<std::string, std::vector<std::string>> quoted, angled;
};

Includes readIncludes() {
  Includes all;
  // Group 1 tells quotes from brackets, group 2 is the name. The # must come first on its line, so
  // an include behind // is passed over, while one inside an #if counts whatever the condition.
  const std::regex line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  for (const auto& e : fs::recursive_directory_iterator(kSrc)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    // The path below src/ with forward slashes is the form the quoted includes use, so an include
    // can be looked up as a key.
    const std::string name = fs::relative(e.path(), kSrc).generic_string();
    std::ifstream in(e.path());
    auto& quoted = all.quoted[name];
    auto& angled = all.angled[name];
    for (std::string text; std::getline(in, text);) {
      std::smatch m;
      if (!std::regex_search(text, m, line)) continue;
      (m[1] == "\"" ? quoted : angled).push_back(m[2]);
    }
  }
  return all;
}

// The program headers a file reaches, itself left out, with the system
// headers they include.
void reach(const Includes& all, const std::string& file, std::set<std::string>& seen) {
  const auto it = all.quoted.find(file);
  // A quoted header that is not under src/ has no entry and ends the walk there.
  if (it == all.quoted.end()) return;
  // Going on only when the insert is new visits each header once and ends the recursion where
  // headers include each other.
  for (const std::string& h : it->second)
    if (seen.insert(h).second) reach(all, h, seen);
}

// The predicates are plain function pointers, so the lambdas in the table cannot capture anything.
struct Rule {
  const char* what;
  bool (*binds)(const std::string& file);
  bool (*forbidden)(const std::string& header);  // a program header, or "<name>" for a system one
};

bool isScreen(const std::string& f) {
  for (const char* d : {"setup/", "loga/", "sort/", "print/", "settings/", "cntrycal/"})
    if (startsWith(f, d)) return true;
  return false;
}
bool isConsole(const std::string& f) { return startsWith(f, "frame/console/"); }
// The devices lie below frame/console/, so a device is a console file too; rules that mean the
// console alone have to exclude it.
bool isDevice(const std::string& f) { return startsWith(f, "frame/console/devices/"); }
// The two files of frame/ that start the screens, and their headers.
bool handsOver(const std::string& f) {
  // The dot ends the name: frame/startup.h and frame/startup.cpp match, a file such as
  // frame/startup_text.h would not.
  return startsWith(f, "frame/startup.") || startsWith(f, "frame/function_keys.");
}
bool isTerminal(const std::string& f) { return f == "<curses.h>" || f == "<ncurses.h>" || f == "<ncursesw/curses.h>"; }

// Where a rule lists what is allowed, h[0] != '<' lets system headers through; without it <string>
// would be refused for not starting with base/. Since reached headers are checked too, a rule also
// binds what the allowed headers include.
const Rule kRules[] = {
    {"base/ includes nothing of the program", [](const std::string& f) { return startsWith(f, "base/"); },
     [](const std::string& h) { return h[0] != '<' && !startsWith(h, "base/"); }},
    {"the console includes only itself and base/", [](const std::string& f) { return isConsole(f) && !isDevice(f); },
     [](const std::string& h) { return h[0] != '<' && !startsWith(h, "base/") && (!isConsole(h) || isDevice(h)); }},
    {"only main.cpp builds the devices", [](const std::string& f) { return !isDevice(f) && f != "main.cpp"; },
     [](const std::string& h) { return isDevice(h); }},
    {"frame/ never includes a screen, but for the two files that hand over to them",
     [](const std::string& f) { return startsWith(f, "frame/") && !handsOver(f); },
     [](const std::string& h) { return isScreen(h); }},
    {"nothing below the files that hand over to the screens includes them",
     [](const std::string& f) { return startsWith(f, "base/") || (startsWith(f, "frame/") && !handsOver(f)); },
     [](const std::string& h) { return handsOver(h); }},
    {"the screens never see the terminal", [](const std::string& f) { return isScreen(f); },
     [](const std::string& h) { return isDevice(h) || isTerminal(h); }},
    {"adif/ never sees the console", [](const std::string& f) { return startsWith(f, "adif/"); },
     [](const std::string& h) { return isConsole(h) || isTerminal(h); }},
    {"country/ stands on base/ and frame/shown_text alone",
     [](const std::string& f) { return startsWith(f, "country/"); },
     [](const std::string& h) {
       // So frame/shown_text.h may itself lead only to base/ and country/ headers, or each
       // country/ file that reaches it breaks the rule.
       return h[0] != '<' && !startsWith(h, "base/") && !startsWith(h, "country/") && h != "frame/shown_text.h";
     }},
};

TEST(Layers, NoFileReachesWhatItsLayerMayNotInclude) {
  const Includes all = readIncludes();
  // With a wrong source directory or a failed scan the rules would bind few files or none and pass
  // without checking anything.
  ASSERT_GT(all.quoted.size(), 100u) << kSrc;
  for (const Rule& rule : kRules) {
    std::vector<std::string> broken;
    for (const auto& [file, direct] : all.quoted) {
      if (!rule.binds(file)) continue;
      std::set<std::string> reached;
      reach(all, file, reached);
      std::set<std::string> system;
      for (const std::string& h : reached)
        if (auto s = all.angled.find(h); s != all.angled.end()) system.insert(s->second.begin(), s->second.end());
      // The loop above covers the headers reached, not the file's own direct system includes, so
      // these are added here.
      system.insert(all.angled.at(file).begin(), all.angled.at(file).end());
      // The message names the file and the forbidden header, not the way between them: one bad
      // include in a shared header is listed for each bound file that reaches it.
      for (const std::string& h : reached)
        if (rule.forbidden(h)) broken.push_back(file + " -> " + h);
      for (const std::string& h : system)
        if (rule.forbidden("<" + h + ">")) broken.push_back(file + " -> <" + h + ">");
    }
    // Expected, not asserted, so one run reports the breaks of the remaining rules too. The list
    // is only built when the check fails.
    EXPECT_TRUE(broken.empty()) << rule.what << ":\n  " << [&] {
      std::string list;
      for (const std::string& b : broken) list += b + "\n  ";
      return list;
    }();
  }
}

}  // namespace
}  // namespace qsopad::test
