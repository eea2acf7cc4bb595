// The leak checker of sanitized builds is told to pass over what the script
// runtime keeps to the end of the process. An engine allocation made while a
// script runs has the runtime's own frames further down its stack, so a
// suppression of the runtime's library by name would hide its leak too. The
// test runs a child of this program that leaks one engine block under a
// script's internal call and one outside any script (the same test, told by
// an environment variable), and reads the child's leak report.

#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/AddressChecked.h"
#include "Runtime/player/loop/tests/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>


namespace
{
constexpr const char* kLeakChildVariable = "VELTO_LEAK_CHECK_CHILD";
constexpr size_t kLeakedUnderScriptCall = 4016;
constexpr size_t kLeakedOutsideScripts = 3024;

__attribute__((noinline)) void LeakEngineBlockUnderAScriptCall()
{
    void* block = VELTO_MALLOC(kMemDefault, kLeakedUnderScriptCall);
    std::memset(block, 1, kLeakedUnderScriptCall);
}

__attribute__((noinline)) void LeakEngineBlockOutsideScripts()
{
    void* block = VELTO_MALLOC(kMemDefault, kLeakedOutsideScripts);
    std::memset(block, 2, kLeakedOutsideScripts);
}

void RegisterLeakProbeCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoTests.LeakProbe::Leak", ToInternalCallFunction(&LeakEngineBlockUnderAScriptCall));
}

const char* kLeakProbeSource = R"(
using System.Runtime.CompilerServices;
namespace VeltoTests
{
    public static class LeakProbe
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Leak();

        public static void Run() { Leak(); }
    }
}
)";
} // namespace

// In the child, the two leaks; in the test's own process, the child's report.
TEST(ScriptingLeakCheck, AnEngineLeakUnderAScriptCallIsReportedLikeAnyOther)
{
    if (std::getenv(kLeakChildVariable) != nullptr)
    {
        AddModuleInternalCallRegistration(&RegisterLeakProbeCalls);
        ASSERT_TRUE(CompileTestAssembly("LeakProbe.dll", {{"LeakProbe.cs", kLeakProbeSource}}));
        MonoManager* manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"LeakProbe.dll"}));
        MonoClass* probe = FindTestClass("VeltoTests", "LeakProbe");
        ASSERT_NE(probe, nullptr);
        InvokeStaticTestMethod(probe, "Run", nullptr);
        LeakEngineBlockOutsideScripts();
        DestroyObjectAndFree(manager);
        return;
    }
#if !defined(VELTO_ADDRESS_CHECKED)
    GTEST_SKIP() << "the leak checker comes with the address sanitizer";
#else
    setenv(kLeakChildVariable, "1", 1);
    const ChildProcessResult child = RunChildProcess(
        {ThisProgramPath(), "--gtest_filter=ScriptingLeakCheck.AnEngineLeakUnderAScriptCallIsReportedLikeAnyOther"});
    unsetenv(kLeakChildVariable);
    EXPECT_NE(child.output.find("[       OK ]"), std::string::npos) << child.output;
    // The block outside scripts shows the checker ran; the other is the point.
    EXPECT_NE(child.output.find("LeakEngineBlockOutsideScripts"), std::string::npos) << child.output;
    EXPECT_NE(child.output.find("LeakEngineBlockUnderAScriptCall"), std::string::npos) << child.output;
    EXPECT_NE(child.exitCode, 0) << child.output;
#endif
}
