// What a steady refresh of a scene on the headless shell costs in counts
// that do not flake: the C heap calls the engine's own code makes on the
// main thread (goal: none; over the race's first 250 refreshes of the ride,
// ten elsewhere) and the GL calls the frame makes over the ten refreshes
// after, against the calls a hand-written program would make for the same
// draws and their state (bench/GLMinimalProgram.h), for the demo scene or the run course while the rider rides it,
// or mid-race in the game's Data folder, reached by the whole game's taps up
// to the mountain selection's ride, no probes (one program each). The
// driver's and the script runtime's heaps are their own and are left out;
// so are the driver's threads. The calls made for the objects the game's
// scripts ask for (new GameObject, AddComponent, Instantiate, Destroy) are counted
// apart, not held to the limit. With VELTO_HEAP_CALLERS
// set, the heap calls' distinct stacks are printed (with the refreshes they
// came in, and whether a script asked for them) as offsets into the
// program, for addr2line -f -C -e PROGRAM; with VELTO_HEAP_REFRESHES, each
// counted refresh's engine heap calls that made any; with VELTO_GL_TALLY, the GL calls
// by name and the hand-written program's by kind; with VELTO_GL_TRACE, each
// counted call with its arguments, in order. --heap-at-most=N, --gl-at-most=N,
// --buffer-data-at-most=N (new buffer storage, glBufferData) and
// --draws-at-most=N fail the run when the refreshes counted make more
// (the checks the tests run); --heap-refreshes=N counts the heap calls of N
// refreshes;
// --settle=N counts from refresh N instead of the scene's own; --bundle=DIR
// runs another bundle's Data folder (a probe's variant of the game's),
// --env=FILE sets its KEY=VALUE lines first (the probe's bot), --label=NAME
// names the ratio lines' figures NAME, not the scene; --steady
// counts only refreshes clear of a level load or asset unload (and the 60
// after one); --heap-window=FROM:TO:N holds the engine's calls of refreshes
// FROM to TO to N of their own; --scenario=PATH rides another of the game's
// scenarios (its screenshots left out), --scenario= none (a probe rides);
// --draw-windows=N counts the draws of N ten-refresh windows one after
// another from the GL calls' own, and --draws-at-most holds the busiest
// (with VELTO_GL_TALLY each window's draws are printed).

#include "Runtime/core/memory/ScriptObjectRequest.h"
#include "Runtime/core/memory/tests/HeapCallHook.h"

#include "bench/BenchEngine.h"
#include "bench/BenchShellRun.h"
#include "bench/GLCallCounter.h"
#include "bench/GLMinimalProgram.h"

#include "Classes/PlayerUnreadFrames.h"
#include "Classes/Velto/WWWConnection.h"
#include "Host/Reelcast/ReelcastSDK.h"
#include "Host/Scenario/Scenario.h"
#include "Host/Scenario/ScenarioDriver.h"
#include "Runtime/bindings/core/ScriptRandomGenerator.h"
#include "Runtime/objects/streaming/PreloadManager.h"

#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{
// Refreshes before the counts: the scene's start; for the race, the taps to
// the ride, the countdown and the first seconds of the ride, to refreshes
// where the rider's scripts log lines, play a one-shot sound and start a
// coroutine, but spawn nothing.
int g_SettleRefreshes = STEADY_FRAME_SETTLE;
constexpr int kCountedRefreshes = 10;
// Refreshes whose heap calls are counted, before the GL calls' ten: for the
// race, the ride's first 250 (its lead-in, a jump and the climb after).
#ifndef STEADY_FRAME_HEAP_REFRESHES
#define STEADY_FRAME_HEAP_REFRESHES 10
#endif
int g_HeapRefreshes = STEADY_FRAME_HEAP_REFRESHES;
// Ten-refresh windows whose draws are counted, the first the GL calls' own.
int g_DrawWindows = 1;
// With --steady, only the refreshes with no level load or asset unload under
// way in them or the kSettleAfterLoad before count: a screen's or a ride's
// frames, not its load and the start of its objects.
bool g_SteadyOnly = false;
constexpr int kSettleAfterLoad = 60;
std::vector<bool> g_SteadyRefreshes;
// --heap-window=FROM:TO:N: the counted calls of refreshes FROM to TO (a ride
// within the whole game's screens) held to N of their own.
int g_WindowFrom = -1, g_WindowTo = -1;
long g_WindowLimit = -1, g_WindowCalls = 0;
constexpr int kStackDepth = 24;
constexpr int kStackRoom = 65536;
// The refresh being run, for the stacks' refreshes.
int g_Refresh = 0;
// What the ratio lines name the figures: the scene, or --label's name.
const char* g_Label = STEADY_FRAME_SCENE;

struct Stack
{
    void* frames[kStackDepth];
    int depth;
    int refresh;
    bool requested;
};
Stack g_Stacks[kStackRoom];
int g_StackCount = 0;

// Of the counted heap calls, those made for objects the game's scripts ask
// for; the rest are the engine's own.
long g_ScriptRequestedCalls = 0;
bool g_RecordStacks = false;
const bool g_PrintRefreshes = std::getenv("VELTO_HEAP_REFRESHES") != nullptr;
// Whether this refresh may be counted (with --steady, none near a load): only
// those stacks are kept.
bool g_RecordThisRefresh = true;

void OnCountedCall(void*)
{
    const bool requested = scriptobjects::InScriptRequest();
    if (requested)
        ++g_ScriptRequestedCalls;
    if (!g_RecordStacks || !g_RecordThisRefresh || g_StackCount >= kStackRoom)
        return;
    Stack& stack = g_Stacks[g_StackCount++];
    stack.depth = backtrace(stack.frames, kStackDepth);
    stack.refresh = g_Refresh;
    stack.requested = requested;
}

bool IsCountedRefresh(int refresh)
{
    const size_t index = static_cast<size_t>(refresh - g_SettleRefreshes);
    return !g_SteadyOnly || (index < g_SteadyRefreshes.size() && g_SteadyRefreshes[index]);
}

void PrintStacks()
{
    struct Seen
    {
        int count = 0, first = 0, last = 0;
    };
    std::map<std::vector<void*>, Seen> distinct;
    for (int i = 0; i < g_StackCount; ++i)
    {
        if (!IsCountedRefresh(g_Stacks[i].refresh))
            continue;
        std::vector<void*> frames(g_Stacks[i].frames + 2, g_Stacks[i].frames + g_Stacks[i].depth);
        // The scripts' requests apart: a null frame first.
        if (g_Stacks[i].requested)
            frames.insert(frames.begin(), nullptr);
        Seen& seen = distinct[frames];
        if (seen.count++ == 0)
            seen.first = g_Stacks[i].refresh;
        seen.last = g_Stacks[i].refresh;
    }
    for (const auto& [frames, seen] : distinct)
    {
        std::printf("heap calls %d (refreshes %d-%d%s):", seen.count, seen.first, seen.last,
                    frames.front() == nullptr ? ", asked for by a script" : "");
        for (void* frame : frames)
            if (heapcalls::FromProgramCode(frame))
                std::printf(" 0x%lx", static_cast<unsigned long>(static_cast<char*>(frame) - &__executable_start));
        std::printf("\n");
    }
}

/// Sets each KEY=VALUE line of the file in the environment; false when it cannot be read.
bool SetEnvironmentFromFile(const char* path)
{
    FILE* file = std::fopen(path, "r");
    if (file == nullptr)
    {
        std::fprintf(stderr, "cannot read %s\n", path);
        return false;
    }
    char line[4096];
    while (std::fgets(line, sizeof(line), file) != nullptr)
    {
        line[std::strcspn(line, "\r\n")] = '\0';
        if (char* equals = std::strchr(line, '='); equals != nullptr)
        {
            *equals = '\0';
            setenv(line, equals + 1, 1);
        }
    }
    std::fclose(file);
    return true;
}

/// The value of --name=N among the arguments; -1 without it.
long LimitArgument(int argc, char** argv, const char* name)
{
    const size_t length = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, length) == 0 && argv[i][length] == '=')
            return std::atol(argv[i] + length + 1);
    return -1;
}

bool RunRefreshes(int count)
{
    bool ok = true;
    for (int i = 0; ok && i < count; ++i, ++g_Refresh)
        ok = RunRefreshesUntilPresent();
    return ok;
}

/// The heap's refreshes, each marked steady or not; answers the engine's heap
/// calls in the counted ones, less the scripts' requests.
long RunHeapRefreshes(int count, bool& ok, long& requested)
{
    long counted = 0;
    requested = 0;
    int sinceLoad = g_SteadyOnly ? 0 : kSettleAfterLoad;
    g_SteadyRefreshes.reserve(static_cast<size_t>(count));
    ok = true;
    for (int i = 0; ok && i < count; ++i, ++g_Refresh)
    {
        const long callsBefore = heapcalls::g_HeapCalls.load();
        const long requestedBefore = g_ScriptRequestedCalls;
        bool loading = g_SteadyOnly && GetPreloadManager().IsLoadingOrQueued();
        g_RecordThisRefresh = !loading && sinceLoad >= kSettleAfterLoad;
        ok = RunRefreshesUntilPresent();
        loading = loading || (g_SteadyOnly && GetPreloadManager().IsLoadingOrQueued());
        sinceLoad = loading ? 0 : sinceLoad + 1;
        const bool steady = sinceLoad > kSettleAfterLoad;
        g_SteadyRefreshes.push_back(steady);
        if (!steady)
            continue;
        const long engineCalls =
            heapcalls::g_HeapCalls.load() - callsBefore - (g_ScriptRequestedCalls - requestedBefore);
        counted += heapcalls::g_HeapCalls.load() - callsBefore;
        requested += g_ScriptRequestedCalls - requestedBefore;
        if (g_Refresh >= g_WindowFrom && g_Refresh < g_WindowTo)
            g_WindowCalls += engineCalls;
        if (g_PrintRefreshes && engineCalls > 0)
            std::printf("refresh %d: %ld engine heap calls\n", g_Refresh, engineCalls);
    }
    return counted;
}

#ifdef STEADY_FRAME_SCENARIO
// The taps to the counted refreshes; --scenario=PATH another scenario of the game's.
const char* g_ScenarioPath = STEADY_FRAME_SCENARIO;

/// The scenario's events up to the counted refreshes on the main run loop,
/// but its activation: the shell activates the application itself.
bool StartScenario(std::optional<HostScenario::ScenarioDriver>& driver)
{
    if (*g_ScenarioPath == '\0')
        return true;
    HostScenario::Scenario scenario;
    std::string error;
    if (!HostScenario::LoadScenario(g_ScenarioPath, scenario, error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    // The screenshots are a check's, not the game's work.
    std::erase_if(scenario.events, [](const HostScenario::ScenarioEvent& event) {
        return event.kind == HostScenario::ScenarioEventKind::Activate ||
               event.kind == HostScenario::ScenarioEventKind::Screenshot ||
               event.refresh > static_cast<uint64_t>(g_SettleRefreshes + g_HeapRefreshes +
                                                     (1 + g_DrawWindows) * kCountedRefreshes);
    });
    driver.emplace(std::move(scenario));
    driver->AddToRunLoop();
    return true;
}

/// The refreshes counted (and a few either side), the only ones drawn: the
/// ride there costs the driver no pixels.
std::vector<uint64_t> CountedRefreshes()
{
    std::vector<uint64_t> counted;
    for (int refresh = g_SettleRefreshes; refresh <= g_SettleRefreshes + g_HeapRefreshes + kCountedRefreshes; ++refresh)
        counted.push_back(static_cast<uint64_t>(refresh));
    return counted;
}
#endif

long TalliedDraws()
{
    long draws = 0;
    for (const auto& [name, count] : GLCallCounter::GetTally())
        if (name.rfind("glDraw", 0) == 0)
            draws += static_cast<long>(count);
    return draws;
}

long Tallied(const char* name)
{
    const auto& tally = GLCallCounter::GetTally();
    const auto found = tally.find(name);
    return found != tally.end() ? static_cast<long>(found->second) : 0;
}

bool WithinLimit(const char* what, long counted, long limit, int refreshes = kCountedRefreshes)
{
    if (limit < 0 || counted <= limit)
        return true;
    std::printf("%ld %s in %d refreshes, more than the %ld allowed\n", counted, what, refreshes, limit);
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    const long heapLimit = LimitArgument(argc, argv, "--heap-at-most");
    const long glLimit = LimitArgument(argc, argv, "--gl-at-most");
    const long drawLimit = LimitArgument(argc, argv, "--draws-at-most");
    const long bufferDataLimit = LimitArgument(argc, argv, "--buffer-data-at-most");
    if (const long settle = LimitArgument(argc, argv, "--settle"); settle >= 0)
        g_SettleRefreshes = static_cast<int>(settle);
    if (const long refreshes = LimitArgument(argc, argv, "--heap-refreshes"); refreshes > 0)
        g_HeapRefreshes = static_cast<int>(refreshes);
    if (const long windows = LimitArgument(argc, argv, "--draw-windows"); windows > 0)
        g_DrawWindows = static_cast<int>(windows);
    for (int i = 1; i < argc; ++i)
    {
        g_SteadyOnly = g_SteadyOnly || std::strcmp(argv[i], "--steady") == 0;
        int from = 0, to = 0;
        long limit = 0;
        if (std::strncmp(argv[i], "--heap-window=", 14) == 0 && std::sscanf(argv[i] + 14, "%d:%d:%ld", &from, &to, &limit) == 3)
        {
            g_WindowFrom = from;
            g_WindowTo = to;
            g_WindowLimit = limit;
        }
#ifdef STEADY_FRAME_SCENARIO
        if (std::strncmp(argv[i], "--scenario=", 11) == 0)
            g_ScenarioPath = argv[i] + 11;
#endif
    }
    const char* bundle = VELTO_PLAYER_BUNDLE_DIR;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--bundle=", 9) == 0)
            bundle = argv[i] + 9;
        else if (std::strncmp(argv[i], "--env=", 6) == 0 && !SetEnvironmentFromFile(argv[i] + 6))
            return 1;
        else if (std::strncmp(argv[i], "--label=", 8) == 0)
            g_Label = argv[i] + 8;
    BenchTemporaryFolder sandbox(STEADY_FRAME_SANDBOX);
    setenv("VELTO_DEMO_QUIT_AFTER", "1000000", 1);
#ifdef STEADY_FRAME_SCENARIO
    std::optional<HostScenario::ScenarioDriver> scenario;
    // The phone the scenario's taps are placed for, and the scripts' random numbers fixed.
    setenv("VELTO_DEVICE_MODEL", "iPhone4,1", 1);
    setenv("VELTO_SCREEN", "480x320@1", 1);
    ScriptRandomGenerator::SetSeed(1);
    // As the headless player: loads and requests paced by the virtual clock, not the threads' timing.
    PreloadManager::SetPacedByData(true);
    SetWWWRequestPacing(WebRequestPacingFromSetting(nullptr));
    setenv("VELTO_CLOCK", "virtual", 1);
    // As the checks run the player (-norecording): the game records every
    // race, and the video-sharing stand-in's read-backs and copies are the
    // platform's work, not the engine's.
    HostReelcast::ReelcastSDK::Shared().SetSupported(false);
    if (!StartScenario(scenario))
        return 1;
    // Drawn on either side of each counted refresh, as around a stop.
    PlayerUnreadFrames unread({}, CountedRefreshes());
    HostUIKit::RunLoop::Main().AddEventSource(&unread);
#endif
    bool ok = StartBenchShell(bundle, sandbox.GetPath()) && RunRefreshes(g_SettleRefreshes);
    if (ok)
    {
        const bool callers = std::getenv("VELTO_HEAP_CALLERS") != nullptr;
        if (callers)
        {
            void* warm[4];
            backtrace(warm, 4);
            g_RecordStacks = true;
        }
        heapcalls::g_OnCountedCall = &OnCountedCall;
        long allHeapCalls = 0, requestedCalls = 0;
        heapcalls::ProgramCallsDuring([&] { allHeapCalls = RunHeapRefreshes(g_HeapRefreshes, ok, requestedCalls); });
        heapcalls::g_OnCountedCall = nullptr;
        g_ScriptRequestedCalls = requestedCalls;
        const long heapCalls = allHeapCalls - g_ScriptRequestedCalls;
        const long steadyRefreshes = std::count(g_SteadyRefreshes.begin(), g_SteadyRefreshes.end(), true);
        // Apart from the heap's count: the tally by name takes from the heap.
        const bool tally = std::getenv("VELTO_GL_TALLY") != nullptr;
        GLCallCounter::SetTallying(true);
        const uint64_t glBefore = GLCallCounter::GetCount();
        // The minimal program's frames and the engine's, but the first: the model learns the state there.
        GLMinimalProgram::SetObserving(true);
        uint64_t comparedCalls = 0;
        GLMinimalProgram::FrameCalls minimalKinds;
        for (int refresh = 0; ok && refresh < kCountedRefreshes; ++refresh)
        {
            const uint64_t frameStart = GLCallCounter::GetCount();
            ok = RunRefreshesUntilPresent();
            ++g_Refresh;
            const GLMinimalProgram::FrameCalls minimal = GLMinimalProgram::EndFrame();
            if (refresh == 0)
                continue;
            minimalKinds += minimal;
            comparedCalls += GLCallCounter::GetCount() - frameStart;
        }
        GLMinimalProgram::SetObserving(false);
        const long glCalls = static_cast<long>(GLCallCounter::GetCount() - glBefore);
        GLCallCounter::SetTallying(false);
        const long draws = TalliedDraws();
        const long bufferData = Tallied("glBufferData");
        if (tally)
            for (const auto& [name, count] : GLCallCounter::GetTally())
                std::printf("gl %s: %.1f\n", name.c_str(), static_cast<double>(count) / kCountedRefreshes);
        // The windows after the first: only their draws are counted, and the busiest is held to the limit.
        const int firstCounted = g_SettleRefreshes + g_HeapRefreshes;
        int busiest = firstCounted;
        long busiestDraws = draws;
        for (int window = 1; ok && window < g_DrawWindows; ++window)
        {
            GLCallCounter::SetTallying(true);
            ok = RunRefreshes(kCountedRefreshes);
            GLCallCounter::SetTallying(false);
            const long windowDraws = TalliedDraws();
            if (tally)
                std::printf("draws from refresh %d: %ld\n", firstCounted + window * kCountedRefreshes, windowDraws);
            if (windowDraws > busiestDraws)
            {
                busiestDraws = windowDraws;
                busiest = firstCounted + window * kCountedRefreshes;
            }
        }

        std::printf("ratio engine_heap_calls_a_steady_frame/%s: %.2f (goal 0; C heap calls from the engine's code on "
                    "the main thread, a refresh, mean of %ld from refresh %d%s; %ld in all, less the %ld made for "
                    "objects the scripts asked for)\n",
                    g_Label, static_cast<double>(heapCalls) / std::max(steadyRefreshes, 1L),
                    steadyRefreshes, g_SettleRefreshes, g_SteadyOnly ? " on, those with no load near" : "",
                    allHeapCalls, g_ScriptRequestedCalls);
        std::printf("ratio script_requested_heap_calls_a_steady_frame/%s: %.2f (informative: C heap calls made for "
                    "the objects, components and clones the scripts asked for, a refresh, mean of %ld)\n",
                    g_Label, static_cast<double>(g_ScriptRequestedCalls) / std::max(steadyRefreshes, 1L),
                    steadyRefreshes);
        std::printf("ratio gl_calls_a_steady_frame/%s: %.1f (informative: GL calls a refresh, mean of %d, of the "
                    "entry points the draw paths use)\n",
                    g_Label, static_cast<double>(glCalls) / kCountedRefreshes, kCountedRefreshes);
        const double comparedFrames = kCountedRefreshes - 1;
        if (tally)
            std::printf("minimal program a refresh: %.1f draws, %.1f for targets, %.1f binds, %.1f states, %.1f "
                        "uniforms, %.1f uploads\n",
                        minimalKinds.draws / comparedFrames, minimalKinds.targets / comparedFrames,
                        minimalKinds.binds / comparedFrames, minimalKinds.states / comparedFrames,
                        minimalKinds.uniforms / comparedFrames, minimalKinds.uploads / comparedFrames);
        std::printf("ratio gl_calls_vs_minimal_program/%s: %.2f (figure %.1f, baseline %.1f; goal at most 1.5: GL "
                    "calls a refresh against a hand-written program's for the same draws, mean of %d)\n",
                    g_Label,
                    static_cast<double>(comparedCalls) / static_cast<double>(std::max<uint64_t>(minimalKinds.Total(), 1)),
                    static_cast<double>(comparedCalls) / comparedFrames,
                    static_cast<double>(minimalKinds.Total()) / comparedFrames, kCountedRefreshes - 1);
        std::printf("ratio buffer_data_a_steady_frame/%s: %.1f (%s; glBufferData calls a refresh, new storage for a "
                    "buffer, mean of %d)\n",
                    g_Label, static_cast<double>(bufferData) / kCountedRefreshes,
                    std::strcmp(STEADY_FRAME_SCENE, "race") == 0 ? "goal at most 1" : "informative", kCountedRefreshes);
        std::printf("ratio draws_a_steady_frame/%s: %.1f (%s; GL draw calls a refresh, mean of %d)\n",
                    g_Label, static_cast<double>(draws) / kCountedRefreshes,
                    std::strcmp(STEADY_FRAME_SCENE, "demo") == 0 ? "goal 17" : "informative", kCountedRefreshes);
        if (g_DrawWindows > 1)
            std::printf("ratio draws_a_busiest_frame/%s: %.1f (goal 20; GL draw calls a refresh, mean of the busiest "
                        "of %d windows of %d, from refresh %d on)\n",
                        g_Label, static_cast<double>(busiestDraws) / kCountedRefreshes, g_DrawWindows,
                        kCountedRefreshes, busiest);
        if (g_WindowLimit >= 0)
            std::printf("engine heap calls from refresh %d to %d: %ld\n", g_WindowFrom, g_WindowTo, g_WindowCalls);
        if (callers)
            PrintStacks();
        ok = ok && WithinLimit("engine heap calls", heapCalls, heapLimit, static_cast<int>(steadyRefreshes));
        ok = ok && WithinLimit("engine heap calls of the window", g_WindowCalls, g_WindowLimit,
                               g_WindowTo - g_WindowFrom);
        ok = ok && WithinLimit("GL calls", glCalls, glLimit);
        ok = ok && WithinLimit("glBufferData calls", bufferData, bufferDataLimit);
        ok = ok && WithinLimit("draws", busiestDraws, drawLimit);
    }
#ifdef STEADY_FRAME_SCENARIO
    HostUIKit::RunLoop::Main().RemoveEventSource(&unread);
    if (scenario)
        scenario->RemoveFromRunLoop();
#endif
    StopBenchShell();
    return ok ? 0 : 1;
}
