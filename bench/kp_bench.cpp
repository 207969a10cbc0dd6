// Every Google Benchmark group with goals, in one program: run it whole, or one group with
// --benchmark_filter='^canvas/'. The goals of each group that ran are checked after the run, and the
// exit code is non-zero when one was missed.

#include "ratio_reporter.h"

int main(int argc, char** argv) {
    return kpbench::runWithRatios(argc, argv, kpbench::registeredGoalsMet);
}
