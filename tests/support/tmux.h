// End-to-end tests: the real program in a private tmux server, driven with
// send-keys and read back with capture-pane.
#pragma once
#include <string>
#include <vector>

namespace qsopad::test {

class TmuxSession {
 public:
  // Whether tmux can be run here at all.
  static bool available();

  TmuxSession();   // a server of its own, on a socket no other test uses
  ~TmuxSession();  // ends that server, and nothing else
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Runs `command` in an 80 x 25 window, in the directory `cwd`.
  bool start(const std::string& command, const std::string& cwd);
  // tmux key names ("Down", "Enter", "Escape") or, with `literal`, text.
  void sendKeys(const std::vector<std::string>& keys, bool literal = false);
  void type(const std::string& text) { sendKeys({text}, true); }
  // The window's 25 rows as text.
  std::string capture() const;
  // Polls the window until `text` shows on it; false when `seconds` pass.
  bool waitFor(const std::string& text, double seconds = 10) const;
  // Whether the program is still running in the window.
  bool running() const;

 private:
  std::string tmux(const std::string& args) const;
  std::string socket_;
};

// A text quoted for the shell.
std::string shellQuote(const std::string& s);

}  // namespace qsopad::test
