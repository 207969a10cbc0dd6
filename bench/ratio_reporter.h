#pragma once

// What every benchmark with a goal shares: a reporter that keeps the times and prints the ratios against
// a baseline measured in the same run, and a main that exits non-zero on a missed goal. The benchmarks
// live in one program (kp_bench), each group named "group/BM_..." with its goals registered beside it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kpbench {

// Prints as usual and keeps each benchmark's times for the ratios: the median when repetitions are
// asked for, else the one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double real = 0;
        double cpu = 0;
    };
    std::map<std::string, Times> times;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type == Run::RT_Iteration || median) && !run.error_occurred)
                times[run.run_name.str()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints what / base and whether it is within goal; false when it is not. Work that uses only the
    // processor is compared by processor time, which keeps other programs on a shared machine out of
    // the ratio; work that waits for the disk by wall time. Both benchmarks must share a time unit.
    bool ratio(const char* what, const char* base, double goal, bool wall = false) const {
        const auto a = times.find(what), b = times.find(base);
        if (a == times.end() || b == times.end())
            return true;
        const double x = wall ? a->second.real : a->second.cpu, y = wall ? b->second.real : b->second.cpu;
        if (y <= 0)
            return true;
        const bool met = x / y <= goal;
        std::printf("%-22s / %-20s = %5.2f (%s time; goal: at most %.0f) %s\n", what, base, x / y,
                    wall ? "wall" : "cpu", goal, met ? "met" : "MISSED");
        return met;
    }

    // Whether any benchmark whose name starts with prefix ran.
    bool ran(std::string_view prefix) const {
        const auto first = times.lower_bound(std::string(prefix));
        return first != times.end() && std::string_view(first->first).substr(0, prefix.size()) == prefix;
    }
};

// One group's goals, checked after the run: true when every goal was met.
using GoalCheck = bool (*)(const RatioReporter&);

struct Goals {
    const char* group; // the prefix of the group's benchmark names, "canvas/"
    GoalCheck check;
};

inline std::vector<Goals>& registeredGoals() {
    static std::vector<Goals> goals;
    return goals;
}

// Registers a group's goals from its own file: static const kpbench::GoalsOf goals("canvas/", ...).
struct GoalsOf {
    GoalsOf(const char* group, GoalCheck check) { registeredGoals().push_back({group, check}); }
};

// Checks the goals of every group that ran, so a filtered run checks only its own.
inline bool registeredGoalsMet(const RatioReporter& reporter) {
    bool met = true;
    for (const Goals& goals : registeredGoals())
        if (reporter.ran(goals.group))
            met = goals.check(reporter) && met;
    return met;
}

// Runs the benchmarks asked for, then prints the ratios: ratios(reporter) returns whether every goal
// was met, and the exit code says so too.
template <typename Ratios> int runWithRatios(int argc, char** argv, Ratios ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    return ratios(reporter) ? 0 : 1;
}

} // namespace kpbench
