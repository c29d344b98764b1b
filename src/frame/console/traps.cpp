#include "frame/console/traps.h"

#include <algorithm>

namespace qsopad {

void Traps::makeDue(int trap) {
  // Every press counts: F1 F1 in one read toggles twice. Timer events missed
  // while the program was busy count once.
  if (trap != kTimer || std::find(due_.begin(), due_.end(), trap) == due_.end()) due_.push_back(trap);
}

void Traps::on(int trap) {
  Trap& t = traps_[trap];
  // A trap without a handler is not switched: its key stays an ordinary key.
  if (t.state == TrapState::On || !t.handler) return;
  if (trap == kTimer && t.state == TrapState::Off) timerDeadline_ = clock_() + kTimerIntervalMs;
  t.state = TrapState::On;
  if (t.pending) {
    t.pending = false;
    makeDue(trap);
  }
}

void Traps::off(int trap) {
  Trap& t = traps_[trap];
  t.state = TrapState::Off;
  t.pending = false;
  // A key press already taken is the operator's and never reaches the
  // keyboard again: it stays due and runs once its trap is on again (F1 F2
  // F3 in one read, each handler switching the keys off as it starts). A
  // timer event only says the clock is due, and disarming it cancels that.
  if (trap == kTimer) due_.erase(std::remove(due_.begin(), due_.end(), trap), due_.end());
}

void Traps::hold(int trap) {
  Trap& t = traps_[trap];
  if (t.state == TrapState::Held || !t.handler) return;
  if (trap == kTimer && t.state == TrapState::Off) timerDeadline_ = clock_() + kTimerIntervalMs;
  // A due handler that has not run yet keeps its place and waits for the
  // trap to come on again.
  t.state = TrapState::Held;
}

void Traps::keysOn() {
  timerOff();
  for (int k = 0; k < 10; ++k) on(k);
}

void Traps::keysOff() {
  for (int k = 0; k < 10; ++k) off(k);
}

void Traps::keysHold() {
  for (int k = 0; k < 10; ++k) hold(k);
}

void Traps::event(int trap) {
  Trap& t = traps_[trap];
  if (t.state == TrapState::On) makeDue(trap);
  else if (t.state == TrapState::Held) t.pending = true;
}

bool Traps::catchKey(int trap) {
  if (traps_[trap].state == TrapState::Off) return false;
  event(trap);
  return true;
}

void Traps::checkTimer() {
  if (traps_[kTimer].state == TrapState::Off) return;
  const int64_t now = clock_();
  if (now < timerDeadline_) return;
  event(kTimer);
  // Events missed while the program was busy count once.
  timerDeadline_ += kTimerIntervalMs * ((now - timerDeadline_) / kTimerIntervalMs + 1);
}

std::optional<int64_t> Traps::timerDeadline() const {
  if (traps_[kTimer].state == TrapState::Off) return std::nullopt;
  return timerDeadline_;
}

bool Traps::anyDue() const {
  return std::any_of(due_.begin(), due_.end(), [this](int t) { return traps_[t].state == TrapState::On; });
}

void Traps::runDue() {
  for (;;) {
    // The first due handler whose trap is on; those switched off or held
    // since their press keep their places for later.
    auto it = std::find_if(due_.begin(), due_.end(), [this](int t) { return traps_[t].state == TrapState::On; });
    if (it == due_.end()) return;
    const int trap = *it;
    due_.erase(it);
    Trap& t = traps_[trap];
    t.state = TrapState::Held;
    t.handler();
    // Back on, unless the handler switched its own trap off or on itself.
    if (t.state == TrapState::Held) on(trap);
  }
}

}  // namespace qsopad
