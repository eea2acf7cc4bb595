// The tweening library (Twine.dll) in the embedded runtime, on the reflection
// road the phone takes, against the same work written out in C#:
// - one update pass over N tweeners of transform.position (quadratic out)
//   against a bare loop with the same ease arithmetic and position setter;
// - a script object's float property through the typed delegate against a
//   direct property set, alone and inside a pass;
// - 1,000 sequences of three tweeners against 3,000 flat tweeners;
// - 10^6 calls of each ease through its EaseFunction against the same
//   expression inlined (each ease's body written out in a loop of its own,
//   from the ease sources);
// and the managed bytes a steady pass allocates, per plug-in road (the
// material plug-ins, whose engine calls this runtime lacks, are measured in
// the player by the bench-tweens scene).

#include "bench/BenchRatios.h"
#include "bench/BenchScriptLoop.h"

#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestKits.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The plug-in roads of TweenFrames.Prepare (kits_tween_frame_loops.cs).
enum Road
{
    // These numbers cross into C# as plain ints through Prepare and AllocatedPerPass, so both
    // sides have to agree on them; reordering the list without changing the loops would measure
    // the wrong road.
    kTransforms = 0,
    kBare = 1,
    kProperty = 2,
    kSequences = 3,
    kField = 4,
    kPlainCallbacks = 5,
    kEventCallbacks = 6,
};

// Used both as the count handed to the C# loops and as the divisor of the printed time per set, so
// the two stay in step.
constexpr int kSetsPerLoop = 1000;
constexpr int kPropertyTweens = 1000;
constexpr int kSequenceCount = 1000;
constexpr int kEaseCalls = 1000000;
// Each ease row runs a fixed three iterations of 10^6 calls per repetition.
constexpr int kEaseIterations = 3;
// Google Benchmark adds this suffix to the name of a benchmark with a fixed iteration count. The
// report looks times up by full name, so the number here must follow kEaseIterations.
const char* const kEaseSuffix = "/iterations:3";
constexpr int kAllocationFrames = 120;
// Each count printed in the report must also be an Arg of both BM_TweenPass and BM_BarePass, or
// the lookup by name has no run to find.
const int kTransformCounts[] = {100, 1000, 10000};

// One ease as both sides address it: kind selects it in the delegate loop, while type and method
// select the generated class and its "Loop" method. name serves the benchmark names and the
// report.
struct EaseRow
{
    int kind;
    std::string name;
    std::string type;
    std::string method;
};

MonoClass* g_Frames = nullptr;
// Filled once in main before the ease benchmarks are registered. They keep pointers to its
// elements, so the vector must not grow or be replaced afterwards.
std::vector<EaseRow> g_Eases;

// Ends the process if the managed method throws, so a returned result comes from a call that
// completed.
MonoObject* Call(MonoClass* klass, const char* method, void** arguments)
{
    MonoObject* exception = nullptr;
    MonoObject* result = InvokeStaticTestMethod(klass, method, arguments, &exception);
    if (exception != nullptr)
    {
        std::fprintf(stderr, "%s threw\n", method);
        std::exit(1);
    }
    return result;
}

// The parameter count is part of the lookup and must equal the length of the argument array given
// to the loop later.
MonoMethod* Method(MonoClass* klass, const char* name, int parameters)
{
    MonoMethod* method = mono_class_get_method_from_name(klass, name, parameters);
    if (method == nullptr)
    {
        std::fprintf(stderr, "no method %s\n", name);
        std::exit(1);
    }
    return method;
}

// Builds the tweens or bare objects that the following pass works on. The enum is copied to an int
// because the invoke passes value types by address.
void Prepare(Road road, int count)
{
    int kind = road;
    void* arguments[] = {&kind, &count};
    Call(g_Frames, "Prepare", arguments);
}

void BM_TweenPass(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // Preparation stays ahead of the timed loop. Google Benchmark may enter this function several
    // times while it settles on an iteration count, so the preparation must bear being repeated.
    Prepare(kTransforms, count);
    RunManagedLoop(state, Method(g_Frames, "Pass", 0), nullptr, count);
}
// 3,000 has no bare counterpart: it is the flat baseline for the 1,000 sequences of three
// tweeners.
BENCHMARK(BM_TweenPass)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000);

void BM_BarePass(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Prepare(kBare, count);
    RunManagedLoop(state, Method(g_Frames, "BarePass", 0), nullptr, count);
}
BENCHMARK(BM_BarePass)->Arg(100)->Arg(1000)->Arg(10000);

void BM_PropertyPass(benchmark::State& state)
{
    Prepare(kProperty, kPropertyTweens);
    RunManagedLoop(state, Method(g_Frames, "Pass", 0), nullptr, kPropertyTweens);
}
BENCHMARK(BM_PropertyPass);

void BM_BarePropertyPass(benchmark::State& state)
{
    // Shares the bare road with BM_BarePass; the difference lies in the C# method that is looped.
    Prepare(kBare, kPropertyTweens);
    RunManagedLoop(state, Method(g_Frames, "BarePropertyPass", 0), nullptr, kPropertyTweens);
}
BENCHMARK(BM_BarePropertyPass);

void BM_TypedDelegateSets(benchmark::State& state)
{
    // The argument array holds the address of this local, so it has to live until RunManagedLoop
    // returns.
    int count = kSetsPerLoop;
    void* arguments[] = {&count};
    RunManagedLoop(state, Method(g_Frames, "TypedSets", 1), arguments, kSetsPerLoop);
}
BENCHMARK(BM_TypedDelegateSets);

void BM_DirectPropertySets(benchmark::State& state)
{
    int count = kSetsPerLoop;
    void* arguments[] = {&count};
    RunManagedLoop(state, Method(g_Frames, "DirectSets", 1), arguments, kSetsPerLoop);
}
BENCHMARK(BM_DirectPropertySets);

void BM_SequencePass(benchmark::State& state)
{
    Prepare(kSequences, kSequenceCount);
    // Counts 1,000 x 3 = 3,000 tweeners, the same amount of work as BM_TweenPass/3000, which lets
    // the report divide the two times directly.
    RunManagedLoop(state, Method(g_Frames, "Pass", 0), nullptr, kSequenceCount * 3);
}
BENCHMARK(BM_SequencePass);

void EaseThroughDelegate(benchmark::State& state, int kind)
{
    int calls = kEaseCalls;
    void* arguments[] = {&kind, &calls};
    RunManagedLoop(state, Method(g_Frames, "ThroughDelegate", 2), arguments, kEaseCalls);
}

// Runs the generated loop for one row: the SineIn row leads to the class SineEase in the namespace
// Inlined and its method LoopIn. A missing class skips this benchmark with an error, while a
// missing method ends the process.
void EaseInlined(benchmark::State& state, const EaseRow* row)
{
    int calls = kEaseCalls;
    void* arguments[] = {&calls};
    MonoClass* klass = FindTestClass("Inlined", row->type.c_str());
    if (klass == nullptr)
    {
        state.SkipWithError("no inlined class");
        return;
    }
    RunManagedLoop(state, Method(klass, ("Loop" + row->method).c_str(), 1), arguments, kEaseCalls);
}

/// The ease table's 34 entries: kind, name, class and method.
std::vector<EaseRow> EaseRows()
{
    // The order matters, because the position in this list feeds the kind number below.
    const char* families[] = {"Sine", "Quadratic", "Cubic", "Quartic", "Quintic", "Exponential",
                              "Circular", "Elastic", "Back", "Bounce", "FifthPower"};
    const char* forms[] = {"In", "Out", "InOut"};
    std::vector<EaseRow> rows;
    for (int family = 0; family < 11; ++family)
    {
        for (int form = 0; form < 3; ++form)
        {
            // The first ten families take three numbers each from 1 up: Sine In is 1 + 0 + 0 = 1
            // and Bounce InOut is 1 + 27 + 2 = 30. FifthPower takes 32 to 34, so 31 goes unused,
            // and Linear gets 0 after the loop. That makes 33 + 1 = 34 rows.
            const int kind = family < 10 ? 1 + family * 3 + form : 32 + form;
            rows.push_back({kind, std::string(families[family]) + forms[form], std::string(families[family]) + "Ease",
                            forms[form]});
        }
    }
    rows.push_back({0, "Linear", "LinearEase", "Apply"});
    return rows;
}

/// The loop a row's inlined baseline runs: the ease's body pasted into a
/// loop over the same arguments as the delegate loop, each return storing
/// the value and leaving the body.
std::string InlinedLoop(const std::string& name, const std::vector<std::string>& parameters,
                        const std::vector<std::string>& body)
{
    // The replacement is wrapped in braces so that it stays a single statement when the return is
    // the unbraced branch of an if.
    static const std::regex kReturn("return (.*);");
    // Values are matched to parameters by position, so there may be at most six parameters; the
    // caller passes exactly six. The first value cycles through 1,024 steps from 0 to 1023/1024: i
    // = 512 gives 0.5, and i = 1024 starts again at 0.
    const char* values[] = {"(i & 1023) * (1f / 1024f)", "0f", "1f", "1f", "1.70158f", "0f"};
    std::ostringstream out;
    out << "    public static float Loop" << name << "(int count)\n    {\n        float sum = 0f;\n"
        << "        for (int i = 0; i < count; ++i)\n        {\n";
    // The parameters become locals under their own names, so the pasted body compiles as written.
    // A body that assigns to one changes a copy that the next iteration sets anew.
    for (size_t k = 0; k < parameters.size(); ++k)
        out << "            float " << parameters[k] << " = " << values[k] << ";\n";
    // The body shares its scope with r, and with i, sum and count outside it, so an ease that
    // declared a local with one of these names would not compile.
    out << "            float r = 0f;\n";
    for (const std::string& line : body)
        out << "        " << std::regex_replace(line, kReturn, "{ r = $1; goto done; }") << "\n";
    // Every rewritten return jumps to this label, so the code after it in the body is skipped just
    // as a real return would skip it. The sum is returned so that the computed values are used.
    out << "            done:\n            sum += r;\n        }\n        return sum;\n    }\n";
    return out.str();
}

/// The ease sources again, in a namespace of their own, each class given a
/// loop per six-argument ease ("LoopIn", "LoopOut", ...) with the ease's
/// body written out inside it. Calls an ease makes to another ease stay
/// calls.
std::string InlinedEaseSource()
{
    // The whole line has to match: four spaces of indent, a public static float method, and the
    // signature on one line. Methods laid out otherwise are still copied with their class but get
    // no loop.
    static const std::regex kSignature(R"(    public static float (\w+)\((.*)\))");
    std::ostringstream out;
    out << "using System;\nnamespace Inlined {\n";
    // The directory order is unspecified, which does not matter here because each file contributes
    // a class of its own.
    for (const auto& entry : std::filesystem::directory_iterator(VELTO_TWEEN_EASING_DIR))
    {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() != ".cs" || file == "EaseEntry.cs" || file == "EaseFunction.cs" ||
            file == "EaseKind.cs")
            continue;
        std::ifstream in(entry.path());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
        {
            // The directive is written once at the top of the output. C# does not allow it after a
            // type declaration in the same namespace, which is where the later files' copies would
            // land.
            if (line != "using System;")
                lines.push_back(line);
        }
        std::string loops;
        for (size_t at = 0; at < lines.size(); ++at)
        {
            std::smatch signature;
            if (!std::regex_match(lines[at], signature, kSignature))
                continue;
            std::vector<std::string> parameters;
            std::istringstream list(signature[2].str());
            // The name is whatever follows the last space of each comma-separated piece: "float a,
            // float b" gives "a" and "b". This relies on plain parameters without default values.
            for (std::string parameter; std::getline(list, parameter, ',');)
                parameters.push_back(parameter.substr(parameter.rfind(' ') + 1));
            std::vector<std::string> body;
            // Skips the signature and the opening brace on the next line. The body then ends at
            // the first closing brace indented by exactly four spaces; nested blocks are indented
            // deeper and do not end it.
            size_t end = at + 2;
            while (end < lines.size() && lines[end] != "    }")
                body.push_back(lines[end++]);
            if (parameters.size() == 6)
                loops += InlinedLoop(signature[1].str(), parameters, body);
        }
        // The loops go before the class's closing brace, the file's last line.
        while (!lines.empty() && lines.back().empty())
            lines.pop_back();
        for (size_t at = 0; at + 1 < lines.size(); ++at)
            out << lines[at] << "\n";
        out << loops << "}\n";
    }
    out << "}\n";
    return out.str();
}

// A file that cannot be opened gives an empty string and no error here, so the failure shows up in
// a later step.
std::string ReadFile(const char* path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The script returns a boxed double, which is read in place, so the C# return type has to stay a
// double.
double AllocatedPerPass(Road road, int count)
{
    int kind = road;
    int frames = kAllocationFrames;
    void* arguments[] = {&kind, &count, &frames};
    return *static_cast<double*>(mono_object_unbox(Call(g_Frames, "AllocatedPerPass", arguments)));
}

void PrintAllocations()
{
    struct Row
    {
        Road road;
        int count;
        const char* what;
    };
    const Row rows[] = {
        {kTransforms, 1000, "transform.position, 1,000 tweeners"},
        {kProperty, 1000, "float property (typed delegate), 1,000 tweeners"},
        {kSequences, 100, "100 sequences of 3 tweeners"},
        {kPlainCallbacks, 1000, "plain update and loop callbacks, 1,000 tweeners"},
        {kField, 1000, "float field (FieldInfo), 1,000 tweeners"},
        {kEventCallbacks, 1000, "event update callbacks, 1,000 tweeners"},
    };
    std::printf("managed bytes per steady pass (%d passes):\n", kAllocationFrames);
    for (const Row& row : rows)
    {
        const double bytes = AllocatedPerPass(row.road, row.count);
        std::printf("  %-50s %8.1f bytes, %.1f per tweener step\n", row.what, bytes, bytes / row.count);
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (!StartScriptingTestEngine() || !CopyKitAssemblyForScripts("Twine.dll"))
        return 1;
    g_Eases = EaseRows();
    std::string output;
    const std::vector<TestAssemblySource> loops = {{"Loops.cs", ReadFile(VELTO_TWEEN_BENCH_LOOPS)}};
    const std::vector<TestAssemblySource> inlined = {{"Inlined.cs", InlinedEaseSource()}};
    // The inlined assembly is compiled without a reference to Twine.dll, so the copied ease
    // sources have to build on their own. A failure of the first compile skips the second, and
    // output is what gets printed in either case.
    if (!CompileTestAssembly("BenchTween.dll", loops, {"Twine.dll"}, &output) ||
        !CompileTestAssembly("BenchEaseInlined.dll", inlined, {}, &output))
    {
        std::fprintf(stderr, "%s\n", output.c_str());
        return 1;
    }
    MonoManager* manager = CreateLoadedMonoManager(
        MakeScriptingTestAssemblyNames({"Twine.dll", "BenchTween.dll", "BenchEaseInlined.dll"}));
    InstallScriptingTestComponentHost();
    g_Frames = FindTestClass("VeltoBench", "TweenFrames");
    if (g_Frames == nullptr)
        return 1;
    // Runs once, ahead of every Prepare call made by the benchmarks.
    Call(g_Frames, "Setup", nullptr);

    // These benchmarks are registered at run time because their names come from the table. The
    // delegate variant receives a copy of the kind, while the inlined one keeps the address of the
    // row, hence the loop by reference over the global vector.
    for (const EaseRow& row : g_Eases)
    {
        benchmark::RegisterBenchmark(("BM_Ease/" + row.name + "/delegate").c_str(), EaseThroughDelegate, row.kind)
            ->Iterations(kEaseIterations);
        benchmark::RegisterBenchmark(("BM_Ease/" + row.name + "/inlined").c_str(), EaseInlined, &row)
            ->Iterations(kEaseIterations);
    }
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\none update pass over N transform.position tweeners (quadratic out) against the bare loop:\n");
    for (int count : kTransformCounts)
    {
        const std::string n = std::to_string(count);
        const double pass = reporter.Time("BM_TweenPass/" + n);
        const double bare = reporter.Time("BM_BarePass/" + n);
        // The ratio compares whole passes, and the division by count affects just the printed
        // times: a pass of 500,000 ns over 1,000 tweeners prints as 500.0 ns each.
        std::printf("ratio tween_pass_vs_bare_%d: %.2f (goal 2; %.1f ns against %.1f ns per tweener)\n", count,
                    Ratio(pass, bare), pass / count, bare / count);
    }
    std::printf("ratio typed_delegate_vs_direct_set: %.2f (goal 2; %.2f ns against %.2f ns per set)\n",
                Ratio(reporter.Time("BM_TypedDelegateSets"), reporter.Time("BM_DirectPropertySets")),
                reporter.Time("BM_TypedDelegateSets") / kSetsPerLoop,
                reporter.Time("BM_DirectPropertySets") / kSetsPerLoop);
    std::printf("ratio property_pass_vs_bare: %.2f (1,000 tweeners of a float property against direct sets)\n",
                Ratio(reporter.Time("BM_PropertyPass"), reporter.Time("BM_BarePropertyPass")));
    std::printf("ratio sequences_vs_flat: %.2f (goal 1.5; 1,000 sequences of 3 against 3,000 tweeners)\n",
                Ratio(reporter.Time("BM_SequencePass"), reporter.Time("BM_TweenPass/3000")));
    std::vector<double> ratios;
    std::string worstName;
    double worst = 0.0;
    std::printf("10^6 ease calls, through EaseFunction against the body inlined (goal 1.2):\n");
    for (const EaseRow& row : g_Eases)
    {
        // Rebuilds the registered name in full, for example
        // "BM_Ease/SineIn/delegate/iterations:3".
        const double delegate = reporter.Time("BM_Ease/" + row.name + "/delegate" + kEaseSuffix);
        const double inlined = reporter.Time("BM_Ease/" + row.name + "/inlined" + kEaseSuffix);
        const double ratio = Ratio(delegate, inlined);
        std::printf("  %-16s %6.2f ns against %6.2f ns: %.2f\n", row.name.c_str(), delegate / kEaseCalls,
                    inlined / kEaseCalls, ratio);
        ratios.push_back(ratio);
        // Starting from 0, the first positive ratio is taken. The strict comparison keeps the
        // earlier ease when two are equal.
        if (ratio > worst)
        {
            worst = ratio;
            worstName = row.name;
        }
    }
    std::printf("ratio ease_delegate_vs_inlined_median: %.2f (goal 1.2; over the 34 eases)\n", MedianOf(ratios));
    std::printf("ratio ease_delegate_vs_inlined_worst: %.2f (%s)\n", worst, worstName.c_str());
    // Measured after the timed runs have finished, so the roads it sets up do not disturb them.
    PrintAllocations();

    benchmark::Shutdown();
    // An empty bare road replaces the last one while managed code can still run. This has to
    // precede removing the component host, destroying the manager and stopping the engine.
    Prepare(kBare, 0);
    RemoveScriptingTestComponentHost();
    DestroyObjectAndFree(manager);
    StopScriptingTestEngine();
    return 0;
}
