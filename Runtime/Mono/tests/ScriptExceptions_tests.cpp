// Script exceptions in the engine's log: message, a stack trace in the
// engine's form with files relative to the project, and the file and line
// of the frame that threw; the managed StackTraceUtility behind them.
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestConsole.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/objects/model/NamedObject.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
// The trailing marker comments tie this source to the line numbers the tests expect, so code may
// move as long as each marker stays on the line its frame reports. NoInlining keeps Throw, Wrapped
// and Here as frames of their own; inlined, they could vanish from the traces being compared.
const char* kThrowerSource = R"(using System;
using System.Runtime.CompilerServices;
namespace VeltoTests
{
    public static class Thrower
    {
        [MethodImpl(MethodImplOptions.NoInlining)]
        public static void Throw()
        {
            throw new InvalidOperationException("boom"); // THROW
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        public static void Wrapped()
        {
            try { Throw(); }
            catch (Exception e) { throw new ArgumentException("wrapped", e); } // RETHROW
        }

        [MethodImpl(MethodImplOptions.NoInlining)]
        public static string Here()
        {
            return VeltoEngine.StackTraceUtility.ExtractStackTrace(); // HERE
        }

        static volatile bool s_ThreadThrew;

        public static void ThrowOnOwnThread()
        {
            var thread = new System.Threading.Thread(() => {
                s_ThreadThrew = true;
                throw new InvalidOperationException("thread boom");
            });
            thread.Start();
            thread.Join();
        }

        public static bool ThreadThrew() { return s_ThreadThrew; }
    }
}
)";

/// The 1-based line of the source that carries the marker comment.
int LineOf(const char* marker)
{
    std::istringstream lines(kThrowerSource);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        // A plain substring search that takes the first match. THROW is also part of RETHROW, so
        // the throwing line has to stay above the rethrowing one.
        if (line.find(marker) != std::string::npos)
            return number;
    }
    // An unknown marker gives -1, which lands in the expected text as ":-1)" and fails the
    // comparison there.
    return -1;
}

// The path as the log shows it. Its folder and file name have to agree with the names
// SetUpTestSuite hands to CompileTestAssembly.
constexpr const char* kSourceFile = "Assets/ExceptionProbe/Thrower.cs";

// Builds the end of a frame line: At("THROW") gives "(at Assets/ExceptionProbe/Thrower.cs:10)".
std::string At(const char* marker)
{
    return std::string("(at ") + kSourceFile + ":" + std::to_string(LineOf(marker)) + ")";
}

// One compiled assembly and one manager serve the whole suite, so static state in Thrower, such as
// s_ThreadThrew, lasts from one test to the next.
class ScriptExceptionsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(CompileTestAssembly("ExceptionProbe.dll", {{"Thrower.cs", kThrowerSource}}));
        s_Manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"ExceptionProbe.dll"}));
    }
    static void TearDownTestSuite() { DestroyObjectAndFree(s_Manager); }
    static MonoClass* Thrower() { return FindTestClass("VeltoTests", "Thrower"); }

    static MonoManager* s_Manager;
};
MonoManager* ScriptExceptionsTest::s_Manager = nullptr;

TEST_F(ScriptExceptionsTest, AScriptExceptionIsLoggedWithItsMessageStackFileAndLine)
{
    ScriptingConsoleCapture console;
    ScriptingInvocation invocation(Thrower(), "Throw");
    invocation.contextInstanceID = s_Manager->GetInstanceID();
    EXPECT_EQ(invocation.Invoke(), nullptr);
    // Throw returns void, so a null result alone proves little; the exception kept by the
    // invocation shows that the call threw.
    EXPECT_NE(invocation.GetException(), nullptr);

    // An assertion rather than an expectation, because the next line indexes the first entry.
    ASSERT_EQ(ScriptingConsoleCapture::Entries().size(), 1u) << console.Text();
    const CapturedLogEntry& entry = ScriptingConsoleCapture::Entries()[0];
    EXPECT_EQ(entry.type, kLogTypeException);
    EXPECT_EQ(entry.message, "InvalidOperationException: boom");
    // rfind with position 0 can match only at the very start, which makes this a prefix test: the
    // throwing frame has to come first, while the frames after it are left open.
    EXPECT_EQ(entry.stackTrace.rfind("VeltoTests.Thrower.Throw () " + At("THROW") + "\n", 0), 0u) << entry.stackTrace;
    // Neither the runtime's invoke wrapper nor the trace helper shows.
    EXPECT_EQ(entry.stackTrace.find("wrapper"), std::string::npos) << entry.stackTrace;
    EXPECT_TRUE(console.Printed(std::string("(Filename: ") + kSourceFile + " Line: " +
                                std::to_string(LineOf("THROW")) + ")"))
        << console.Text();
}

TEST_F(ScriptExceptionsTest, AnExceptionEscapingAScriptsOwnThreadEndsThatThreadOnly)
{
    // The runtime once ended the process from that thread while the main thread ran on.
    ScriptingConsoleCapture console;
    // The script joins its thread before it returns, so the thread is over when the checks below
    // run.
    InvokeStaticTestMethod(Thrower(), "ThrowOnOwnThread", nullptr);
    // The flag is set just before the throw. It tells a thread that reached its throw from one
    // that did not run at all.
    MonoObject* threw = InvokeStaticTestMethod(Thrower(), "ThreadThrew", nullptr);
    ASSERT_NE(threw, nullptr);
    // A bool returned through the runtime arrives boxed; unboxing gives a pointer to the value,
    // which is why null is ruled out first.
    EXPECT_TRUE(*static_cast<bool*>(mono_object_unbox(threw)));
    EXPECT_TRUE(console.Printed("ended the script thread it was thrown on")) << console.Text();
    // The main thread still runs scripts.
    EXPECT_NE(InvokeStaticTestMethod(Thrower(), "Here", nullptr), nullptr);
}

TEST_F(ScriptExceptionsTest, AnInnerExceptionComesFirstWithTheOuterOneAsARethrow)
{
    ScriptingConsoleCapture console;
    ScriptingInvocation invocation(Thrower(), "Wrapped");
    EXPECT_EQ(invocation.Invoke(), nullptr);
    ASSERT_EQ(ScriptingConsoleCapture::Entries().size(), 1u) << console.Text();
    const CapturedLogEntry& entry = ScriptingConsoleCapture::Entries()[0];
    // The message names the innermost exception; the outer one is its rethrow line.
    EXPECT_EQ(entry.message, "InvalidOperationException: boom");
    const size_t inner = entry.stackTrace.find("VeltoTests.Thrower.Throw () " + At("THROW"));
    const size_t rethrow = entry.stackTrace.find("Rethrow as ArgumentException: wrapped");
    const size_t outer = entry.stackTrace.find("VeltoTests.Thrower.Wrapped () " + At("RETHROW"));
    // The positions have to be found before they are compared: npos is the largest size_t, so a
    // lost outer frame would still pass the last order check.
    ASSERT_NE(inner, std::string::npos) << entry.stackTrace;
    ASSERT_NE(rethrow, std::string::npos) << entry.stackTrace;
    ASSERT_NE(outer, std::string::npos) << entry.stackTrace;
    EXPECT_LT(inner, rethrow);
    EXPECT_LT(rethrow, outer);
    EXPECT_TRUE(console.Printed(std::string("(Filename: ") + kSourceFile + " Line: " +
                                std::to_string(LineOf("THROW")) + ")"));
}

TEST_F(ScriptExceptionsTest, ScriptsGetTheirOwnStackInTheEnginesForm)
{
    const std::string trace =
        ScriptingStringToStdString(reinterpret_cast<MonoString*>(InvokeStaticTestMethod(Thrower(), "Here", nullptr)));
    // A stack taken from running code reads "Class:Method()", unlike the "Class.Method ()" of
    // exception traces. Here comes first, so ExtractStackTrace leaves its own frame out.
    EXPECT_EQ(trace.rfind("VeltoTests.Thrower:Here() " + At("HERE") + "\n", 0), 0u) << trace;
}

TEST_F(ScriptExceptionsTest, RawRuntimeTracesBecomeFramesRelativeToTheProject)
{
    const std::string data = GetScriptingTestDataFolder();
    // One frame for each case: a file under the project folder loses that prefix, the runtime's
    // wrapper is dropped whole, a file outside keeps its absolute path, and a frame with no file
    // keeps its native offset but gets no "(at ...)" part.
    const std::string raw =
        "  at Game.Player.Update () [0x00001] in " + data + "/Assets/Player.cs:12 \n"
        "  at (wrapper runtime-invoke) object.runtime_invoke_void (object,intptr,intptr,intptr) [0x00000] in "
        "<filename unknown>:0 \n"
        "  at Kit.Tool..ctor (System.Int32 a) [0x00000] in /opt/kit/Tool.cs:3 \n"
        "  at Game.NoSymbols.Run () <0x40123 + 0x00010> in <filename unknown>:0 \n";
    mono_bool strip = 1;
    // mono_runtime_invoke takes a reference argument as the object itself and a value type as a
    // pointer to it, hence the address of strip.
    void* arguments[] = {CreateScriptingStringFromStdString(raw), &strip};
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(s_Manager->GetCommonClasses().postprocessStacktrace->method, nullptr,
                                             arguments, &exception);
    ASSERT_EQ(exception, nullptr);
    EXPECT_EQ(ScriptingStringToStdString(reinterpret_cast<MonoString*>(result)),
              "Game.Player.Update () (at Assets/Player.cs:12)\n"
              "Kit.Tool..ctor (System.Int32 a) (at /opt/kit/Tool.cs:3)\n"
              "Game.NoSymbols.Run () <0x40123 + 0x00010>\n");
}

TEST_F(ScriptExceptionsTest, OnlyExceptionsCanBeTakenApart)
{
    MonoString* message = nullptr;
    MonoString* stackTrace = nullptr;
    // The last two arguments are the addresses of string references for the method to fill. The
    // first is a string object where an exception is needed.
    void* arguments[] = {CreateScriptingString("not an exception"), &message, &stackTrace};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(s_Manager->GetCommonClasses().extractStringFromException->method, nullptr, arguments,
                        &exception);
    // The managed exception comes back through the out parameter; it has to be there before its
    // class can be asked for.
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(mono_class_get_name(mono_object_get_class(exception)), "ArgumentException");
}
} // namespace
