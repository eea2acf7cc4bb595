// Time through its script API over a time manager of the test's own, and the
// ad calls over the shell's table: the stand-in makes nothing, an installed
// shell is reached with the handles it made, and null handles reach nothing.
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestConsole.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/bindings/platform/ScriptShellServices.h"
#include "Runtime/bindings/platform/VeltoEngineAds.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/player/managers/TimeManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// This source is compiled into TimeProbe.dll. FixedSteps returns one element more than it is
// given, because the last slot holds maximumDeltaTime as read back after 0.1 was asked for with
// the step at 0.5. Clocks returns everything as float, frameCount included, so one reader serves
// both array methods.
const char* kTimeSource = R"(
using VeltoEngine;
namespace VeltoTests
{
    public static class TimeProbe
    {
        /// fixedDeltaTime after each set, then maximumDeltaTime after setting it below the step.
        public static float[] FixedSteps(float[] values)
        {
            float[] results = new float[values.Length + 1];
            for (int i = 0; i < values.Length; ++i)
            {
                Time.fixedDeltaTime = values[i];
                results[i] = Time.fixedDeltaTime;
            }
            Time.fixedDeltaTime = 0.5f;
            Time.maximumDeltaTime = 0.1f;
            results[values.Length] = Time.maximumDeltaTime;
            return results;
        }

        public static float ScaleAfter(float scale)
        {
            Time.timeScale = scale;
            return Time.timeScale;
        }

        public static float[] Clocks()
        {
            return new float[] { Time.time, Time.deltaTime, Time.frameCount, Time.captureFramerate, Time.realtimeSinceStartup };
        }
    }
}
)";

// Shared by the whole suite: created once before its first test and destroyed after its last,
// while the time manager is replaced for each test.
MonoManager* g_Manager = nullptr;

class ScriptTimeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The assembly must exist before the manager is asked to load it by name. A failed compile
        // returns here and leaves g_Manager null.
        ASSERT_TRUE(CompileTestAssembly("TimeProbe.dll", {{"TimeProbe.cs", kTimeSource}}));
        g_Manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"TimeProbe.dll"}));
    }
    static void TearDownTestSuite() { DestroyObjectAndFree(g_Manager); }

    void SetUp() override
    {
        // The slot's occupant is kept before it is overwritten, so TearDown can put it back. The
        // new manager starts each test with no scale, step or clock left by another.
        m_Previous = GetManagerFromSlot(kTimeManagerSlot);
        m_Time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::GetClassIDStatic()));
        SetManagerInSlot(kTimeManagerSlot, m_Time);
    }
    void TearDown() override
    {
        // The slot is restored first, so it never points at a manager that has been destroyed.
        SetManagerInSlot(kTimeManagerSlot, m_Previous);
        DestroyObjectAndFree(m_Time);
    }

    static MonoObject* Call(const char* method, std::vector<void*> arguments = {})
    {
        // Arguments follow Mono's invoke convention: a reference type is passed as the object
        // itself, as FixedSteps gets its array, and a value type as the address of its value, as
        // ScaleAfter gets &scale.
        return InvokeStaticTestMethod(FindTestClass("VeltoTests", "TimeProbe"), method, arguments.data());
    }
    static std::vector<float> Floats(MonoObject* result)
    {
        // The cast is unchecked, so the called method must return a float[]. The elements are
        // copied out, and callers then compare plain vectors.
        MonoArray* array = reinterpret_cast<MonoArray*>(result);
        std::vector<float> values;
        for (std::uintptr_t i = 0; i < GetScriptingArraySize(array); ++i)
            values.push_back(GetScriptingArrayElement<float>(array, i));
        return values;
    }

    GameManager* m_Previous = nullptr;
    TimeManager* m_Time = nullptr;
};

TEST_F(ScriptTimeTest, TheFixedStepIsClampedAndTheMaximumNeverFallsBelowIt)
{
    // The accepted steps run from 0.0001 to 10: 20 is lowered to 10, 0 and -1 are raised to
    // 0.0001, and 0.05 and 10 pass unchanged. The sixth result is 0.5 because the maximum of 0.1
    // is raised to the current step.
    const std::vector<float> asked = {20.0f, 0.0f, -1.0f, 0.05f, 10.0f};
    MonoArray* values = CreateScriptingArray(mono_get_single_class(), asked.size());
    for (size_t i = 0; i < asked.size(); ++i)
        GetScriptingArrayElement<float>(values, i) = asked[i];
    EXPECT_EQ(Floats(Call("FixedSteps", {values})),
              (std::vector<float>{10.0f, 0.0001f, 0.0001f, 0.05f, 10.0f, 0.5f}));
}

TEST_F(ScriptTimeTest, TimeScalesOutsideTheRangeAreRefusedWithAnError)
{
    ScriptingConsoleCapture console;
    struct Case
    {
        // The cases run in order on one manager, so a refused value shows the scale before it: 150
        // and -0.5 both leave the 2 set by the first case. The limits 0 and 100 are themselves
        // accepted.
        float asked;
        float kept;
    } cases[] = {{2.0f, 2.0f}, {150.0f, 2.0f}, {-0.5f, 2.0f}, {0.0f, 0.0f}, {100.0f, 100.0f}};
    for (const Case& c : cases)
    {
        float scale = c.asked;
        MonoObject* result = Call("ScaleAfter", {&scale});
        // The float comes back boxed, and unboxing gives a pointer to the value inside the object.
        EXPECT_EQ(*static_cast<float*>(mono_object_unbox(result)), c.kept) << c.asked;
    }
    EXPECT_EQ(console.CountEntries("Time.timeScale is out of range. Needs to be between 0 and 100."), 2);
}

TEST_F(ScriptTimeTest, ClocksReadTheManagerAndZeroWithoutOne)
{
    // 12.5 and 0.25 are exact in binary, so they can be compared for equality after passing
    // through float.
    m_Time->m_ActiveClock.m_Time = 12.5;
    m_Time->m_ActiveClock.m_Delta = 0.25f;
    m_Time->m_FrameCount = 7;
    m_Time->SetCaptureFramerate(30);
    std::vector<float> clocks = Floats(Call("Clocks"));
    ASSERT_EQ(clocks.size(), 5u);
    EXPECT_EQ(clocks[0], 12.5f);
    EXPECT_EQ(clocks[1], 0.25f);
    EXPECT_EQ(clocks[2], 7.0f);
    EXPECT_EQ(clocks[3], 30.0f);
    // This clock runs in real time, so only a lower bound can be checked.
    EXPECT_GE(clocks[4], 0.0f);

    // With the slot empty the getters return zero, realtimeSinceStartup included. The fixture
    // still holds the manager through m_Time.
    SetManagerInSlot(kTimeManagerSlot, nullptr);
    clocks = Floats(Call("Clocks"));
    EXPECT_EQ(clocks, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f, 0.0f}));
    SetManagerInSlot(kTimeManagerSlot, m_Time);
}

/// The ad calls by name, as the runtime would bind them.
std::map<std::string, InternalCallFunction>& AdCalls()
{
    static std::map<std::string, InternalCallFunction> calls;
    if (calls.empty())
    {
        // The lambda needs no capture because the map is static. A name registered twice would
        // take one entry, so the map's size counts distinct names.
        InternalCallRegistrar keep = [](const char* name, InternalCallFunction function) { calls[name] = function; };
        RegisterADBannerViewInternalCalls(keep);
        RegisterADInterstitialAdInternalCalls(keep);
    }
    return calls;
}

// Function is the signature the caller states. The cast does not check it, so it must match the
// registered function exactly.
template <class Function>
Function* AdCall(const std::string& name)
{
    const auto found = AdCalls().find(name);
    EXPECT_NE(found, AdCalls().end()) << name;
    return found != AdCalls().end() ? reinterpret_cast<Function*>(found->second) : nullptr;
}

/// The shell's side: one banner object, and a log of what reached it.
struct FakeShell
{
    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> log;
        return log;
    }
    // Only the address matters: it is the handle the shell gives out, and its value is never read.
    static int banner;
    static void Install()
    {
        // This is a reference, so the assignments change the table that the ad calls use. The
        // caller must save the table beforehand and restore it.
        ScriptShellServices& shell = GetScriptShellServices();
        shell.createBanner = [](int type, int layout) -> void* {
            Log().push_back("create " + std::to_string(type) + " " + std::to_string(layout));
            return &banner;
        };
        // "show" needs both the right handle and a true flag. A wrong handle or a lost flag is
        // logged as "hide" and fails the final comparison.
        shell.showBanner = [](void* b, bool show) { Log().push_back(b == &banner && show ? "show" : "hide"); };
        // The height is logged in whole hundredths, so 0.5 becomes "move 50".
        shell.moveBanner = [](void*, float, float y) { Log().push_back("move " + std::to_string(int(y * 100))); };
        shell.bannerPosition = [](void*, float& x, float& y) { x = 0.25f; y = 0.75f; };
        shell.bannerAdLoaded = [](void*) { return true; };
        shell.destroyBanner = [](void*) { Log().push_back("release"); };
    }
};
int FakeShell::banner = 0;

TEST(ScriptAds, TheStandInMakesNoAdsAndAnInstalledShellIsReachedThroughItsHandles)
{
    const ScriptShellServices saved = GetScriptShellServices();
    {
        // The inner scope ends the console capture before the fake shell is installed.
        ScriptingConsoleCapture console;
        EXPECT_EQ(AdCall<void*(int, int)>("VeltoEngine.ADBannerView::Native_CreateBanner")(0, 1), nullptr);
        EXPECT_EQ(AdCall<void*(MonoBoolean)>("VeltoEngine.ADInterstitialAd::Native_CreateInterstitial")(1), nullptr);
        EXPECT_TRUE(console.Printed("ADInterstitialAd is not available.\n"));
        EXPECT_FALSE(AdCall<MonoBoolean(int)>("VeltoEngine.ADBannerView::Native_BannerTypeAvailable")(0));
    }

    FakeShell::Log().clear();
    FakeShell::Install();
    void* handle = AdCall<void*(int, int)>("VeltoEngine.ADBannerView::Native_CreateBanner")(1, 2);
    EXPECT_EQ(handle, &FakeShell::banner);
    // 2 is passed instead of 1 to check that a nonzero MonoBoolean counts as true.
    AdCall<void(void*, MonoBoolean)>("VeltoEngine.ADBannerView::Native_ShowBanner")(handle, 2);
    const Vector2f position(0.9f, 0.5f);
    AdCall<void(void*, const Vector2f*)>("VeltoEngine.ADBannerView::INTERNAL_CALL_Native_MoveBanner")(handle, &position);
    // Starting from -1 proves that the call writes both coordinates.
    Vector2f corner(-1.0f, -1.0f);
    AdCall<void(void*, Vector2f*)>("VeltoEngine.ADBannerView::Native_BannerPosition")(handle, &corner);
    EXPECT_EQ(corner.x, 0.25f);
    EXPECT_EQ(corner.y, 0.75f);
    EXPECT_TRUE(AdCall<MonoBoolean(void*)>("VeltoEngine.ADBannerView::Native_BannerAdLoaded")(handle));

    // A null handle reaches nothing and reads as nothing.
    AdCall<void(void*, MonoBoolean)>("VeltoEngine.ADBannerView::Native_ShowBanner")(nullptr, 1);
    AdCall<void(void*)>("VeltoEngine.ADBannerView::Native_DestroyBanner")(nullptr);
    // Set back to -1 so that the zero below must have been written by the call, not left from
    // before.
    corner = Vector2f(-1.0f, -1.0f);
    AdCall<void(void*, Vector2f*)>("VeltoEngine.ADBannerView::Native_BannerPosition")(nullptr, &corner);
    EXPECT_EQ(corner.x, 0.0f);
    EXPECT_FALSE(AdCall<MonoBoolean(void*)>("VeltoEngine.ADBannerView::Native_BannerAdLoaded")(nullptr));
    AdCall<void(void*)>("VeltoEngine.ADInterstitialAd::Native_ShowInterstitial")(nullptr);

    AdCall<void(void*)>("VeltoEngine.ADBannerView::Native_DestroyBanner")(handle);
    // The exact list checks the order and also that the calls with a null handle logged nothing:
    // there is one "show" and one "release", both from the real handle.
    EXPECT_EQ(FakeShell::Log(), (std::vector<std::string>{"create 1 2", "show", "move 50", "release"}));
    EXPECT_EQ(AdCalls().size(), 16u);
    GetScriptShellServices() = saved;
}
} // namespace
