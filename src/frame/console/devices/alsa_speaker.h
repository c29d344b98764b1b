// Tunes through ALSA's "default" device, loaded at run time so the program
// runs where ALSA is absent. Plays on a worker thread, tunes in order.
#pragma once
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "frame/console/notes.h"

namespace qsopad {

class AlsaSpeaker {
 public:
  AlsaSpeaker();
  ~AlsaSpeaker();
  // False when no sound device opens; the caller rings the bell instead.
  bool available();
  void play(const std::vector<Note>& notes);

  // Square-wave samples of a tune (16-bit, mono) at `rate`.
  static std::vector<short> synthesize(const std::vector<Note>& notes, int rate);

 private:
  void worker();
  bool load();

  std::mutex mu_;
  std::condition_variable cv_;
  std::deque<std::vector<Note>> queue_;
  std::thread thread_;
  bool stop_ = false;
  bool tried_ = false;
  bool ok_ = false;
  void* lib_ = nullptr;
  void* pcm_ = nullptr;
};

}  // namespace qsopad
