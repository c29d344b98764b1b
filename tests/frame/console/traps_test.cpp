#include "frame/console/traps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qsopad::test {

namespace {
struct Fixture {
  int64_t now = 0;
  Traps traps{[this] { return now; }};
  std::string log;
  void handler(int trap, std::function<void()> body = {}) {
    traps.install(trap, [this, trap, body] {
      log += trap == Traps::kTimer ? "T" : std::to_string(trap + 1);
      if (body) body();
    });
  }
};
}  // namespace

TEST(Traps, OffKeysAreOrdinaryOnKeysRunAtTheNextBoundary) {
  Fixture f;
  f.handler(0);
  EXPECT_FALSE(f.traps.catchKey(0));  // off: an ordinary key
  f.traps.on(0);
  EXPECT_TRUE(f.traps.catchKey(0));
  EXPECT_EQ(f.log, "");  // due, not yet run
  f.traps.runDue();
  EXPECT_EQ(f.log, "1");
  EXPECT_EQ(f.traps.state(0), TrapState::On);  // switched on again after it ran
}

TEST(Traps, HeldTrapCountsSeveralPressesOnce) {
  Fixture f;
  f.handler(2);
  f.traps.hold(2);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(f.traps.catchKey(2));
  f.traps.runDue();
  EXPECT_EQ(f.log, "");
  EXPECT_TRUE(f.traps.pending(2));
  f.traps.on(2);
  f.traps.runDue();
  EXPECT_EQ(f.log, "3");
  f.traps.runDue();
  EXPECT_EQ(f.log, "3");
}

TEST(Traps, SwitchingOffDropsThePendingMark) {
  Fixture f;
  f.handler(4);
  f.traps.hold(4);
  f.traps.catchKey(4);
  f.traps.off(4);
  f.traps.on(4);
  f.traps.runDue();
  EXPECT_EQ(f.log, "");
}

TEST(Traps, DueHandlersRunInTheOrderTheyBecameDue) {
  Fixture f;
  f.handler(1);
  f.handler(0);
  f.handler(Traps::kTimer);
  f.traps.keysOn();
  f.traps.timerOn();
  f.traps.catchKey(1);
  f.now = 1000;
  f.traps.checkTimer();
  f.traps.catchKey(0);
  f.traps.runDue();
  EXPECT_EQ(f.log, "2T1");
}

TEST(Traps, TimerCountsASecondFromBeingSwitchedOnFromOff) {
  Fixture f;
  f.handler(Traps::kTimer);
  f.now = 500;
  f.traps.timerOn();
  f.now = 1499;
  f.traps.checkTimer();
  EXPECT_FALSE(f.traps.anyDue());
  f.traps.timerOn();  // already on: the count goes on
  f.now = 1500;
  f.traps.checkTimer();
  EXPECT_TRUE(f.traps.anyDue());
  f.traps.timerOff();
  EXPECT_FALSE(f.traps.anyDue());
  EXPECT_FALSE(f.traps.timerDeadline().has_value());
}

TEST(Traps, KeysOnDisarmsTheTimer) {
  Fixture f;
  for (int t = 0; t < Traps::kCount; ++t) f.handler(t);
  f.traps.timerOn();
  f.traps.keysOn();
  EXPECT_EQ(f.traps.state(Traps::kTimer), TrapState::Off);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(f.traps.state(k), TrapState::On);
}

TEST(Traps, TrapWithoutAHandlerIsNotSwitched) {
  Fixture f;
  f.traps.on(3);
  f.traps.hold(4);
  EXPECT_EQ(f.traps.state(3), TrapState::Off);
  EXPECT_EQ(f.traps.state(4), TrapState::Off);
  EXPECT_FALSE(f.traps.catchKey(3));  // an ordinary key press
  EXPECT_FALSE(f.traps.catchKey(4));
}

TEST(Traps, HandlerIsHeldWhileItRunsAndMayBeInterruptedByAnother) {
  Fixture f;
  f.handler(1);
  bool first = true;
  f.handler(0, [&] {
    EXPECT_EQ(f.traps.state(0), TrapState::Held);
    if (!first) return;
    first = false;
    f.traps.catchKey(0);  // its own press waits
    f.traps.catchKey(1);  // another trap's press runs in between
    f.traps.runDue();
    f.log += "/";
  });
  f.traps.keysOn();
  f.traps.catchKey(0);
  f.traps.runDue();
  EXPECT_EQ(f.log, "12/1");
}

// Keys that arrive together (a paste, a macro key, a slow link) are all
// caught before the first handler runs; each handler switches the keys off
// as it starts and on as it ends, as the log screen's handlers do.
TEST(Traps, KeysOffInAHandlerKeepsThePressesAlreadyTaken) {
  struct Case {
    std::vector<int> presses;
    const char* ran;
  } cases[] = {
      {{0, 1, 2}, "123"},
      {{2, 0, 2}, "313"},  // the same key twice counts twice
      {{5, 0}, "6(side screen)1"},
  };
  for (const Case& c : cases) {
    Fixture f;
    for (int k = 0; k < 10; ++k)
      f.handler(k, [&f, k] {
        f.traps.keysOff();
        if (k == 5) {
          // A side screen's steps: the other press waits for its end.
          f.traps.runDue();
          f.log += "(side screen)";
        }
        f.traps.keysOn();
      });
    f.traps.keysOn();
    for (int k : c.presses) EXPECT_TRUE(f.traps.catchKey(k));
    f.traps.runDue();
    EXPECT_EQ(f.log, c.ran);
    EXPECT_FALSE(f.traps.anyDue());
  }
}

TEST(Traps, DisarmingTheTimerCancelsItsEvent) {
  Fixture f;
  f.handler(Traps::kTimer);
  f.traps.timerOn();
  f.now = 1000;
  f.traps.checkTimer();
  EXPECT_TRUE(f.traps.anyDue());
  f.traps.timerOff();
  f.traps.timerOn();
  f.traps.runDue();
  EXPECT_EQ(f.log, "");
}

TEST(Traps, HandlerThatSwitchesItsTrapOffLeavesItOff) {
  Fixture f;
  f.handler(0, [&] { f.traps.keysOff(); });
  f.traps.keysOn();
  f.traps.catchKey(0);
  f.traps.runDue();
  EXPECT_EQ(f.traps.state(0), TrapState::Off);
}

}  // namespace qsopad::test
