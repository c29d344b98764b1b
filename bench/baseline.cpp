/*
 * Runs programs and plain file work under a steady clock to give benchmarks their baselines, and
 * formats the results. runProgram starts this same binary again as a launcher; launch, in that
 * second process, forks the program, measures it and prints one line, which comes back through a
 * pipe and is parsed into a Run. The two must agree on the argument order and on that line's
 * format. The other functions work inside the calling process.
 */
#include "baseline.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

extern char** environ;

namespace qsopad::bench {

Run runProgram(const std::vector<std::string>& argv, const std::string& stdoutFile) {
  Run run;
  int report[2];
  if (pipe(report) != 0) return run;
  std::vector<std::string> launcher = {"/proc/self/exe", kLauncher, stdoutFile};
  launcher.insert(launcher.end(), argv.begin(), argv.end());
  std::vector<char*> args;
  for (const std::string& a : launcher) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, report[1], 1);
  posix_spawn_file_actions_addclose(&fa, report[0]);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, "/proc/self/exe", &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // The parent's copy of the write end must go before the read loop, which would otherwise never
  // see end of file.
  close(report[1]);
  if (rc == 0) {
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(report[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    waitpid(pid, nullptr, 0);
    // If the launcher printed nothing, no field is assigned and run keeps its defaults, status -1
    // included.
    std::sscanf(text.c_str(), "%lf %ld %d", &run.seconds, &run.peakRssKb, &run.status);
  }
  close(report[0]);
  return run;
}

// argv[0] is the output file and argv[1] the program, so the binary's name and the launcher flag
// must already be stripped.
int launch(int argc, char** argv) {
  if (argc < 2) return 2;
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = ::open(argv[0], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(out, 1);
    dup2(null, 2);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  int status = 0;
  rusage use{};
  wait4(pid, &status, 0, &use);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // A program killed by a signal reports -1, one that could not be executed 127.
  std::printf("%.9f %ld %d\n", seconds, use.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return 0;
}

double readLikeCat(const std::vector<std::string>& files, const std::string& out) {
  const auto t0 = std::chrono::steady_clock::now();
  const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | (out == "/dev/null" ? 0 : O_TRUNC) | O_CLOEXEC, 0644);
  std::vector<char> buf(128 * 1024);
  for (const std::string& f : files) {
    const int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
    for (ssize_t n; (n = ::read(fd, buf.data(), buf.size())) > 0;)
      (void)!::write(o, buf.data(), static_cast<size_t>(n));
    ::close(fd);
  }
  ::close(o);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double readWriteAndSync(const std::string& input, const std::vector<Output>& outputs) {
  const auto t0 = std::chrono::steady_clock::now();
  if (!input.empty()) {
    std::vector<char> buf(128 * 1024);
    const int fd = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
    while (::read(fd, buf.data(), buf.size()) > 0) {
    }
    ::close(fd);
  }
  // Unlinking first makes each write fill a new file; that cost is inside the time.
  for (const Output& o : outputs) {
    ::unlink(o.path.c_str());
    const int fd = ::open(o.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    (void)!::write(fd, o.bytes->data(), o.bytes->size());
    (void)!::fdatasync(fd);
    ::close(fd);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Sorts its own copy. An even count gives the upper of the middle two: {1, 2, 3, 4} yields v[2],
// which is 3.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void report(benchmark::State& state, const std::string& figure, double value, const std::string& baseline, double base,
            const std::string& unit, const std::string& goal) {
  state.counters[figure] = value;
  state.counters[baseline] = base;
  // A zero baseline gives ratio 0 instead of a division by zero.
  const double ratio = base > 0 ? value / base : 0;
  state.counters["ratio"] = ratio;
  char label[200];
  // A long goal is cut at 199 characters; the counters are unaffected.
  std::snprintf(label, sizeof label, "%s %.4g %s, %s %.4g %s: %.2fx; goal %s", figure.c_str(), value, unit.c_str(),
                baseline.c_str(), base, unit.c_str(), ratio, goal.c_str());
  state.SetLabel(label);
}

}  // namespace qsopad::bench
