// Cost of the job scheduler: an empty job amortised over a large group, and
// the time from opening a small group to FinishGroup returning. Baselines from
// the same run: the same jobs called inline on one thread, and the same jobs
// spread over eight std::threads started and joined for each batch. The
// processor time is the whole process's, so the workers' share counts.

#include "Runtime/core/threads/JobScheduler.h"

#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int kWorkers = 8;
// Large enough to spread the cost of opening and finishing a group thinly over its jobs; the small
// batch, one job per worker, leaves that cost dominant.
constexpr int kLargeBatch = 8192;
constexpr int kSmallBatch = 8;

uint32_t EmptyJob(void* data)
{
    // Keeps the otherwise empty body from being optimised away.
    benchmark::DoNotOptimize(data);
    return 0;
}

// Built on first use and shared by both batch sizes, so its setup is not repeated for each batch,
// unlike the threads in RunOnFreshThreads.
JobScheduler& Scheduler()
{
    static JobScheduler scheduler(kWorkers, 16, -1);
    return scheduler;
}

// The calling thread opens the group for exactly the number of jobs it then queues, and
// FinishGroup ends the measured span.
void RunOnScheduler(int jobs)
{
    JobScheduler& scheduler = Scheduler();
    JobGroupID group = scheduler.OpenGroup(jobs);
    for (int i = 0; i < jobs; ++i)
        scheduler.QueueJob(group, EmptyJob, nullptr, nullptr);
    scheduler.FinishGroup(group);
}

// Jobs are claimed from a shared counter instead of being divided up front, so a thread that
// starts early may run several and a late one none.
void RunOnFreshThreads(int jobs)
{
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    threads.reserve(kWorkers);
    for (int t = 0; t < kWorkers; ++t)
        threads.emplace_back([&] {
            // fetch_add returns the old value, so each index below jobs is claimed once. Every
            // thread also draws one value past the end in order to stop: with 8 jobs and 8 threads
            // the counter finishes at 16.
            while (next.fetch_add(1) < jobs)
                EmptyJob(nullptr);
        });
    // Joining is also what keeps the by-reference captures of next and jobs valid, as both die
    // when this function returns.
    for (std::thread& thread : threads)
        thread.join();
}

void RunInline(int jobs)
{
    JobFunction function = EmptyJob;
    // Hides the pointer's target from the compiler, so the loop makes a real indirect call per job
    // instead of inlining EmptyJob.
    benchmark::DoNotOptimize(function);
    for (int i = 0; i < jobs; ++i)
        function(nullptr);
}

void BM_EmptyJobs_Scheduler(benchmark::State& state)
{
    for (auto _ : state)
        RunOnScheduler(static_cast<int>(state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_EmptyJobs_FreshThreads(benchmark::State& state)
{
    for (auto _ : state)
        RunOnFreshThreads(static_cast<int>(state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_EmptyJobs_Inline(benchmark::State& state)
{
    for (auto _ : state)
        RunInline(static_cast<int>(state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// All three variants are registered with the same arguments and options, so main can look them up
// with one suffix per batch size.
BENCHMARK(BM_EmptyJobs_Scheduler)
    ->Arg(kLargeBatch)
    ->Arg(kSmallBatch)
    ->Unit(benchmark::kNanosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_EmptyJobs_FreshThreads)
    ->Arg(kLargeBatch)
    ->Arg(kSmallBatch)
    ->Unit(benchmark::kNanosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_EmptyJobs_Inline)
    ->Arg(kLargeBatch)
    ->Arg(kSmallBatch)
    ->Unit(benchmark::kNanosecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Follows the order in which the library builds names: argument, process_time, real_time, as
    // in "/8192/process_time/real_time".
    const std::string large = "/" + std::to_string(kLargeBatch) + "/process_time/real_time";
    const std::string small = "/" + std::to_string(kSmallBatch) + "/process_time/real_time";
    // An iteration is a whole batch, so the large runs are divided by the batch size: 4,096,000 ns
    // for 8,192 jobs is 500 ns per job. The small runs below stay undivided, because there the
    // time of the whole group is the result.
    double schedulerJob = reporter.Time("BM_EmptyJobs_Scheduler" + large) / kLargeBatch;
    double inlineJob = reporter.Time("BM_EmptyJobs_Inline" + large) / kLargeBatch;
    double freshJob = reporter.Time("BM_EmptyJobs_FreshThreads" + large) / kLargeBatch;
    double schedulerGroup = reporter.Time("BM_EmptyJobs_Scheduler" + small);
    double freshGroup = reporter.Time("BM_EmptyJobs_FreshThreads" + small);
    double inlineGroup = reporter.Time("BM_EmptyJobs_Inline" + small);
    if (schedulerJob <= 0.0)
        return 0;  // filtered out

    std::printf("empty job on %d workers: %.1f ns amortised (inline %.2f ns, fresh threads %.1f ns)\n", kWorkers,
                schedulerJob, inlineJob, freshJob);
    std::printf("group of %d jobs, open to finish: %.0f ns (inline %.0f ns, fresh threads %.0f ns)\n", kSmallBatch,
                schedulerGroup, inlineGroup, freshGroup);
    // Times are in nanoseconds, so dividing by 1,000 sets them against the 1 us goal; 500 ns
    // prints 0.50. Goals are printed for the reader and do not change the exit status.
    std::printf("ratio job_vs_1us_goal: %.2f (goal <= 1.00: at most 1 us per empty job with %d workers)\n",
                schedulerJob / 1000.0, kWorkers);
    std::printf("ratio job_vs_inline: %.2f (goal: informative, the overhead per job)\n",
                Ratio(schedulerJob, inlineJob));
    // Informative: one thread queues every job here, while fresh threads only share a counter.
    std::printf("ratio job_vs_fresh_threads: %.2f (goal: informative)\n", Ratio(schedulerJob, freshJob));
    std::printf("ratio group_finish_vs_fresh_threads: %.2f (goal < 1.00)\n", Ratio(schedulerGroup, freshGroup));
    return 0;
}
