/*
 * Compiles and loads the test scripts once per suite, installs the player services as globals, and
 * lets each test build game objects natively and call script methods by class and method name.
 * Tests are kept apart by a snapshot of instance IDs taken before each one: teardown destroys the
 * game objects first, then other objects missing from the snapshot. The clock, the delayed call
 * manager and the script assets are shared by the whole suite, so the clock is set back after each
 * test.
 */
#include "Runtime/Mono/tests/ObjectsTestSupport.h"

#include "Runtime/Mono/messages/MonoComponentScripting.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/scripts/MonoScript.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/tests/ScriptingTestAssemblies.h"
#include "Runtime/objects/model/DelayedCallManager.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/PlayerLoopInterface.h"
#include "Runtime/objects/model/TagManager.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/player/components/AddComponent.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/player/components/PlayerComponentServices.h"

#include "Runtime/objects/model/GameManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace
{
constexpr const char* kObjectTestsAssembly = "ObjectTests.dll";
constexpr int kEnemyTag = kFirstUserTag;

// The delayed destruction of scripts goes through the player's immediate one.
class DestroyingPlayerLoop : public PlayerLoopInterface
{
public:
    // The leading :: picks the free function; without it the name would find this method and
    // recurse.
    void DestroyObjectImmediately(Object* object, bool force) override { ::DestroyObjectImmediately(object, force); }
};

class SettableClock : public GameClockInterface
{
public:
    double GetCurTime() const override { return m_Time; }
    // Changes only through SetClock and TearDown, so time stands still while a test runs its
    // steps.
    double m_Time = 0.0;
};

DestroyingPlayerLoop g_PlayerLoop;
PlayerComponentServices g_ComponentServices;
SettableClock g_Clock;
GameManager* g_DelayedCalls = nullptr;

// Directory order is unspecified, so the sources come in no fixed order. Subfolders are not
// entered.
std::vector<TestAssemblySource> ReadTestScripts()
{
    std::vector<TestAssemblySource> sources;
    for (const auto& entry : std::filesystem::directory_iterator(VELTO_OBJECT_SCRIPTS_DIR))
    {
        if (entry.path().extension() != ".cs")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        sources.push_back({entry.path().filename().string(), text.str()});
    }
    return sources;
}
} // namespace

MonoManager* ScriptObjectsTest::s_Manager = nullptr;

// The assembly must be compiled before the manager can load it. An ASSERT returns from here at
// once, so after a failed compile or load no service is installed.
void ScriptObjectsTest::SetUpTestSuite()
{
    std::string output;
    ASSERT_TRUE(CompileTestAssembly(kObjectTestsAssembly, ReadTestScripts(), {}, &output)) << output;
    s_Manager = CreateLoadedMonoManager(MakeScriptingTestAssemblyNames({kObjectTestsAssembly}));
    ASSERT_NE(ScriptClass("Probes"), nullptr) << "the test scripts did not load";
    InstallMonoComponentScripting();
    SetComponentServices(&g_ComponentServices);
    SetPlayerLoop(&g_PlayerLoop);
    SetGameClock(&g_Clock);
    g_DelayedCalls = CreateGameManagerFromCode(ClassID(DelayedCallManager));
    SetManagerInSlot(kDelayedCallManagerSlot, g_DelayedCalls);
    RegisterDefaultTagsAndLayers();
    RegisterDefaultTag(kEnemyTag, "Enemy");
}

void ScriptObjectsTest::TearDownTestSuite()
{
    // The slot is emptied before its manager is freed, so it never holds a dangling pointer.
    SetManagerInSlot(kDelayedCallManagerSlot, nullptr);
    DestroyObjectAndFree(g_DelayedCalls);
    SetComponentScripting(nullptr);
    SetComponentServices(nullptr);
    SetGameClock(nullptr);
    SetPlayerLoop(nullptr);
    // The script assets made for classes added from code are run-time objects.
    std::vector<Object*> scripts;
    Object::FindObjectsOfClass(ClassID(MonoScript), &scripts, false);
    for (Object* script : scripts)
        DestroyObjectAndFree(script);
    DestroyObjectAndFree(s_Manager);
    s_Manager = nullptr;
}

// The snapshot is taken anew for each test, so script assets kept from earlier tests count as the
// fixture's too.
void ScriptObjectsTest::SetUp()
{
    NoteFixtureObjects();
}

void ScriptObjectsTest::NoteFixtureObjects()
{
    m_FixtureObjects.clear();
    Object::FindObjectIDsOfClass(ClassID(Object), &m_FixtureObjects, true);
}

void ScriptObjectsTest::DestroyObjectsMadeByTest()
{
    std::vector<int> live;
    Object::FindObjectIDsOfClass(ClassID(Object), &live, true);
    std::vector<int> made;
    // Both ranges must be ascending for this. With live IDs 1, 2, 5, 9 and a snapshot of 1, 2, 7
    // it yields 5 and 9; the 7, gone since, is ignored.
    std::set_difference(live.begin(), live.end(), m_FixtureObjects.begin(), m_FixtureObjects.end(),
                        std::back_inserter(made));
    // IDs are walked instead of pointers, because a pointer saved before the loop could dangle
    // after an earlier pass.
    for (int instanceID : made)
    {
        // One destruction may take others with it (a mesh's instances).
        Object* object = Object::FindObjectByInstanceID(instanceID);
        if (object == nullptr || object->IsDerivedFromClassID(ClassID(MonoScript)) ||
            object->IsDerivedFromClassID(ClassID(GameManager)))
            continue;
        DestroyObjectAndFree(object);
    }
}

void ScriptObjectsTest::TearDown()
{
    std::vector<Object*> gameObjects;
    Object::FindObjectsOfClass(ClassID(GameObject), &gameObjects, false);
    // Roots are kept as IDs and looked up again at their turn, for the same reason as in
    // DestroyObjectsMadeByTest. For a parent P with a child C, and an object T without a
    // Transform, the list gets P and T.
    std::vector<int> roots;
    for (Object* object : gameObjects)
    {
        Transform* transform = static_cast<GameObject*>(object)->GetTransformPtr();
        if (transform == nullptr || transform->GetParent() == nullptr)
            roots.push_back(object->GetInstanceID());
    }
    for (int instanceID : roots)
        ::DestroyObjectImmediately(Object::FindObjectByInstanceID(instanceID), true);
    // Runs after the game objects are gone, so objects their destruction leaves behind are caught
    // as well.
    DestroyObjectsMadeByTest();
    // Comes after the destruction so that traces written during it are dropped too. The null check
    // keeps Call from going on without a class; ScriptClass has by then recorded the failure.
    if (ScriptClass("Trace") != nullptr)
        Call("Trace", "Take");
    g_Clock.m_Time = 0.0;
}

// Engine names win: a component is taken for a script class only when the class lookup gives -1.
// The parent is set before the components are added, so code that runs on adding them already
// finds the hierarchy in place.
GameObject* ScriptObjectsTest::MakeObject(const char* name, GameObject* parent,
                                          std::initializer_list<const char*> components)
{
    GameObject* gameObject = CreateGameObjectWithTransform(name);
    if (parent != nullptr)
        gameObject->GetTransformPtr()->SetParent(parent->GetTransformPtr());
    for (const char* component : components)
    {
        if (Object::GetClassIDByName(component) != -1)
        {
            std::string error;
            EXPECT_NE(AddComponentByName(*gameObject, component, &error), nullptr) << error;
        }
        else
            AddScript(*gameObject, component);
    }
    return gameObject;
}

Component* ScriptObjectsTest::AddScript(GameObject& gameObject, const char* scriptClass)
{
    // As loaded scenes have them: a script asset per class, but for Unlisted.
    MonoClass* klass = ScriptClass(scriptClass);
    // A class that already has an asset, from an earlier component or test, is not given a second
    // one.
    if (std::string(scriptClass) != "Unlisted" && GetMonoManager().FindRuntimeScriptByClass(klass) == nullptr)
        CreateMonoScriptForClass(klass);
    std::string error;
    Component* added = AddComponent(gameObject, ClassID(MonoBehaviour), ScriptClass(scriptClass), &error);
    // EXPECT lets the test go on, so after a failure the caller receives null.
    EXPECT_NE(added, nullptr) << scriptClass << ": " << error;
    return added;
}

// A missing class fails the test and still returns null, which SetUpTestSuite and TearDown check
// for.
MonoClass* ScriptObjectsTest::ScriptClass(const char* name)
{
    MonoClass* klass = FindTestClass(kObjectTestsNamespace, name);
    EXPECT_NE(klass, nullptr) << "no test class " << name;
    return klass;
}

MonoReflectionType* ScriptObjectsTest::ScriptType(const char* name)
{
    return TypeOf(ScriptClass(name));
}

MonoReflectionType* ScriptObjectsTest::EngineType(const char* name)
{
    MonoClass* klass = GetMonoManager().GetEngineClass(name, false);
    EXPECT_NE(klass, nullptr) << "no engine class " << name;
    return TypeOf(klass);
}

MonoObject* ScriptObjectsTest::Wrapper(Object* object)
{
    return ObjectToScriptingObject(object);
}

// Entries follow Mono's convention: the address of the value for a value type, the object itself
// for a reference type. The vector is a by-value parameter, so its storage lasts for the whole
// call.
MonoObject* ScriptObjectsTest::Call(const char* className, const char* methodName, std::vector<void*> arguments)
{
    return InvokeStaticTestMethod(ScriptClass(className), methodName, arguments.data());
}

std::string ScriptObjectsTest::CallText(const char* className, const char* methodName, std::vector<void*> arguments)
{
    return ToStdString(Call(className, methodName, std::move(arguments)));
}

MonoString* ScriptObjectsTest::Text(const char* text)
{
    return CreateScriptingString(text);
}

void ScriptObjectsTest::SetClock(double seconds)
{
    g_Clock.m_Time = seconds;
}

// Does not move the clock; a test calls SetClock first when a delay has to have passed.
void ScriptObjectsTest::RunDelayedCalls()
{
    GetDelayedCallManager().Update(kDelayedCallUpdate);
}
