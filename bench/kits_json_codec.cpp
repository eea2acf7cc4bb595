// The REST kit's strategy engine on a 1 MB JSON text against a bench-only
// recursive-descent reader and writer over the same characters and the same
// containers (JsonObjectMap, JsonArrayList): decode against the bare reader,
// encode against the bare writer. Starts the scripting runtime over the
// game's assemblies, which include the kit.

#include "bench/BenchRatios.h"
#include "bench/BenchScriptLoop.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "game/tests/host/GameScriptHost.h"

#include <cstdio>
#include <string>

namespace
{
const char* kLoopsSource = R"(
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using RestKit;
namespace KitsBench
{
    public static class Codec
    {
        static string s_Text;
        static object s_Tree;

        // About 1 MB: records of texts (escapes and non-ASCII among them),
        // integers, floats, literals and nested lists.
        public static int Prepare()
        {
            JsonArrayList records = new JsonArrayList();
            for (int i = 0; records.Count < 4600; i++)
            {
                JsonObjectMap record = new JsonObjectMap();
                record["id"] = (long)i;
                record["name"] = "racer \"" + i + "\" caf\u00e9\n";
                record["score"] = i * 1.25 + 0.001;
                record["active"] = i % 3 == 0;
                record["ghost"] = null;
                JsonArrayList samples = new JsonArrayList();
                for (int k = 0; k < 12; k++)
                    samples.Add((long)(i * k));
                record["samples"] = samples;
                JsonObjectMap medal = new JsonObjectMap();
                medal["gold"] = 31.5;
                medal["silver"] = 40.25;
                record["medal"] = medal;
                records.Add(record);
            }
            s_Text = StrategyJson.Encode(records);
            s_Tree = StrategyJson.Decode(s_Text);
            return s_Text.Length;
        }

        public static int Decode()
        {
            return StrategyJson.Decode(s_Text) == null ? 0 : 1;
        }

        public static int BareDecode()
        {
            int at = 0;
            return new BareReader(s_Text).Value(ref at) == null ? 0 : 1;
        }

        public static int Encode()
        {
            return StrategyJson.Encode(s_Tree).Length;
        }

        public static int BareEncode()
        {
            StringBuilder builder = new StringBuilder(2000);
            BareWriter.Write(builder, s_Tree);
            return builder.Length;
        }
    }

    // Strict JSON, recursive descent, no leniencies and no failure path.
    sealed class BareReader
    {
        readonly char[] m_Text;

        public BareReader(string text)
        {
            m_Text = text.ToCharArray();
        }

        void Skip(ref int at)
        {
            while (at < m_Text.Length && (m_Text[at] == ' ' || m_Text[at] == '\t' || m_Text[at] == '\n' || m_Text[at] == '\r'))
                at++;
        }

        public object Value(ref int at)
        {
            Skip(ref at);
            char c = m_Text[at];
            if (c == '{')
            {
                JsonObjectMap map = new JsonObjectMap();
                at++;
                Skip(ref at);
                if (m_Text[at] == '}')
                {
                    at++;
                    return map;
                }
                while (true)
                {
                    Skip(ref at);
                    string key = Text(ref at);
                    Skip(ref at);
                    at++;
                    map[key] = Value(ref at);
                    Skip(ref at);
                    if (m_Text[at++] == '}')
                        return map;
                }
            }
            if (c == '[')
            {
                JsonArrayList list = new JsonArrayList();
                at++;
                Skip(ref at);
                if (m_Text[at] == ']')
                {
                    at++;
                    return list;
                }
                while (true)
                {
                    list.Add(Value(ref at));
                    Skip(ref at);
                    if (m_Text[at++] == ']')
                        return list;
                }
            }
            if (c == '"')
                return Text(ref at);
            if (c == 't')
            {
                at += 4;
                return true;
            }
            if (c == 'f')
            {
                at += 5;
                return false;
            }
            if (c == 'n')
            {
                at += 4;
                return null;
            }
            int start = at;
            bool fraction = false;
            while (at < m_Text.Length && "0123456789+-.eE".IndexOf(m_Text[at]) >= 0)
                fraction |= m_Text[at++] > '9' || m_Text[at - 1] == '.';
            string run = new string(m_Text, start, at - start);
            if (fraction)
                return double.Parse(run, NumberStyles.Float, CultureInfo.InvariantCulture);
            return long.Parse(run, NumberStyles.Integer, CultureInfo.InvariantCulture);
        }

        string Text(ref int at)
        {
            at++;
            StringBuilder text = new StringBuilder(2000);
            while (true)
            {
                char c = m_Text[at++];
                if (c == '"')
                    return text.ToString();
                if (c != '\\')
                {
                    text.Append(c);
                    continue;
                }
                char e = m_Text[at++];
                switch (e)
                {
                    case 'n': text.Append('\n'); break;
                    case 't': text.Append('\t'); break;
                    case 'r': text.Append('\r'); break;
                    case 'b': text.Append('\b'); break;
                    case 'f': text.Append('\f'); break;
                    case 'u':
                        text.Append((char)int.Parse(new string(m_Text, at, 4), NumberStyles.HexNumber));
                        at += 4;
                        break;
                    default: text.Append(e); break;
                }
            }
        }
    }

    static class BareWriter
    {
        public static void Write(StringBuilder builder, object value)
        {
            string text = value as string;
            if (text != null)
            {
                Quote(builder, text);
                return;
            }
            JsonObjectMap map = value as JsonObjectMap;
            if (map != null)
            {
                builder.Append('{');
                bool first = true;
                foreach (KeyValuePair<string, object> member in map)
                {
                    if (!first)
                        builder.Append(',');
                    first = false;
                    Quote(builder, member.Key);
                    builder.Append(':');
                    Write(builder, member.Value);
                }
                builder.Append('}');
                return;
            }
            JsonArrayList list = value as JsonArrayList;
            if (list != null)
            {
                builder.Append('[');
                for (int i = 0; i < list.Count; i++)
                {
                    if (i > 0)
                        builder.Append(',');
                    Write(builder, list[i]);
                }
                builder.Append(']');
                return;
            }
            if (value is long)
                builder.Append(((long)value).ToString(CultureInfo.InvariantCulture));
            else if (value is double)
                builder.Append(((double)value).ToString("R", CultureInfo.InvariantCulture));
            else if (value is bool)
                builder.Append((bool)value ? "true" : "false");
            else
                builder.Append("null");
        }

        static void Quote(StringBuilder builder, string text)
        {
            builder.Append('"');
            foreach (char c in text)
            {
                if (c == '"' || c == '\\')
                    builder.Append('\\').Append(c);
                else if (c == '\n')
                    builder.Append("\\n");
                else if (c < ' ')
                    builder.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
                else
                    builder.Append(c);
            }
            builder.Append('"');
        }
    }
}
)";

// A benchmark function receives only its state, so the methods reach it through these globals.
// They stay null until main has looked them up, which has to happen before the benchmarks run.
MonoMethod* g_Decode = nullptr;
MonoMethod* g_BareDecode = nullptr;
MonoMethod* g_Encode = nullptr;
MonoMethod* g_BareEncode = nullptr;

// Each call parses the whole of s_Text again and builds a new tree; the result is only tested for
// null, and s_Tree stays as Prepare left it.
void BM_StrategyDecode(benchmark::State& state) { RunManagedLoop(state, g_Decode, nullptr, 1); }
BENCHMARK(BM_StrategyDecode)->Unit(benchmark::kMillisecond);
// Each call copies the text into a new char array, then Value recurses into nested values, sharing
// one position by reference that ends just past whatever was read. A number is a double if its run
// holds a dot or a character above '9', which covers e and E, and otherwise a long: 3.751 and 1e5
// become doubles, -12 a long. Commas, colons and the letters of true, false and null are stepped
// over unchecked, so the input must be well-formed JSON.
void BM_BareDecode(benchmark::State& state) { RunManagedLoop(state, g_BareDecode, nullptr, 1); }
BENCHMARK(BM_BareDecode)->Unit(benchmark::kMillisecond);
void BM_StrategyEncode(benchmark::State& state) { RunManagedLoop(state, g_Encode, nullptr, 1); }
BENCHMARK(BM_StrategyEncode)->Unit(benchmark::kMillisecond);
void BM_BareEncode(benchmark::State& state) { RunManagedLoop(state, g_BareEncode, nullptr, 1); }
BENCHMARK(BM_BareEncode)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // The runtime has to be up, with the Codec class loaded, before the lookups and the invoke
    // below can work.
    if (!StartGameScripts("KitsJsonBench.dll", {{"Codec.cs", kLoopsSource}}))
        return 1;
    // Namespace, class and method names must match the C# text above, and the last argument is the
    // parameter count. A rename there still compiles here and shows up only as a null method at
    // run time.
    g_Decode = FindGameMethod("KitsBench", "Codec", "Decode", 0);
    g_BareDecode = FindGameMethod("KitsBench", "Codec", "BareDecode", 0);
    g_Encode = FindGameMethod("KitsBench", "Codec", "Encode", 0);
    g_BareEncode = FindGameMethod("KitsBench", "Codec", "BareEncode", 0);
    MonoMethod* prepare = FindGameMethod("KitsBench", "Codec", "Prepare", 0);
    // All five are checked before the first managed call, so neither the invoke below nor a
    // benchmark is handed a null method.
    if (!g_Decode || !g_BareDecode || !g_Encode || !g_BareEncode || !prepare)
        return 1;
    MonoObject* exception = nullptr;
    // Prepare is static and takes no parameters, hence the two null arguments. A managed exception
    // does not unwind into this code; it is stored in exception, which must be tested before the
    // result is used.
    MonoObject* length = mono_runtime_invoke(prepare, nullptr, nullptr, &exception);
    if (exception != nullptr || length == nullptr)
    {
        std::fprintf(stderr, "bench_kits_json_codec: the text could not be prepared\n");
        return 1;
    }
    // The int returned by Prepare arrives boxed, so it is unboxed to a pointer and then read. It
    // counts UTF-16 units, not bytes.
    std::printf("JSON text: %d characters\n", *static_cast<int*>(mono_object_unbox(length)));
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    // BENCHMARK only registers the functions during static initialisation; they run inside this
    // call, after the methods are found and the text is prepared. The reporter collects the times
    // the ratios below ask for by name.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must equal the registered function names. The kit's time comes first and the bare
    // reader's second, so 12 ms against 10 ms is 1.2 and meets the goal. Both benchmarks are
    // registered in milliseconds, so the one unit passed describes both times.
    PrintRatio("kits_json_decode_vs_recursive_descent",
               reporter.Time("BM_StrategyDecode"), reporter.Time("BM_BareDecode"),
               reporter.Unit("BM_StrategyDecode"), "at most 1.5");
    PrintRatio("kits_json_encode_vs_bare_writer", reporter.Time("BM_StrategyEncode"), reporter.Time("BM_BareEncode"),
               reporter.Unit("BM_StrategyEncode"), "at most 1.5");
    // The goals are only text in the printed lines: a ratio above 1.5 does not change the exit
    // code, which reports setup failures alone.
    return 0;
}
