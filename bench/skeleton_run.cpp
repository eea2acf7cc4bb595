// The walking skeleton measured from outside, as a user runs it: the player
// headless on the Data folder the build made.
//
//   - Start-up: from main to the first loop step, as the player reports it:
//     the processor time the process used until then (its libraries'
//     loading before main included; goal at most 0.3 s), the wall time
//     beside it. The median of three runs. Beside it the floor's: the same
//     scripting runtime, the EGL display and the GL work of a recorded run
//     up to its first frame's present, replayed without the engine.
//   - The game's title frame: the same first loop step of the player on
//     the game's Data folder (-batchmode, as a phone starts it), its
//     processor time from start against the goal of 0.3 s, the median of
//     three runs.
//   - Memory: the peak resident memory of the skeleton run (the demo until
//     its script quits) against the floor program drawing the same
//     triangles over the same frames on the same scripting runtime and EGL
//     display, with one program and one buffer: none of the engine's code
//     and none of its GL objects. The difference is the engine's own share
//     (goal at most 16 MB), each MB of it set against the peaks the run's
//     memory overview gives per allocator. One run of the player is
//     recorded at the GL library's boundary (the GL recorder, loaded with
//     LD_PRELOAD), and the floor's replay of it counts the triangles and
//     frames; the replay's memory (the engine's GL work without the engine,
//     its own buffers taken off) is printed beside, with what the engine's
//     GL objects cost, informative. The median of three runs of each; the
//     floors drawing only a cleared surface and only starting the runtime
//     and the display are printed beside it, informative.
//   - The game's memory: the peak resident memory of the player on the
//     game's title frame and on the whole game's scenario to the end of the
//     race's ride, each against the floor replaying that run's GL work (its
//     textures, buffers, programs and draws on an empty domain and the same
//     display), less the replay's own buffers; goal at most 16 MB each. The
//     median of three runs of each.
//   - Every peak is split by mapping (the program's code and statics, the
//     compiled images, the assemblies, the runtime, the driver's libraries,
//     the heap and anonymous memory), the player's beside the floor's, by
//     the memory split loaded into both (bench/MemorySplit.cpp).
//   - Leaks per frame: the memory overview of every allocator at the end of
//     a 1,000-step, a 10,000-step and a 20,000-step run; an allocator whose
//     use grew by more than 4 KB over both stretches (what the pools hold at
//     the quit varies by that much, and a rare peak may raise it once) is
//     reported and fails the program.
//
//   bench_skeleton_run [--benchmark_* options are ignored]

#include "Classes/tests/ProcessRun.h"
#include "bench/BenchRatios.h"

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
    const std::string& Folder() const { return m_Folder; }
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

constexpr int kRuns = 3;
/// Bytes an allocator's use at the quit may differ by between runs of different lengths without growing.
constexpr size_t kGrowthMargin = 4096;

/// "player: first loop step after N s (processor time P s)"; false when missing.
bool FirstLoopStepSeconds(const std::string& output, double& wall, double& processor)
{
    const size_t at = output.find("player: first loop step after ");
    return at != std::string::npos &&
           std::sscanf(output.c_str() + at, "player: first loop step after %lf s (processor time %lf s)", &wall,
                       &processor) == 2;
}

/// Appends a player run's first-loop-step figures; false (said) when the run
/// failed or printed none.
bool AddFirstLoopStep(const RunResult& run, const char* what, std::vector<double>& walls,
                      std::vector<double>& processors)
{
    if (!Report(run, what))
        return false;
    double wall = 0.0;
    double processor = 0.0;
    if (!FirstLoopStepSeconds(run.output, wall, processor))
    {
        std::printf("%s: no first-loop-step line\n%s\n", what, run.output.c_str());
        return false;
    }
    walls.push_back(wall);
    processors.push_back(processor);
    return true;
}

/// What the memory overview says of one allocator, in bytes.
struct AllocatorFigures
{
    size_t used = 0;
    size_t peak = 0;
};

/// Allocator name -> its figures, from the memory overview's lines
/// "[ NAME ] used: NB | peak: PB | ...".
std::map<std::string, AllocatorFigures> AllocatorOverview(const std::string& output)
{
    std::map<std::string, AllocatorFigures> figures;
    for (size_t at = output.find("\n[ "); at != std::string::npos; at = output.find("\n[ ", at + 1))
    {
        const size_t nameEnd = output.find(" ] used: ", at);
        if (nameEnd == std::string::npos)
            break;
        unsigned long long used = 0;
        unsigned long long peak = 0;
        if (std::sscanf(output.c_str() + nameEnd, " ] used: %lluB | peak: %lluB", &used, &peak) == 2)
            figures[output.substr(at + 3, nameEnd - at - 3)] = {static_cast<size_t>(used), static_cast<size_t>(peak)};
    }
    return figures;
}

/// What the floor printed of its replay.
struct FloorReplay
{
    double firstFrameProcessor = 0.0;
    double firstFrameWall = 0.0;
    double ownBufferMiB = 0.0;
    /// What the run drew, as the replay counted it.
    unsigned long long triangles = 0;
    unsigned long long frames = 0;
};

/// Reads the floor's replay line; false (said) when the replay stopped or
/// differed from the run, as then the floor does not stand for it.
bool ReadFloorReplay(const std::string& output, FloorReplay& replay)
{
    const size_t at = output.find("floor replay: ");
    char state[16] = {};
    unsigned long long calls = 0;
    unsigned long long frames = 0;
    double before = 0.0;
    unsigned long long ownKiB = 0;
    unsigned long long differences = 0;
    const bool read =
        at != std::string::npos &&
        std::sscanf(output.c_str() + at,
                    "floor replay: %15[a-z], %llu GL calls, %llu frames, first frame at processor time %lf s (wall "
                    "%lf s), before the replay processor time %lf s, own buffers %llu KB, %llu differences",
                    state, &calls, &frames, &replay.firstFrameProcessor, &replay.firstFrameWall, &before, &ownKiB,
                    &differences) == 8;
    if (!read || std::string(state) != "completed" || differences != 0 || frames == 0)
    {
        std::printf("the floor's replay does not stand for the run:\n%s\n", output.c_str());
        return false;
    }
    replay.ownBufferMiB = static_cast<double>(ownKiB) / 1024.0;
    const size_t triangles = output.find("floor replay triangles: ");
    if (triangles == std::string::npos ||
        std::sscanf(output.c_str() + triangles, "floor replay triangles: %llu in %llu frames", &replay.triangles,
                    &replay.frames) != 2 ||
        replay.frames == 0)
    {
        std::printf("the floor's replay did not count the run's triangles:\n%s\n", output.c_str());
        return false;
    }
    return true;
}

/// One run of the program with the GL recorder into the scratch folder's
/// NAME.glrec; empty when it failed.
std::string RecordRun(Scratch& scratch, const char* name, const std::vector<std::string>& arguments,
                      std::vector<std::string> environment)
{
    const std::string recording = scratch.Folder() + "/" + name + ".glrec";
    const std::vector<std::string> preload = ShellTests::PreloadEnvironment(VELTO_GL_RECORDER);
    environment.insert(environment.end(), preload.begin(), preload.end());
    environment.push_back("VELTO_GL_RECORD=" + recording);
    environment.push_back(scratch.Sandbox());
    const RunResult run = RunProgram(arguments, environment);
    if (!Report(run, name))
        return std::string();
    if (run.output.find("GL recorder:") != std::string::npos)
    {
        std::printf("the GL recorder could not record the run faithfully:\n%s\n", run.output.c_str());
        return std::string();
    }
    return recording;
}

/// One skeleton run with the GL recorder, as the memory runs start the player; empty when it failed.
std::string RecordSkeletonRun(Scratch& scratch)
{
    return RecordRun(scratch, "skeleton-run",
                     {VELTO_PLAYER, "-headless", "-datafolder", VELTO_DATA_DIR, "-frames", "100000"}, {});
}

bool MeasureStartUp(Scratch& scratch, const std::string& recording)
{
    std::vector<double> walls;
    std::vector<double> processors;
    std::vector<double> floorWalls;
    std::vector<double> floorProcessors;
    for (int i = 0; i < kRuns; ++i)
    {
        if (!AddFirstLoopStep(RunPlayer(scratch, {"-frames", "1"}), "start-up run", walls, processors))
            return false;
        const RunResult floorRun =
            RunProgram({VELTO_FLOOR_PROGRAM, VELTO_DATA_DIR, "--replay", recording, "--first-frame"}, {scratch.Sandbox()});
        FloorReplay replay;
        if (!Report(floorRun, "floor to its first frame") || !ReadFloorReplay(floorRun.output, replay))
            return false;
        floorWalls.push_back(replay.firstFrameWall);
        floorProcessors.push_back(replay.firstFrameProcessor);
    }
    const double processor = MedianOf(processors);
    const double floor = MedianOf(floorProcessors);
    std::printf("start-up to the first loop step, headless, median of %d: processor time %.3f s (goal at most "
                "0.3 s)%s, wall %.3f s\n",
                kRuns, processor, processor <= 0.3 ? "" : "  ** OVER THE GOAL **", MedianOf(walls));
    std::printf("the floor to the same point (runtime, EGL display and the run's GL work to its first frame): "
                "processor time %.3f s, wall %.3f s; the player above it: %.3f s\n",
                floor, MedianOf(floorWalls), processor - floor);
    std::printf("ratio skeleton_startup_processor_over_goal: %.3f\n", processor / 0.3);
    std::printf("ratio skeleton_startup_processor_over_floor: %.3f\n", Ratio(processor, floor));
    return true;
}

bool MeasureGameTitle(Scratch& scratch)
{
    std::vector<double> walls;
    std::vector<double> processors;
    for (int i = 0; i < kRuns; ++i)
    {
        const RunResult run = RunProgram(
            {VELTO_PLAYER, "-batchmode", "-headless", "-datafolder", VELTO_GAME_DATA_DIR, "-frames", "1"},
            {scratch.Sandbox()});
        if (!AddFirstLoopStep(run, "game title run", walls, processors))
            return false;
    }
    const double processor = MedianOf(processors);
    std::printf("the game's title frame (its first loop step), headless, median of %d: processor time %.3f s (goal "
                "at most 0.3 s)%s, wall %.3f s\n",
                kRuns, processor, processor <= 0.3 ? "" : "  ** OVER THE GOAL **", MedianOf(walls));
    std::printf("ratio game_title_processor_over_goal: %.3f\n", processor / 0.3);
    return true;
}

/// What a run's resident memory was made of at its highest, in MB, as the
/// memory split (bench/MemorySplit.cpp, preloaded) printed it at the exit.
struct MemorySplit
{
    static constexpr int kKinds = 7;
    static constexpr const char* kNames[kKinds] = {"program",  "compiled images", "assemblies", "runtime",
                                                   "driver",   "heap",            "other"};
    double resident = 0.0;
    double kinds[kKinds] = {};
};

/// Reads the split's line; false when the run printed none.
bool ReadMemorySplit(const std::string& output, MemorySplit& split)
{
    const size_t at = output.find("memory split at peak: resident ");
    if (at == std::string::npos)
        return false;
    long kib[MemorySplit::kKinds + 1] = {};
    if (std::sscanf(output.c_str() + at,
                    "memory split at peak: resident %ld KB, program %ld KB, compiled images %ld KB, assemblies %ld "
                    "KB, runtime %ld KB, driver %ld KB, heap %ld KB, other %ld KB",
                    &kib[0], &kib[1], &kib[2], &kib[3], &kib[4], &kib[5], &kib[6], &kib[7]) != MemorySplit::kKinds + 1)
        return false;
    split.resident = kib[0] / 1024.0;
    for (int kind = 0; kind < MemorySplit::kKinds; ++kind)
        split.kinds[kind] = kib[kind + 1] / 1024.0;
    return true;
}

/// Peak resident memory of three runs of a program: the median in MB, the
/// split of the run whose peak was the median, and the last run's output.
struct PeakRuns
{
    double medianMiB = -1.0;
    MemorySplit split;
    std::string lastOutput;
    bool Valid() const { return medianMiB >= 0.0; }
};

/// Three runs of a program with the memory split preloaded; an invalid
/// result (said) when a run failed or printed no split.
PeakRuns MedianPeak(const std::vector<std::string>& arguments, Scratch& scratch, const char* what,
                    std::vector<std::string> environment = {})
{
    std::vector<std::string> preload = ShellTests::PreloadEnvironment(VELTO_MEMORY_SPLIT);
    environment.insert(environment.end(), preload.begin(), preload.end());
    std::vector<std::pair<double, MemorySplit>> runs;
    PeakRuns result;
    for (int i = 0; i < kRuns; ++i)
    {
        std::vector<std::string> runEnvironment = environment;
        runEnvironment.push_back(scratch.Sandbox());
        const RunResult run = RunProgram(arguments, runEnvironment);
        MemorySplit split;
        if (!Report(run, what))
            return PeakRuns();
        if (!ReadMemorySplit(run.output, split))
        {
            std::printf("%s: no memory split at the exit\n%s\n", what, run.output.c_str());
            return PeakRuns();
        }
        runs.emplace_back(run.peakResidentKiB / 1024.0, split);
        result.lastOutput = run.output;
    }
    std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    result.medianMiB = runs[runs.size() / 2].first;
    result.split = runs[runs.size() / 2].second;
    return result;
}

/// The split of the player's peak against the floor's, class by class.
void PrintSplit(const char* workload, const MemorySplit& player, const MemorySplit& floor)
{
    std::printf("%s: resident at the peak by mapping, player / floor / difference (MB):", workload);
    for (int kind = 0; kind < MemorySplit::kKinds; ++kind)
        std::printf("%s %s %.1f / %.1f / %+.1f", kind == 0 ? "" : ";", MemorySplit::kNames[kind], player.kinds[kind],
                    floor.kinds[kind], player.kinds[kind] - floor.kinds[kind]);
    std::printf("; all %.1f / %.1f / %+.1f\n", player.resident, floor.resident, player.resident - floor.resident);
}

/// Three runs of a program: the median peak resident memory in MB (negative when a run failed) and the last output.
double MedianPeakMiB(const std::vector<std::string>& arguments, Scratch& scratch, const char* what,
                     std::string* lastOutput = nullptr)
{
    PeakRuns runs = MedianPeak(arguments, scratch, what);
    if (lastOutput != nullptr)
        *lastOutput = std::move(runs.lastOutput);
    return runs.medianMiB;
}

bool MeasurePeakMemory(Scratch& scratch, const std::string& recording)
{
    // The demo quits by itself: the whole skeleton, start-up to exit.
    const PeakRuns playerRuns =
        MedianPeak({VELTO_PLAYER, "-headless", "-datafolder", VELTO_DATA_DIR, "-frames", "100000"}, scratch,
                   "skeleton run");
    const double playerMiB = playerRuns.medianMiB;
    // The overview is printed when a frame limit ends the run: the same frames, the demo kept from quitting first.
    const RunResult overviewRun = RunPlayer(scratch, {"-frames", "120", "-memoryoverview"},
                                            {"VELTO_DEMO_QUIT_AFTER=1000000"});
    if (!Report(overviewRun, "skeleton run with the memory overview"))
        return false;
    const std::string& playerOutput = overviewRun.output;
    std::string replayOutput;
    const double replayFloorMiB = MedianPeakMiB({VELTO_FLOOR_PROGRAM, VELTO_DATA_DIR, "--replay", recording}, scratch,
                                                "floor program replaying the run", &replayOutput);
    FloorReplay replay;
    if (playerMiB < 0.0 || replayFloorMiB < 0.0 || !ReadFloorReplay(replayOutput, replay))
        return false;
    const PeakRuns floorRuns =
        MedianPeak({VELTO_FLOOR_PROGRAM, VELTO_DATA_DIR, "--draw-triangles", std::to_string(replay.triangles),
                    std::to_string(replay.frames)},
                   scratch, "floor program drawing the run's triangles");
    const double floorMiB = floorRuns.medianMiB;
    const double startedMiB = MedianPeakMiB({VELTO_FLOOR_PROGRAM, VELTO_DATA_DIR}, scratch, "floor program");
    const double surfaceFloorMiB =
        MedianPeakMiB({VELTO_FLOOR_PROGRAM, VELTO_DATA_DIR, "--draw-frames"}, scratch, "floor program drawing frames");
    if (floorMiB < 0.0 || startedMiB < 0.0 || surfaceFloorMiB < 0.0)
        return false;
    // The replay's own buffers are none of the player's: off that floor.
    const double replayFloor = replayFloorMiB - replay.ownBufferMiB;
    const double share = playerMiB - floorMiB;
    std::printf("peak resident memory, median of %d: skeleton run %.1f MB, floor drawing the run's %llu triangles "
                "over its %llu frames %.1f MB; informative: floor doing the run's GL work %.1f MB (%.1f MB less its "
                "replay buffers of %.1f MB, so the engine's GL objects and choices hold %.1f MB), floor drawing a "
                "cleared surface %.1f MB, runtime and EGL display only %.1f MB\n",
                kRuns, playerMiB, replay.triangles, replay.frames, floorMiB, replayFloorMiB, replayFloor,
                replay.ownBufferMiB, replayFloor - floorMiB, surfaceFloorMiB, startedMiB);
    // What the engine's allocators held at their peaks, from the run's memory overview.
    double allocatorsMiB = 0.0;
    std::printf("the engine's share by the run's memory overview (allocator peaks):");
    for (const auto& [name, figures] : AllocatorOverview(playerOutput))
    {
        const double peakMiB = static_cast<double>(figures.peak) / (1024.0 * 1024.0);
        allocatorsMiB += peakMiB;
        std::printf(" [ %s ] %.2f MB", name.c_str(), peakMiB);
    }
    std::printf("; the engine's GL objects %.1f MB; the rest (code, statics, libraries it maps, the scripting "
                "heap) %.1f MB\n",
                replayFloor - floorMiB, share - allocatorsMiB - (replayFloor - floorMiB));
    PrintSplit("the demo", playerRuns.split, floorRuns.split);
    std::printf("the engine's share above the floor: %.1f MB (goal at most 16 MB)%s\n", share,
                share <= 16.0 ? "" : "  ** OVER THE GOAL **");
    std::printf("ratio skeleton_engine_memory_over_goal: %.3f (goal 1: the share over 16 MB)\n", share / 16.0);
    std::printf("ratio skeleton_peak_rss_over_floor: %.3f (informative)\n", Ratio(playerMiB, floorMiB));
    return true;
}

/// A run of the game measured against the floor doing its GL work.
struct GameWorkload
{
    const char* name;
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
};

/// The player's peak on the workload against the floor replaying the same
/// run's GL work (the same textures, buffers, programs and draws on the
/// same runtime, started with an empty domain, and EGL display), less the
/// replay's own buffers; the difference is the engine's share (goal at most
/// 16 MB), split by mapping.
bool MeasureGameMemory(Scratch& scratch, const GameWorkload& workload)
{
    const std::string recording = RecordRun(scratch, workload.name, workload.arguments, workload.environment);
    if (recording.empty())
        return false;
    const PeakRuns player = MedianPeak(workload.arguments, scratch, workload.name, workload.environment);
    const PeakRuns floor =
        MedianPeak({VELTO_FLOOR_PROGRAM, VELTO_GAME_DATA_DIR, "--replay", recording}, scratch, "floor replay");
    FloorReplay replay;
    if (!player.Valid() || !floor.Valid() || !ReadFloorReplay(floor.lastOutput, replay))
        return false;
    const double floorMiB = floor.medianMiB - replay.ownBufferMiB;
    const double share = player.medianMiB - floorMiB;
    std::printf("peak resident memory of %s, median of %d: player %.1f MB, floor replaying its %llu frames of GL work "
                "%.1f MB (%.1f MB less its replay buffers of %.1f MB)\n",
                workload.what, kRuns, player.medianMiB, replay.frames, floorMiB, floor.medianMiB, replay.ownBufferMiB);
    PrintSplit(workload.what, player.split, floor.split);
    std::printf("the engine's share above the floor on %s: %.1f MB (goal at most 16 MB)%s\n", workload.what, share,
                share <= 16.0 ? "" : "  ** OVER THE GOAL **");
    PrintRatio(std::string(workload.name) + "_engine_memory_over_goal", share, 16.0, "MB",
               "at most 1: the engine's share above the floor over 16 MB");
    std::error_code ignored;
    std::filesystem::remove(recording, ignored);
    return true;
}

bool MeasureGameMemory(Scratch& scratch)
{
    const GameWorkload title = {
        "game_title", "the game's title frame",
        {VELTO_PLAYER, "-batchmode", "-headless", "-datafolder", VELTO_GAME_DATA_DIR, "-frames", "1"}, {}};
    // The whole game's scenario to the end of the race's ride on the phone its taps are placed for.
    const GameWorkload race = {"game_race",
                               "the race (title to the ride's end)",
                               {VELTO_PLAYER, "-headless", "-datafolder", VELTO_GAME_DATA_DIR, "-seed", "1",
                                "-scenario", VELTO_GAME_SCENARIO, "-frames", "2240"},
                               {"VELTO_DEVICE_MODEL=iPhone4,1", "VELTO_SCREEN=480x320@1"}};
    const bool titleMeasured = MeasureGameMemory(scratch, title);
    return MeasureGameMemory(scratch, race) && titleMeasured;
}

bool CheckNoGrowthPerFrame(Scratch& scratch)
{
    // The demo must not quit on its own before the longest run ends.
    const std::vector<std::string> keepRunning = {"VELTO_DEMO_QUIT_AFTER=1000000"};
    const int steps[] = {1000, 10000, 20000};
    std::vector<std::map<std::string, AllocatorFigures>> overviews;
    for (int count : steps)
    {
        const RunResult run = RunPlayer(scratch, {"-frames", std::to_string(count), "-memoryoverview"}, keepRunning);
        if (!Report(run, "run with the memory overview"))
            return false;
        overviews.push_back(AllocatorOverview(run.output));
        if (overviews.back().empty())
        {
            std::printf("no memory overview in the run's output\n%s\n", run.output.c_str());
            return false;
        }
    }
    const auto used = [&overviews](size_t run, const std::string& name) {
        const auto found = overviews[run].find(name);
        return found != overviews[run].end() ? found->second.used : size_t(0);
    };
    std::printf("memory overview at quit (bytes in use after 1,000, 10,000 and 20,000 loop steps):\n");
    bool steady = true;
    for (const auto& [name, figures] : overviews.back())
    {
        const size_t first = used(0, name), second = used(1, name), third = used(2, name);
        std::printf("  [ %s ] %zu B, %zu B, %zu B\n", name.c_str(), first, second, third);
        // What the pools and the arrays that keep their largest size hold at
        // the quit varies with the frame by a few KB, and a rare peak may
        // raise it once. A leak grows over both stretches: a block every
        // frame or two is far above the margin each time.
        if (second > first + kGrowthMargin && third > second + kGrowthMargin)
        {
            std::printf("GROWING: [ %s ] %zu B after 1,000 steps, %zu B after 10,000, %zu B after 20,000\n",
                        name.c_str(), first, second, third);
            steady = false;
        }
    }
    std::printf("memory per frame over 20,000 steps: %s\n", steady ? "no allocator grows" : "** GROWS **");
    return steady;
}
} // namespace

int main()
{
    Scratch scratch;
    if (!scratch.Valid())
        return 1;
    const std::string recording = RecordSkeletonRun(scratch);
    bool ok = !recording.empty() && MeasureStartUp(scratch, recording);
    ok = MeasureGameTitle(scratch) && ok;
    ok = !recording.empty() && MeasurePeakMemory(scratch, recording) && ok;
    ok = MeasureGameMemory(scratch) && ok;
    ok = CheckNoGrowthPerFrame(scratch) && ok;
    return ok ? 0 : 1;
}
