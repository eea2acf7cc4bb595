#pragma once
// Shared by the benchmark programs: a console reporter that remembers each
// run's adjusted real time, so main() can print ratios against a baseline
// measured in the same run.

#include <benchmark/benchmark.h>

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
        {
            if (run.error_occurred)
                continue;
            const double time = m_Clock == kProcessorTime ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Iteration)
                m_Times[run.benchmark_name()] = time;
            else if (run.aggregate_name == "median")
                m_Medians[run.run_name.str()] = time;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    /// The run's time per iteration, 0 when it did not run (filtered out).
    double Time(const std::string& name) const
    {
        auto found = m_Times.find(name);
        return found != m_Times.end() ? found->second : 0.0;
    }

    /// The median over the repetitions of a run given Repetitions(n), by the
    /// run's name without the "_median" suffix ("BM_Parse/0/repeats:3"); 0 when
    /// it did not run.
    double Median(const std::string& name) const
    {
        auto found = m_Medians.find(name);
        return found != m_Medians.end() ? found->second : 0.0;
    }

private:
    Clock m_Clock;
    std::map<std::string, double> m_Times;
    std::map<std::string, double> m_Medians;
};

/// value / baseline, 0 when the baseline did not run.
inline double Ratio(double value, double baseline)
{
    return baseline > 0.0 ? value / baseline : 0.0;
}
