// End-to-end tests: the real binary in a private tmux server, 80 x 25.
#pragma once
#include <string>

namespace qsopad::test {

class TmuxSession {
 public:
  TmuxSession();
  ~TmuxSession();  // kills the private server

  static bool available();

  // Starts `cmd` through the shell in `cwd` (TERM=tmux-256color unless
  // `term` names another terminal description).
  void start(const std::string& cmd, const std::string& cwd, const std::string& term = "tmux-256color");
  // Keys as tmux send-keys names them ("Enter", "F1", "C-s", "M-s", "Escape")
  // or literal text with `literal`.
  void sendKeys(const std::string& keys, bool literal = false);
  // The same without the pause after it, for tests that time the keys.
  void sendKeysNow(const std::string& keys);
  // Text typed as it stands.
  void type(const std::string& text) { sendKeys(text, true); }
  // One key by its tmux name.
  void press(const std::string& keyName) { sendKeys(keyName); }
  // The pane's text (with -e: escape sequences for the colours).
  std::string capture(bool withColours = false) const;
  // Waits until the pane shows `text` (its ending blanks aside); false after `seconds`.
  bool waitFor(const std::string& text, double seconds = 5.0) const;
  // Waits for the next clock tick of the log screen (its clock line
  // changes): after it the function keys are trapped again.
  bool waitForTick(double seconds = 5.0) const;
  // The pid of the shell in the pane.
  int panePid() const;
  // The pid of the shell's child `name`, 0 when there is none.
  int childPid(const std::string& name) const;
  // Closes the pane, as closing a terminal window does.
  void killPane();

 private:
  std::string tmux(const std::string& args) const;
  std::string socket_;
};

// A new user's first start: drive C:, path \LOGS\ confirmed, `colour` at
// the colour question and ENTER at the setup offer; false, with the screen
// in `shown`, where a prompt did not come.
bool firstStartWithoutSetup(TmuxSession& t, const std::string& colour, std::string& shown);

}  // namespace qsopad::test
