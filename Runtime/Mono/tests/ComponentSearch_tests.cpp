// Components found by managed type and by name: engine classes by class ID
// (some only exactly), script classes and interfaces through the scripts'
// classes, lists over children and parents with the activity rule, the
// shortcuts, and components without a game object.
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/tests/ObjectsTestClasses.h"
#include "Runtime/Mono/tests/ObjectsTestSupport.h"
#include "Runtime/objects/model/GameObject.h"

using ComponentSearch = ScriptObjectsTest;

namespace
{
// Index 0 is the Transform that MakeObject's game objects start with, and the listed classes
// follow in order: for {"DerivedCamera", "Receiver"}, Receiver is at 2.
Component* At(GameObject& gameObject, int index)
{
    return gameObject.GetComponentPtrAtIndex(index);
}
} // namespace

TEST_F(ComponentSearch, TheFirstComponentOfATypeFollowsTheMatchRules)
{
    // Transform, DerivedCamera, Receiver, SecondReceiver, Silent; inactive.
    GameObject* probe = MakeObject("Probe", nullptr, {"DerivedCamera", "Receiver", "SecondReceiver", "Silent"});
    probe->Deactivate(0);
    struct Case
    {
        MonoReflectionType* type;
        // An index of -1 stands for an expected null.
        int expectedIndex;
        const char* why;
    };
    // Component order decides between several matches: Receiver sits at 2 and SecondReceiver,
    // derived from it, at 3, so a search for Receiver gives 2. The DerivedCamera at 1 answers for
    // Behaviour but not for Camera.
    const Case cases[] = {
        {EngineType("Transform"), 0, "an engine class"},
        {EngineType("Camera"), -1, "Camera matches only exactly, not a class derived from it"},
        {EngineType("Behaviour"), 1, "other engine classes match by derivation"},
        {EngineType("Component"), 0, "the first component of all"},
        {EngineType("MonoBehaviour"), 2, "the first script"},
        {ScriptType("IGreeter"), 2, "an interface the script implements"},
        {ScriptType("Receiver"), 2, "a script class, the first one derived from it"},
        {ScriptType("SecondReceiver"), 3, "the derived script class itself"},
        {ScriptType("Silent"), 4, "searched on an inactive game object too"},
        {ScriptType("Unlisted"), -1, "a script class the game object lacks"},
    };
    for (const Case& testCase : cases)
    {
        MonoObject* expected = testCase.expectedIndex >= 0 ? Wrapper(At(*probe, testCase.expectedIndex)) : nullptr;
        // Compares managed object addresses, so the search must return the very wrapper the
        // component already has, not another one for the same component.
        EXPECT_EQ(Call("SearchProbes", "First", {Wrapper(probe), testCase.type}), expected) << testCase.why;
        // Starts from the Transform, which is itself a match in only some rows; the others have to
        // be reached through its game object.
        EXPECT_EQ(Call("SearchProbes", "FirstThroughComponent", {Wrapper(At(*probe, 0)), testCase.type}), expected)
            << "through a component: " << testCase.why;
    }
    // The counterpart of the Camera row above: a component of exactly that class is found, at
    // index 1 after the Transform.
    GameObject* withCamera = MakeObject("WithCamera", nullptr, {"Camera"});
    EXPECT_EQ(Call("SearchProbes", "First", {Wrapper(withCamera), EngineType("Camera")}), Wrapper(At(*withCamera, 1)));
}

TEST_F(ComponentSearch, ANullTypeRaisesForOneComponentAndListsNothing)
{
    EXPECT_EQ(CallText("SearchProbes", "NullType", {Wrapper(MakeObject("Probe", nullptr, {"Receiver"}))}),
              "ArgumentException: Type cannot be null.|ArgumentException: Type cannot be null.|");
}

TEST_F(ComponentSearch, ListsWalkChildrenDepthFirstAndParentsNearestFirst)
{
    // Root(Receiver) > A(Receiver, inactive) > A1(SecondReceiver); Root > B(SecondReceiver).
    GameObject* root = MakeObject("Root", nullptr, {"Receiver"});
    GameObject* a = MakeObject("A", root, {"Receiver"});
    GameObject* a1 = MakeObject("A1", a, {"SecondReceiver"});
    MakeObject("B", root, {"SecondReceiver"});
    // A1 keeps its own active flag but counts as inactive from here on, because its parent is.
    a->Deactivate(0);

    // GetComponents | InChildren | InChildren(all) | InParent | InParent(all) | InChildren one | InParent one
    struct Case
    {
        GameObject* from;
        const char* expected;
    };
    // From Root, the plain child list drops A and with it A1, while the full one goes down to A1
    // before it turns to B. From A1, the plain child list is empty and the plain parent list
    // passes over A1 and A to reach Root. GetComponents ignores activity, so it lists A1's script
    // all the same.
    const Case cases[] = {
        {root, "Root.Receiver|Root.Receiver,B.SecondReceiver|Root.Receiver,A.Receiver,A1.SecondReceiver,B.SecondReceiver"
               "|Root.Receiver|Root.Receiver|Root.Receiver|Root.Receiver"},
        {a1, "A1.SecondReceiver||A1.SecondReceiver|Root.Receiver|A1.SecondReceiver,A.Receiver,Root.Receiver|null"
             "|Root.Receiver"},
    };
    for (const Case& testCase : cases)
        EXPECT_EQ(CallText("SearchProbes", "Lists", {Wrapper(testCase.from), ScriptType("Receiver")}),
                  testCase.expected)
            << testCase.from->GetName();
    // Every game object has a Transform, so an engine class shows the same order and activity
    // rule. Root has no parent, which leaves its own Transform as the sole entry of both parent
    // lists.
    EXPECT_EQ(CallText("SearchProbes", "Lists", {Wrapper(root), EngineType("Transform")}),
              "Root.Transform|Root.Transform,B.Transform|Root.Transform,A.Transform,A1.Transform,B.Transform"
              "|Root.Transform|Root.Transform|Root.Transform|Root.Transform");
}

TEST_F(ComponentSearch, TypedListsHaveTheElementClassOfTheType)
{
    GameObject* root = MakeObject("Root", nullptr, {"Receiver", "SecondReceiver"});
    MakeObject("Child", root, {"SecondReceiver"});
    // SecondReceiver derives from Receiver, so both scripts on Root belong in a list of Receiver.
    // The 3 agrees with the scripts in the whole tree, two on Root and one on Child.
    EXPECT_EQ(CallText("SearchProbes", "TypedLists", {Wrapper(root)}),
              "Receiver[]|Component[]|Root.Receiver,Root.SecondReceiver|Root.Receiver,Root.SecondReceiver"
              "|Root.Receiver,Root.SecondReceiver|3|Root.Receiver|Root.SecondReceiver|Root.Receiver");
}

TEST_F(ComponentSearch, ByNameEngineClassesComeBeforeScripts)
{
    // Positions are Transform 0, DerivedCamera 1, Receiver 2, SecondReceiver 3, Unlisted 4 and
    // Rigidbody 5.
    GameObject* probe =
        MakeObject("Probe", nullptr, {"DerivedCamera", "Receiver", "SecondReceiver", "Unlisted", "Rigidbody"});
    struct Case
    {
        const char* name;
        int expectedIndex;
    };
    // Camera finds the derived class here, unlike in the search by type. Unlisted answers to its
    // full name but not to the bare one, and GameObject names an engine class that is no
    // component, so it gives null.
    const Case cases[] = {
        {"Camera", 1}, // by name an engine class matches by derivation
        {"Transform", 0},
        {"Rigidbody", 5},
        {"Receiver", 2},
        {"SecondReceiver", 3},
        {"ObjectTests.Unlisted", 4}, // a script without asset, by its full class name
        {"Unlisted", -1},
        {"", -1},
        {"Nope", -1},
        {"GameObject", -1},
    };
    for (const Case& testCase : cases)
    {
        MonoObject* expected = testCase.expectedIndex >= 0 ? Wrapper(At(*probe, testCase.expectedIndex)) : nullptr;
        EXPECT_EQ(Call("SearchProbes", "ByName", {Wrapper(probe), Text(testCase.name)}), expected) << testCase.name;
    }
}

TEST_F(ComponentSearch, ShortcutsFindTheirClassOnTheGameObject)
{
    GameObject* probe = MakeObject("Probe", nullptr, {"DerivedCamera"});
    EXPECT_EQ(CallText("SearchProbes", "Shortcuts", {Wrapper(probe)}),
              "Probe.Transform|null|Probe.Transform|null|True")
        << "the camera shortcut takes the exact class only";
    // A second camera on another game object, made first, would turn up if the shortcut looked
    // beyond its own game object.
    MakeObject("Other", nullptr, {"Camera"});
    GameObject* withCamera = MakeObject("WithCamera", nullptr, {"Camera"});
    EXPECT_EQ(CallText("SearchProbes", "Shortcuts", {Wrapper(withCamera)}),
              "WithCamera.Transform|WithCamera.Camera|WithCamera.Transform|WithCamera.Camera|True");
}

TEST_F(ComponentSearch, EveryShortcutAnswersItsComponentOrNull)
{
    // Transform, MeshRenderer, BoxCollider, Rigidbody, Camera, Light: the
    // renderer and the collider are found through a class derived from the
    // shortcut's.
    GameObject* probe = MakeObject("Probe", nullptr, {"MeshRenderer", "BoxCollider", "Rigidbody", "Camera", "Light"});
    struct Case
    {
        const char* name;
        int expectedIndex;
    };
    // Only five shortcuts besides the transform have a component to find. The 2D ones stay null
    // beside a Rigidbody and a BoxCollider, since the 2D classes are not derived from those.
    const Case cases[] = {
        {"transform", 0},        {"renderer", 1},       {"collider", 2},        {"rigidbody", 3},
        {"camera", 4},           {"rigidbody2D", -1},   {"light", 5},           {"animation", -1},
        {"constantForce", -1},   {"audio", -1},         {"guiText", -1},        {"networkView", -1},
        {"guiElement", -1},      {"guiTexture", -1},    {"collider2D", -1},     {"hingeJoint", -1},
        {"particleEmitter", -1}, {"particleSystem", -1},
    };
    for (const Case& testCase : cases)
    {
        MonoObject* expected = testCase.expectedIndex >= 0 ? Wrapper(At(*probe, testCase.expectedIndex)) : nullptr;
        // Each name is asked twice, here of the game object and below of one of its components,
        // and both must give the same wrapper.
        EXPECT_EQ(Call("SearchProbes", "Shortcut", {Wrapper(probe), Text(testCase.name)}), expected)
            << testCase.name;
        EXPECT_EQ(Call("SearchProbes", "ShortcutThroughComponent", {Wrapper(At(*probe, 2)), Text(testCase.name)}),
                  expected)
            << "through the collider: " << testCase.name;
    }
    EXPECT_EQ(CallText("SearchProbes", "MistypedShortcuts", {Wrapper(probe)}), "");
}

TEST_F(ComponentSearch, AComponentWithoutGameObjectRaisesWhereItNeedsOne)
{
    // Made but never added to a game object, yet it can still have a managed wrapper to call
    // through.
    Camera* detached = ProduceObject<Camera>();
    const std::string notAttached = "VeltoException: The component is not attached to any game object!";
    // Of the eight results, five are the not-attached error, two are plain answers that need no
    // game object, and the last is a null reference error.
    EXPECT_EQ(CallText("SearchProbes", "Detached", {Wrapper(detached)}),
              notAttached + "|True|False|" + notAttached + "|" + notAttached + "|" + notAttached + "|" + notAttached +
                  "|NullReferenceException: Object reference not set to an instance of an object");
    // No game object owns this component, so the test has to free it.
    DestroyObjectAndFree(detached);
}
