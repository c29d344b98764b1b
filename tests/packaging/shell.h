// Commands run as a user types them, for the install, package and manual
// tests: the status and both outputs of one shell command line.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace qsopad::test {

struct ShellResult {
  int status = -1;  // the exit status; -1 when it did not exit
  std::string out, err;
};

inline ShellResult shell(const std::string& command) {
  TempDir io;
  const auto out = io.path() / "out", err = io.path() / "err";
  const std::string line = "( " + command + " ) </dev/null >'" + out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(line.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(out), readFile(err)};
}

inline bool haveCommand(const std::string& name) { return shell("command -v '" + name + "'").status == 0; }

// The first of `names` that is not installed, or "" when all are.
inline std::string missingCommand(const std::vector<std::string>& names) {
  for (const auto& n : names)
    if (!haveCommand(n)) return n;
  return "";
}

// The project's own make, run from inside a test: whatever make started
// the test (its job server, its variables) is not handed on.
inline std::string projectMake(const std::string& args) {
  return "env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL -u MAKEOVERRIDES -u DESTDIR make -s -C '" +
         std::string(QSOPAD_SOURCE_DIR) + "' " + args;
}

// The build directory of the binary under test.
inline std::filesystem::path buildDir() { return std::filesystem::path(QSOPAD_BINARY).parent_path(); }

inline std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace qsopad::test
