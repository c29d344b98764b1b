// A thread for a piece of work beside the one that waits for keys and
// signals: the signals the program traps are blocked in it, so that each
// reaches, and wakes, the thread that waits for it.
#pragma once
#include <pthread.h>

#include <csignal>
#include <thread>
#include <utility>

namespace qsopad {

template <class Work>
std::thread workerThread(Work&& work) {
  return std::thread([work = std::forward<Work>(work)]() mutable {
    sigset_t traps;
    sigemptyset(&traps);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGCHLD, SIGALRM}) sigaddset(&traps, s);
    pthread_sigmask(SIG_BLOCK, &traps, nullptr);
    work();
  });
}

}  // namespace qsopad
