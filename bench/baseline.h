// Baselines measured in the same run as the figure they are set against,
// and the way every benchmark here reports: its figure, the baseline, the
// ratio and the goal.
#pragma once
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace qsopad::bench {

// A program run to its end with its standard output in a file (truncated),
// as a shell runs `prog args > file`. It is started by a fresh, small
// launcher (this binary again) that forks it: a program started straight
// from the benchmark would inherit the benchmark's peak resident size,
// which the kernel keeps across exec.
struct Run {
  double seconds = 0;  // from the start to the exit
  long peakRssKb = 0;  // its peak resident size
  int status = -1;     // the exit status, -1 when it did not exit
};
Run runProgram(const std::vector<std::string>& argv, const std::string& stdoutFile);

// `cat FILES > OUT`, in this process: each file read in 128 KiB pieces
// and written on, as cat does. Returns the seconds taken.
// The launcher: `qsopad_bench --launch OUT PROG ARGS...` runs PROG and
// writes "seconds peak-kB status" on its standard output.
inline constexpr const char* kLauncher = "--launch";
int launch(int argc, char** argv);

double readLikeCat(const std::vector<std::string>& files, const std::string& out);

// The floor of a program that reads `input` (when not empty) in 128 KiB
// pieces and writes each output's bytes to its file (made anew) with one
// write and one fdatasync. Returns the seconds taken.
struct Output {
  std::string path;
  const std::string* bytes;
};
double readWriteAndSync(const std::string& input, const std::vector<Output>& outputs);

// The CPU this thread has used, in seconds.
double threadCpuSeconds();

double median(std::vector<double> v);

// Puts `figure` beside `baseline`, with their ratio, on the benchmark's
// line and in its counters, followed by the goal; `unit` names the
// figures' unit (ms, %, bytes/s).
void report(benchmark::State& state, const std::string& figure, double value, const std::string& baseline, double base,
            const std::string& unit, const std::string& goal);

}  // namespace qsopad::bench
