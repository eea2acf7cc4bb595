// Input and the sensors as scripts read them: touches injected into the
// touch table come back through Input with their phases, positions and
// deltas; keys, mouse buttons, acceleration events and the argument checks
// that raise exceptions instead of reading past the tables.
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/Mono/tests/ScriptingTestConsole.h"
#include "Runtime/Mono/tests/ScriptingTestStart.h"
#include "Runtime/platform/ios/input/LocationStore.h"
#include "Runtime/platform/ios/input/SensorStore.h"
#include "Runtime/platform/ios/input/tests/TouchTableTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Compiles a small C# probe class into a test assembly and calls its static methods from Google
// Test, so the native input state is checked through the same Input API that scripts use. Tests
// put touches, keys, acceleration samples or sensor readings into the native stores, advance a
// frame where the check depends on it, then call the probe. Numbers come back packed into flat
// arrays in a fixed order that the C++ side must index identically. Calls that may raise come back
// as text, either "ok:" plus the value or the exception's type name plus its message. The assembly
// must be compiled before the suite's manager is created.
const char* kInputSource = R"(
using System;
using VeltoEngine;
namespace VeltoTests
{
    public static class InputProbe
    {
        /// Per touch: fingerId, position x, y, delta x, y, phase, tapCount, deltaTime.
        public static float[] Touches()
        {
            Touch[] all = Input.touches;
            if (all.Length != Input.touchCount)
                return null;
            float[] values = new float[all.Length * 8];
            for (int i = 0; i < all.Length; ++i)
            {
                Touch t = all[i];
                float[] one = { t.fingerId, t.position.x, t.position.y, t.deltaPosition.x, t.deltaPosition.y,
                                (int)t.phase, t.tapCount, t.deltaTime };
                Array.Copy(one, 0, values, i * 8, 8);
            }
            return values;
        }

        static string Catch(Func<object> call)
        {
            try { return "ok:" + call(); }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
        }

        public static string Touch(int index) { return Catch(() => Input.GetTouch(index).fingerId); }
        public static string KeyCode(int code) { return Catch(() => Input.GetKey((KeyCode)code)); }
        public static string KeyDown(int code) { return Catch(() => Input.GetKeyDown((KeyCode)code)); }
        public static string KeyUp(int code) { return Catch(() => Input.GetKeyUp((KeyCode)code)); }
        public static string KeyName(string name) { return Catch(() => Input.GetKey(name)); }
        public static string KeyDownName(string name) { return Catch(() => Input.GetKeyDown(name)); }
        public static string Mouse(int button) { return Catch(() => Input.GetMouseButton(button) + "," + Input.GetMouseButtonDown(button) + "," + Input.GetMouseButtonUp(button)); }
        public static float[] MousePosition() { Vector3 p = Input.mousePosition; return new float[] { p.x, p.y, p.z }; }
        public static string AccelerationEvent(int index) { return Catch(() => Input.GetAccelerationEvent(index).acceleration.y == -0.25f); }
        public static string Axis(string name) { return Catch(() => Input.GetAxis(name) == 0f); }

        public static float[] Acceleration()
        {
            AccelerationEvent[] events = Input.accelerationEvents;
            float[] values = new float[events.Length * 4 + 3];
            for (int i = 0; i < events.Length; ++i)
            {
                values[i * 4] = events[i].acceleration.x;
                values[i * 4 + 1] = events[i].acceleration.y;
                values[i * 4 + 2] = events[i].acceleration.z;
                values[i * 4 + 3] = events[i].deltaTime;
            }
            Vector3 now = Input.acceleration;
            values[events.Length * 4] = now.x;
            values[events.Length * 4 + 1] = now.y;
            values[events.Length * 4 + 2] = now.z;
            return values;
        }

        /// The sensor objects are made once; then latitude, longitude, timestamp, true heading, raw z, attitude w, status.
        public static double[] Sensors()
        {
            bool same = ReferenceEquals(Input.gyro, Input.gyro) && ReferenceEquals(Input.location, Input.location)
                && ReferenceEquals(Input.compass, Input.compass);
            if (!same)
                return null;
            LocationInfo info = Input.location.lastData;
            return new double[] { info.latitude, info.longitude, info.timestamp, Input.compass.trueHeading,
                Input.compass.rawVector.z, Input.gyro.attitude.w, (int)Input.location.status };
        }
    }
}
)";

// Shared by the whole suite: made once after the probe is compiled and destroyed after the last
// test, so the tests run against one loaded assembly.
MonoManager* g_InputMonoManager = nullptr;

class ScriptInputTest : public TouchTableTest
{
protected:
    static void SetUpTestSuite()
    {
        // A fatal assertion returns from the setup here, so no manager is created for an assembly
        // that failed to compile.
        ASSERT_TRUE(CompileTestAssembly("InputProbe.dll", {{"InputProbe.cs", kInputSource}}));
        g_InputMonoManager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({"InputProbe.dll"}));
    }
    static void TearDownTestSuite() { DestroyObjectAndFree(g_InputMonoManager); }

    // Each argument is a void pointer: an int goes in as the address of its value, a string as the
    // managed object itself. The vector is held by value, so its storage outlives the invocation.
    static MonoObject* Call(const char* method, std::vector<void*> arguments = {})
    {
        return InvokeStaticTestMethod(FindTestClass("VeltoTests", "InputProbe"), method, arguments.data());
    }
    // Only for probe methods that return a string, because the cast isn't checked. C# writes
    // booleans as "True" and "False", hence expectations such as "ok:True".
    static std::string CallText(const char* method, std::vector<void*> arguments = {})
    {
        return ScriptingStringToStdString(reinterpret_cast<MonoString*>(Call(method, arguments)));
    }
    // The address is that of this function's own parameter, which stays valid until CallText has
    // returned.
    static std::string WithInt(const char* method, int value) { return CallText(method, {&value}); }
    static std::string WithName(const char* method, const char* name)
    {
        return CallText(method, {CreateScriptingString(name)});
    }
    // Touches returns null when Input.touches and Input.touchCount disagree, so the null check
    // reports that mismatch under the method's name. An empty array is a valid result and gives an
    // empty vector.
    static std::vector<float> Floats(const char* method)
    {
        MonoArray* array = reinterpret_cast<MonoArray*>(Call(method));
        EXPECT_NE(array, nullptr) << method;
        std::vector<float> values;
        for (std::uintptr_t i = 0; i < GetScriptingArraySize(array); ++i)
            values.push_back(GetScriptingArrayElement<float>(array, i));
        return values;
    }

    /// One touch of the script's view, as the table's own record says it should be.
    static void ExpectTouch(const std::vector<float>& touches, int index, const ScriptTouch& expected)
    {
        // Touch 1 needs 16 floats, for instance. A failure here leaves only this helper, and the
        // calling test carries on.
        ASSERT_GE(touches.size(), size_t(index + 1) * 8);
        // Eight floats per touch, in the order the probe writes them; touch 1 therefore starts at
        // element 8 and has its phase at element 13.
        const float* t = &touches[index * 8];
        EXPECT_EQ(t[0], expected.m_FingerId);
        EXPECT_FLOAT_EQ(t[1], expected.m_Position.x);
        EXPECT_FLOAT_EQ(t[2], expected.m_Position.y);
        EXPECT_FLOAT_EQ(t[3], expected.m_PositionDelta.x);
        EXPECT_FLOAT_EQ(t[4], expected.m_PositionDelta.y);
        EXPECT_EQ(t[5], expected.m_Phase);
        EXPECT_EQ(t[6], expected.m_TapCount);
        EXPECT_FLOAT_EQ(t[7], expected.m_TimeDelta);
    }
};

TEST_F(ScriptInputTest, TouchesReadBackPerFrameWithPhasesPositionsAndDeltas)
{
    // Without touches the probe returns an array of length zero, not null.
    EXPECT_TRUE(Floats("Touches").empty());

    HostUIKit::Touch* first = Down(100.0f, 200.0f, 2);
    NextFrame();
    std::vector<float> touches = Floats("Touches");
    ASSERT_EQ(touches.size(), 8u);
    // Comparing with the table's record shows that the script sees the same touch; the literal
    // checks after it pin the values themselves, so an error common to both sides would still
    // show.
    ExpectTouch(touches, 0, Visible(0));
    EXPECT_EQ(touches[5], kTouchPhaseBegan);
    EXPECT_FLOAT_EQ(touches[1], Screen(100.0f, 200.0f).x);
    EXPECT_FLOAT_EQ(touches[2], Screen(100.0f, 200.0f).y);

    // A second finger joins while the first moves.
    HostUIKit::Touch* second = Down(300.0f, 50.0f);
    // Both the new finger and the move are queued before one NextFrame, so a single frame has to
    // carry a Began and a Moved touch.
    MoveTo(first, 110.0f, 180.0f, 0.02);
    NextFrame();
    touches = Floats("Touches");
    ASSERT_EQ(touches.size(), 16u);
    ExpectTouch(touches, 0, Visible(0));
    ExpectTouch(touches, 1, Visible(1));
    EXPECT_EQ(touches[5], kTouchPhaseMoved);
    // The expected delta is the difference of two converted positions, so whatever Screen does to
    // a coordinate applies to the delta as well.
    EXPECT_FLOAT_EQ(touches[3], Screen(110.0f, 180.0f).x - Screen(100.0f, 200.0f).x);
    EXPECT_FLOAT_EQ(touches[4], Screen(110.0f, 180.0f).y - Screen(100.0f, 200.0f).y);
    // Element 8 is the second touch's fingerId, which is 1 while the first finger is still down.
    EXPECT_EQ(touches[8], 1.0f);
    EXPECT_EQ(touches[13], kTouchPhaseBegan);

    // No news from the platform: both stationary without movement.
    NextFrame();
    touches = Floats("Touches");
    ASSERT_EQ(touches.size(), 16u);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(touches[i * 8 + 5], kTouchPhaseStationary);
        EXPECT_EQ(touches[i * 8 + 3], 0.0f);
        EXPECT_EQ(touches[i * 8 + 4], 0.0f);
    }

    // A lifted touch stays in the array for the frame that reports Ended, so the size is still 16.
    Up(first);
    NextFrame();
    touches = Floats("Touches");
    ASSERT_EQ(touches.size(), 16u);
    EXPECT_EQ(touches[5], kTouchPhaseEnded);
    EXPECT_EQ(touches[13], kTouchPhaseStationary);

    // The first frame is the one that reports the second finger's Ended phase; only after another
    // is the array expected to be empty.
    Up(second);
    NextFrame();
    NextFrame();
    EXPECT_TRUE(Floats("Touches").empty());
}

TEST_F(ScriptInputTest, TouchIndicesOutsideTheFrameRaiseIndexOutOfBounds)
{
    const std::string outOfBounds = "VeltoException:Index out of bounds.";
    // With no touches even index 0 is out of range; once one finger is down, 0 is the only valid
    // index.
    EXPECT_EQ(WithInt("Touch", 0), outOfBounds);
    Down(10.0f, 10.0f);
    NextFrame();
    EXPECT_EQ(WithInt("Touch", 0), "ok:0");
    for (int index : {-1, 1, 16, INT32_MIN, INT32_MAX})
        EXPECT_EQ(WithInt("Touch", index), outOfBounds) << index;
}

TEST_F(ScriptInputTest, KeysByCodeAndNameWithTheirArgumentChecks)
{
    const int a = 97;
    // The key state is visible at once, without NextFrame: held and went-down are both true in the
    // same frame.
    Input().SetKeyState(a, true);
    EXPECT_EQ(WithInt("KeyCode", a), "ok:True");
    EXPECT_EQ(WithInt("KeyDown", a), "ok:True");
    EXPECT_EQ(WithInt("KeyUp", a), "ok:False");
    EXPECT_EQ(WithName("KeyName", "a"), "ok:True");
    EXPECT_EQ(WithName("KeyDownName", "b"), "ok:False");
    // Advancing the frame clears the went-down state but leaves the key held.
    NextFrame();
    EXPECT_EQ(WithInt("KeyDown", a), "ok:False") << "went down only in the frame before";
    EXPECT_EQ(WithInt("KeyCode", a), "ok:True") << "still held";
    Input().SetKeyState(a, false);
    EXPECT_EQ(WithInt("KeyUp", a), "ok:True");

    struct Case
    {
        int code;
        // 569 is the highest code accepted and 570 the first refused, while 0 is accepted and
        // reads as not pressed. Negative codes must raise too.
        const char* expected;
    } codes[] = {{0, "ok:False"}, {569, "ok:False"}, {570, "VeltoException:Invalid KeyCode enum."},
                 {-1, "VeltoException:Invalid KeyCode enum."}, {INT32_MIN, "VeltoException:Invalid KeyCode enum."}};
    for (const Case& c : codes)
        for (const char* method : {"KeyCode", "KeyDown", "KeyUp"})
            EXPECT_EQ(WithInt(method, c.code), c.expected) << method << " " << c.code;

    EXPECT_EQ(WithName("KeyName", "no such key"), "VeltoException:Input Key named: no such key is unknown");
    EXPECT_EQ(WithName("KeyDownName", ""), "VeltoException:Input Key named:  is unknown");
    // An unknown axis doesn't raise as an unknown key name does: it reads 0, and the probe's
    // comparison with 0f turns that into "ok:True".
    EXPECT_EQ(WithName("Axis", "no such axis"), "ok:True");
}

TEST_F(ScriptInputTest, MouseButtonsReadTheirKeysAndButtonsPastTheTableReadNothing)
{
    // Button n reads key 323 + n, so button 0 is key 323 and button 246 is key 569, the last code.
    Input().SetKeyState(323, true);
    Input().SetKeyState(569, true);
    EXPECT_EQ(WithInt("Mouse", 0), "ok:True,True,False");
    EXPECT_EQ(WithInt("Mouse", 1), "ok:False,False,False");
    EXPECT_EQ(WithInt("Mouse", 246), "ok:True,True,False") << "the last button with a key code";
    // Button 247 would be key 570, past the table. Button -1 would land on key 322, a valid code
    // that still must not be read as a button, and -324 on key -1. INT32_MAX plus 323 doesn't fit
    // in 32 bits.
    for (int button : {247, -1, -324, INT32_MAX, INT32_MIN})
        EXPECT_EQ(WithInt("Mouse", button), "ok:False,False,False") << button;
    Input().m_MousePosition = Vector2f(12.5f, 40.0f);
    // The position has no depth, so z is 0. Both coordinates are exact in binary, which makes
    // comparing whole vectors for equality sound.
    EXPECT_EQ(Floats("MousePosition"), (std::vector<float>{12.5f, 40.0f, 0.0f}));
}

TEST_F(ScriptInputTest, AccelerationEventsOfTheFrameAndTheirBounds)
{
    // The store is static and outlives a test, so samples left by earlier code would change the
    // counts below.
    AccelerationStore::Clear();
    AccelerationStore::Add(0.1f, -0.5f, 0.9f, 10.0);
    AccelerationStore::Add(0.2f, -0.25f, 1.0f, 10.5);
    const std::vector<float> values = Floats("Acceleration");
    // Two events of four floats plus the three of Input.acceleration make 11.
    ASSERT_EQ(values.size(), 11u);
    // The first event has deltaTime 0, the second 10.5 - 10.0 = 0.5. The last three values repeat
    // the newest sample, which is what Input.acceleration reports.
    const std::vector<float> expected = {0.1f, -0.5f, 0.9f, 0.0f, 0.2f, -0.25f, 1.0f, 0.5f, 0.2f, -0.25f, 1.0f};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(values[i], expected[i]) << i;
    // The probe compares y with -0.25, which only the second sample has, so "True" proves that
    // index 1 picked the right event.
    EXPECT_EQ(WithInt("AccelerationEvent", 1), "ok:True");
    for (int index : {-1, 2, INT32_MAX})
        EXPECT_EQ(WithInt("AccelerationEvent", index), "VeltoException:Index out of bounds.") << index;
    AccelerationStore::Clear();
}

TEST_F(ScriptInputTest, SensorsReportTheStoresAndWarnWhileLocationIsOff)
{
    ResetLocationStoreForTests();
    ResetSensorStoreForTests();
    // The timestamp goes in first but comes out third, after latitude and longitude. The readings
    // checked are exact in float, so they can be compared as doubles without tolerance.
    SetLastLocation(1.7e9, 52.5f, 13.25f, 30.0f, 5.0f, 8.0f);
    // 10.0 and 12.5 differ on purpose: the probe's trueHeading must give the second, and
    // rawVector.z the 3.0.
    SetLastHeading(10.0f, 12.5f, 1.0f, 2.0f, 3.0f, 1.7e9);
    SetGyroAttitude(0.0f, 0.0f, 0.0f, 1.0f);
    // Must exist before the probe runs, since the warning is printed during that call.
    ScriptingConsoleCapture console;
    MonoArray* sensors = reinterpret_cast<MonoArray*>(Call("Sensors"));
    // The probe returns its seven values only if gyro, location and compass each give the same
    // object on repeated reads.
    ASSERT_EQ(GetScriptingArraySize(sensors), 7u);
    const std::vector<double> expected = {52.5, 13.25, 1.7e9, 12.5, 3.0, 1.0, 0.0};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(GetScriptingArrayElement<double>(sensors, i), expected[i]) << i;
    // The warning comes in addition to the data: the stored location was still returned above,
    // with status 0.
    EXPECT_TRUE(console.Printed("Location service updates are not enabled. Check Handheld.locationServiceStatus "
                                "before querying last location.\n"));
    ResetLocationStoreForTests();
    ResetSensorStoreForTests();
}
} // namespace
