/*
 * Turns tunes into square-wave samples and writes them to ALSA's default playback device from a
 * worker thread. The first availability check loads the library, opens the device and starts that
 * thread; later checks reuse the result. Playing a tune only queues it and wakes the worker. One
 * mutex guards the queue and the stop flag, and the worker synthesizes and writes outside it, so
 * queueing never waits for sound.
 */
#include "frame/console/devices/alsa_speaker.h"

#include <dlfcn.h>

#include <cmath>

namespace qsopad {
namespace {

constexpr int kRate = 44100;
// The few ALSA entry points used, with their C signatures.
using OpenFn = int (*)(void**, const char*, int, int);
using SetParamsFn = int (*)(void*, int, int, unsigned, unsigned, int, unsigned);
using WriteFn = long (*)(void*, const void*, unsigned long);
using RecoverFn = int (*)(void*, int, int);
using DrainFn = int (*)(void*);
using CloseFn = int (*)(void*);
using ErrorHandlerFn = int (*)(void*);

constexpr int kStreamPlayback = 0;
constexpr int kFormatS16LE = 2;
constexpr int kAccessRwInterleaved = 3;

struct Alsa {
  OpenFn open = nullptr;
  SetParamsFn setParams = nullptr;
  WriteFn write = nullptr;
  RecoverFn recover = nullptr;
  DrainFn drain = nullptr;
  CloseFn close = nullptr;
} alsa;

void silentErrors(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

AlsaSpeaker::AlsaSpeaker() = default;

// The worker looks at the flag only between tunes, so the join waits for the tune being played,
// and tunes still queued are dropped. The device is closed after the join because the worker
// writes to it until then.
AlsaSpeaker::~AlsaSpeaker() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stop_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
  if (pcm_ && alsa.close) alsa.close(pcm_);
}

bool AlsaSpeaker::load() {
  lib_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!lib_) return false;
  alsa.open = reinterpret_cast<OpenFn>(dlsym(lib_, "snd_pcm_open"));
  alsa.setParams = reinterpret_cast<SetParamsFn>(dlsym(lib_, "snd_pcm_set_params"));
  alsa.write = reinterpret_cast<WriteFn>(dlsym(lib_, "snd_pcm_writei"));
  alsa.recover = reinterpret_cast<RecoverFn>(dlsym(lib_, "snd_pcm_recover"));
  alsa.drain = reinterpret_cast<DrainFn>(dlsym(lib_, "snd_pcm_drain"));
  alsa.close = reinterpret_cast<CloseFn>(dlsym(lib_, "snd_pcm_close"));
  // Left out of the check below: sound works without this entry point.
  auto setHandler = reinterpret_cast<int (*)(void*)>(dlsym(lib_, "snd_lib_error_set_handler"));
  if (!alsa.open || !alsa.setParams || !alsa.write || !alsa.recover || !alsa.drain || !alsa.close)
    return false;
  // ALSA's own messages would land in the middle of the screen.
  if (setHandler) setHandler(reinterpret_cast<void*>(&silentErrors));
  if (alsa.open(&pcm_, "default", kStreamPlayback, 0) < 0) {
    pcm_ = nullptr;
    return false;
  }
  if (alsa.setParams(pcm_, kFormatS16LE, kAccessRwInterleaved, 1, kRate, 1, 100000) < 0) {
    alsa.close(pcm_);
    pcm_ = nullptr;
    return false;
  }
  return true;
}

bool AlsaSpeaker::available() {
  if (!tried_) {
    // Set before loading, so a failed attempt is not repeated for each tune.
    tried_ = true;
    ok_ = load();
    if (ok_) thread_ = std::thread([this] { worker(); });
  }
  return ok_;
}

void AlsaSpeaker::play(const std::vector<Note>& notes) {
  if (!available()) return;
  {
    std::lock_guard<std::mutex> lock(mu_);
    queue_.push_back(notes);
  }
  cv_.notify_all();
}

std::vector<short> AlsaSpeaker::synthesize(const std::vector<Note>& notes, int rate) {
  std::vector<short> out;
  for (const Note& n : notes) {
    // At 44100 samples a second, a 250 ms note gives 250 * 44100 / 1000 = 11025 samples.
    const long count = static_cast<long>(n.ms) * rate / 1000;
    for (long i = 0; i < count; ++i) {
      short v = 0;
      // The fraction is the position within one wave period: high in the first half, low in the
      // second. A note without a frequency keeps its length as silence.
      if (n.hz > 0) v = std::fmod(i * n.hz / rate, 1.0) < 0.5 ? 6000 : -6000;
      out.push_back(v);
    }
  }
  return out;
}

void AlsaSpeaker::worker() {
  for (;;) {
    std::vector<Note> tune;
    {
      std::unique_lock<std::mutex> lock(mu_);
      cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (stop_) return;
      tune = std::move(queue_.front());
      queue_.pop_front();
    }
    const auto samples = synthesize(tune, kRate);
    size_t done = 0;
    while (done < samples.size()) {
      // ALSA counts frames; with one channel a frame is one sample, so the result advances `done`
      // directly, also after a partial write.
      long n = alsa.write(pcm_, samples.data() + done, samples.size() - done);
      if (n < 0) {
        // After a successful recovery the same samples are tried again; otherwise the rest of this
        // tune is given up.
        if (alsa.recover(pcm_, static_cast<int>(n), 1) < 0) break;
        continue;
      }
      done += static_cast<size_t>(n);
    }
    alsa.drain(pcm_);
    // drain stops the stream; set it up again for the next tune
    alsa.setParams(pcm_, kFormatS16LE, kAccessRwInterleaved, 1, kRate, 1, 100000);
  }
}

}  // namespace qsopad
