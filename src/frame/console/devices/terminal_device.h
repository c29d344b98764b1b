// The real terminal: ncursesw sets it up and reads the keys with a deadline,
// the cell buffer is drawn by FrameWriter, one write per update, and
// signals are turned into a clean end.
#pragma once
#include <memory>
#include <string>

#include "frame/console/device.h"
#include "frame/console/devices/alsa_speaker.h"
#include "frame/console/devices/host_printer.h"
#include "frame/console/devices/terminal_output.h"

namespace qsopad {

class TerminalDevice : public Device {
 public:
  // Sets up the terminal; throws std::runtime_error when it cannot.
  TerminalDevice(std::string printerDestination, std::string baseDir);
  ~TerminalDevice() override;  // restores the terminal

  void present(const Screen& screen, bool cursorVisible) override;
  std::optional<std::string> readKey(std::optional<int64_t> deadlineMs) override;
  std::optional<std::string> pollKey() override;
  int64_t monotonicMs() override;
  WallTime localTime() override;
  void playNotes(const std::vector<Note>& notes) override;
  PrinterPort& printer() override { return printer_; }
  int pendingSignal() override;
  void pause(int64_t ms) override;

  // Restores the terminal now (also done by the destructor).
  void shutdown();

 private:
  std::optional<std::string> getKey(int timeoutMs);
  std::optional<std::string> afterEsc();
  void draw();
  void send(const std::string& bytes);

  void* pad_ = nullptr;  // WINDOW*, kept out of the header
  Screen last_;
  bool cursor_ = false;
  bool haveFrame_ = false;
  bool active_ = false;
  bool xterm_ = false;
  int colors_ = 0;
  std::unique_ptr<TerminalCodes> codes_;
  std::unique_ptr<FrameWriter> frame_;
  int64_t lastPoll_ = -1000;
  HostPrinter printer_;
  AlsaSpeaker speaker_;
  static constexpr int64_t kOneTuneMs = 50;
  int64_t lastBellMs_ = -kOneTuneMs;
};

// Installs the flag-only handlers of SIGINT, SIGTERM, SIGHUP and SIGQUIT and
// ignores SIGPIPE.
void installSignalFlags();
int takeSignalFlag();

}  // namespace qsopad
