#pragma once
// Shared by the benchmark programs: a console reporter that remembers each
// run's adjusted real time (the median of the repetitions when there are
// several), so main() can print ratios against a baseline measured in the
// same run.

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
    /// The run's time per iteration (the median over repetitions), 0 when it
    /// did not run (filtered out).
    double Time(const std::string& name) const
    {
        auto median = m_Medians.find(name);
        if (median != m_Medians.end())
            return median->second;
        auto found = m_Times.find(name);
        return found != m_Times.end() ? found->second : 0.0;
    }

private:
    Clock m_Clock;
    std::map<std::string, double> m_Times;
    std::map<std::string, double> m_Medians;
};

/// The arguments with "--benchmark_repetitions=<count>" added unless the
/// command line names a count itself; storage keeps the added text.
inline std::vector<char*> WithDefaultRepetitions(int argc, char** argv, int count, std::string& storage)
{
    std::vector<char*> arguments(argv, argv + argc);
    for (char* argument : arguments)
    {
        if (std::string(argument).rfind("--benchmark_repetitions", 0) == 0)
            return arguments;
    }
    storage = "--benchmark_repetitions=" + std::to_string(count);
    arguments.push_back(storage.data());
    return arguments;
}

/// value / baseline, 0 when the baseline did not run.
inline double Ratio(double value, double baseline)
{
    return baseline > 0.0 ? value / baseline : 0.0;
}
