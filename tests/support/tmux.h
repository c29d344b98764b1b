// The real program in a private tmux server, for end-to-end tests:
//
//   TmuxSession t;
//   t.start(QSOPAD_BINARY, dir);
//   t.sendKeys("F6");            // tmux key names, blank-separated
//   EXPECT_TRUE(t.waitFor("--- SEARCH ROUTINES ---", 5));
#pragma once
#include <string>

namespace qsopad::test {

class TmuxSession {
 public:
  TmuxSession();
  ~TmuxSession();  // ends the server and whatever runs in it

  // Runs `cmd` in an 80 x 25 pane with `cwd` as its current directory.
  bool start(const std::string& cmd, const std::string& cwd);
  void sendKeys(const std::string& keys);
  // The pane as text, one line per row.
  std::string capture();
  // Captures until `text` shows, at most `seconds`.
  bool waitFor(const std::string& text, double seconds);

 private:
  int run(const std::string& args);
  std::string socket_;
  bool started_ = false;
};

}  // namespace qsopad::test
