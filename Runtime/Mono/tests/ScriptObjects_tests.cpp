// The script API of objects and game objects on real engine objects: the
// engine's null, names, copies, destruction, construction, finding by path
// and tag, tags, layers, activity, primitives and adding components.
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/tests/ObjectsTestClasses.h"
#include "Runtime/Mono/tests/ObjectsTestSupport.h"
#include "Runtime/bindings/objects/VeltoEngineObject.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/TagManager.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/player/levels/LevelLoadState.h"

#include <algorithm>

namespace
{
// Turns a wrapper returned by a script call into the native object. The tests assert that the
// result is not null before they use it.
GameObject* AsGameObject(MonoObject* wrapper)
{
    return ScriptingObjectToObject<GameObject>(wrapper);
}

// The hierarchy is kept by the transforms, so the way to a child leads over the parent's transform
// and back from the child's. The index must be below GetChildCount().
GameObject* ChildObject(GameObject& parent, int index)
{
    return parent.GetTransformPtr()->GetChild(index)->GetGameObjectPtr();
}
} // namespace

using ScriptObjects = ScriptObjectsTest;

TEST_F(ScriptObjects, DestroyedAndUnboundWrappersReadAsNull)
{
    // "Dead" stands for a destroyed object's wrapper and "blank" for one that was never bound. A
    // dead wrapper is still a managed object, yet it equals null, converts to False and prints as
    // null, while it keeps its instance ID. Reading its name or tag raises an exception.
    EXPECT_EQ(CallText("Probes", "DestroyedObjectReadsAsNull"),
              "null=True bool=False id=True deadPair=True liveNull=False liveSelf=True liveOther=False "
              "deadEqualsString=True liveEqualsString=False blankNull=True blankText=null deadText=null "
              "liveText=Live (VeltoEngine.GameObject) name=NullReferenceException:  tag=NullReferenceException: ");
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(ScriptObjects, AnUnboundWrapperIsAliveWhileItsInstanceIDNamesAnObjectOtherThanAScript)
{
    GameObject* gameObject = MakeObject("Named", nullptr, {"Receiver"});
    // The handle keeps the wrapper from being collected while the loop below allocates more
    // managed objects.
    ScriptingObjectHandle bound(Wrapper(gameObject));
    struct Case
    {
        int instanceID;
        bool alive;
    };
    // The game object's ID reads as alive, but the ID of its script does not, although that script
    // exists. Zero and an ID that no object has read as dead.
    const Case cases[] = {
        {gameObject->GetInstanceID(), true},
        {gameObject->GetComponentPtrAtIndex(1)->GetInstanceID(), false},
        {0, false},
        {gameObject->GetInstanceID() + 1000000, false},
    };
    for (const Case& testCase : cases)
    {
        ScriptingObjectHandle unbound(InstantiateScriptingWrapperForClassID(ClassID(GameObject)));
        // The wrapper gets nothing but the number. No native pointer is set, so the checks below
        // must find the object through its ID.
        SetScriptingWrapperInstanceID(unbound.Get(), testCase.instanceID);
        EXPECT_EQ(IsNativeObjectAlive(unbound.Get()), testCase.alive) << testCase.instanceID;
        // Comparing with null has to give the exact opposite of being alive.
        EXPECT_EQ(CompareScriptingObjects(unbound.Get(), nullptr), !testCase.alive) << testCase.instanceID;
        // Two wrappers are equal when they carry the same instance ID, even if only one is bound
        // to the object. That holds for the first case alone.
        EXPECT_EQ(CompareScriptingObjects(unbound.Get(), bound.Get()), testCase.instanceID == gameObject->GetInstanceID())
            << testCase.instanceID;
    }
}

TEST_F(ScriptObjects, NamesAndHideFlagsRoundTrip)
{
    EXPECT_EQ(CallText("Probes", "NamesAndHideFlags"), "After 13 After");
}

TEST_F(ScriptObjects, InstantiateCopiesTheHierarchyWithNewObjects)
{
    GameObject* root = MakeObject("Root", nullptr, {"Receiver"});
    GameObject* child = MakeObject("Child", root, {"SecondReceiver"});

    GameObject* copy = AsGameObject(Call("Probes", "InstantiateObject", {Wrapper(root)}));
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetName(), "Root(Clone)");
    EXPECT_NE(copy->GetInstanceID(), root->GetInstanceID());
    // An ASSERT, because ChildObject below may only be asked for a child that exists.
    ASSERT_EQ(copy->GetTransformPtr()->GetChildCount(), 1);
    GameObject* copiedChild = ChildObject(*copy, 0);
    EXPECT_NE(copiedChild, child);
    // Only the copied root gets "(Clone)" added to its name; objects below it keep theirs.
    EXPECT_STREQ(copiedChild->GetName(), "Child");
    // One Transform and one script, just as in the source.
    ASSERT_EQ(copiedChild->GetComponentCount(), 2);
    EXPECT_NE(Wrapper(copiedChild->GetComponentPtrAtIndex(1)), nullptr) << "the copied script has its instance";
    EXPECT_EQ(child->GetTransformPtr()->GetParent(), root->GetTransformPtr()) << "the source stays as it was";

    // A component's copy comes with a copy of its whole game object.
    MonoObject* copiedScript = Call("Probes", "InstantiateObject", {Wrapper(root->GetComponentPtrAtIndex(1))});
    Component* script = ScriptingObjectToObject<Component>(copiedScript);
    ASSERT_NE(script, nullptr);
    // The result is the copy's counterpart of the script passed in, not the script itself.
    EXPECT_NE(script, root->GetComponentPtrAtIndex(1));
    EXPECT_STREQ(script->GetGameObject().GetName(), "Root(Clone)");
    // The copy made for a component includes the children of its game object too.
    EXPECT_EQ(script->GetGameObject().GetTransformPtr()->GetChildCount(), 1);

    GameObject* placed = AsGameObject(Call("Probes", "InstantiateAt", {Wrapper(root)}));
    ASSERT_NE(placed, nullptr);
    // The probe is given only the source, so the position (1, 2, 3) comes from the script side and
    // must show up on the native transform.
    const Vector3f position = placed->GetTransformPtr()->GetPosition();
    EXPECT_FLOAT_EQ(position.x, 1.0f);
    EXPECT_FLOAT_EQ(position.y, 2.0f);
    EXPECT_FLOAT_EQ(position.z, 3.0f);
}

TEST_F(ScriptObjects, InstantiateRefusesNullAndDestroyedSources)
{
    // Each refusal has its own exception and text, and the two messages for null differ in
    // wording. Changing either text breaks this comparison.
    EXPECT_EQ(CallText("Probes", "InstantiateRefusals"),
              "ArgumentException: The thing you want to instantiate is null. | NullReferenceException:  | "
              "ArgumentException: The Object you want to instantiate is null.");
}

TEST_F(ScriptObjects, DestroyWithADelayWaitsForItsTime)
{
    float delay = 0.5f;
    // The handle keeps the wrapper reachable after the native object is gone, so its state can
    // still be examined at the end.
    ScriptingObjectHandle later(Call("Probes", "DestroyLater", {&delay}));
    GameObject* gameObject = AsGameObject(later.Get());
    ASSERT_NE(gameObject, nullptr);
    auto* script = static_cast<Behaviour*>(gameObject->GetComponentPtrAtIndex(1));
    EXPECT_TRUE(script->GetEnabled()) << "a later destruction leaves the behaviours running";

    // The clock has not moved yet, so running the delayed calls now must leave the object alone.
    RunDelayedCalls();
    EXPECT_NE(GetCachedPtrFromScriptingWrapper(later.Get()), nullptr);
    // 0.6 lies past the delay of 0.5, so the next run carries out the destruction.
    SetClock(0.6);
    RunDelayedCalls();
    // Destruction clears the pointer held by the wrapper. Were it left in place, a script that
    // still holds the wrapper would reach freed memory.
    EXPECT_EQ(GetCachedPtrFromScriptingWrapper(later.Get()), nullptr);
    EXPECT_TRUE(CompareScriptingObjects(later.Get(), nullptr));
}

TEST_F(ScriptObjects, DestructionAndKeepingAcceptNullAndDestroyedObjects)
{
    // The list of kept objects belongs to the whole process, so the test compares it with its size
    // beforehand and does not expect it to be empty.
    const size_t kept = GetLevelLoadState().keptObjects.size();
    EXPECT_EQ(CallText("Probes", "DestroyNullAndDead"), "none");
    EXPECT_TRUE(m_Log.Entries().empty());
    EXPECT_EQ(GetLevelLoadState().keptObjects.size(), kept) << "nothing is kept for a null or dead object";
    EXPECT_EQ(CallText("Probes", "FindOneOfType"), "True 0");
}

TEST_F(ScriptObjects, ConstructorsMakeActiveGameObjectsWithTheListedComponents)
{
    // An object made without a name is called "New Game Object" and has just a Transform. With a
    // component list the Transform still comes first, followed by the listed types in order.
    EXPECT_EQ(CallText("GameObjectProbes", "Constructors"),
              "New Game Object|True|New Game Object.Transform|Listed.Transform,Listed.Receiver,Listed.Camera|True");
    EXPECT_TRUE(m_Log.Entries().empty()) << "a null element adds nothing and says nothing";
    // A missing list raises an exception, unlike a null element within a list, which is passed
    // over.
    EXPECT_EQ(CallText("GameObjectProbes", "ConstructorWithNullList"),
              "NullReferenceException: Object reference not set to an instance of an object|True");
}

TEST_F(ScriptObjects, FindFollowsPathsOfActiveGameObjects)
{
    GameObject* root = MakeObject("Root", nullptr, {});
    MakeObject("Child", root, {});
    MakeObject("Hidden", nullptr, {})->Deactivate(0);
    // A plain name finds an object at any depth, so "Child" succeeds. A leading slash allows only
    // roots as the first part, so "/Root" is found but "/Child" is not. Hidden exists but is
    // inactive, and inactive objects are not found.
    const std::pair<const char*, const char*> cases[] = {
        {"Root", "Root"}, {"Root/Child", "Child"}, {"/Root", "Root"}, {"/Child", "null"},
        {"Child", "Child"}, {"", "null"},          {"Nope", "null"},  {"Hidden", "null"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(CallText("GameObjectProbes", "Find", {Text(path)}), expected) << path;
}

TEST_F(ScriptObjects, TagsRoundTripAndFindActiveTaggedGameObjects)
{
    GameObject* target = MakeObject("Target", nullptr, {});
    EXPECT_EQ(CallText("GameObjectProbes", "TagsRoundTrip", {Wrapper(target)}),
              "Untagged|Enemy|True|False|Enemy|True");
    // The script sets the tag by name, and the native object stores its number; Enemy is the first
    // of the user tags.
    EXPECT_EQ(target->GetTag(), kFirstUserTag);

    MakeObject("Second", nullptr, {})->SetTag(kFirstUserTag);
    GameObject* hidden = MakeObject("Hidden", nullptr, {});
    hidden->SetTag(kFirstUserTag);
    // Hidden has the same tag as the others but is inactive, so the search must leave it out.
    hidden->Deactivate(0);
    MakeObject("Plain", nullptr, {});
    // The most recently tagged first: the active lists keep the newest in front.
    EXPECT_EQ(CallText("GameObjectProbes", "FindWithTag", {Text("Enemy")}), "Second|True|Second,Target");
    // Target, Second and Hidden all carry Enemy by now; Plain is untagged and active, so it would
    // be the one to turn up here.
    EXPECT_EQ(CallText("GameObjectProbes", "FindWithTag", {Text("Untagged")}), "null|True|")
        << "untagged game objects are never found by tag";
    // A tag that no object carries gives null and an empty list, not an exception.
    EXPECT_EQ(CallText("GameObjectProbes", "FindWithTag", {Text("Respawn")}), "null|True|");
}

TEST_F(ScriptObjects, UndefinedTagsRaiseAndChangeNothing)
{
    GameObject* target = MakeObject("Target", nullptr, {});
    // A tag other than the default makes the last field of the result meaningful: it reads Enemy
    // only if the refused calls left the tag as it was.
    target->SetTag(kFirstUserTag);
    GameObject* destroyed = MakeObject("Destroyed", nullptr, {});
    // The wrapper must be taken while the object still exists, since it is obtained from the
    // native object.
    ScriptingObjectHandle destroyedWrapper(Wrapper(destroyed));
    ::DestroyObjectImmediately(destroyed, false);
    const std::string undefined = "VeltoException: Tag: Nope is not defined!";
    EXPECT_EQ(CallText("GameObjectProbes", "UndefinedTag", {Wrapper(target), destroyedWrapper.Get()}),
              undefined + "|" + undefined + "|" + undefined + "|NullReferenceException: |" + undefined + "|" +
                  undefined + "|Enemy");

    // The native setter takes the number as it is, so an object can hold one that no tag name
    // belongs to. The script finds out only when it reads the tag.
    target->SetTag(12345);
    EXPECT_EQ(CallText("GameObjectProbes", "ReadTag", {Wrapper(target)}),
              "VeltoException: GameObject has undefined tag!");
}

TEST_F(ScriptObjects, LayersOutsideTheRangeAreRefusedAndKeepTheLayer)
{
    GameObject* target = MakeObject("Target", nullptr, {});
    struct Case
    {
        int layer;
        // The layer after the call. A refused value leaves the previous one in place, so the
        // expectation depends on the order of the cases: 32 and -1 both read back 31, which the
        // second case has set.
        int readBack;
        bool refused;
    };
    const Case cases[] = {{5, 5, false}, {31, 31, false}, {32, 31, true}, {-1, 31, true}, {0, 0, false}};
    for (const Case& testCase : cases)
    {
        m_Log.Clear();
        int layer = testCase.layer;
        EXPECT_EQ(UnboxInt(Call("GameObjectProbes", "SetLayer", {Wrapper(target), &layer})), testCase.readBack)
            << testCase.layer;
        // The refusal is a log entry, not an exception: one for a layer outside 0 to 31, none for
        // the limits 0 and 31 themselves.
        EXPECT_EQ(m_Log.Count("A game object can only be in one layer. The layer needs to be in the range [0...31]"),
                  testCase.refused ? 1 : 0)
            << testCase.layer;
    }
}

// An object is active in the hierarchy only if it and its parent both are. In the second step the
// parent is switched off: the child keeps its own True but reads False in the hierarchy. In the
// third the parent is back on, and the child's own False keeps it inactive.
TEST_F(ScriptObjects, ActivityOfTheGameObjectAndOfItsHierarchy)
{
    GameObject* parent = MakeObject("Parent", nullptr, {});
    GameObject* child = MakeObject("Child", parent, {});
    // Per step: parent self, parent in hierarchy, child self, child in
    // hierarchy, child.active, child's component's active.
    EXPECT_EQ(CallText("GameObjectProbes", "Activity", {Wrapper(parent), Wrapper(child)}),
              "[True,True,True,True,True,True]"
              "[False,False,True,False,False,False]"
              "[True,True,False,False,False,False]"
              "[False,False,False,False,False,False]"
              "[True,True,True,True,True,True]");
}

TEST_F(ScriptObjects, StaticFlagsStayOff)
{
    EXPECT_EQ(CallText("GameObjectProbes", "Statics", {Wrapper(MakeObject("Target", nullptr, {}))}), "False|False");
}

TEST_F(ScriptObjects, PrimitivesAreNamedAfterTheirTypeAndUnknownTypesGiveNull)
{
    // Primitive types reach the script call as numbers, and 3 is the cube.
    int cube = 3;
    GameObject* made = AsGameObject(Call("GameObjectProbes", "Primitive", {&cube}));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetName(), "Cube");
    EXPECT_TRUE(made->IsActive());
    // The order counts as well as the set, because the loop compares the components index by
    // index.
    const int expected[] = {ClassID(Transform), ClassID(MeshFilter), ClassID(BoxCollider), ClassID(MeshRenderer)};
    ASSERT_EQ(made->GetComponentCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(made->GetComponentClassIDAtIndex(i), expected[i]) << i;
    // For a number that names no primitive the script gets null, and the empty log below shows
    // that this happens without a message.
    for (int type : {6, -1})
        EXPECT_EQ(Call("GameObjectProbes", "Primitive", {&type}), nullptr) << type;
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(ScriptObjects, AnimationCallsOfGameObjectsOnlyLogErrors)
{
    Call("GameObjectProbes", "Animations", {Wrapper(MakeObject("Target", nullptr, {}))});
    for (const char* text : {"gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();",
                             "gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();"})
    {
        const auto found = m_Log.Matching(text);
        // Exactly one entry per text, which also guards the access to found[0].
        ASSERT_EQ(found.size(), 1u) << text;
        EXPECT_EQ(found[0].mode, kLogModeError);
    }
}

TEST_F(ScriptObjects, AddComponentByNameAndByTypeReportsRefusalsAndReturnsNull)
{
    // With this object a Receiver exists before the probe runs, whereas the next check makes sure
    // that AddedByType has no script asset yet.
    MakeObject("Registered", nullptr, {"Receiver"});
    GameObject* target = MakeObject("Target", nullptr, {});
    EXPECT_EQ(GetMonoManager().FindRuntimeScriptByClass(ScriptClass("AddedByType")), nullptr);
    // Nine attempts in order: four succeed and five return null. The four refusals listed below
    // account for four of the nulls, and the null type for the fifth.
    EXPECT_EQ(CallText("GameObjectProbes", "AddComponents", {Wrapper(target)}),
              "Target.Camera|null|Target.Receiver|Target.AddedByType|Target.Silent|null|null|null|null");
    EXPECT_NE(GetMonoManager().FindRuntimeScriptByClass(ScriptClass("AddedByType")), nullptr)
        << "a script asset is made for a class added by type";
    // The Transform and the four added components, so none of the refused attempts left anything
    // on the object.
    EXPECT_EQ(target->GetComponentCount(), 5);

    const std::pair<const char*, const char*> refusals[] = {
        {"Nope", "Can't add component because class 'Nope' doesn't exist!"},
        {"GameObject", "Can't add component because 'GameObject' is not derived from Component."},
        {"Camera", "Can't add component 'Camera' to Target because such a component is already added"},
        {"Transform", "Can't add component 'Transform' to Target"},
    };
    for (const auto& [what, text] : refusals)
    {
        const auto found = m_Log.Matching(text);
        ASSERT_EQ(found.size(), 1u) << what;
        // Refusals are logged as plain messages, not as errors, and they name the target so that
        // the entry leads back to it.
        EXPECT_EQ(found[0].mode, kLogModeLog) << what;
        EXPECT_EQ(found[0].instanceID, target->GetInstanceID()) << what;
    }
    EXPECT_EQ(m_Log.Entries().size(), 4u) << "a null type is refused without a message";
}

TEST_F(ScriptObjects, MembersOfADestroyedGameObjectRaiseNullReference)
{
    GameObject* destroyed = MakeObject("Destroyed", nullptr, {});
    // Taken before the destruction, as the wrapper comes from the living object, and held so that
    // it outlasts the object.
    ScriptingObjectHandle wrapper(Wrapper(destroyed));
    ::DestroyObjectImmediately(destroyed, false);
    // All five uses of the destroyed object raise the same exception with an empty message, so no
    // call gets through to the freed native object.
    EXPECT_EQ(CallText("GameObjectProbes", "DeadGameObject", {wrapper.Get()}),
              "NullReferenceException: |NullReferenceException: |NullReferenceException: |NullReferenceException: "
              "|NullReferenceException: ");
}
