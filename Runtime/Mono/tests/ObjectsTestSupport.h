#pragma once
// What the object, search and message tests share: the test scripts of
// ObjectScripts compiled while the test runs (ObjectTests.dll) and loaded by
// a scripting manager, the player services their calls reach (delayed
// calls, immediate destruction, a settable clock, the player's component
// services and the component rules' view of scripts, a user tag "Enemy"), scenes built natively, and the
// probes of the scripts called by name.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/tests/BridgeTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

class Component;
class GameObject;
class MonoManager;
class Object;

constexpr const char* kObjectTestsNamespace = "ObjectTests";

class ScriptObjectsTest : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    /// Ends as the player does: destroys every game object left, then every
    /// other object the test made (textures, meshes, materials its scripts
    /// created and never destroyed), and forgets the probes' trace.
    void TearDown() override;
    /// What exists now is the fixture's and outlives the test; a fixture
    /// that makes objects of its own in SetUp calls this after them.
    void NoteFixtureObjects();

    /// An active game object with a Transform under parent (none for null),
    /// then each listed component: an engine class name, or a script class
    /// of the test scripts (given a script asset, except Unlisted).
    static GameObject* MakeObject(const char* name, GameObject* parent, std::initializer_list<const char*> components);
    static Component* AddScript(GameObject& gameObject, const char* scriptClass);
    static MonoClass* ScriptClass(const char* name);
    static MonoReflectionType* ScriptType(const char* name);
    static MonoReflectionType* EngineType(const char* name);
    static MonoObject* Wrapper(Object* object);

    /// A static method of a test-script class; a thrown exception fails the test.
    static MonoObject* Call(const char* className, const char* methodName, std::vector<void*> arguments = {});
    static std::string CallText(const char* className, const char* methodName, std::vector<void*> arguments = {});
    static MonoString* Text(const char* text);

    static void SetClock(double seconds);
    static void RunDelayedCalls();

    LogRecorder m_Log;

private:
    /// Destroys what the test made, but for script assets (kept for the
    /// suite) and managers (their slots point at them).
    void DestroyObjectsMadeByTest();

    static MonoManager* s_Manager;
    /// Instance IDs, ascending, of the objects NoteFixtureObjects saw.
    std::vector<int> m_FixtureObjects;
};
