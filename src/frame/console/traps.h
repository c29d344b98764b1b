// Event traps: F1-F10 and the one-second timer, each off, on or held, with a
// pending mark. Caught events make handlers due; the console runs due
// handlers between its operations, in the order in which they became due.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

namespace qsopad {

enum class TrapState { Off, On, Held };

class Traps {
 public:
  static constexpr int kTimer = 10;  // traps 0-9 are F1-F10
  static constexpr int kCount = 11;
  static constexpr int64_t kTimerIntervalMs = 1000;

  using Handler = std::function<void()>;
  using Clock = std::function<int64_t()>;

  explicit Traps(Clock monotonicMs) : clock_(std::move(monotonicMs)) {}

  void install(int trap, Handler handler) { traps_[trap].handler = std::move(handler); }
  void on(int trap);
  void off(int trap);
  void hold(int trap);
  TrapState state(int trap) const { return traps_[trap].state; }
  bool pending(int trap) const { return traps_[trap].pending; }

  // The group operations of the log screen and its handlers.
  void keysOn();   // disarms the timer, then F1-F10 on
  void keysOff();  // F1-F10 off
  void keysHold();
  void timerOn() { on(kTimer); }
  void timerOff() { off(kTimer); }

  // A press of F1-F10 (trap 0-9): true when the trap took it, false when it
  // is an ordinary key.
  bool catchKey(int trap);
  // Counts the timer against the monotonic clock; the deadline of its next
  // event, when it is counting.
  void checkTimer();
  std::optional<int64_t> timerDeadline() const;

  // A handler that would run at the next boundary.
  bool anyDue() const;
  // Runs the due handlers whose traps are on, each with its own trap held.
  void runDue();

 private:
  struct Trap {
    TrapState state = TrapState::Off;
    bool pending = false;
    Handler handler;
  };
  void event(int trap);
  void makeDue(int trap);

  Clock clock_;
  std::array<Trap, kCount> traps_{};
  std::deque<int> due_;
  int64_t timerDeadline_ = 0;
};

}  // namespace qsopad
