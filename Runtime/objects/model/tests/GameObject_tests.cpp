/*
 * Runs game objects through activation, component-list changes, state setters, repair after
 * loading and serialization, and checks what their components were told. The fixture makes the
 * objects, keeps them in creation order and destroys them after the test. Recording components
 * append to one shared event list, so a test clears that list after its setup, makes the call
 * under test, then compares the whole sequence, which fixes order and number of calls as well as
 * content. Log entries are captured beside it and checked by text, instance ID and mode. Transfer
 * tests write an object to a byte buffer, read it into another and compare the two.
 */
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/model/tests/GameObjectTestSupport.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"
#include "Runtime/objects/serialize/TransferUtility.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Events = std::vector<std::string>;

// googletest builds a new fixture for each test, so m_Log and m_Made start empty, while the event
// list lives outside it and has to be cleared by hand. The aliases below give the same fixture
// several suite names.
class GameObjectFixture : public ::testing::Test
{
protected:
    // Without this, events left by an earlier test or its teardown would turn up in the exact
    // comparisons of the next one.
    void SetUp() override { RecordedEvents().clear(); }
    void TearDown() override
    {
        // MakeIn needs a parent that exists already, so a child stands later in m_Made than its
        // parent. Walking backwards destroys the child first, which matters because
        // DestroyTestGameObject does not take children along.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DestroyTestGameObject(**it);
    }

    // The result belongs to the fixture: a test must not destroy it, or TearDown would do so a
    // second time. It has a Transform at index 0 and is still inactive.
    GameObject& Make(const char* name)
    {
        GameObject& gameObject = MakeTestGameObject(name);
        m_Made.push_back(&gameObject);
        return gameObject;
    }
    /// A game object made with the own flag given, under parent when given.
    GameObject& MakeIn(const char* name, GameObject* parent, bool selfActive)
    {
        GameObject& gameObject = Make(name);
        // Activation comes before parenting, so the object is first activated as a root. Put under
        // an inactive parent afterwards, it becomes inactive but keeps its own flag, the state
        // that several tests start from.
        if (selfActive)
            gameObject.Activate();
        if (parent != nullptr)
            gameObject.GetTransformPtr()->SetParent(parent->GetTransformPtr());
        return gameObject;
    }
    /// Every game object of one active list, front to back.
    static std::vector<GameObject*> ListContents(const GameObjectListNode& head)
    {
        std::vector<GameObject*> out;
        // The list is a ring through its head, which is a bare node without an owner. Reaching the
        // head again ends the walk, and a head whose next is itself gives an empty result.
        for (const GameObjectListNode* node = head.next; node != &head; node = node->next)
            out.push_back(node->owner);
        return out;
    }
    static bool Contains(const std::vector<GameObject*>& list, const GameObject& gameObject)
    {
        // Compares addresses, so two objects with the same name or tag are not mistaken for each
        // other.
        return std::find(list.begin(), list.end(), &gameObject) != list.end();
    }

    // Entries add up over the whole test. A test that repeats a message takes a count beforehand
    // and compares the difference.
    LogCapture m_Log;
    // In order of creation. An object that the code under test creates has to be appended by the
    // test itself to be destroyed with the rest.
    std::vector<GameObject*> m_Made;
};

using GameObjectActivation = GameObjectFixture;
using GameObjectComponents = GameObjectFixture;
using GameObjectState = GameObjectFixture;
using GameObjectConsistency = GameObjectFixture;
using GameObjectTransfer = GameObjectFixture;

// Activation and deactivation of hierarchies.

TEST_F(GameObjectActivation, ParentActivationActivatesChildAfterMarkingTheWholeHierarchy)
{
    GameObject& parent = MakeIn("P", nullptr, false);
    GameObject& child = MakeIn("C", &parent, true);
    GameObject& grandchild = MakeIn("G", &child, true);
    AddTestComponent<RecordingComponent>(parent, "p");
    AddTestComponent<RecordingComponent>(child, "c");
    AddTestComponent<RecordingComponent>(grandchild, "g");
    // The child's own flag is set, yet its parent is inactive, so it does not count as active.
    EXPECT_FALSE(child.IsActive());
    // Adding the components has already recorded awakenings and announcements; they are dropped so
    // that the comparison covers Activate alone.
    RecordedEvents().clear();

    parent.Activate();

    EXPECT_TRUE(parent.IsActive());
    EXPECT_TRUE(child.IsActive());
    EXPECT_TRUE(grandchild.IsActive());
    // Children are marked before their parent's components are queued, and
    // every awakening sees its game object already active.
    EXPECT_EQ(RecordedEvents(), (Events{"awake8:1 g", "awake8:1 c", "awake8:1 p"}));
}

// Deactivation goes depth first: the child's component is called before those of the parent, and
// components of one object are called in list order. The later Activate repeats the same order.
TEST_F(GameObjectActivation, DeactivationCallsChildrenFirstAndLeavesTheirOwnFlags)
{
    GameObject& parent = MakeIn("P", nullptr, true);
    GameObject& child = MakeIn("C", &parent, true);
    AddTestComponent<RecordingComponent>(parent, "p1");
    AddTestComponent<RecordingComponent>(parent, "p2");
    AddTestComponent<RecordingComponent>(child, "c");
    RecordedEvents().clear();

    // The 3 is an arbitrary marker for the operation argument. It comes back in the child's event
    // too, which shows that it is handed down the hierarchy.
    parent.Deactivate(3);

    EXPECT_EQ(RecordedEvents(), (Events{"deactivate3 c", "deactivate3 p1", "deactivate3 p2"}));
    EXPECT_FALSE(parent.IsActive());
    EXPECT_FALSE(child.IsActive());
    EXPECT_FALSE(parent.IsSelfActive());
    // The child is inactive only through its parent. Because its own flag survives, activating the
    // parent below is enough to bring it back.
    EXPECT_TRUE(child.IsSelfActive());
    // An inactive object must be unlinked from the active lists, the child as well as the object
    // the call was made on.
    EXPECT_FALSE(parent.GetActiveListNode().IsInList());
    EXPECT_FALSE(child.GetActiveListNode().IsInList());

    RecordedEvents().clear();
    parent.Activate();
    EXPECT_EQ(RecordedEvents(), (Events{"awake8:1 c", "awake8:1 p1", "awake8:1 p2"}));
}

TEST_F(GameObjectActivation, DeactivatingAnInactiveObjectOnlyClearsItsFlag)
{
    GameObject& parent = MakeIn("P", nullptr, false);
    GameObject& child = MakeIn("C", &parent, true);
    AddTestComponent<RecordingComponent>(child, "c");
    RecordedEvents().clear();

    // The child is inactive already because of its parent, so its component has nothing to be
    // told; the call just clears the own flag.
    child.Deactivate(0);

    EXPECT_TRUE(RecordedEvents().empty());
    EXPECT_FALSE(child.IsSelfActive());
    // Nothing changes for an object that is already in the wanted state.
    child.Deactivate(0);
    parent.Deactivate(0);
    EXPECT_TRUE(RecordedEvents().empty());
}

// Both own flags start cleared, so a plain Activate on the parent would leave the child inactive.
// One event per component shows that the flags are all set before a single activation pass, not
// one pass per object.
TEST_F(GameObjectActivation, SetActiveRecursivelySetsEveryFlagInOnePass)
{
    GameObject& parent = MakeIn("P", nullptr, false);
    GameObject& child = MakeIn("C", &parent, false);
    AddTestComponent<RecordingComponent>(parent, "p");
    AddTestComponent<RecordingComponent>(child, "c");
    RecordedEvents().clear();

    parent.SetActiveRecursively(true);
    EXPECT_TRUE(child.IsSelfActive());
    EXPECT_TRUE(child.IsActive());
    EXPECT_EQ(RecordedEvents(), (Events{"awake8:1 c", "awake8:1 p"}));

    RecordedEvents().clear();
    parent.SetActiveRecursively(false);
    EXPECT_FALSE(child.IsSelfActive());
    EXPECT_FALSE(parent.IsSelfActive());
    EXPECT_EQ(RecordedEvents(), (Events{"deactivate0 c", "deactivate0 p"}));
}

// Activity is worked out again when the parent changes. The child's own flag is untouched, so
// moving it back to the root awakens its component again.
TEST_F(GameObjectActivation, ReparentingUnderAnInactiveParentDeactivatesTheChild)
{
    GameObject& inactiveParent = MakeIn("P", nullptr, false);
    GameObject& child = MakeIn("C", nullptr, true);
    AddTestComponent<RecordingComponent>(child, "c");
    RecordedEvents().clear();

    child.GetTransformPtr()->SetParent(inactiveParent.GetTransformPtr());
    EXPECT_FALSE(child.IsActive());
    EXPECT_EQ(RecordedEvents(), (Events{"deactivate0 c"}));

    RecordedEvents().clear();
    child.GetTransformPtr()->SetParent(nullptr);
    EXPECT_TRUE(child.IsActive());
    EXPECT_EQ(RecordedEvents(), (Events{"awake8:1 c"}));
}

TEST_F(GameObjectActivation, ReentrantActivationIsReportedAndTheOuterPassGoesOn)
{
    GameObject& gameObject = MakeIn("A", nullptr, true);
    RecordingComponent& first = AddTestComponent<RecordingComponent>(gameObject, "a");
    AddTestComponent<RecordingComponent>(gameObject, "b");
    // Runs while the outer Deactivate is still going through the component list, so this SetActive
    // call arrives in the middle of a pass.
    first.m_OnDeactivate = [](RecordingComponent& component) { component.GetGameObject().SetActive(true); };
    RecordedEvents().clear();

    gameObject.Deactivate(0);

    EXPECT_EQ(m_Log.Count("GameObject is already being activated or deactivated."), 1);
    // Stops the test here when nothing was logged, since back() on an empty list is undefined.
    ASSERT_FALSE(m_Log.Entries().empty());
    EXPECT_EQ(m_Log.Entries().back().instanceID, gameObject.GetInstanceID());
    EXPECT_EQ(m_Log.Entries().back().mode, kLogModeError);
    // No awakening appears, so the nested request was refused, and "b" is still called after it,
    // so the outer pass was not cut short.
    EXPECT_EQ(RecordedEvents(), (Events{"deactivate0 a", "deactivate0 b"}));
    // The in-progress mark has to be cleared at the end, or each later activation of this object
    // would be reported as reentrant.
    EXPECT_FALSE(gameObject.IsActivating());
}

TEST_F(GameObjectActivation, PersistentGameObjectsAreNeverActive)
{
    GameObject& gameObject = Make("Asset");
    gameObject.SetPersistentFlag(true);
    // With the own flag set and no parent, persistence is the one thing left that can keep the
    // object inactive when its state is rechecked.
    gameObject.SetSelfActiveInternal(true);
    gameObject.RecheckActiveState();
    EXPECT_FALSE(gameObject.IsActive());
    // Cleared again so that TearDown destroys an ordinary object.
    gameObject.SetPersistentFlag(false);
}

// The component list.

TEST_F(GameObjectComponents, AddComponentInternalAwakesByStateAndAnnouncesTheComponent)
{
    GameObject& active = MakeIn("A", nullptr, true);
    GameObject& inactive = MakeIn("I", nullptr, false);
    // Set before the components are added, because the new component is expected to take over the
    // flags its game object has at that moment.
    active.SetHideFlags(2);
    AddTestComponent<RecordingComponent>(active, "r");
    AddTestComponent<RecordingComponent>(inactive, "i");
    RecordedEvents().clear();

    SilentComponent& silent = AddTestComponent<SilentComponent>(active);
    RecordingComponent& late = AddTestComponent<RecordingComponent>(inactive, "late");

    // SilentComponent records nothing itself, so "r" alone reports it. On the inactive object the
    // newcomer is awakened with mode 0 instead of 8, and before it is announced. The announcement
    // then reaches every listed component that handles it, including the new one, hence both "i"
    // and "late".
    EXPECT_EQ(RecordedEvents(),
              (Events{"added:SilentComponent r", "awake0:0 late", "added:RecordingComponent i",
                      "added:RecordingComponent late"}));
    EXPECT_EQ(silent.GetHideFlags(), 2);
    EXPECT_EQ(silent.GetGameObjectPtr(), &active);
    EXPECT_EQ(late.GetGameObjectPtr(), &inactive);
    // New components go to the end of the list, and the entry keeps the class ID beside the
    // reference.
    EXPECT_EQ(active.GetComponentClassIDAtIndex(active.GetComponentCount() - 1), ClassID_SilentComponent);
}

TEST_F(GameObjectComponents, QueriesFindByClassAndResolveEntries)
{
    // The list becomes Transform 0, recording 1, derived 2, silent 3; the indices and counts below
    // refer to it.
    GameObject& gameObject = Make("Q");
    RecordingComponent& recording = AddTestComponent<RecordingComponent>(gameObject, "r");
    DerivedRecordingComponent& derived = AddTestComponent<DerivedRecordingComponent>(gameObject, "d");
    SilentComponent& silent = AddTestComponent<SilentComponent>(gameObject);
    // An unresolved reference is looked up on the way and written back.
    gameObject.GetComponentContainerInternal()[2].component.SetInstanceID(derived.GetInstanceID());

    EXPECT_EQ(gameObject.FindComponentOfExactClass(ClassID_DerivedRecordingComponent), &derived);
    EXPECT_TRUE(gameObject.GetComponentContainer()[2].component.IsResolved());
    EXPECT_EQ(gameObject.FindComponentOfExactClass(ClassID_ScriptLikeComponent), nullptr);
    // The derived component at index 2 would match as well; the first match in list order wins.
    EXPECT_EQ(gameObject.FindComponentDerivedFrom(ClassID_RecordingComponent), &recording);
    EXPECT_EQ(gameObject.FindComponentDerivedFrom(ClassID(Component)), gameObject.GetTransformPtr());
    EXPECT_EQ(gameObject.CountDerivedComponents(ClassID_RecordingComponent), 2);
    // All four entries derive from Component, the Transform included. The query before it counts
    // two, the recording component and the one derived from it.
    EXPECT_EQ(gameObject.CountDerivedComponents(ClassID(Component)), 4);
    EXPECT_EQ(gameObject.GetComponentIndex(&silent), 3);
    EXPECT_EQ(gameObject.GetComponentIndex(nullptr), -1);
    EXPECT_EQ(gameObject.QueryComponent<Transform>(), gameObject.GetTransformPtr());

    // Removal closes the gap, so silent moves from index 3 to 2. It also clears the component's
    // owner but does not destroy the component, so the test has to free it.
    gameObject.RemoveComponentAtIndex(1);
    EXPECT_EQ(recording.GetGameObjectPtr(), nullptr);
    EXPECT_EQ(gameObject.GetComponentIndex(&silent), 2);
    EXPECT_EQ(gameObject.GetComponentIndex(&recording), -1);
    DestroyObjectAndFree(&recording);
}

TEST_F(GameObjectComponents, ListsInsideAndBeyondTheObjectsOwnRoomKeepTheirOrder)
{
    // Counts with the transform: within the room, at it, one past it (the move
    // to the heap), and well past it (the heap list growing again).
    for (const int count : {2, int(GameObject::kInlineComponentCount), int(GameObject::kInlineComponentCount) + 1, 11})
    {
        SCOPED_TRACE(count);
        GameObject& gameObject = Make("Many");
        std::vector<Component*> expected{gameObject.GetTransformPtr()};
        for (int i = 1; i < count; ++i)
            expected.push_back(&AddTestComponent<RecordingComponent>(gameObject, std::to_string(i).c_str()));
        const char* object = reinterpret_cast<const char*>(&gameObject);
        const char* entries = reinterpret_cast<const char*>(gameObject.GetComponentContainer().data());
        // The entries lie within the bytes of the GameObject itself exactly as long as the count
        // fits kInlineComponentCount; beyond that the pointer must lead outside the object.
        EXPECT_EQ(entries >= object && entries < object + sizeof(GameObject),
                  count <= int(GameObject::kInlineComponentCount));

        // Out of the middle, and one added at the end again.
        gameObject.RemoveComponentAtIndex(1);
        // Freed through expected[1] before that element is erased, since the erase would lose the
        // last pointer to it.
        DestroyObjectAndFree(expected[1]);
        expected.erase(expected.begin() + 1);
        // Brings the length back to count. For count 2 the list goes from Transform and "1" to
        // Transform alone, then to Transform and silent.
        expected.push_back(&AddTestComponent<SilentComponent>(gameObject));

        ASSERT_EQ(gameObject.GetComponentCount(), count);
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(gameObject.GetComponentPtrAtIndex(i), expected[size_t(i)]) << i;
            EXPECT_EQ(expected[size_t(i)]->GetGameObjectPtr(), &gameObject);
        }
        // The silent component is the last entry, so the search has to run through the whole list,
        // whether it is stored inline or on the heap.
        EXPECT_EQ(gameObject.FindComponentOfExactClass(ClassID_SilentComponent), expected.back());

        // A copy read back names the same components in the same order.
        dynamic_array<UInt8> buffer(kMemTempAlloc);
        WriteObjectToBuffer(gameObject, buffer);
        GameObject* copy = ProduceObject<GameObject>();
        ReadObjectFromBuffer(*copy, buffer);
        ASSERT_EQ(copy->GetComponentCount(), count);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(copy->GetComponentPtrAtIndex(i), expected[size_t(i)]) << i;
        // The copy lists components that belong to gameObject. Emptied first, it can be destroyed
        // without taking them with it.
        copy->GetComponentContainerInternal().clear();
        DestroyObjectAndFree(copy);
    }
}

TEST_F(GameObjectComponents, FindConflictingComponentWalksTheConflictList)
{
    // Installed for the length of this test body; its destructor uninstalls it before TearDown
    // runs.
    FakeComponentServices services;
    GameObject& gameObject = Make("C");
    AddTestComponent<SilentComponent>(gameObject);
    DerivedRecordingComponent& derived = AddTestComponent<DerivedRecordingComponent>(gameObject, "d");
    // The first class listed is not on the object, so the search must go on to the second. That
    // one matches the derived component, as it derives from RecordingComponent.
    services.m_Conflicts[ClassID_MismatchedComponent] = {ClassID_ScriptLikeComponent, ClassID_RecordingComponent};
    services.m_Conflicts[ClassID_ScriptLikeComponent] = {ClassID_MismatchedComponent};

    struct Case
    {
        int classID;
        Component* expected;
    };
    const Case cases[] = {
        {ClassID_MismatchedComponent, &derived}, // found through a base class
        {ClassID_ScriptLikeComponent, nullptr},  // a conflict list without a match
        {ClassID_SilentComponent, nullptr},      // no conflict list at all
    };
    // The object does hold a SilentComponent, yet asking for that class gives null: a second
    // component of the same class is no conflict unless a list says so.
    for (const Case& c : cases)
        EXPECT_EQ(gameObject.FindConflictingComponent(c.classID), c.expected) << c.classID;
}

TEST_F(GameObjectComponents, SupportedMessagesFollowTheComponents)
{
    GameObject& gameObject = Make("M");
    RecordingComponent& wants = AddTestComponent<RecordingComponent>(gameObject, "w");
    wants.m_Supported = kSupportsAnimatorIK;
    RecordingComponent& other = AddTestComponent<RecordingComponent>(gameObject, "o");
    other.m_Supported = kSupportsWillRenderObject;
    // m_Supported was changed after the components had been added, so the combined mask has to be
    // gathered again by hand.
    gameObject.UpdateSupportedMessages();
    // The Transform asks for its change message, which these components handle.
    const int transformBit = kSupportsTransformChanged;
    EXPECT_EQ(gameObject.GetSupportedMessages(), kSupportsAnimatorIK | kSupportsWillRenderObject | transformBit);
    // Each component is told the combined mask of the whole object, not just its own part.
    EXPECT_EQ(other.m_LastSeenMask, kSupportsAnimatorIK | kSupportsWillRenderObject | transformBit);

    // Removal gathers the mask again by itself: the bit of "w" disappears without a further call,
    // and "o" is told the new value.
    gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(&wants));
    EXPECT_EQ(gameObject.GetSupportedMessages(), kSupportsWillRenderObject | transformBit);
    EXPECT_EQ(other.m_LastSeenMask, kSupportsWillRenderObject | transformBit);
    DestroyObjectAndFree(&wants);

    RecordedEvents().clear();
    gameObject.MarkBeingDestroyed();
    EXPECT_EQ(RecordedEvents(), (Events{"destroying o"}));
    gameObject.UpdateSupportedMessages();
    // Once the object is marked as being destroyed the mask comes out as 0, although "o" is still
    // listed and would still answer with its bit.
    EXPECT_EQ(gameObject.GetSupportedMessages(), 0);
}

// Layer, tag, name, hide flags and the active lists.

TEST_F(GameObjectState, SetLayerAcceptsZeroToThirtyOne)
{
    GameObject& gameObject = Make("L");
    AddTestComponent<RecordingComponent>(gameObject, "r");
    struct Case
    {
        int layer;
        bool accepted;
    };
    // Traced through the loop, the layer becomes 31, stays 31 for 32 and for -1, then becomes 0. A
    // rejected value must leave the earlier layer in place, send no message and log one error.
    const Case cases[] = {{31, true}, {32, false}, {-1, false}, {0, true}};
    std::uint32_t expectedLayer = gameObject.GetLayer();
    for (const Case& c : cases)
    {
        RecordedEvents().clear();
        // The message is logged twice over the loop, so each round compares the growth of the
        // count rather than the total.
        const int errorsBefore = m_Log.Count("The layer needs to be in the range [0...31]");
        gameObject.SetLayer(c.layer);
        if (c.accepted)
            expectedLayer = static_cast<std::uint32_t>(c.layer);
        EXPECT_EQ(gameObject.GetLayer(), expectedLayer) << c.layer;
        EXPECT_EQ(RecordedEvents(), c.accepted ? Events{"layers r"} : Events{}) << c.layer;
        EXPECT_EQ(m_Log.Count("The layer needs to be in the range [0...31]") - errorsBefore, c.accepted ? 0 : 1);
    }
    // The range error names no object, unlike the activation and repair errors checked in this
    // suite of tests.
    EXPECT_EQ(m_Log.Entries().back().instanceID, 0);
}

// An active object is linked in either the tagged or the untagged list, and a change of tag
// relinks it at the front. An inactive one takes the tag but stays out of both.
TEST_F(GameObjectState, TagChangesMoveActiveObjectsBetweenLists)
{
    GameObjectLists* lists = GetGameObjectLists();
    ASSERT_NE(lists, nullptr);
    GameObject& first = MakeIn("First", nullptr, true);
    GameObject& second = MakeIn("Second", nullptr, true);
    GameObject& inactive = MakeIn("Off", nullptr, false);
    AddTestComponent<RecordingComponent>(second, "s");
    EXPECT_EQ(ListContents(lists->untagged).front(), &second);
    EXPECT_TRUE(Contains(ListContents(lists->untagged), first));
    RecordedEvents().clear();

    first.SetTag(5);
    second.SetTag(5);
    inactive.SetTag(5);

    const std::vector<GameObject*> tagged = ListContents(lists->tagged);
    // Guards the two index accesses below. It asks for at least two because the lists are shared
    // and may hold other objects.
    ASSERT_GE(tagged.size(), 2u);
    // second was tagged after first, so it stands in front of it.
    EXPECT_EQ(tagged[0], &second);
    EXPECT_EQ(tagged[1], &first);
    EXPECT_FALSE(Contains(tagged, inactive));
    EXPECT_FALSE(Contains(ListContents(lists->untagged), first));
    // A tag change sends the same message as a layer change. There is one event because second
    // alone has a component that records it.
    EXPECT_EQ(RecordedEvents(), (Events{"layers s"}));

    // Tag 0 means untagged, so the object goes back to the other list, again at the front.
    second.SetTag(0);
    EXPECT_EQ(ListContents(lists->untagged).front(), &second);
    EXPECT_FALSE(Contains(ListContents(lists->tagged), second));
}

TEST_F(GameObjectState, NameHideFlagsAndReset)
{
    GameObject& gameObject = Make("Start");
    RecordingComponent& component = AddTestComponent<RecordingComponent>(gameObject, "r");

    // A component has no name of its own while attached: the call renames the game object, and
    // both then report the same string.
    component.SetName("Renamed");
    EXPECT_STREQ(gameObject.GetName(), "Renamed");
    EXPECT_STREQ(component.GetName(), "Renamed");
    // The word held by a resolved reference is the plain address of the component.
    EXPECT_EQ(gameObject.GetComponentContainer()[0].component.GetWord(),
              reinterpret_cast<std::uintptr_t>(gameObject.GetTransformPtr()));

    gameObject.SetHideFlags(5);
    EXPECT_EQ(gameObject.GetHideFlags(), 5);
    EXPECT_EQ(component.GetHideFlags(), 5);
    EXPECT_EQ(gameObject.GetTransformPtr()->GetHideFlags(), 5);

    gameObject.SetLayer(9);
    gameObject.SetTag(2);
    // Puts layer and tag back to 0 but leaves the component list alone; the component is still
    // found and removed below.
    gameObject.Reset();
    EXPECT_EQ(gameObject.GetLayer(), 0u);
    EXPECT_EQ(gameObject.GetTag(), 0);

    gameObject.RemoveComponentAtIndex(gameObject.GetComponentIndex(&component));
    // Without a game object to ask, the name falls back to that of the class.
    EXPECT_STREQ(component.GetName(), "RecordingComponent");
    DestroyObjectAndFree(&component);
}

// Consistency repairs after loading.

TEST_F(GameObjectConsistency, MissingTransformIsAddedThroughTheComponentServices)
{
    FakeComponentServices services;
    GameObject& gameObject = Make("NoTransform");
    // Taken before the removal, because GetTransformPtr would no longer find it in the list and
    // the test still has to free it.
    Component* transform = gameObject.GetTransformPtr();
    gameObject.RemoveComponentAtIndex(0);
    DestroyObjectAndFree(transform);

    gameObject.CheckConsistency();

    EXPECT_EQ(m_Log.Count("Transform component could not be found on game object. Adding one!"), 1);
    EXPECT_EQ(m_Log.Entries().back().instanceID, gameObject.GetInstanceID());
    EXPECT_EQ(m_Log.Entries().back().mode, kLogModeError);
    ASSERT_EQ(services.m_AddCalls.size(), 1u);
    // The recorded pair is the game object's instance ID and the requested class. The double then
    // passes the call on to the default, so a real Transform exists for the checks that follow.
    EXPECT_EQ(services.m_AddCalls[0], std::make_pair(gameObject.GetInstanceID(), int(ClassID(Transform))));
    ASSERT_NE(gameObject.GetTransformPtr(), nullptr);
    EXPECT_EQ(&gameObject.GetTransformPtr()->GetGameObject(), &gameObject);

    // Nothing more to repair the second time.
    const size_t reports = m_Log.Entries().size();
    // The repair must leave a consistent object behind, so a second check reports nothing.
    gameObject.CheckConsistency();
    EXPECT_EQ(m_Log.Entries().size(), reports);
}

// Five entries go in: the Transform, one without an owner, one in order, one owned by another
// object and one whose ID leads to no component. The ownerless one is mended, the last two are
// dropped, and three remain in their old order.
TEST_F(GameObjectConsistency, BrokenEntriesAreRepairedOrRemoved)
{
    GameObject& gameObject = Make("Broken");
    GameObject& other = Make("Other");
    RecordingComponent& ownerless = AddTestComponent<RecordingComponent>(gameObject, "ownerless");
    RecordingComponent& foreign = AddTestComponent<RecordingComponent>(other, "foreign");
    SilentComponent& kept = AddTestComponent<SilentComponent>(gameObject);
    ownerless.SetGameObjectInternal(nullptr);
    // The reference points into the container, so this entry is filled in completely before the
    // next push_back, which may move the storage.
    GameObject::ComponentPair& stolen = gameObject.GetComponentContainerInternal().push_back();
    stolen.classID = ClassID_RecordingComponent;
    stolen.component = &foreign;
    GameObject::ComponentPair& unloadable = gameObject.GetComponentContainerInternal().push_back();
    unloadable.classID = ClassID_SilentComponent;
    unloadable.component.SetInstanceID(-999998);

    gameObject.CheckConsistency();

    EXPECT_EQ(m_Log.Count("Component SilentComponent could not be loaded when loading game object. Cleaning up!"), 1);
    EXPECT_EQ(m_Log.Count("Component (RecordingComponent) has a broken GameObject reference. Fixing!"), 1);
    EXPECT_EQ(m_Log.Count("Failed to load component (RecordingComponent)! Removing it!"), 1);
    for (const LogCapture::Entry& entry : m_Log.Entries())
        EXPECT_EQ(entry.instanceID, gameObject.GetInstanceID()) << entry.message;
    ASSERT_EQ(gameObject.GetComponentCount(), 3);
    EXPECT_EQ(gameObject.GetComponentPtrAtIndex(1), &ownerless);
    EXPECT_EQ(gameObject.GetComponentPtrAtIndex(2), &kept);
    EXPECT_EQ(ownerless.GetGameObjectPtr(), &gameObject);
    EXPECT_EQ(foreign.GetHideFlags(), 13);
    // Dropping the entry must not touch the rightful owner: foreign still belongs to other, though
    // its hide flags were changed on the way.
    EXPECT_EQ(foreign.GetGameObjectPtr(), &other);
}

TEST_F(GameObjectConsistency, SecondTransformMovesToAnOrphanUnlessPersistent)
{
    // The scene case runs first. The two cases log different texts, so each text is expected once
    // even though the log covers both rounds.
    for (bool persistent : {false, true})
    {
        SCOPED_TRACE(persistent ? "persistent" : "scene");
        GameObject& gameObject = Make("Twice");
        Transform* second = ProduceObject<Transform>();
        second->Reset();
        gameObject.AppendComponent(*second);
        gameObject.SetPersistentFlag(persistent);
        const int reportsBefore = static_cast<int>(m_Log.Entries().size());

        gameObject.CheckConsistency();
        // Cleared before the checks, so TearDown meets an ordinary object even when an assertion
        // leaves the test early.
        gameObject.SetPersistentFlag(false);

        if (persistent)
        {
            // A persistent object is reported but left as it is, with both transforms still
            // listed.
            EXPECT_EQ(m_Log.Count("Object has multiple transform components!"), 1);
            EXPECT_EQ(gameObject.CountDerivedComponents(ClassID(Transform)), 2);
            continue;
        }
        EXPECT_EQ(m_Log.Count("Object has multiple transform components. Created dummy GameObject and added "
                              "transform to it!"),
                  1);
        EXPECT_EQ(static_cast<int>(m_Log.Entries().size()) - reportsBefore, 1);
        EXPECT_EQ(gameObject.CountDerivedComponents(ClassID(Transform)), 1);
        GameObject* orphan = second->GetGameObjectPtr();
        ASSERT_NE(orphan, nullptr);
        // The repair created this object, not Make, so it is handed to the fixture here. The null
        // check above must come first, since TearDown dereferences each pointer.
        m_Made.push_back(orphan);
        EXPECT_NE(orphan, &gameObject);
        EXPECT_STREQ(orphan->GetName(), "!! ORPHAN TRANSFORM !!");
        EXPECT_EQ(orphan->GetTransformPtr(), second);
        EXPECT_LT(orphan->GetInstanceID(), 0);
    }
}

TEST_F(GameObjectConsistency, ComponentMissingFromItsGameObjectIsAddedBack)
{
    GameObject& gameObject = MakeIn("Owner", nullptr, true);
    AddTestComponent<RecordingComponent>(gameObject, "a");
    RecordingComponent* lost = ProduceObject<RecordingComponent>();
    lost->m_Label = "lost";
    // Sets just one side of the link: the component knows its owner, while the owner's list does
    // not contain it.
    lost->SetGameObjectInternal(&gameObject);
    RecordedEvents().clear();

    lost->CheckConsistency();

    EXPECT_EQ(m_Log.Count("CheckConsistency: GameObject does not reference component RecordingComponent. Fixing."), 1);
    EXPECT_EQ(m_Log.Entries().back().instanceID, gameObject.GetInstanceID());
    EXPECT_EQ(gameObject.GetComponentIndex(lost), 2);
    // The component is put back as a normal addition to an active object: it is awakened with mode
    // 8, then announced to "a" and to itself.
    EXPECT_EQ(RecordedEvents(), (Events{"awake8:1 lost", "added:RecordingComponent a", "added:RecordingComponent lost"}));

    // Listed, or without a game object: nothing to do.
    const size_t reports = m_Log.Entries().size();
    lost->CheckConsistency();
    RecordingComponent* detached = ProduceObject<RecordingComponent>();
    detached->CheckConsistency();
    EXPECT_EQ(m_Log.Entries().size(), reports);
    // In no component list, so no game object will free it; "lost" by contrast now goes with its
    // owner.
    DestroyObjectAndFree(detached);
}

// Transfer.

TEST_F(GameObjectTransfer, GameObjectFieldsRoundTrip)
{
    GameObject& source = MakeIn("Hero", nullptr, true);
    RecordingComponent& component = AddTestComponent<RecordingComponent>(source, "r");
    source.SetLayer(7);
    source.SetTag(3);

    dynamic_array<UInt8> buffer(kMemTempAlloc);
    WriteObjectToBuffer(source, buffer);
    GameObject* copy = ProduceObject<GameObject>();
    ReadObjectFromBuffer(*copy, buffer);

    EXPECT_STREQ(copy->GetName(), "Hero");
    EXPECT_EQ(copy->GetLayer(), 7u);
    EXPECT_EQ(copy->GetTag(), 3);
    EXPECT_TRUE(copy->IsSelfActive());
    ASSERT_EQ(copy->GetComponentCount(), 2);
    const GameObject::Container& entries = copy->GetComponentContainer();
    EXPECT_EQ(entries[0].classID, ClassID(Transform));
    EXPECT_EQ(entries[0].component.GetInstanceID(), source.GetTransformPtr()->GetInstanceID());
    EXPECT_EQ(entries[1].classID, ClassID_RecordingComponent);
    // Has to be checked before the next line, since GetComponentPtrAtIndex resolves the reference
    // and writes it back.
    EXPECT_FALSE(entries[1].component.IsResolved());
    EXPECT_EQ(copy->GetComponentPtrAtIndex(1), &component);

    // The flag is the last byte; a damaged value still reads as a flag.
    ASSERT_EQ(buffer.back(), 1);
    // A byte of 2 is neither false nor true as written, so reading has to turn each value other
    // than 0 into true. The same copy is read again, which replaces its earlier state.
    buffer.back() = 2;
    ReadObjectFromBuffer(*copy, buffer);
    EXPECT_TRUE(copy->IsSelfActive());
    buffer.back() = 0;
    ReadObjectFromBuffer(*copy, buffer);
    EXPECT_FALSE(copy->IsSelfActive());

    // The copy's list names the source's components; it must not take them down.
    copy->GetComponentContainerInternal().clear();
    DestroyObjectAndFree(copy);
}

// With kPerformCopyBetweenObjects plain fields such as name and layer are copied, while the links
// between game object and components are left out. Otherwise the target would list the source's
// components and lose its own.
TEST_F(GameObjectTransfer, CopyBetweenLiveObjectsKeepsOwnerAndComponentLinks)
{
    GameObject& source = MakeIn("Source", nullptr, true);
    RecordingComponent& sourceComponent = AddTestComponent<RecordingComponent>(source, "s");
    source.SetLayer(4);
    GameObject& target = Make("Target");
    RecordingComponent& targetComponent = AddTestComponent<RecordingComponent>(target, "t");

    dynamic_array<UInt8> buffer(kMemTempAlloc);
    WriteObjectToBuffer(source, buffer, kPerformCopyBetweenObjects);
    ReadObjectFromBuffer(target, buffer, kPerformCopyBetweenObjects);
    EXPECT_STREQ(target.GetName(), "Source");
    EXPECT_EQ(target.GetLayer(), 4u);
    ASSERT_EQ(target.GetComponentCount(), 2);
    EXPECT_EQ(target.GetComponentPtrAtIndex(1), &targetComponent);

    WriteObjectToBuffer(sourceComponent, buffer, kPerformCopyBetweenObjects);
    // The owner link is all this component would write, so with the flag nothing is left. The
    // write also replaces what the buffer held before.
    EXPECT_TRUE(buffer.empty());
    // Reading from the empty buffer must neither fail nor clear the owner.
    ReadObjectFromBuffer(targetComponent, buffer, kPerformCopyBetweenObjects);
    EXPECT_EQ(targetComponent.GetGameObjectPtr(), &target);

    // Without the flag the owner link travels.
    WriteObjectToBuffer(sourceComponent, buffer);
    RecordingComponent* loose = ProduceObject<RecordingComponent>();
    ReadObjectFromBuffer(*loose, buffer);
    // The stored ID is compared first; the next line then looks it up and must reach the live
    // source object.
    EXPECT_EQ(loose->GetGameObjectInstanceID(), source.GetInstanceID());
    EXPECT_EQ(loose->GetGameObjectPtr(), &source);
    // It names source as its owner but was never added to its list, so it is freed here.
    DestroyObjectAndFree(loose);
}

TEST_F(GameObjectTransfer, TypeTreeNamesTheFileFormatFields)
{
    GameObject& gameObject = Make("Tree");
    TypeTree tree;
    GenerateTypeTree(gameObject, tree);

    struct Field
    {
        const char* path;
        const char* type;
    };
    // Each path is a chain of child names from the root. The list goes through its Array and data
    // nodes down to the pair of class ID and reference.
    const Field fields[] = {
        {"m_Component", "vector"},
        {"m_Component.Array.data", "pair"},
        {"m_Component.Array.data.first", "int"},
        {"m_Component.Array.data.second", "PPtr<Component>"},
        {"m_Layer", "unsigned int"},
        {"m_Name", "string"},
        {"m_Tag", "UInt16"},
        {"m_IsActive", "bool"},
    };
    for (const Field& field : fields)
    {
        const TypeTree* node = tree.FindByPath(field.path);
        ASSERT_NE(node, nullptr) << field.path;
        EXPECT_EQ(node->m_Type, field.type) << field.path;
    }
    std::vector<std::string> order;
    for (const TypeTree& child : tree.m_Children)
        order.emplace_back(child.m_Name.c_str());
    // The order is the order of the bytes in the buffer, so it is part of the format. The
    // round-trip test relies on m_IsActive coming last when it changes the final byte.
    EXPECT_EQ(order, (std::vector<std::string>{"m_Component", "m_Layer", "m_Name", "m_Tag", "m_IsActive"}));
    EXPECT_EQ(tree.m_Version, 4);
    // Masked before comparing, so all of the link flags must be set while further flags on the
    // node do no harm.
    EXPECT_EQ(tree.FindByPath("m_Component")->m_MetaFlag & kComponentLinkMetaFlags, kComponentLinkMetaFlags);

    TypeTree copyTree;
    GenerateTypeTree(gameObject, copyTree, kPerformCopyBetweenObjects);
    // The tree follows the transfer flags in the same way as the data, so the component list is
    // missing from it as well.
    EXPECT_EQ(copyTree.FindByPath("m_Component"), nullptr);

    TypeTree componentTree;
    // Index 0 is the Transform that each made object has; its tree shows the owner link from the
    // component's side.
    GenerateTypeTree(*gameObject.GetComponentPtrAtIndex(0), componentTree);
    const TypeTree* owner = componentTree.FindByPath("m_GameObject");
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->m_Type, "PPtr<GameObject>");
}

} // namespace
