// The game's services against bare baselines in the same run: a ghost of
// 10,000 samples printed, compressed, decompressed and parsed on a worker
// job (polled the way an owner polls it) against the same work on the
// calling thread; and the roster's players made from a 1,000-player
// roster document against parsing that document alone.

#include "bench/BenchRatios.h"
#include "bench/BenchScriptLoop.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "game/tests/host/GameScriptHost.h"

#include <cstdio>

namespace
{
// Prepare has to run before the four loops, because they read s_Ghost and s_Roster, which are null
// until it fills them. The ghost's values cycle with the sample index: sample 45 gets y 22.5,
// angle 6 * 15 = 90, animation ride and time scale 1. GhostOnWorker looks at IsDone between
// one-millisecond sleeps, so its wall time also holds the rest of the sleep during which the job
// ended. RosterPlayers empties Players before it loads, so a pass does not start with the players
// of the pass before.
const char* kLoopsSource = R"(
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using System.Threading;
using Enums;
using Ghosts;
using Jobs;
using Json;
using Services;
using Util;

namespace GameServicesBench
{
    /// The whole round trip of a ghost, as one job.
    class RoundTrip : ThreadedJob
    {
        public JSONObject tree;
        public int samples;
        protected override void ThreadFunction() { samples = Loops.Work(tree); }
    }

    public static class Loops
    {
        static JSONObject s_Ghost;
        static string s_Roster;

        public static int Work(JSONObject tree)
        {
            byte[] packed = Helpers.CompressString(tree.Print(false));
            string text = Helpers.DecompressString(packed);
            return GhostFormat.Parse(text, new List<string>()).Count;
        }

        public static string Prepare()
        {
            Dictionary<float, Snapshot> samples = new Dictionary<float, Snapshot>();
            for (int i = 0; i < 10000; i++)
                samples[i] = new Snapshot { time = i, x = i * 0.37f, y = (i % 50) * 0.5f, angle = (i / 7) * 15f,
                                            animation = i % 40 < 20 ? "ride" : "air", timeScale = i % 3 == 0 ? 1f : 0.5f };
            s_Ghost = GhostFormat.Serialize(samples);
            JSONObject roster = JSONObject.EmptyArray;
            Dictionary<VornSkinItemClass, VeltoEngine.Color> colours = new Dictionary<VornSkinItemClass, VeltoEngine.Color>();
            for (int id = 1; id <= 1000; id++)
            {
                List<VornSkinItem> items = new List<VornSkinItem> { (VornSkinItem)(id % 60), (VornSkinItem)(id % 7) };
                JSONObject record = PlayerRecord.Build("player " + id, "second", id % 5, items, items, colours);
                record.SetField(Literals_Id, id);
                roster.AddField(id.ToString(CultureInfo.InvariantCulture), record);
            }
            s_Roster = roster.Print(false);
            return s_Ghost.Print(false).Length + " " + s_Roster.Length;
        }

        const string Literals_Id = "id";

        public static int GhostOnWorker()
        {
            RoundTrip job = new RoundTrip { tree = s_Ghost };
            job.Start();
            while (!job.IsDone)
                Thread.Sleep(1);
            return job.samples;
        }

        public static int GhostOnCaller() { return Work(s_Ghost); }

        public static int RosterPlayers()
        {
            PlayerRoster.Players.Clear();
            PlayerRoster.Records = JSONObject.Create(s_Roster);
            return PlayerRoster.LoadPlayersFromJson().Count;
        }

        public static int RosterParse() { return JSONObject.Create(s_Roster).Count; }
    }
}
)";

// Ties a C# method's name to its resolved handle; the name serves both for finding the method in
// main and for picking it in RunNamed.
struct Loop
{
    const char* name;
    // Stays null until main resolves it, which happens before a benchmark can run.
    MonoMethod* method = nullptr;
};

// These names must match the static methods of Loops in kLoopsSource and the strings the BM_
// functions pass to RunNamed.
Loop g_Loops[] = {{"GhostOnWorker"}, {"GhostOnCaller"}, {"RosterPlayers"}, {"RosterParse"}};

// Looks the handle up before handing it to RunManagedLoop, so the search is not part of that loop.
// A name absent from the table runs nothing.
void RunNamed(benchmark::State& state, const char* name)
{
    // Compares the text, not the pointers, as two equal literals need not share an address.
    for (const Loop& loop : g_Loops)
        if (std::string(loop.name) == name)
            RunManagedLoop(state, loop.method, nullptr, 1);
}

void BM_GhostOnWorker(benchmark::State& state) { RunNamed(state, "GhostOnWorker"); }
BENCHMARK(BM_GhostOnWorker)->Unit(benchmark::kMillisecond);
void BM_GhostOnCaller(benchmark::State& state) { RunNamed(state, "GhostOnCaller"); }
BENCHMARK(BM_GhostOnCaller)->Unit(benchmark::kMillisecond);
void BM_RosterPlayers(benchmark::State& state) { RunNamed(state, "RosterPlayers"); }
BENCHMARK(BM_RosterPlayers)->Unit(benchmark::kMillisecond);
void BM_RosterParse(benchmark::State& state) { RunNamed(state, "RosterParse"); }
BENCHMARK(BM_RosterParse)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    if (!StartGameScripts("GameServicesBench.dll", {{"Loops.cs", kLoopsSource}}))
        return 1;
    // One method that cannot be found ends the program here, so RunNamed never passes a null
    // handle on.
    for (Loop& loop : g_Loops)
        if ((loop.method = FindGameMethod("GameServicesBench", "Loops", loop.name, 0)) == nullptr)
            return 1;
    MonoObject* exception = nullptr;
    // Called once and outside the benchmarks, so building the inputs is not timed. Prepare returns
    // the lengths of the two texts as one string.
    MonoObject* sizes =
        InvokeStaticTestMethod(FindTestClass("GameServicesBench", "Loops"), "Prepare", nullptr, &exception);
    if (exception != nullptr || sizes == nullptr)
    {
        std::fprintf(stderr, "bench_game_services: the inputs could not be prepared\n");
        return 1;
    }
    // The cast holds because Prepare is declared to return a string. The UTF-8 copy belongs to the
    // caller and goes back through mono_free.
    char* sizesText = mono_string_to_utf8(reinterpret_cast<MonoString*>(sizes));
    std::printf("ghost and roster texts: %s characters\n", sizesText);
    mono_free(sizesText);

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Wall time: the worker's processor time is not the calling thread's.
    std::printf("ratio game_ghost_10000_worker_vs_caller: %.2f (goal 1.1)\n",
                Ratio(reporter.WallTime("BM_GhostOnWorker"), reporter.WallTime("BM_GhostOnCaller")));
    // No job is started in either roster loop, so these two are compared by Time where the ghost
    // pair needs WallTime.
    PrintRatio("game_roster_1000_players_vs_parse", reporter.Time("BM_RosterPlayers"), reporter.Time("BM_RosterParse"),
               reporter.Unit("BM_RosterPlayers"), "at most 1.5");
    benchmark::Shutdown();
    // Comes after the last benchmark, since the handles in g_Loops are methods of these scripts.
    StopGameScripts();
    return 0;
}
