// End-to-end tests: the real binary in a private tmux server, driven by
// send-keys and read back with capture-pane.
#pragma once
#include <string>

namespace qsopad::test {

class TmuxSession {
 public:
  // Whether a tmux binary can be run here.
  static bool available();

  TmuxSession();
  ~TmuxSession();  // the server and everything in it end
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // An 80 x 25 window running `cmd` through the shell in `cwd`.
  bool start(const std::string& cmd, const std::string& cwd);
  // Typed as they stand, each character a key.
  void sendKeys(const std::string& text);
  // One key by its tmux name: "Enter", "Escape", "F1", ...
  void press(const std::string& keyName);
  // The window's text, one line per row.
  std::string capture() const;
  // Until `text` is on the screen; false when `seconds` pass first. The
  // capture drops the blanks that end a row, so those of `text` are not
  // looked for.
  bool waitFor(const std::string& text, double seconds) const;

 private:
  std::string tmux(const std::string& args) const;

  std::string socket_;
  bool started_ = false;
};

}  // namespace qsopad::test
