// The game's scripts against bare baselines in the same run: the JSON tree's
// parse of a 1,000-player roster and a 10,000-sample ghost against a
// single-pass scanner building the same nodes; its print against a bare
// StringBuilder walk and its time-sliced print against its print; the byte
// compressor on 1 MB of game text against liblzf called from C; 1,000 event
// hits through the analytics tracker against a StringBuilder with EscapeURL;
// a hit added to a store of 500 against serialising the store alone
// (beside the preference's own read and write of that store, which the add
// cannot avoid); the LZMA helper on the same 1 MB against liblzma called
// from C with its settings; a played profile's save against the
// preferences' set and save of the same text; and a signal sent to 1, 10
// and 100 listeners against as many direct SendMessage calls to the live,
// active ones (what the signal delivers to), and one whose
// 1,000 listeners were destroyed against one that never had any.

#include "bench/BenchRatios.h"
#include "bench/BenchScriptLoop.h"
#include "Runtime/Mono/tests/ScriptingTestKits.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "game/tests/host/GameScriptHost.h"

#include <lzf.h>
#include <lzma.h>

#include <cstdio>
#include <vector>

namespace
{
// The argument of TrackerHits and BareHits and also their items per iteration, so a time for one
// hit is the iteration's time divided by 1000.
constexpr int kHits = 1000;

const char* kLoopsSource = R"(
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using Analytics;
using Compression;
using Enums;
using Json;
using Profile;
using Signals;
using VeltoEngine;

namespace GameBench
{
    /// A signal's listener: one counter a message.
    public class Listener : MonoBehaviour
    {
        public static int Count;

        void Heard() { Count++; }
    }

    /// The same nodes as the tree's parse, built in one pass over the text.
    static class Scanner
    {
        static int SkipWhite(string text, int at)
        {
            while (at < text.Length && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
                at++;
            return at;
        }

        static int StringEnd(string text, int at)
        {
            for (int i = at + 1; i < text.Length; i++)
            {
                if (text[i] == '\\')
                    i++;
                else if (text[i] == '"')
                    return i;
            }
            return text.Length;
        }

        public static JSONObject Value(string text, ref int at)
        {
            at = SkipWhite(text, at);
            char c = text[at];
            if (c == '{' || c == '[')
            {
                bool isObject = c == '{';
                JSONObject node = new JSONObject(isObject ? JSONObject.Type.Object : JSONObject.Type.Array);
                at++;
                while (true)
                {
                    at = SkipWhite(text, at);
                    if (text[at] == '}' || text[at] == ']')
                    {
                        at++;
                        return node;
                    }
                    if (text[at] == ',')
                    {
                        at++;
                        continue;
                    }
                    if (isObject)
                    {
                        int end = StringEnd(text, at);
                        node.keys.Add(text.Substring(at + 1, end - at - 1));
                        at = SkipWhite(text, end + 1) + 1;
                    }
                    node.children.Add(Value(text, ref at));
                }
            }
            if (c == '"')
            {
                int end = StringEnd(text, at);
                JSONObject node = new JSONObject(JSONObject.Type.String);
                node.text = text.Substring(at + 1, end - at - 1);
                at = end + 1;
                return node;
            }
            int start = at;
            while (at < text.Length && text[at] != ',' && text[at] != '}' && text[at] != ']')
                at++;
            string word = text.Substring(start, at - start).Trim();
            if (word == "true" || word == "false")
                return new JSONObject(word == "true");
            if (word == "null")
                return new JSONObject();
            return new JSONObject(float.Parse(word, NumberStyles.Float, CultureInfo.InvariantCulture));
        }
    }

    /// The tree's compact text, walked with one StringBuilder and nothing else.
    static class BareWalk
    {
        public static void Write(JSONObject node, StringBuilder into)
        {
            switch (node.type)
            {
                case JSONObject.Type.Object:
                    into.Append('{');
                    for (int i = 0; i < node.children.Count; i++)
                    {
                        if (i > 0)
                            into.Append(',');
                        into.Append('"').Append(node.keys[i]).Append("\":");
                        Write(node.children[i], into);
                    }
                    into.Append('}');
                    break;
                case JSONObject.Type.Array:
                    into.Append('[');
                    for (int i = 0; i < node.children.Count; i++)
                    {
                        if (i > 0)
                            into.Append(',');
                        Write(node.children[i], into);
                    }
                    into.Append(']');
                    break;
                case JSONObject.Type.String:
                    into.Append('"').Append(node.text).Append('"');
                    break;
                case JSONObject.Type.Number:
                    into.Append(node.number.ToString(CultureInfo.InvariantCulture));
                    break;
                case JSONObject.Type.Bool:
                    into.Append(node.flag ? "true" : "false");
                    break;
                default:
                    into.Append("null");
                    break;
            }
        }
    }

    public static class Loops
    {
        static string s_Roster;
        static string s_Ghost;
        static JSONObject s_RosterTree;
        static JSONObject s_GhostTree;
        static AnalyticsTracker s_Tracker;
        static string s_Common;
        static List<object> s_StoreList;
        static string s_StoreText;
        static string s_NewHit;
        public static byte[] GameText;

        static string Letters(System.Random random, int count)
        {
            StringBuilder text = new StringBuilder();
            for (int i = 0; i < count; i++)
                text.Append((char)('a' + random.Next(26)));
            return text.ToString();
        }

        static string Round(double value, int digits)
        {
            return Math.Round(value, digits).ToString(CultureInfo.InvariantCulture);
        }

        static string Numbers(System.Random random, int count, int digits, double scale)
        {
            StringBuilder text = new StringBuilder("[");
            for (int i = 0; i < count; i++)
                text.Append(i > 0 ? "," : "").Append(Round(random.NextDouble() * scale, digits));
            return text.Append(']').ToString();
        }

        static string MakeRoster(int players)
        {
            System.Random random = new System.Random(7);
            StringBuilder text = new StringBuilder("[");
            for (int p = 0; p < players; p++)
            {
                text.Append(p > 0 ? "," : "").Append("{\"id\":").Append(1000 + p)
                    .Append(",\"name\":\"").Append(Letters(random, 8)).Append("\",\"second\":\"")
                    .Append(Letters(random, 6)).Append("\",\"number\":").Append(random.Next(100))
                    .Append(",\"flag\":\"at\",\"colours\":{");
                for (int c = 0; c < 4; c++)
                    text.Append(c > 0 ? "," : "").Append("\"c").Append(8 + c).Append("\":")
                        .Append(Numbers(random, 3, 3, 1));
                text.Append("},\"items\":").Append(Numbers(random, 8, 0, 60)).Append(",\"medals\":{");
                for (int w = 0; w < 3; w++)
                    text.Append(w > 0 ? "," : "").Append("\"w").Append(w).Append("\":").Append(Numbers(random, 6, 0, 3));
                text.Append("},\"best\":").Append(Round(20 + 70 * random.NextDouble(), 2))
                    .Append(",\"times\":").Append(Numbers(random, 12, 2, 90)).Append('}');
            }
            return text.Append(']').ToString();
        }

        static string MakeGhost(int samples)
        {
            System.Random random = new System.Random(11);
            StringBuilder text = new StringBuilder("[");
            double x = 0, y = 5, angle = 0;
            for (int i = 0; i < samples; i++)
            {
                x += 0.05 + 0.15 * random.NextDouble();
                y += 0.2 * random.NextDouble() - 0.1;
                angle = (angle + 6 * random.NextDouble() - 3 + 360) % 360;
                text.Append(i > 0 ? "," : "").Append("{\"t\":").Append(Round(i / 60.0, 4)).Append(",\"x\":")
                    .Append(Round(x, 3)).Append(",\"y\":").Append(Round(y, 3)).Append(",\"r\":").Append(Round(angle, 2));
                if (i % 97 == 0)
                    text.Append(",\"n\":\"jump\"");
                text.Append('}');
            }
            return text.Append(']').ToString();
        }

        /// The inputs, built once; the sizes of the two texts.
        public static string Prepare()
        {
            s_Roster = MakeRoster(1000);
            s_Ghost = MakeGhost(10000);
            s_RosterTree = JSONObject.Create(s_Roster);
            s_GhostTree = JSONObject.Create(s_Ghost);
            int at = 0;
            if (Scanner.Value(s_Roster, ref at).Print() != s_RosterTree.Print())
                throw new InvalidOperationException("the scanner builds another roster");
            at = 0;
            if (Scanner.Value(s_Ghost, ref at).Print() != s_GhostTree.Print())
                throw new InvalidOperationException("the scanner builds another ghost");
            StringBuilder bare = new StringBuilder();
            BareWalk.Write(s_RosterTree, bare);
            if (bare.ToString() != s_RosterTree.Print())
                throw new InvalidOperationException("the bare walk prints another roster");

            byte[] game = Encoding.UTF8.GetBytes(s_Roster + s_Ghost);
            GameText = new byte[1024 * 1024];
            for (int i = 0; i < GameText.Length; i++)
                GameText[i] = game[i % game.Length];

            s_Tracker = new AnalyticsTracker("BENCHMRK5E1F3C2A-7B4D-4E8A-9C06-2D7F1B3A4C5E");
            s_Common = s_Tracker.commonParameters;
            s_StoreList = new List<object>();
            for (int i = 0; i < PendingHitStore.MaxHits; i++)
            {
                string hit = Hit(i);
                s_StoreList.Add(new List<object> { hit, (635000000000000000L + i).ToString(CultureInfo.InvariantCulture) });
            }
            s_StoreText = JsonText.Serialize(s_StoreList);
            PendingHitStore.SaveText(s_StoreText);
            s_NewHit = Hit(7);
            return s_Roster.Length + " " + s_Ghost.Length + " " + s_StoreText.Length;
        }

        static string Hit(int i)
        {
            s_Tracker.BeginHit(HitType.Event);
            s_Tracker.SetEventCategory("gameplay");
            s_Tracker.SetEventAction("medal won");
            s_Tracker.SetScreenName("level/Course " + (i % 12));
            s_Tracker.SetEventLabel("course " + (i % 12) + " & rider \u00e9");
            s_Tracker.SetEventValue(i);
            return s_Tracker.FinishHit();
        }

        public static int ParseTrees()
        {
            return JSONObject.Create(s_Roster).Count + JSONObject.Create(s_Ghost).Count;
        }

        public static int ScanTrees()
        {
            int at = 0;
            int count = Scanner.Value(s_Roster, ref at).Count;
            at = 0;
            return count + Scanner.Value(s_Ghost, ref at).Count;
        }

        public static int PrintTrees()
        {
            return s_RosterTree.Print().Length + s_GhostTree.Print().Length;
        }

        public static int WalkTrees()
        {
            StringBuilder roster = new StringBuilder();
            BareWalk.Write(s_RosterTree, roster);
            StringBuilder ghost = new StringBuilder();
            BareWalk.Write(s_GhostTree, ghost);
            return roster.ToString().Length + ghost.ToString().Length;
        }

        static int PrintSliced(JSONObject tree)
        {
            string whole = null;
            foreach (string step in tree.PrintAsync())
                whole = step;
            return whole.Length;
        }

        public static int PrintTreesSliced()
        {
            return PrintSliced(s_RosterTree) + PrintSliced(s_GhostTree);
        }

        public static int CompressGameText()
        {
            return ByteCompressor.Compress(GameText).Length;
        }

        public static int TrackerHits(int count)
        {
            int length = 0;
            for (int i = 0; i < count; i++)
                length += Hit(i).Length;
            return length;
        }

        public static int BareHits(int count)
        {
            int length = 0;
            for (int i = 0; i < count; i++)
            {
                StringBuilder hit = new StringBuilder(256);
                hit.Append(s_Common).Append("&t=event&ec=").Append(WWW.EscapeURL("gameplay"))
                    .Append("&ea=").Append(WWW.EscapeURL("medal won"))
                    .Append("&cd=").Append(WWW.EscapeURL("level/Course " + (i % 12)))
                    .Append("&el=").Append(WWW.EscapeURL("course " + (i % 12) + " & rider \u00e9"))
                    .Append("&ev=").Append(i.ToString(CultureInfo.InvariantCulture))
                    .Append("&z=").Append(VeltoEngine.Random.Range(0, int.MaxValue).ToString(CultureInfo.InvariantCulture));
                length += hit.ToString().Length;
            }
            return length;
        }

        /// The store stays at 500: each hit added drops the oldest.
        public static int AddToStore()
        {
            PendingHitStore.Add(s_NewHit);
            return 0;
        }

        /// What every added hit pays the preferences: the store's text read and written.
        public static int StorePreference()
        {
            PendingHitStore.SaveText(PendingHitStore.LoadText());
            return 0;
        }

        public static int SerializeStore()
        {
            return JsonText.Serialize(s_StoreList).Length;
        }
        public static int CompressLzma()
        {
            return LzmaHelper.CompressBytes(GameText).Length;
        }
        static Signal[] s_Signals;
        static Signal s_Destroyed;
        static GameObject[][] s_Listeners;
        public static readonly int[] ListenerCounts = { 1, 10, 100 };
        const string Handler = "Heard";
        /// A signal with 1, 10 and 100 listener objects, and one whose 1,000
        /// listeners are all destroyed (delivery drops them; the first send
        /// happens here, so the timed sends find none).
        public static int PrepareSignals()
        {
            s_Signals = new Signal[ListenerCounts.Length];
            s_Listeners = new GameObject[ListenerCounts.Length][];
            for (int i = 0; i < ListenerCounts.Length; i++)
            {
                s_Signals[i] = new Signal();
                s_Listeners[i] = new GameObject[ListenerCounts[i]];
                for (int n = 0; n < ListenerCounts[i]; n++)
                {
                    GameObject listener = new GameObject("Listener");
                    listener.AddComponent<Listener>();
                    s_Signals[i].AddListener(listener, Handler);
                    s_Listeners[i][n] = listener;
                }
            }
            s_Destroyed = new Signal();
            for (int n = 0; n < 1000; n++)
            {
                GameObject gone = new GameObject("Gone");
                gone.AddComponent<Listener>();
                s_Destroyed.AddListener(gone, Handler);
                VeltoEngine.Object.DestroyImmediate(gone);
            }
            s_Destroyed.Send();
            return Listener.Count;
        }
        public static int SendSignal(int which)
        {
            s_Signals[which].Send();
            return 0;
        }
        /// What a signal's delivery does by hand: a destroyed or inactive
        /// listener gets nothing (SendMessage alone would reach an inactive one).
        public static int SendDirect(int which)
        {
            GameObject[] listeners = s_Listeners[which];
            for (int n = 0; n < listeners.Length; n++)
            {
                GameObject target = listeners[n];
                if (target != null && target.activeInHierarchy)
                    target.SendMessage(Handler, SendMessageOptions.RequireReceiver);
            }
            return 0;
        }
        public static int SendToDestroyed()
        {
            s_Destroyed.Send();
            return 0;
        }
        static readonly Signal s_Empty = new Signal();
        public static int SendToNone()
        {
            s_Empty.Send();
            return 0;
        }
        const int ProfileId = 4242;
        static string s_ProfileText;
        /// A played profile: every mountain timed, coins collected, deaths of each kind.
        public static int PrepareProfile()
        {
            new StateModel(new PlayerObj(ProfileId, "Bench", "", 0, new List<VornSkinItem>(), new List<VornSkinItem>(),
                                         Color.black, Color.black, Color.black, Color.black));
            List<float> coins = new List<float>();
            for (int mountain = 11; mountain <= 44; mountain++)
            {
                StateModel.SubmitBestTime(mountain, 60f + mountain * 0.37f);
                coins.Add(mountain);
            }
            StateModel.CollectCoins(coins);
            for (int kind = 0; kind < 3; kind++)
                StateModel.IncrementCounter(kind);
            StateModel.Save();
            s_ProfileText = PlayerPrefs.GetString(ProfileId.ToString(CultureInfo.InvariantCulture), "");
            return s_ProfileText.Length;
        }
        public static int SaveProfile()
        {
            StateModel.Save();
            return 0;
        }
        /// The same text through the preferences alone.
        public static int SaveProfileText()
        {
            PlayerPrefs.SetString(ProfileId.ToString(CultureInfo.InvariantCulture), s_ProfileText);
            PlayerPrefs.Save();
            return 0;
        }
    }
}
)";

// One managed method to time. The default initialisers let a table entry give only a name when the
// method takes no arguments.
struct Loop
{
    // Both the C# method's name in GameBench.Loops and the key LoopMethod searches by, so renaming
    // a method means changing the source text, the table and the benchmark that asks for it
    // together.
    const char* name;
    // Null until main resolves the table after the scripts have started; the benchmarks only run
    // once every entry has been found.
    MonoMethod* method = nullptr;
    // Handed to the method lookup along with the name, so it has to equal the parameter count in
    // the C# source: 1 for the hit loops and the two sends that take an index, 0 for the others.
    int parameters = 0;
};

// Each name that a benchmark passes to RunNamed or RunWithListeners needs an entry here. The order
// is free, since the search goes by name. The three Prepare methods are left out because main
// calls them once itself, outside any timing.
Loop g_Loops[] = {
    {"ParseTrees"}, {"ScanTrees"}, {"PrintTrees"}, {"WalkTrees"}, {"PrintTreesSliced"}, {"CompressGameText"},
    {"TrackerHits", nullptr, 1}, {"BareHits", nullptr, 1}, {"AddToStore"}, {"SerializeStore"}, {"StorePreference"},
    {"CompressLzma"}, {"SaveProfile"}, {"SaveProfileText"},
    {"SendSignal", nullptr, 1}, {"SendDirect", nullptr, 1}, {"SendToDestroyed"}, {"SendToNone"},
};
/// Benchmarks argument 0, 1, 2: the signal of 1, 10 and 100 listeners.
const int kListenerCounts[] = {1, 10, 100};

// A native copy of the managed GameText, 1,048,576 bytes, so that the two C baselines compress
// exactly the bytes the managed compressors get. It is empty until main copies it after Prepare,
// and it sizes the output buffers of both baselines.
std::vector<unsigned char> g_GameText;

// A linear search is enough here: the result is worked out as an argument before RunManagedLoop is
// entered, so its cost stays out of the timed calls.
MonoMethod* LoopMethod(const char* name)
{
    // The std::string makes this a comparison of characters; two equal literals need not share one
    // address, so comparing the pointers could miss a match.
    for (const Loop& loop : g_Loops)
        if (std::string(loop.name) == name)
            return loop.method;
    // Reached only when a benchmark asks for a name that the table lacks, because main gives up
    // before the benchmarks if a listed method cannot be found.
    return nullptr;
}

// Common body of the benchmarks that need no index. The items value is the work in one call: 2 for
// the loops over the roster and the ghost, kHits for the hit loops, 1 for the rest.
void RunNamed(benchmark::State& state, const char* name, int64_t items)
{
    // Managed invocation takes a value argument by its address, so this local has to outlive the
    // whole loop, which it does as RunManagedLoop returns first.
    int count = kHits;
    // The same one-entry array serves every loop: a method without parameters ignores it, and the
    // hit loops read 1000 from it. A method that expects a listener index must not come through
    // here, since 1000 would be far past the three signals; RunWithListeners passes the index
    // instead.
    void* arguments[] = {&count};
    RunManagedLoop(state, LoopMethod(name), arguments, items);
}

// Two items, because one call parses both the roster and the ghost text into fresh trees.
void BM_TreeParse(benchmark::State& state) { RunNamed(state, "ParseTrees", 2); }
BENCHMARK(BM_TreeParse)->Unit(benchmark::kMillisecond);
// Builds the same JSONObject nodes as the parse, so the ratio compares the ways of reading the
// text and not the cost of different results.
void BM_SinglePassScan(benchmark::State& state) { RunNamed(state, "ScanTrees", 2); }
BENCHMARK(BM_SinglePassScan)->Unit(benchmark::kMillisecond);
// Prints the two trees that Prepare parsed, so no parsing is part of this time. It is the measured
// side against the bare walk and the baseline for the sliced print.
void BM_TreePrint(benchmark::State& state) { RunNamed(state, "PrintTrees", 2); }
BENCHMARK(BM_TreePrint)->Unit(benchmark::kMillisecond);
void BM_BareWalk(benchmark::State& state) { RunNamed(state, "WalkTrees", 2); }
BENCHMARK(BM_BareWalk)->Unit(benchmark::kMillisecond);
// The managed loop draws every step of PrintAsync without a pause and keeps the last one as the
// whole text, so what is timed is the total cost of slicing, not the length of a single slice.
void BM_TreePrintSliced(benchmark::State& state) { RunNamed(state, "PrintTreesSliced", 2); }
BENCHMARK(BM_TreePrintSliced)->Unit(benchmark::kMillisecond);
void BM_ByteCompressor(benchmark::State& state) { RunNamed(state, "CompressGameText", 1); }
BENCHMARK(BM_ByteCompressor)->Unit(benchmark::kMillisecond);

// Baseline for BM_ByteCompressor. The output buffer is made once before the loop, so the
// iterations time the compression call alone.
void BM_LiblzfFromC(benchmark::State& state)
{
    // Room for input that does not shrink: 1,048,576 + 65,536 + 64 = 1,114,176 bytes. LZF adds at
    // most about one control byte for 32 literal bytes, so a sixteenth is ample. With too little
    // room lzf_compress would stop early and return 0, and the baseline would time only part of
    // the work.
    std::vector<unsigned char> output(g_GameText.size() + g_GameText.size() / 16 + 64);
    for (auto _ : state)
    {
        // The library takes its lengths as unsigned int, hence the casts; 1 MB fits easily.
        unsigned int written = lzf_compress(g_GameText.data(), static_cast<unsigned int>(g_GameText.size()),
                                            output.data(), static_cast<unsigned int>(output.size()));
        // Marks the size as used, so that the optimiser cannot treat the call's result as dead.
        benchmark::DoNotOptimize(written);
    }
    // One text compressed in each iteration, so the item count is simply the iteration count,
    // matching the single item that BM_ByteCompressor reports.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LiblzfFromC)->Unit(benchmark::kMillisecond);

// Takes the same bytes as BM_LiblzmaFromC, through the managed helper. Both report one item a
// call.
void BM_LzmaHelper(benchmark::State& state) { RunNamed(state, "CompressLzma", 1); }
BENCHMARK(BM_LzmaHelper)->Unit(benchmark::kMillisecond);

/// The helper's settings: raw LZMA1 at the default preset, the length known.
void BM_LiblzmaFromC(benchmark::State& state)
{
    // 1,048,576 + 524,288 + 4,096 = 1,576,960 bytes. The encoder below is called once only, so the
    // buffer has to hold the whole result; when it runs full, lzma_code returns before the end of
    // the stream and the benchmark reports an error.
    std::vector<uint8_t> output(g_GameText.size() + g_GameText.size() / 2 + 4096);
    // Options, encoder set-up, compression and release are all inside the timed loop, so an
    // iteration is one complete compression from nothing and not the reuse of a ready encoder.
    for (auto _ : state)
    {
        // The braces zero the fields that the preset does not set. The extension flags stay clear
        // this way, so the encoder writes no end marker and a reader has to know the length by
        // other means.
        lzma_options_lzma options{};
        // The default preset's dictionary is 8 MiB, larger than the 1 MB input, so matches can
        // reach back over the whole text.
        lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT);
        // This is a macro that takes the structure itself, not its address, and splits the 64-bit
        // length into two 32-bit fields: 1,048,576 becomes 1,048,576 in the low half and 0 in the
        // high half.
        lzma_set_ext_size(options, static_cast<uint64_t>(g_GameText.size()));
        // The chain has one filter, and the LZMA_VLI_UNKNOWN entry ends it; liblzma reads entries
        // until it meets that value. The options are held by pointer and so have to stay alive
        // while the encoder is being set up.
        const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
        // liblzma requires a stream to start from this initialiser before its first use, so a new
        // one is made in each iteration.
        lzma_stream stream = LZMA_STREAM_INIT;
        // A raw encoder writes no container header and no checksum, so the output is the bare
        // LZMA1 data.
        if (lzma_raw_encoder(&stream, filters) != LZMA_OK)
        {
            // An error marks the run as failed, so a refused set-up cannot pass for a very fast
            // compression.
            state.SkipWithError("liblzma refused the helper's settings");
            return;
        }
        stream.next_in = g_GameText.data();
        stream.avail_in = g_GameText.size();
        stream.next_out = output.data();
        stream.avail_out = output.size();
        // All the input is present and LZMA_FINISH says that no more will follow, so with enough
        // output space this single call runs to LZMA_STREAM_END. The result is kept for the test
        // below, after the encoder's memory has been released.
        const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
        benchmark::DoNotOptimize(stream.total_out);
        // Frees the encoder's memory on success and on failure alike, because it comes before the
        // result is tested. Without it each iteration would leave a dictionary and its match
        // tables allocated.
        lzma_end(&stream);
        // Anything but the end of the stream means the text was only partly compressed, and its
        // time could not be compared with the helper's.
        if (result != LZMA_STREAM_END)
        {
            state.SkipWithError("liblzma did not finish in one call");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LiblzmaFromC)->Unit(benchmark::kMillisecond);

// The benchmark argument is an index into the signals, not a number of listeners. For argument 2
// the managed side uses s_Signals[2] or s_Listeners[2], with 100 listeners, and kListenerCounts[2]
// gives 100 items. So kListenerCounts has to stay equal to ListenerCounts in the C# source.
void RunWithListeners(benchmark::State& state, const char* name)
{
    int which = static_cast<int>(state.range(0));
    void* arguments[] = {&which};
    RunManagedLoop(state, LoopMethod(name), arguments, kListenerCounts[which]);
}
// Registered with the same arguments as BM_DirectSendMessage, because main pairs the two by the
// argument at the end of their names.
void BM_SignalSend(benchmark::State& state) { RunWithListeners(state, "SendSignal"); }
BENCHMARK(BM_SignalSend)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
// Makes the same null and active checks for each listener by hand before sending, so the ratio
// leaves only the signal's own bookkeeping.
void BM_DirectSendMessage(benchmark::State& state) { RunWithListeners(state, "SendDirect"); }
BENCHMARK(BM_DirectSendMessage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
// One item stands for the send itself, as no listener is left to receive it. The sends count as
// repeats of a state that PrepareSignals has already settled.
void BM_SignalSendDestroyed(benchmark::State& state) { RunNamed(state, "SendToDestroyed", 1); }
BENCHMARK(BM_SignalSendDestroyed)->Unit(benchmark::kMicrosecond);
void BM_SignalSendNone(benchmark::State& state) { RunNamed(state, "SendToNone", 1); }
BENCHMARK(BM_SignalSendNone)->Unit(benchmark::kMicrosecond);

// Saves the profile that PrepareProfile left in StateModel. Nothing changes it between iterations,
// so each save has the same content.
void BM_ProfileSave(benchmark::State& state) { RunNamed(state, "SaveProfile", 1); }
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMillisecond);
// Writes the text that PrepareProfile read back after its save, under the same key, so what
// BM_ProfileSave costs beyond this is the work of turning the profile into text.
void BM_ProfileTextSave(benchmark::State& state) { RunNamed(state, "SaveProfileText", 1); }
BENCHMARK(BM_ProfileTextSave)->Unit(benchmark::kMillisecond);

// Each call builds the hits numbered 0 to 999. Their course number is the remainder by 12, so hit
// 13 names course 1, and the baseline makes its names by the same rule.
void BM_TrackerHits(benchmark::State& state) { RunNamed(state, "TrackerHits", kHits); }
BENCHMARK(BM_TrackerHits)->Unit(benchmark::kMillisecond);
void BM_BareHits(benchmark::State& state) { RunNamed(state, "BareHits", kHits); }
BENCHMARK(BM_BareHits)->Unit(benchmark::kMillisecond);
// The hit was built in Prepare, so this times the adding alone and not the making of a hit.
void BM_StoreAdd(benchmark::State& state) { RunNamed(state, "AddToStore", 1); }
BENCHMARK(BM_StoreAdd)->Unit(benchmark::kMillisecond);
void BM_StorePreference(benchmark::State& state) { RunNamed(state, "StorePreference", 1); }
BENCHMARK(BM_StorePreference)->Unit(benchmark::kMillisecond);
// Serialises s_StoreList, a list that the adds never touch, so this baseline stays the same
// however many hits BM_StoreAdd has put in before it.
void BM_StoreSerialize(benchmark::State& state) { RunNamed(state, "SerializeStore", 1); }
BENCHMARK(BM_StoreSerialize)->Unit(benchmark::kMillisecond);

// Finds both times by benchmark name and passes them to the shared PrintRatio. The leading colons
// are needed: without them the name would find only this function, whose parameters do not fit the
// call. The printed unit is the value's, so the value and its baseline should be registered with
// one unit, as the pairs below are. The goal is text and may carry words: "1.1, the same" prints
// as "at most 1.1, the same".
void PrintRatio(const RecordingReporter& reporter, const char* name, const char* value, const char* baseline,
                const char* goal)
{
    ::PrintRatio(name, reporter.Time(value), reporter.Time(baseline), reporter.Unit(value),
               (std::string("at most ") + goal).c_str());
}
} // namespace

// The order matters: scripts, component rules, method handles, inputs, then the benchmarks, each
// step using what the one before set up. The exit code tells whether the set-up worked; a ratio
// above its goal shows only in the printed lines.
int main(int argc, char** argv)
{
    if (!StartGameScripts("GameBench.dll", {{"Loops.cs", kLoopsSource}}))
        return 1;
    // The player's component rules: without them AddComponent makes the
    // signals' listeners without their script, and every send finds no
    // receiver (an error line each).
    InstallScriptingTestComponentHost();
    // The reference stores each handle in the table itself. One method that cannot be found ends
    // the run here, before any time is spent on inputs or measurements.
    for (Loop& loop : g_Loops)
        if ((loop.method = FindGameMethod("GameBench", "Loops", loop.name, loop.parameters)) == nullptr)
            return 1;
    MonoObject* exception = nullptr;
    // Has to come before the other steps that use its results: it builds the texts, the trees,
    // GameText and the stored hits. A baseline that disagrees with the game's own code arrives
    // here as an exception.
    MonoObject* sizes = InvokeStaticTestMethod(FindTestClass("GameBench", "Loops"), "Prepare", nullptr, &exception);
    if (exception != nullptr || sizes == nullptr)
    {
        std::fprintf(stderr, "bench_game_scripts: the inputs could not be prepared\n");
        return 1;
    }
    // Prepare returns a string with the three lengths separated by spaces. The conversion
    // allocates a UTF-8 copy that belongs to the caller, hence the mono_free after printing.
    char* sizesText = mono_string_to_utf8(reinterpret_cast<MonoString*>(sizes));
    std::printf("roster, ghost and store texts: %s characters\n", sizesText);
    mono_free(sizesText);
    // GameText is null until Prepare has assigned it, so the field can be read only from here on.
    MonoClassField* field = mono_class_get_field_from_name(FindTestClass("GameBench", "Loops"), "GameText");
    MonoArray* text = nullptr;
    // Copies the array reference, not the bytes, into text. Static fields belong to a class within
    // a domain, which is why the vtable is needed.
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), FindTestClass("GameBench", "Loops")), field,
                                &text);
    // The elements are single bytes, so the array's length is also the distance to its end. The
    // bytes are copied at once, with no managed call in between, and the static field keeps the
    // array alive meanwhile; afterwards the C baselines need nothing from the managed heap.
    g_GameText.assign(mono_array_addr(text, unsigned char, 0),
                      mono_array_addr(text, unsigned char, 0) + mono_array_length(text));

    // Fills a profile with best times and coins for mountains 11 to 44, 34 of each, and three
    // counters, then saves it once. That gives BM_ProfileTextSave its text.
    MonoObject* profile = InvokeStaticTestMethod(FindTestClass("GameBench", "Loops"), "PrepareProfile", nullptr,
                                                 &exception);
    if (exception != nullptr || profile == nullptr)
    {
        std::fprintf(stderr, "bench_game_scripts: the profile could not be prepared\n");
        return 1;
    }
    // The method returns an int, which arrives boxed; unboxing gives a pointer to the value inside
    // the object.
    std::printf("profile document: %d characters\n", *static_cast<int*>(mono_object_unbox(profile)));
    // Makes 1 + 10 + 100 = 111 live listeners and 1,000 destroyed ones. It depends on the
    // component rules installed above. The returned count serves only to show that the call
    // succeeded.
    MonoObject* heard = InvokeStaticTestMethod(FindTestClass("GameBench", "Loops"), "PrepareSignals", nullptr,
                                               &exception);
    if (exception != nullptr || heard == nullptr)
    {
        std::fprintf(stderr, "bench_game_scripts: the signals' listeners could not be made\n");
        return 1;
    }

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    // Keeps the measured times, so that the ratios can be worked out by name once every benchmark
    // has run.
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Each call names the measured benchmark first and its baseline second, so a figure above 1
    // means the game's code is the slower one.
    PrintRatio(reporter, "game_json_parse_vs_single_pass_scan", "BM_TreeParse", "BM_SinglePassScan", "3");
    PrintRatio(reporter, "game_json_print_vs_bare_walk", "BM_TreePrint", "BM_BareWalk", "1.2");
    PrintRatio(reporter, "game_json_print_sliced_vs_print", "BM_TreePrintSliced", "BM_TreePrint", "1.2");
    PrintRatio(reporter, "game_lzf_1mb_vs_liblzf", "BM_ByteCompressor", "BM_LiblzfFromC", "1.2");
    PrintRatio(reporter, "game_event_hits_1000_vs_string_builder", "BM_TrackerHits", "BM_BareHits", "1.5");
    PrintRatio(reporter, "game_store_add_500_vs_serialize", "BM_StoreAdd", "BM_StoreSerialize", "1.3");
    // Google Benchmark adds a slash and the argument to a benchmark's name, so these suffixes
    // select the runs registered with Arg(0), Arg(1) and Arg(2).
    const char* signalArguments[] = {"/0", "/1", "/2"};
    // The index picks the run and the printed count together: for 1 it compares BM_SignalSend/1
    // with BM_DirectSendMessage/1 and prints game_signal_send_10_vs_send_message.
    for (int i = 0; i < 3; ++i)
    {
        const std::string signal = std::string("BM_SignalSend") + signalArguments[i];
        const std::string direct = std::string("BM_DirectSendMessage") + signalArguments[i];
        const std::string name = "game_signal_send_" + std::to_string(kListenerCounts[i]) + "_vs_send_message";
        PrintRatio(reporter, name.c_str(), signal.c_str(), direct.c_str(), "1.2");
    }
    PrintRatio(reporter, "game_signal_send_1000_destroyed_vs_none", "BM_SignalSendDestroyed", "BM_SignalSendNone",
               "1.1, the same");
    PrintRatio(reporter, "game_lzma_1mb_vs_liblzma", "BM_LzmaHelper", "BM_LiblzmaFromC", "1.2");
    PrintRatio(reporter, "game_profile_save_vs_preference_text", "BM_ProfileSave", "BM_ProfileTextSave", "2");
    // Calls the shared function directly, because the wrapper would put "at most" before the goal
    // and this line sets none. It is printed to show how much of the store add's time is the
    // preference's own.
    PrintRatio("game_store_preference_500_vs_serialize", reporter.Time("BM_StorePreference"),
               reporter.Time("BM_StoreSerialize"), reporter.Unit("BM_StorePreference"),
               "none (the preference's read and write alone, which every added hit pays)");

    // The component rules were installed after the scripts started, so they are removed before the
    // scripts stop.
    benchmark::Shutdown();
    RemoveScriptingTestComponentHost();
    StopGameScripts();
    return 0;
}
