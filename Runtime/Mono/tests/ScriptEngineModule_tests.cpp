// Small pieces of the engine module: the console writer the runtime's
// console goes through, weak listeners invoked on one target, light-probe
// groups that keep no positions, and the handler of exceptions nothing
// caught (logged with their inner exceptions; the process ends on the main
// thread only).
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestConsole.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/core/utilities/LogReport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
MonoManager* g_Manager = nullptr;

std::string ReadSource()
{
    std::ifstream file(VELTO_MODULE_SCRIPT);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// In a death test's child: what is printed goes to standard error, each
/// print marked, where the parent's pattern can see it.
int PrintToStandardError(int, const char* format, va_list args)
{
    std::fputs("\nlog: ", stderr);
    std::vfprintf(stderr, format, args);
    return 0;
}

class EngineModuleTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(CompileTestAssembly("ModuleProbe.dll", {{"ModuleProbe.cs", ReadSource()}}));
        g_Manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"ModuleProbe.dll"}));
    }
    static void TearDownTestSuite() { DestroyObjectAndFree(g_Manager); }

    static MonoObject* Call(const char* method, std::vector<void*> arguments = {})
    {
        MonoObject* exception = nullptr;
        MonoObject* result = InvokeStaticTestMethod(FindTestClass("VeltoTests", "ModuleProbe"), method,
                                                    arguments.data(), &exception);
        EXPECT_EQ(exception, nullptr) << method;
        return result;
    }
    static std::string Text(const char* method)
    {
        return ScriptingStringToStdString(reinterpret_cast<MonoString*>(Call(method)));
    }
};

TEST_F(EngineModuleTest, TheRuntimeConsoleWritesIntoTheEngineConsoleUnchanged)
{
    ScriptingConsoleCapture console;
    EXPECT_EQ(Text("ConsoleWrites"), "utf-8");
    EXPECT_EQ(ScriptingConsoleCapture::Text(), "first+second\n12no line end \xC3\xA9");
}

TEST_F(EngineModuleTest, WeakListenersRunInOrderAndAFailingOneIsReported)
{
    ScriptingConsoleCapture console;
    EXPECT_EQ(Text("InvokeCallbacks"), "first 7x,last 7x");
    EXPECT_EQ(console.CountEntries("Error Invoking VeltoEvent"), 1);
    EXPECT_EQ(console.CountEntries("the listener failed"), 1);
}

TEST_F(EngineModuleTest, LightProbeGroupsGiveANewEmptyArrayAndIgnoreWrites)
{
    EXPECT_EQ(Text("ProbePositions"), "0,0,False,0,NullReferenceException");
}

TEST_F(EngineModuleTest, AnUnhandledExceptionIsLoggedWithItsInnerOnesAndOnlyTheMainThreadEnds)
{
    {
        ScriptingConsoleCapture console;
        EXPECT_EQ(Text("HandlerOnWorker"), "alive");
        // One error line an exception, outermost first; a thrown object that
        // is no exception logs nothing.
        ASSERT_EQ(console.CountErrors(), 3);
        EXPECT_EQ(console.Entries()[0].message.rfind("Unhandled Exception: System.InvalidOperationException: outer", 0), 0u);
        EXPECT_EQ(console.Entries()[1].message.rfind("Inner Exception: System.ArgumentException: middle", 0), 0u);
        EXPECT_EQ(console.Entries()[2].message.rfind("Inner Exception: System.FormatException: inner", 0), 0u);
    }
    // The child runs this test alone in a fresh process: the runtime's
    // threads do not survive a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetPrintHook(&PrintToStandardError);
            Call("HandlerOnMainThread");
        },
        ::testing::ExitedWithCode(EXIT_FAILURE),
        "log: Unhandled Exception: System.InvalidOperationException: outer.*"
        "log: Inner Exception: System.ArgumentException: middle.*"
        "log: Inner Exception: System.FormatException: inner");
}

TEST_F(EngineModuleTest, TheEngineRegistersTheHandlerForScriptThreads)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Whether the runtime then ends the process is its own policy: either
    // way the exception was logged first.
    EXPECT_EXIT(
        {
            SetPrintHook(&PrintToStandardError);
            Call("ThrowOnOwnThread");
            std::fflush(stderr);
            _exit(0);
        },
        [](int) { return true; },
        "log: Unhandled Exception: System.InvalidOperationException: outer.*"
        "log: Inner Exception: System.ArgumentException: middle.*"
        "log: Inner Exception: System.FormatException: inner");
}
} // namespace
