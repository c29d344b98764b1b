// The real program with a real rigctld (Hamlib's dummy rig, model 1) on a
// free loopback port: contacts logged with ENTER through carry the rig's
// frequency, band and mode.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "loga/logbook_fixture.h"
#include "support/scenario.h"
#include "support/tmux.h"

extern char** environ;

namespace qsopad::test {

namespace {

bool installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

int freeLoopbackPort() {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ::bind(s, reinterpret_cast<sockaddr*>(&a), len);
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(s);
  return ntohs(a.sin_port);
}

bool accepts(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

// rigctld with the dummy rig, its output in `log`; ended with the test.
class Rigctld {
 public:
  explicit Rigctld(const std::string& log) {
    // The port is free when chosen; another program may take it before
    // rigctld does, so a rigctld that cannot listen is started again.
    for (int attempt = 0; attempt < 5 && pid_ == 0; ++attempt) {
      port_ = freeLoopbackPort();
      const std::string portText = std::to_string(port_);
      const char* argv[] = {"rigctld", "-m", "1", "-T", "127.0.0.1", "-t", portText.c_str(), nullptr};
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      posix_spawn_file_actions_adddup2(&actions, 1, 2);
      pid_t pid = 0;
      const int r = posix_spawnp(&pid, "rigctld", &actions, nullptr, const_cast<char**>(argv), environ);
      posix_spawn_file_actions_destroy(&actions);
      if (r != 0) return;
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) break;  // it ended: try another port
        if (accepts(port_)) {
          pid_ = pid;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (pid_ == 0 && kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
    }
  }
  ~Rigctld() {
    if (pid_ == 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool up() const { return pid_ != 0; }
  std::string address() const { return "localhost:" + std::to_string(port_); }

  // Sets the dummy rig as an operator turns the knobs, through rigctl.
  bool set(const std::string& hz, const std::string& mode) const {
    const std::string cmd = "rigctl -m 2 -r 127.0.0.1:" + std::to_string(port_) + " F " + hz + " M " + mode +
                            " 2400 >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
  }

 private:
  pid_t pid_ = 0;
  int port_ = 0;
};

void answer(TmuxSession& t, const std::string& cue, const std::string& line) {
  ASSERT_TRUE(t.waitFor(cue)) << "waiting for \"" << cue << "\"\n" << t.capture();
  if (!line.empty()) t.type(line);
  t.sendKeys("Enter");
}

void enters(TmuxSession& t, int n) {
  for (int i = 0; i < n; ++i) t.sendKeys("Enter");
}

}  // namespace

TEST(RigEndToEnd, ContactsCarryTheRigsFrequencyBandAndMode) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  if (!installed("rigctld") || !installed("rigctl")) GTEST_SKIP() << "rigctld is not installed (libhamlib-utils)";
  TempDir dir;
  Rigctld rigctld((dir.path() / "rigctld.log").string());
  ASSERT_TRUE(rigctld.up()) << readFile(dir.path() / "rigctld.log");
  ASSERT_TRUE(rigctld.set("21074000", "USB"));

  // A station set up with split entry off, so the band comes from the frequency.
  std::string drive = "C:\\LOGS\\";
  drive.resize(32, ' ');
  writeFile(dir.path() / "DEFALT.DRV", drive);
  writeFile(dir.path() / "LOGS" / "DataSet.dat", bytesOf(profile()));

  TmuxSession t;
  t.start("QSOPAD_RIG=" + rigctld.address() + " " + QSOPAD_BINARY, dir.str());
  answer(t, "DO YOU WISH TO DO THE SETUP", "");
  ASSERT_TRUE(t.waitFor("DISK ENTRIES >  0")) << t.capture();

  t.sendKeys("Down");
  answer(t, "LOG # >  1", "k1abc");
  enters(t, 5);
  ASSERT_TRUE(t.waitFor("FREQ. > 21.074")) << t.capture();
  enters(t, 5);
  ASSERT_TRUE(t.waitFor("MODE > USB")) << t.capture();
  enters(t, 6);
  ASSERT_TRUE(t.waitFor("DISK ENTRIES >  1")) << t.capture();

  // The operator goes to 40 m CW; the next contact follows.
  ASSERT_TRUE(rigctld.set("7030000", "CW"));
  t.sendKeys("Down");
  answer(t, "LOG # >  2", "k2xyz");
  enters(t, 16);
  ASSERT_TRUE(t.waitFor("DISK ENTRIES >  2")) << t.capture();
  EXPECT_EQ(t.capture().find("RIG NOT READ"), std::string::npos) << t.capture();

  t.sendKeys("Escape");
  EXPECT_TRUE(t.waitFor("QSOPAD-EXIT=0")) << t.capture();

  const std::string log = readFile(dir.path() / "LOGS" / "Loga.dat");
  ASSERT_EQ(log.size(), 2 * sizeof(LogRecord));
  const auto first = recordOf<LogRecord>(log, 1), second = recordOf<LogRecord>(log, 2);
  EXPECT_EQ(getText(first.HisCall), "K1ABC       ");
  EXPECT_EQ(getText(first.Frequency), "21.074 ");
  EXPECT_EQ(getText(first.Band), "15 ");
  EXPECT_EQ(getText(first.Mode), "USB");
  EXPECT_EQ(getText(second.HisCall), "K2XYZ       ");
  EXPECT_EQ(getText(second.Frequency), "7.03   ");
  EXPECT_EQ(getText(second.Band), "40 ");
  EXPECT_EQ(getText(second.Mode), "CW ");
}

}  // namespace qsopad::test
