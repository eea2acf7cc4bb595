// The kit's statistics and the failures tests inject; one lock for both,
// since the kit's callers may sit on any thread.

#include "Host/ProceduralKit/KitInternal.h"

#include <pthread.h>

#include <cstdio>
#include <deque>
#include <cstdlib>
#include <mutex>

namespace ProceduralKit
{
namespace
{
// A std::mutex can't be locked twice by one thread, so no function may call another one that locks
// while it holds g_Lock.
std::mutex g_Lock;
Statistics g_Statistics;

/// Per call, the answers of its next calls in order (0: the call runs).
std::map<Call, std::deque<int>> g_Failures;

// Gives an empty string when the name can't be read; WriteStatisticsLine prints an empty name as
// "-" so that the last field is still there.
std::string CurrentThreadName()
{
    char name[32] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof(name)) != 0)
        return std::string();
    return name;
}
} // namespace

// Hands out a copy made under the lock, so the caller reads one consistent set of numbers while
// other threads go on counting.
Statistics GetStatistics()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    return g_Statistics;
}

void ResetStatistics()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    g_Statistics = Statistics();
}

// Adds to what the call already has queued. From an empty queue, InjectFailure(Call::Link, 0, 2)
// and then InjectFailure(Call::Link, 7, 1) let two links run and make the third answer 7. A count
// of 0 or less queues nothing.
void InjectFailure(Call call, int code, int count)
{
    std::lock_guard<std::mutex> lock(g_Lock);
    std::deque<int>& answers = g_Failures[call];
    for (int i = 0; i < count; ++i)
        answers.push_back(code);
}

void ClearInjectedFailures()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    g_Failures.clear();
}

// Uses up one answer per call. A queue that has run empty stays in the map, hence the test for
// empty before front().
int TakeInjectedFailure(Call call)
{
    std::lock_guard<std::mutex> lock(g_Lock);
    auto found = g_Failures.find(call);
    if (found == g_Failures.end() || found->second.empty())
        return 0;
    const int code = found->second.front();
    found->second.pop_front();
    return code;
}

void CountContext()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    ++g_Statistics.contexts;
}

void CountLink()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    ++g_Statistics.links;
}

void CountHandle()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    ++g_Statistics.handles;
}

// A start that computed nothing raises only the start count and leaves the last thread name as it
// was. The name is fetched before the lock is taken, to keep that call out of the locked part.
void CountStart(bool computed, size_t outputs)
{
    const std::string thread = computed ? CurrentThreadName() : std::string();
    std::lock_guard<std::mutex> lock(g_Lock);
    ++g_Statistics.starts;
    if (!computed)
        return;
    ++g_Statistics.computations;
    g_Statistics.outputsComputed += outputs;
    g_Statistics.lastComputationThread = thread;
}

void CountInputImageLock()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    ++g_Statistics.inputImageLocks;
}

void CountBudgetRaise()
{
    std::lock_guard<std::mutex> lock(g_Lock);
    ++g_Statistics.budgetRaises;
}

std::string GetStatisticsFilePath()
{
    const char* path = std::getenv("VELTO_PROCEDURAL_KIT_STATS");
    return path != nullptr ? std::string(path) : std::string();
}

// Does nothing when the variable is unset or empty, or when the file can't be opened. It works
// from a copy, so g_Lock isn't held during file output.
void WriteStatisticsLine()
{
    const std::string path = GetStatisticsFilePath();
    if (path.empty())
        return;
    const Statistics s = GetStatistics();
    // Appended, so that runs of one test over one file add up line by line.
    FILE* file = std::fopen(path.c_str(), "a");
    if (file == nullptr)
        return;
    std::fprintf(file, "contexts %llu links %llu handles %llu starts %llu computations %llu outputs %llu thread %s\n",
                 static_cast<unsigned long long>(s.contexts), static_cast<unsigned long long>(s.links),
                 static_cast<unsigned long long>(s.handles), static_cast<unsigned long long>(s.starts),
                 static_cast<unsigned long long>(s.computations), static_cast<unsigned long long>(s.outputsComputed),
                 s.lastComputationThread.empty() ? "-" : s.lastComputationThread.c_str());
    std::fclose(file);
}
} // namespace ProceduralKit
