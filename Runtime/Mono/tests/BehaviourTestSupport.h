#pragma once
// What the script behaviour tests share: the test scripts of
// BehaviourScripts/ compiled when the program starts and loaded by a
// scripting manager, a delayed-call manager and a time manager on a
// scripted clock (fixed frames of 0.1 s, fixed steps of 0.05 s), a frame
// that runs the passes in the player loop's order, script behaviours added
// to real game objects, and the scripts' frame-stamped trace.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/tests/BridgeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class GameObject;
class GameManager;
class MonoBehaviour;
class MonoManager;
class Object;
class TimeManager;

constexpr const char* kBehaviourScriptsAssembly = "BehaviourScripts.dll";
constexpr const char* kBehaviourScriptsNamespace = "BehaviourTests";
/// The scripted clock: seconds per frame and per fixed step.
constexpr float kTestFrameSeconds = 0.1F;
constexpr float kTestFixedStepSeconds = 0.05F;

class BehaviourTest : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    /// A test-script class by name; fails the test when missing.
    static MonoClass* ScriptClass(const char* name);
    /// A new active game object with a Transform.
    static GameObject* MakeGameObject(const char* name);
    /// A script behaviour of the class added to the game object (which
    /// awakes it when the game object is active), enabled unless told otherwise.
    static MonoBehaviour* AddScript(GameObject& gameObject, const char* className, bool enabled = true);

    /// One frame of the player loop's passes: the clock, the frame-start
    /// calls, the fixed steps each with its calls, Update, its calls,
    /// LateUpdate, its calls, and the end-of-frame calls. The scripts' trace
    /// is stamped with the new frame number.
    static void RunFrame();
    static void RunFrames(int count);
    static int FrameCount();
    static void SetTimeScale(float scale);

    /// The scripts' trace since the last take.
    static std::string TakeTrace();
    /// An instance method of the behaviour's script called with the
    /// arguments; a thrown exception fails the test.
    static MonoObject* CallScript(MonoBehaviour& behaviour, const char* method, std::vector<void*> arguments);
    /// A static method of a test-script class; a thrown exception fails the test.
    static MonoObject* CallStatic(const char* className, const char* method, std::vector<void*> arguments);
    static MonoString* String(const char* text);
    static MonoObject* BoxInt(int value);
    static MonoObject* BoxFloat(float value);
    /// Destroys the game object with everything on it, as a script's DestroyImmediate would.
    static void DestroyNow(Object* object);

    static MonoManager* s_Manager;
    static GameManager* s_DelayedCalls;
    static TimeManager* s_Time;
    LogRecorder m_Log;
};

/// Log entries of that mode whose text contains the fragment.
int CountEntries(const LogRecorder& log, const std::string& fragment, int mode);
