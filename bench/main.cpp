// One main for every benchmark of bench/; also the small launcher that
// runs a program for runProgram (see baseline.h).
#include <benchmark/benchmark.h>

#include <cstring>

#include "baseline.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], qsopad::bench::kLauncher) == 0) return qsopad::bench::launch(argc - 2, argv + 2);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
