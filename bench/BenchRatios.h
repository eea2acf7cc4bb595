#pragma once
// Shared by the benchmark programs: a console reporter that remembers each
// run's adjusted time, so main() can print ratios against a baseline measured
// in the same run; with repetitions, the median of them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    enum Clock
    {
        kRealTime,
        /// Processor time, for runs whose wall time is dominated by sleeps.
        kProcessorTime,
    };
    explicit RecordingReporter(Clock clock = kRealTime) : m_Clock(clock) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                m_Times[run.benchmark_name()].push_back(m_Clock == kProcessorTime ? run.GetAdjustedCPUTime()
                                                                                  : run.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    /// The run's time per iteration (the median over repetitions), 0 when it
    /// did not run (filtered out).
    double Time(const std::string& name) const
    {
        auto found = m_Times.find(name);
        if (found == m_Times.end() || found->second.empty())
            return 0.0;
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        const size_t middle = times.size() / 2;
        return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
    }

private:
    Clock m_Clock;
    std::map<std::string, std::vector<double>> m_Times;
};

/// value / baseline, 0 when the baseline did not run.
inline double Ratio(double value, double baseline)
{
    return baseline > 0.0 ? value / baseline : 0.0;
}
