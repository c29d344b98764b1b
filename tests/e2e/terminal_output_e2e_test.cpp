// What the terminal device sends, counted by the kernel: each update of the
// screen is one write, and an idle log screen costs a few bytes a second.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "frame/records.h"
#include "support/record_bytes.h"
#include "support/scenario.h"
#include "support/tmux.h"

namespace qsopad::test {

namespace {

// The write calls and bytes a process has made, from /proc/PID/io.
struct Written {
  long calls = -1, bytes = -1;
};
Written written(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/io");
  Written w;
  std::string key;
  long value = 0;
  while (in >> key >> value) {
    if (key == "syscw:") w.calls = value;
    if (key == "wchar:") w.bytes = value;
  }
  return w;
}

struct TerminalOutput : ::testing::Test {
  TempDir dir;
  TmuxSession t;
  int pid = 0;
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    StationRecord st{};
    setText(st.CallSign, "W1AW");
    st.ColorDisplay[0] = 'Y';
    for (auto* d : {&st.CheckDefault, &st.WasDefault, &st.TenTenDefault, &st.CountyDefault}) setText(*d, "OFF");
    st.SplitEntry[0] = 'N';
    st.SoundEffects[0] = 'N';
    writeFile(dir.path() / "DEFALT.DRV", "C:" + std::string(30, ' '));
    writeFile(dir.path() / "DataSet.dat", bytesOf(st));
    t.start(QSOPAD_BINARY, dir.str());
    ASSERT_TRUE(t.waitFor("DO YOU WISH TO DO THE SETUP")) << t.capture();
    t.press("Enter");
    ASSERT_TRUE(t.waitForTick()) << t.capture();
    pid = t.childPid("qsopad");
    ASSERT_GT(pid, 0);
    if (written(pid).calls < 0) GTEST_SKIP() << "/proc/PID/io cannot be read here";
  }
};

}  // namespace

TEST_F(TerminalOutput, AnIdleClockTickIsOneShortWrite) {
  const Written before = written(pid);
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));  // three or four ticks
  const Written after = written(pid);
  const long calls = after.calls - before.calls, bytes = after.bytes - before.bytes;
  EXPECT_GE(calls, 2);  // the clock went on
  EXPECT_LE(calls, 5);  // a write a tick, whatever the load
  EXPECT_LE(bytes, 25 * calls) << bytes << " bytes in " << calls << " writes";
}

TEST_F(TerminalOutput, EachKeystrokeIsOneWrite) {
  t.press("Down");  // a new contact: the call sign field waits, the clock stands still
  ASSERT_TRUE(t.waitFor("HIS CALL > ")) << t.capture();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Written before = written(pid);
  for (const char* key : {"K", "1", "A", "B", "C"}) t.type(key);
  ASSERT_TRUE(t.waitFor("HIS CALL > K1ABC")) << t.capture();
  const Written after = written(pid);
  EXPECT_EQ(after.calls - before.calls, 5);
  EXPECT_LE(after.bytes - before.bytes, 5 * 20);
}

}  // namespace qsopad::test
