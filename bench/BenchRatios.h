#pragma once
// Shared by the benchmark programs: the command line with this project's
// defaults, and a console reporter that remembers each run's processor and
// wall time, so main() can print ratios against a baseline measured in the
// same run.
//
// Every figure is processor time: on a machine shared with builds, wall
// time swings with whatever else runs, while the processor time a run used
// stays put. Each benchmark runs three times (unless the program or the
// command line says otherwise) and its figure is the median of its runs; the
// median wall time is printed beside it, informative.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

/// The median of the values; 0 for none.
inline double MedianOf(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

/// value / baseline, 0 when the baseline did not run.
inline double Ratio(double value, double baseline)
{
    return baseline > 0.0 ? value / baseline : 0.0;
}

/// The one line of a result that tools/run-benchmarks gathers into its
/// table: "ratio NAME: RATIO (figure F UNIT, baseline B UNIT; goal GOAL)".
inline void PrintRatio(const std::string& name, double figure, double baseline, const char* unit, const char* goal)
{
    std::printf("ratio %s: %.3g (figure %.4g %s, baseline %.4g %s; goal %s)\n", name.c_str(), Ratio(figure, baseline),
                figure, unit, baseline, unit, goal);
}

/// The repetitions every benchmark runs unless the command line sets them.
constexpr int kBenchRepetitions = 3;

/// The extra flags of a ratio whose two sides swing with a loaded machine:
/// many short repetitions of each, in random order, so both sides run under
/// the same load and their medians settle (three long runs apart did not).
inline std::vector<std::string> InterleavedShortRepetitions()
{
    return {"--benchmark_enable_random_interleaving=true", "--benchmark_repetitions=11", "--benchmark_min_time=0.1"};
}

/// benchmark::Initialize over the command line with three repetitions (or
/// the extra flags' count) and the extra flags ("--benchmark_name=value")
/// added where the command line does not set them. False (reported) on a
/// flag the library does not know.
inline bool InitializeBenchmarks(int argc, char** argv, std::vector<std::string> defaults = {})
{
    const std::string repetitions = "--benchmark_repetitions=";
    if (std::none_of(defaults.begin(), defaults.end(),
                     [&](const std::string& flag) { return flag.compare(0, repetitions.size(), repetitions) == 0; }))
        defaults.insert(defaults.begin(), repetitions + std::to_string(kBenchRepetitions));
    // The library keeps pointers into the arguments for the whole run.
    static std::vector<std::string> added;
    static std::vector<char*> arguments;
    arguments.assign(argv, argv + argc);
    for (const std::string& flag : defaults)
    {
        const size_t nameLength = flag.find('=');
        bool given = false;
        for (int i = 1; i < argc; ++i)
            given |= std::strncmp(argv[i], flag.c_str(), nameLength) == 0 && argv[i][nameLength] == '=';
        if (!given)
            added.push_back(flag);
    }
    for (std::string& flag : added)
        arguments.push_back(flag.data());
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    return !benchmark::ReportUnrecognizedArguments(count, arguments.data());
}

class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            if (run.error_occurred || run.run_type != Run::RT_Iteration)
                continue;
            Times& times = m_Times[run.benchmark_name()];
            times.processor.push_back(run.GetAdjustedCPUTime());
            times.wall.push_back(run.GetAdjustedRealTime());
            times.unit = benchmark::GetTimeUnitString(run.time_unit);
            if (std::find(m_Order.begin(), m_Order.end(), run.benchmark_name()) == m_Order.end())
                m_Order.push_back(run.benchmark_name());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    /// After the last run: every benchmark's medians, one line each.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const std::string& name : m_Order)
        {
            const Times& times = m_Times[name];
            std::printf("median of %zu: %s processor %.2f %s, wall %.2f %s\n", times.processor.size(), name.c_str(),
                        MedianOf(times.processor), times.unit, MedianOf(times.wall), times.unit);
        }
    }

    /// The run's processor time per iteration, the median over its
    /// repetitions; 0 when it did not run (filtered out).
    double Time(const std::string& name) const { return Median(name, &Times::processor); }
    /// The same in wall time, informative.
    double WallTime(const std::string& name) const { return Median(name, &Times::wall); }
    /// The unit of its times ("us", "ms"); empty when it did not run.
    const char* Unit(const std::string& name) const
    {
        auto found = m_Times.find(name);
        return found == m_Times.end() ? "" : found->second.unit;
    }

private:
    struct Times
    {
        std::vector<double> processor;
        std::vector<double> wall;
        const char* unit = "";
    };

    double Median(const std::string& name, std::vector<double> Times::*which) const
    {
        auto found = m_Times.find(name);
        return found == m_Times.end() ? 0.0 : MedianOf(found->second.*which);
    }

    std::map<std::string, Times> m_Times;
    std::vector<std::string> m_Order;
};
