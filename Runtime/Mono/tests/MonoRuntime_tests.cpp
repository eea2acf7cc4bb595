// The runtime's start: the root domain and its folders, the platform-code
// answer, the attached-thread table, internal calls and native entries
// registered with the running runtime.
#include "Runtime/Mono/runtime/MonoInternalCalls.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/MonoNativeSymbols.h"
#include "Runtime/Mono/runtime/MonoRuntimeStartup.h"
#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/runtime/ScriptingThreadAttach.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
#include <thread>
#include <vector>

namespace
{
// The test starts nothing itself: it expects a running runtime and a calling thread whose current
// domain is already the root domain.
TEST(MonoRuntimeStart, TheRootDomainRunsOverTheManagedFolderAndTheSystemClassLibraries)
{
    ASSERT_TRUE(IsMonoRuntimeInitialized());
    MonoDomain* root = GetMonoRootDomain();
    EXPECT_EQ(mono_domain_get(), root);
    EXPECT_STREQ(mono_domain_get_friendly_name(root), "Velto Root Domain");

    const std::vector<std::string>& paths = GetMonoSearchPaths();
    // The order counts as well as the number: the project's managed folder comes first and the
    // system class libraries second.
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], GetScriptingTestManagedFolder());
    EXPECT_EQ(paths[1], GetSystemClassLibraryFolder());
    // The class libraries come from the system's runtime, not the project's folder.
    const std::filesystem::path corlib = mono_image_get_filename(mono_get_corlib());
    EXPECT_EQ(corlib.parent_path(), std::filesystem::path(GetSystemClassLibraryFolder()));
}

TEST(MonoRuntimeStart, ASecondStartIsRefusedAndTheRunningRuntimeStays)
{
    testsupport::LogCapture log;
    // The refused call passes one search path where the running runtime has two. Finding two
    // afterwards shows that the refusal leaves the first start's settings untouched.
    EXPECT_FALSE(InitializeMonoRuntime({GetScriptingTestManagedFolder()}, GetScriptingTestManagedFolder()));
    EXPECT_TRUE(log.Contains("can start only once per process"));
    EXPECT_TRUE(IsMonoRuntimeInitialized());
    EXPECT_EQ(GetMonoSearchPaths().size(), 2u);
}

TEST(MonoRuntimeStart, PlatformCodeIsWhatLiesDirectlyInASearchPath)
{
    const std::string managed = GetScriptingTestManagedFolder();
    // A backslash before the file name must count as a folder separator too, so this path gives
    // the same answer as its forward-slash form.
    std::string windowsManaged = managed + "\\VeltoEngine.dll";
    struct Case
    {
        std::string imageName;
        bool platform;
    } cases[] = {
        {managed + "/VeltoEngine.dll", true},
        {GetSystemClassLibraryFolder() + "/System.dll", true},
        {windowsManaged, true},
        {managed + "/Sub/Script.dll", false},
        {"/elsewhere/Script.dll", false},
        {"Script.dll", false},
    };
    // The parent folder has to equal a search path exactly. managed/VeltoEngine.dll qualifies,
    // managed/Sub/Script.dll lies one level too deep, and a bare Script.dll has no folder to
    // compare.
    for (const Case& c : cases)
    {
        testsupport::LogCapture quiet;
        EXPECT_EQ(IsPlatformAssembly(c.imageName.c_str()), c.platform) << c.imageName;
    }
}

/// Runs body on a thread of its own and waits for it.
template <class Body>
void OnOtherThread(Body body)
{
    // The join comes before the return, so a body may capture the caller's locals by reference. A
    // fatal assertion inside it leaves just the body, not the calling test.
    std::thread thread(body);
    thread.join();
}

// Attaches are counted per thread: two attaches give 2, the first detach leaves 1 and the thread
// stays attached, the second leaves 0. The result of a detach is not the remaining count: it is 1
// both times there was an attach to undo, and 0 for the extra call.
TEST(ScriptingThreadAttach, NestedAttachesLeaveTheRuntimeAtTheLastDetach)
{
    OnOtherThread([] {
        EXPECT_FALSE(IsCurrentThreadAttachedToScripting());
        EXPECT_NE(AttachCurrentThreadToScripting(GetMonoRootDomain()), PlatformThreadHandle(0));
        EXPECT_NE(AttachCurrentThreadToScripting(GetMonoRootDomain()), PlatformThreadHandle(0));
        EXPECT_TRUE(IsCurrentThreadAttachedToScripting());
        EXPECT_EQ(DetachCurrentThreadFromScripting(), 1);
        EXPECT_TRUE(IsCurrentThreadAttachedToScripting());
        EXPECT_EQ(DetachCurrentThreadFromScripting(), 1);
        EXPECT_FALSE(IsCurrentThreadAttachedToScripting());
        EXPECT_EQ(DetachCurrentThreadFromScripting(), 0);
    });
}

// Two latches keep the table full while it is examined. Each holder reports on "attached" once it
// has its entry, then waits on "checked" until the extra thread has been refused.
TEST(ScriptingThreadAttach, AFifthThreadIsRefusedAndAThreadNeverTakesTwoEntries)
{
    std::latch attached(kMaxAttachedScriptingThreads);
    std::latch checked(1);
    std::vector<std::thread> holders;
    for (int i = 0; i < kMaxAttachedScriptingThreads; ++i)
    {
        holders.emplace_back([&, i] {
            ASSERT_NE(AttachCurrentThreadToScripting(GetMonoRootDomain()), PlatformThreadHandle(0));
            // A second attach of a thread in the table counts in its entry.
            if (i == 0)
            {
                // If the nested attach took an entry of its own, the table would run out before
                // the last holder and that holder's attach would return 0.
                ASSERT_NE(AttachCurrentThreadToScripting(GetMonoRootDomain()), PlatformThreadHandle(0));
            }
            attached.count_down();
            checked.wait();
            // The first holder attached twice, so it detaches twice; a single detach would leave
            // its entry in use.
            if (i == 0)
                DetachCurrentThreadFromScripting();
            DetachCurrentThreadFromScripting();
        });
    }
    attached.wait();
    OnOtherThread([] {
        // With the table full the attach returns the zero handle and leaves no trace: the thread
        // is not attached, and a detach finds nothing to undo.
        EXPECT_EQ(AttachCurrentThreadToScripting(GetMonoRootDomain()), PlatformThreadHandle(0));
        EXPECT_FALSE(IsCurrentThreadAttachedToScripting());
        EXPECT_EQ(DetachCurrentThreadFromScripting(), 0);
    });
    // The holders are released before they are joined, since they would otherwise wait on the
    // latch forever.
    checked.count_down();
    for (std::thread& holder : holders)
        holder.join();
    // Every entry is free again.
    OnOtherThread([] {
        EXPECT_NE(AttachCurrentThreadToScripting(GetMonoRootDomain()), PlatformThreadHandle(0));
        EXPECT_EQ(DetachCurrentThreadFromScripting(), 1);
    });
}

// The scope undoes only what it added. The main thread is attached before it and stays so
// afterwards, while a thread that was unattached is unattached again when the scope closes.
TEST(ScriptingThreadAttach, TheScopedAttachLeavesTheMainThreadAlone)
{
    {
        ScopedScriptingThreadAttach scope(GetMonoRootDomain());
        EXPECT_TRUE(IsCurrentThreadAttachedToScripting());
    }
    EXPECT_TRUE(IsCurrentThreadAttachedToScripting());
    OnOtherThread([] {
        {
            ScopedScriptingThreadAttach scope(GetMonoRootDomain());
            EXPECT_TRUE(IsCurrentThreadAttachedToScripting());
        }
        EXPECT_FALSE(IsCurrentThreadAttachedToScripting());
    });
}

// Holds the argument that reached the native side, so the test can check the way in apart from the
// result on the way out.
int g_ReceivedByEngine = 0;

int Probe_Doubled(int value)
{
    g_ReceivedByEngine = value;
    return value * 2;
}

int Tripled(int value)
{
    return value * 3;
}

void RegisterProbeCalls(InternalCallRegistrar registrar)
{
    // The name is the full class name, two colons and the method name, and must match the extern
    // declaration in the probe source.
    registrar("VeltoTests.Probe::Doubled", ToInternalCallFunction(&Probe_Doubled));
}

// Both externs are private, so the test reaches them through public wrappers. RoundTrip adds 1 in
// script code, which shows that the native result came back into the script before it was
// returned.
const char* kProbeSource = R"(
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
namespace VeltoTests
{
    public static class Probe
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Doubled(int value);
        [DllImport("__Internal")]
        static extern int VeltoTestTripled(int value);

        public static int RoundTrip(int value) { return Doubled(value) + 1; }
        public static int CallNative(int value) { return VeltoTestTripled(value); }
    }
}
)";

TEST(MonoRuntimeCalls, AScriptCallsAnInternalCallAndTheEngineGetsTheResult)
{
    // Registered after the start: a module's calls go to the runtime at once.
    AddModuleInternalCallRegistration(&RegisterProbeCalls);
    // The key is the function name that the script's DllImport declares, not the name of the C++
    // function behind it.
    RegisterMonoNativeSymbol("VeltoTestTripled", reinterpret_cast<const void*>(&Tripled));
    ASSERT_TRUE(CompileTestAssembly("RuntimeProbe.dll", {{"Probe.cs", kProbeSource}}));
    // The assembly must be compiled before this call, because the manager comes back with its
    // assemblies loaded.
    MonoManager* manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"RuntimeProbe.dll"}));
    MonoClass* probe = FindTestClass("VeltoTests", "Probe");
    ASSERT_NE(probe, nullptr);

    int value = 20;
    // The runtime takes a value-type argument as a pointer to the value, so the array holds the
    // address of the int. For 20 the results are 20 * 2 + 1 = 41 and 20 * 3 = 60.
    void* arguments[] = {&value};
    EXPECT_EQ(UnboxInt(InvokeStaticTestMethod(probe, "RoundTrip", arguments)), 41);
    EXPECT_EQ(g_ReceivedByEngine, 20);
    // A native entry of "__Internal" registered by name resolves to its function.
    EXPECT_EQ(UnboxInt(InvokeStaticTestMethod(probe, "CallNative", arguments)), 60);
    DestroyObjectAndFree(manager);
}
} // namespace

namespace
{
// 1.5 has an exact binary form, so its text has no rounding digits, and the year is reduced to a
// comparison so that the expected string does not change with the clock.
const char* kClassLibrarySource = R"(
using System;
namespace VeltoTests
{
    public static class ClassLibraryUse
    {
        // Number formatting and the clock reach the class libraries' native helper.
        public static string Formatted() { return (1.5f).ToString() + " " + (DateTime.UtcNow.Year > 2000); }
        public static void Throws() { throw new InvalidOperationException("thrown without a slot"); }
    }
}
)";

TEST(MonoRuntimeCalls, ScriptsUseTheClassLibrariesNativeHelpersAndAnExceptionWithoutASlotIsLogged)
{
    ASSERT_TRUE(CompileTestAssembly("ClassLibraryUse.dll", {{"ClassLibraryUse.cs", kClassLibrarySource}}));
    MonoManager* manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"ClassLibraryUse.dll"}));
    MonoClass* use = FindTestClass("VeltoTests", "ClassLibraryUse");
    ASSERT_NE(use, nullptr);

    MonoObject* exception = nullptr;
    MonoObject* formatted = InvokeStaticTestMethod(use, "Formatted", nullptr, &exception);
    // This has to stop the test, since the result is read as a string next and a call that threw
    // has none to give.
    ASSERT_EQ(exception, nullptr) << "the class libraries' native helper was not found";
    char* text = mono_string_to_utf8(reinterpret_cast<MonoString*>(formatted));
    EXPECT_STREQ(text, "1.5 True");
    // mono_string_to_utf8 returns a newly allocated buffer that the caller must give back with
    // mono_free.
    mono_free(text);

    // The runtime would end the process on an exception of a call with no
    // slot for it; the engine's invoke logs it instead and goes on.
    testsupport::LogCapture log;
    // The record is filled in by hand from the class, so the call goes straight to the engine's
    // invoke without a script cache.
    ScriptingMethod method{mono_class_get_method_from_name(use, "Throws", 0), nullptr, false, 0};
    ASSERT_NE(method.method, nullptr);
    EXPECT_EQ(ScriptingMethodInvoke(method, nullptr, nullptr, nullptr), nullptr);
    EXPECT_TRUE(log.Contains("thrown without a slot"));
    DestroyObjectAndFree(manager);
}
} // namespace
