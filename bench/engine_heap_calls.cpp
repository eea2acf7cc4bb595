// The C heap calls the engine's own code makes on the main thread in a
// steady refresh of a scene on the headless shell (goal: none): the demo
// scene, or the run course while the rider rides it (one program each).
// The driver's and the script runtime's heaps are their own and are left
// out; so are the driver's threads. With VELTO_HEAP_CALLERS set, the
// distinct call stacks are printed as offsets into the program, for
// addr2line -f -C -e PROGRAM. With --at-most=N it fails when the ten
// refreshes make more than N calls (the check the tests run).

#include "Runtime/core/memory/tests/HeapCallHook.h"

#include "bench/BenchEngine.h"
#include "bench/BenchShellRun.h"

#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace
{
constexpr int kSettleRefreshes = 150;
constexpr int kCountedRefreshes = 10;
constexpr int kStackDepth = 14;
constexpr int kStackRoom = 2048;

struct Stack
{
    void* frames[kStackDepth];
    int depth;
};
Stack g_Stacks[kStackRoom];
int g_StackCount = 0;

void RecordStack(void*)
{
    if (g_StackCount >= kStackRoom)
        return;
    Stack& stack = g_Stacks[g_StackCount++];
    stack.depth = backtrace(stack.frames, kStackDepth);
}

void PrintStacks()
{
    std::map<std::vector<void*>, int> distinct;
    for (int i = 0; i < g_StackCount; ++i)
        ++distinct[std::vector<void*>(g_Stacks[i].frames + 2, g_Stacks[i].frames + g_Stacks[i].depth)];
    for (const auto& [frames, count] : distinct)
    {
        std::printf("heap calls %d:", count);
        for (void* frame : frames)
            if (heapcalls::FromProgramCode(frame))
                std::printf(" 0x%lx", static_cast<unsigned long>(static_cast<char*>(frame) - &__executable_start));
        std::printf("\n");
    }
}
} // namespace

int main(int argc, char** argv)
{
    long atMost = -1;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--at-most=", 10) == 0)
            atMost = std::atol(argv[i] + 10);
    BenchTemporaryFolder sandbox(HEAP_CALLS_SANDBOX);
    setenv("VELTO_DEMO_QUIT_AFTER", "1000000", 1);
    bool ok = StartBenchShell(VELTO_PLAYER_BUNDLE_DIR, sandbox.GetPath());
    for (int i = 0; ok && i < kSettleRefreshes; ++i)
        ok = RunRefreshesUntilPresent();
    if (ok)
    {
        const bool callers = std::getenv("VELTO_HEAP_CALLERS") != nullptr;
        if (callers)
        {
            void* warm[4];
            backtrace(warm, 4);
            heapcalls::g_OnCountedCall = &RecordStack;
        }
        const long calls = heapcalls::ProgramCallsDuring([&] {
            for (int i = 0; ok && i < kCountedRefreshes; ++i)
                ok = RunRefreshesUntilPresent();
        });
        heapcalls::g_OnCountedCall = nullptr;
        std::printf("ratio %s: %.1f (goal 0; C heap calls from the engine's code on the main thread, a refresh, "
                    "mean of %d)\n",
                    HEAP_CALLS_RATIO_NAME, static_cast<double>(calls) / kCountedRefreshes, kCountedRefreshes);
        if (callers)
            PrintStacks();
        if (atMost >= 0 && calls > atMost)
        {
            std::printf("%ld heap calls in %d refreshes, more than the %ld allowed\n", calls, kCountedRefreshes,
                        atMost);
            ok = false;
        }
    }
    StopBenchShell();
    return ok ? 0 : 1;
}
