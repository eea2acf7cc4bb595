// The walking skeleton measured from outside, as a user runs it: the player
// headless on the Data folder the build made.
//
//   - Start-up: from main to the first loop step, as the player reports it
//     (best and median of five runs; goal under 1 s).
//   - Memory: the peak resident memory of the skeleton run (the demo until
//     its script quits) against the floor program, which only starts the
//     same scripting runtime and an EGL context; the difference is the
//     engine's own share (goal under 20 MB).
//   - Leaks per frame: the memory overview of every allocator at the end of
//     a 1,000-step and a 10,000-step run; an allocator whose use grew with
//     the steps is reported and fails the program.
//
//   bench_skeleton_run [--benchmark_* options are ignored]

#include "Classes/tests/ProcessRun.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
using ShellTests::RunProgram;
using ShellTests::RunResult;

/// A fresh sandbox folder per run, removed with the bench's folder.
class Scratch
{
public:
    Scratch()
    {
        char pattern[] = "/tmp/velto-skeleton-bench-XXXXXX";
        if (const char* made = mkdtemp(pattern))
            m_Folder = made;
    }
    ~Scratch()
    {
        std::error_code ignored;
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder, ignored);
    }
    std::string Sandbox() { return "VELTO_SANDBOX_ROOT=" + m_Folder + "/sandbox" + std::to_string(m_Count++); }
    bool Valid() const { return !m_Folder.empty(); }

private:
    std::string m_Folder;
    int m_Count = 0;
};

RunResult RunPlayer(Scratch& scratch, std::vector<std::string> options, std::vector<std::string> environment = {})
{
    std::vector<std::string> arguments = {VELTO_PLAYER, "-headless", "-datafolder", VELTO_DATA_DIR};
    arguments.insert(arguments.end(), options.begin(), options.end());
    environment.push_back(scratch.Sandbox());
    return RunProgram(arguments, environment);
}

bool Report(const RunResult& run, const char* what)
{
    if (run.exitCode == 0)
        return true;
    std::printf("%s: exit code %d\n%s\n", what, run.exitCode, run.output.c_str());
    return false;
}

/// "player: first loop step after N s"; negative when missing.
double FirstLoopStepSeconds(const std::string& output)
{
    const size_t at = output.find("player: first loop step after ");
    double seconds = -1.0;
    if (at == std::string::npos || std::sscanf(output.c_str() + at, "player: first loop step after %lf", &seconds) != 1)
        return -1.0;
    return seconds;
}

/// Allocator name -> bytes in use, from the memory overview's lines
/// "[ NAME ] used: NB | peak: ...".
std::map<std::string, size_t> AllocatorUse(const std::string& output)
{
    std::map<std::string, size_t> use;
    for (size_t at = output.find("\n[ "); at != std::string::npos; at = output.find("\n[ ", at + 1))
    {
        const size_t nameEnd = output.find(" ] used: ", at);
        if (nameEnd == std::string::npos)
            break;
        unsigned long long bytes = 0;
        if (std::sscanf(output.c_str() + nameEnd, " ] used: %lluB", &bytes) == 1)
            use[output.substr(at + 3, nameEnd - at - 3)] = static_cast<size_t>(bytes);
    }
    return use;
}

bool MeasureStartUp(Scratch& scratch)
{
    std::vector<double> times;
    for (int i = 0; i < 5; ++i)
    {
        const RunResult run = RunPlayer(scratch, {"-frames", "1"});
        if (!Report(run, "start-up run"))
            return false;
        const double seconds = FirstLoopStepSeconds(run.output);
        if (seconds < 0.0)
        {
            std::printf("start-up run: no first-loop-step line\n%s\n", run.output.c_str());
            return false;
        }
        times.push_back(seconds);
    }
    std::sort(times.begin(), times.end());
    std::printf("start-up to the first loop step, headless: best %.3f s, median %.3f s (goal under 1 s)%s\n",
                times.front(), times[times.size() / 2], times[times.size() / 2] < 1.0 ? "" : "  ** OVER THE GOAL **");
    std::printf("ratio skeleton_startup_median_over_goal %.3f\n", times[times.size() / 2] / 1.0);
    return true;
}

bool MeasurePeakMemory(Scratch& scratch)
{
    // The demo quits by itself: the whole skeleton, start-up to exit.
    const RunResult player = RunPlayer(scratch, {"-frames", "100000"});
    const RunResult floor = RunProgram({VELTO_FLOOR_PROGRAM, VELTO_DATA_DIR}, {scratch.Sandbox()});
    const RunResult floorWithFrame =
        RunProgram({VELTO_FLOOR_PROGRAM, VELTO_DATA_DIR, "--draw-frame"}, {scratch.Sandbox()});
    if (!Report(player, "skeleton run") || !Report(floor, "floor program") ||
        !Report(floorWithFrame, "floor program drawing a frame"))
        return false;
    const double playerMiB = player.peakResidentKiB / 1024.0;
    const double floorMiB = floor.peakResidentKiB / 1024.0;
    const double share = playerMiB - floorMiB;
    std::printf("peak resident memory: skeleton run %.1f MB, floor (runtime and EGL context only) %.1f MB\n",
                playerMiB, floorMiB);
    std::printf("the engine's share above the floor: %.1f MB (goal under 20 MB)%s\n", share,
                share < 20.0 ? "" : "  ** OVER THE GOAL **");
    // Most of the difference is the GL library's code generator, paged in by
    // the first frame drawn; the second floor shows the engine without it.
    const double frameFloorMiB = floorWithFrame.peakResidentKiB / 1024.0;
    std::printf("with one frame drawn the floor is %.1f MB: the engine's share above it %.1f MB\n", frameFloorMiB,
                playerMiB - frameFloorMiB);
    std::printf("ratio skeleton_peak_rss_over_floor %.3f\n", floorMiB > 0.0 ? playerMiB / floorMiB : 0.0);
    return true;
}

bool CheckNoGrowthPerFrame(Scratch& scratch)
{
    // The demo must not quit on its own before the longer run ends.
    const std::vector<std::string> keepRunning = {"VELTO_DEMO_QUIT_AFTER=1000000"};
    const RunResult shorter = RunPlayer(scratch, {"-frames", "1000", "-memoryoverview"}, keepRunning);
    const RunResult longer = RunPlayer(scratch, {"-frames", "10000", "-memoryoverview"}, keepRunning);
    if (!Report(shorter, "1,000-step run") || !Report(longer, "10,000-step run"))
        return false;
    const std::map<std::string, size_t> before = AllocatorUse(shorter.output);
    const std::map<std::string, size_t> after = AllocatorUse(longer.output);
    if (before.empty() || after.empty())
    {
        std::printf("no memory overview in the runs' output\n%s\n", longer.output.c_str());
        return false;
    }
    std::printf("memory overview at quit (bytes in use after 1,000 and 10,000 loop steps):\n");
    bool steady = true;
    for (const auto& [name, bytes] : after)
    {
        const std::map<std::string, size_t>::const_iterator earlier = before.find(name);
        const size_t was = earlier != before.end() ? earlier->second : 0;
        std::printf("  [ %s ] %zu B, %zu B\n", name.c_str(), was, bytes);
        if (bytes > was)
        {
            std::printf("GROWING: [ %s ] %zu B after 1,000 steps, %zu B after 10,000 (+%zu B)\n", name.c_str(), was,
                        bytes, bytes - was);
            steady = false;
        }
    }
    std::printf("memory per frame over 10,000 steps: %s\n", steady ? "no allocator grows" : "** GROWS **");
    return steady;
}
} // namespace

int main()
{
    Scratch scratch;
    if (!scratch.Valid())
        return 1;
    bool ok = MeasureStartUp(scratch);
    ok = MeasurePeakMemory(scratch) && ok;
    ok = CheckNoGrowthPerFrame(scratch) && ok;
    return ok ? 0 : 1;
}
