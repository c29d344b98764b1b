/*
 * Keys and waits share one queue, and the fake clock moves only as readKey works through the
 * waits. Wall time is an offset added to that clock, so the two advance together. The printer
 * keeps its lines and counts in memory.
 */
#include "frame/console/devices/script_device.h"

#include <ctime>

namespace qsopad {

void ScriptPrinter::open() {
  if (failOpen) throw PrinterError(failText);
  isOpen = true;
}
void ScriptPrinter::printLine(const std::string& line) {
  if (!isOpen) open();
  lines.push_back(line);
}
void ScriptPrinter::close() {
  if (isOpen) ++listings;
  isOpen = false;
}
std::string ScriptPrinter::leave(bool stop) {
  ++left;
  if (stop) {
    ++stopped;
    commandRunning = false;
  }
  return stop ? "COMMAND ENDED" : "LEFT TO FINISH";
}

ScriptDevice::ScriptDevice(WallTime start) { setWallClock(start); }

void ScriptDevice::setWallClock(const WallTime& t) {
  tm tmv{};
  tmv.tm_year = t.year - 1900;
  tmv.tm_mon = t.month - 1;
  tmv.tm_mday = t.day;
  tmv.tm_hour = t.hour;
  tmv.tm_min = t.minute;
  tmv.tm_sec = t.second;
  // Time already played is taken off, so localTime() gives t now: at now_ = 5000 the offset is 5
  // seconds less.
  wallStart_ = static_cast<int64_t>(timegm(&tmv)) - now_ / 1000;
}

WallTime ScriptDevice::localTime() {
  const time_t s = static_cast<time_t>(wallStart_ + now_ / 1000);
  tm tmv{};
  gmtime_r(&s, &tmv);
  return {tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday, tmv.tm_hour, tmv.tm_min, tmv.tm_sec};
}

void ScriptDevice::pushKey(std::string key) { script_.push_back({std::move(key), -1}); }
void ScriptDevice::pushText(const std::string& text) {
  for (char c : text) pushKey(std::string(1, c));
}
// ms must not be negative, since a negative waitMs marks a key.
void ScriptDevice::pushWait(int64_t ms) { script_.push_back({{}, ms}); }

void ScriptDevice::present(const Screen& screen, bool) {
  lastPresented = screen;
  ++presents;
}

std::optional<std::string> ScriptDevice::readKey(std::optional<int64_t> deadlineMs) {
  for (;;) {
    if (signal) return std::nullopt;
    while (script_.empty() && onIdle) onIdle();
    if (script_.empty()) throw ScriptEnd{};
    Item& item = script_.front();
    // A key takes no time and is returned even past the deadline.
    if (item.waitMs < 0) {
      std::string k = std::move(item.key);
      script_.pop_front();
      return k;
    }
    // At now_ 100 with a wait of 500 and deadline 300, the clock stops at 300 and 300 ms stay
    // queued.
    if (deadlineMs && now_ + item.waitMs > *deadlineMs) {
      // The deadline comes first: the wait goes on after it.
      const int64_t step = std::max<int64_t>(0, *deadlineMs - now_);
      item.waitMs -= step;
      now_ += step;
      return std::nullopt;
    }
    now_ += item.waitMs;
    script_.pop_front();
    if (deadlineMs && now_ >= *deadlineMs) return std::nullopt;
  }
}

// Never moves the clock or calls onIdle; a wait in front holds back the keys behind it until
// readKey uses it up.
std::optional<std::string> ScriptDevice::pollKey() {
  if (script_.empty() || script_.front().waitMs >= 0) return std::nullopt;
  std::string k = std::move(script_.front().key);
  script_.pop_front();
  return k;
}

}  // namespace qsopad
