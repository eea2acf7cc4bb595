/*
 * Checks immediate destruction: what is refused and with which message, who is notified, and in
 * which order objects go. DestroyTest subscribes to the events of watched objects and collects
 * their IDs in m_DestroyOrder, which DestroyedAt turns into positions to compare. Hooks on
 * ProbeComponent let a test call back into destruction from the middle of a notification. Because
 * references dangle once an object is freed, the tests take instance IDs beforehand and ask Exists
 * afterwards.
 */
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/objects/streaming/AssetBundle.h"
#include "Runtime/player/components/tests/ComponentTestFixture.h"

#include <string>
#include <vector>

namespace
{
class DestroyTest : public ComponentTest
{
protected:
    void TearDown() override
    {
        // Both settings outlive a test, so they are cleared before the base class destroys the
        // leftovers. With the flag still set those calls would be refused even though they force,
        // and a leftover hook would write to a vector that is gone.
        SetDestroyImmediateForbidden(false);
        SetGameObjectDestroyHook(nullptr);
        ComponentTest::TearDown();
    }

    /// Records the instance IDs of objects in the order they are destroyed.
    void WatchDestruction(Object& object) { object.AddEventCallback(&RecordDestroy, &m_DestroyOrder); }
    static void RecordDestroy(void* userData, Object* object, int eventCode)
    {
        // Other events are skipped, so that the list holds destructions only. The ID is stored
        // because the pointer is of no use once the object is freed.
        if (eventCode == kWillDestroyEvent)
            static_cast<std::vector<int>*>(userData)->push_back(object->GetInstanceID());
    }
    // An ID that was never recorded gets the list's size, a position after every recorded one.
    size_t DestroyedAt(int instanceID) const
    {
        for (size_t i = 0; i < m_DestroyOrder.size(); ++i)
        {
            if (m_DestroyOrder[i] == instanceID)
                return i;
        }
        return m_DestroyOrder.size();
    }

    std::vector<int> m_DestroyOrder;
};

const char kWhileActivating[] = "Cannot destroy GameObject while it is being activated or deactivated.";

TEST_F(DestroyTest, TransformIsNeverRemoved)
{
    GameObject& gameObject = Make("Keeper");
    Transform* transform = gameObject.GetTransformPtr();
    // Forcing makes no difference for a Transform: both calls are refused, hence the count of 2
    // below.
    DestroyObjectImmediately(transform, false);
    DestroyObjectImmediately(transform, true);
    EXPECT_EQ(gameObject.GetTransformPtr(), transform);
    EXPECT_EQ(Errors("Can't destroy Transform component of 'Keeper'. If you want to destroy the game object, please "
                     "call 'Destroy' on the game object instead. Destroying the transform component is not allowed."),
              2);
}

TEST_F(DestroyTest, DependencyCheckGoesByExactClassAndSameKind)
{
    struct Case
    {
        std::vector<int> present;
        // Index 0 is the Transform that Make supplies, so 1 is the first class in present.
        int removedIndex;
        // Empty means that the removal is allowed.
        std::string refusal;
    };
    // In the second case both HingeJoints need the Rigidbody, and the message names the class once
    // for each of them.
    const Case cases[] = {
        {{ClassID(Rigidbody), ClassID(HingeJoint)}, 1, "Can't remove Rigidbody because HingeJoint depends on it"},
        {{ClassID(Rigidbody), ClassID(HingeJoint), ClassID(HingeJoint)}, 1,
         "Can't remove Rigidbody because HingeJoint, HingeJoint depends on it"},
        // The filter needs an AudioBehaviour, not an AudioSource by its exact class.
        {{ClassID(AudioSource), ClassID(AudioLowPassFilter)}, 1, ""},
        {{ClassID(BoxCollider), ClassID(BoxCollider)}, 1, ""},
        {{ClassID(Rigidbody)}, 1, ""},
    };
    for (const Case& each : cases)
    {
        GameObject& gameObject = Make("Go");
        for (int classID : each.present)
            ASSERT_NE(AddWithRules(gameObject, classID, nullptr), nullptr);
        Component& removed = *gameObject.GetComponentPtrAtIndex(each.removedIndex);
        // Starts with text so that the allowed cases, which expect an empty string, prove that
        // CanRemoveComponent clears it.
        std::string error = "untouched";
        EXPECT_EQ(CanRemoveComponent(removed, -1, &error), each.refusal.empty()) << each.refusal;
        EXPECT_EQ(error, each.refusal);

        const int removedID = removed.GetInstanceID();
        DestroyObjectImmediately(&removed, false);
        // The unforced call must agree with CanRemoveComponent: the component survives exactly
        // when a refusal was expected.
        EXPECT_EQ(Exists(removedID), !each.refusal.empty()) << each.refusal;
    }
}

TEST_F(DestroyTest, ForceRemovesAComponentOthersDependOn)
{
    GameObject& gameObject = Make("Go");
    Rigidbody& rigidbody = Add<Rigidbody>(gameObject);
    Add<HingeJoint>(gameObject);
    const int rigidbodyID = rigidbody.GetInstanceID();

    DestroyObjectImmediately(&rigidbody, false);
    // An assertion that stops the test, because the reference is used again below.
    ASSERT_TRUE(Exists(rigidbodyID));
    EXPECT_EQ(Errors("Can't remove Rigidbody because HingeJoint depends on it"), 1);
    EXPECT_EQ(m_Log.Entries().back().instanceID, rigidbodyID);

    DestroyObjectImmediately(&rigidbody, true);
    EXPECT_FALSE(Exists(rigidbodyID));
    // Forcing removes just the Rigidbody; the HingeJoint that depended on it stays.
    EXPECT_EQ(ComponentNames(gameObject), (std::vector<std::string>{"Transform", "HingeJoint"}));
}

TEST_F(DestroyTest, RefusalsLeaveEverythingInPlace)
{
    GameObject& gameObject = Make("Go");
    Rigidbody& rigidbody = Add<Rigidbody>(gameObject);
    AssetBundle* bundle = ProduceObject<AssetBundle>();
    ASSERT_NE(bundle, nullptr);

    SetDestroyImmediateForbidden(true);
    // Both calls force, which shows that the flag outranks forcing.
    DestroyObjectImmediately(&rigidbody, true);
    DestroyObjectImmediately(&gameObject, true);
    SetDestroyImmediateForbidden(false);
    // The flag is off again by now, so this refusal comes from the rule for bundles alone.
    DestroyObjectImmediately(bundle, true);

    EXPECT_EQ(Errors("Destroying components immediately is not permitted during physics trigger/contact, animation "
                     "event callbacks or OnValidate. You must use Destroy instead."),
              1);
    EXPECT_EQ(Errors("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation "
                     "event callbacks or OnValidate. You must use Destroy instead."),
              1);
    EXPECT_EQ(Errors("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an "
                     "asset bundle."),
              1);
    EXPECT_TRUE(Exists(rigidbody.GetInstanceID()));
    EXPECT_TRUE(Exists(gameObject.GetInstanceID()));
    EXPECT_TRUE(Exists(bundle->GetInstanceID()));
    // The bundle is not in m_Made and DestroyObjectImmediately refuses it, so the test has to free
    // it here.
    DestroyObjectAndFree(bundle);
}

TEST_F(DestroyTest, ComponentNotifiedAndRemovedInOrder)
{
    GameObject& gameObject = Make("Go");
    ProbeComponent& probe = Add<ProbeComponent>(gameObject);
    std::vector<std::string> events;
    probe.m_OnDeactivate = [&](ProbeComponent&, int operation) { events.push_back("deactivate" + std::to_string(operation)); };
    probe.m_OnDestroying = [&](ProbeComponent&) { events.push_back("destroying"); };
    const int probeID = probe.GetInstanceID();

    DestroyObjectImmediately(&probe, false);
    // The operation number is part of the recorded text, so this checks the order and that
    // Deactivate received 2.
    EXPECT_EQ(events, (std::vector<std::string>{"deactivate2", "destroying"}));
    EXPECT_FALSE(Exists(probeID));
    // Only the Transform is left.
    EXPECT_EQ(gameObject.GetComponentCount(), 1);
}

TEST_F(DestroyTest, ComponentDestroyedByItsOwnNotificationStopsThere)
{
    // The first round destroys the probe from its deactivation, the second from its destroying
    // notification.
    for (const bool inDeactivate : {true, false})
    {
        GameObject& gameObject = Make("Go");
        ProbeComponent& probe = Add<ProbeComponent>(gameObject);
        bool reentered = false;
        auto destroySelf = [&reentered](ProbeComponent& self) {
            // The nested call may send the same notification again, and without this check the
            // hook could keep calling itself. The flag lives outside the probe, so it can still be
            // read after the probe is gone.
            if (reentered)
                return;
            reentered = true;
            DestroyObjectImmediately(&self, true);
        };
        if (inDeactivate)
            probe.m_OnDeactivate = [destroySelf](ProbeComponent& self, int) { destroySelf(self); };
        else
            probe.m_OnDestroying = destroySelf;
        const int probeID = probe.GetInstanceID();

        DestroyObjectImmediately(&probe, false);
        EXPECT_TRUE(reentered);
        EXPECT_FALSE(Exists(probeID));
        EXPECT_EQ(gameObject.GetComponentCount(), 1);
        // The outer call must notice that the component has gone and not try to remove it a second
        // time.
        EXPECT_EQ(Errors("Component Removing internal failure"), 0);
    }
}

TEST_F(DestroyTest, DetachedComponentIsSimplyFreed)
{
    ProbeComponent* probe = ProduceObject<ProbeComponent>();
    ASSERT_NE(probe, nullptr);
    bool notified = false;
    probe->m_OnDestroying = [&notified](ProbeComponent&) { notified = true; };
    const int probeID = probe->GetInstanceID();
    DestroyObjectImmediately(probe, false);
    // The destroying notification arrives even though the component has no game object.
    EXPECT_TRUE(notified);
    EXPECT_FALSE(Exists(probeID));
}

TEST_F(DestroyTest, HierarchyDiesChildrenFirstComponentsBeforeTheirGameObject)
{
    GameObject& keeper = Make("Keeper");
    GameObject& root = Make("Root", &keeper);
    GameObject& child = Make("Child", &root);
    GameObject& grandchild = Make("Grandchild", &child);
    GameObject& sibling = Make("Sibling", &root);
    Rigidbody& rigidbody = Add<Rigidbody>(child);
    std::vector<int> hooked;
    // The hook's lambda captures nothing, so it reaches the local vector through this static
    // pointer.
    static std::vector<int>* s_Hooked;
    s_Hooked = &hooked;
    SetGameObjectDestroyHook([](GameObject& gameObject) { s_Hooked->push_back(gameObject.GetInstanceID()); });

    // The positions are used as indices below: 0 root, 1 child, 2 grandchild, 3 sibling, 4 the
    // child's Rigidbody, 5 the child's Transform.
    const std::vector<Object*> watched = {&root, &child, &grandchild, &sibling, &rigidbody, child.GetTransformPtr()};
    for (Object* object : watched)
        WatchDestruction(*object);
    std::vector<int> ids;
    for (Object* object : watched)
        ids.push_back(object->GetInstanceID());

    DestroyObjectImmediately(&root, false);
    for (int id : ids)
        EXPECT_FALSE(Exists(id));
    // The surviving parent must not keep an entry for the destroyed root.
    EXPECT_EQ(keeper.GetTransformPtr()->GetChildCount(), 0);
    // The hook sees parents before children, the reverse of the destruction order checked next,
    // and it sees game objects only.
    EXPECT_EQ(hooked, (std::vector<int>{ids[0], ids[1], ids[2], ids[3]}));

    // Each check puts a child or component before its owner. The order between the two branches
    // under the root is left open.
    EXPECT_LT(DestroyedAt(ids[2]), DestroyedAt(ids[1]));
    EXPECT_LT(DestroyedAt(ids[1]), DestroyedAt(ids[0]));
    EXPECT_LT(DestroyedAt(ids[3]), DestroyedAt(ids[0]));
    EXPECT_LT(DestroyedAt(ids[4]), DestroyedAt(ids[1]));
    EXPECT_LT(DestroyedAt(ids[5]), DestroyedAt(ids[1]));
    // An unrecorded owner would still pass the comparisons above, since its position would be the
    // list's size. Requiring six entries catches that, and also extra entries from an object
    // recorded twice.
    EXPECT_EQ(m_DestroyOrder.size(), watched.size());
}

TEST_F(DestroyTest, GameObjectCannotBeDestroyedWhileItOrItsParentIsActivating)
{
    GameObject& parent = Make("Parent");
    GameObject& gameObject = Make("Self", &parent);
    GameObject& sibling = Make("Sibling", &parent);
    ProbeComponent& probe = Add<ProbeComponent>(gameObject);
    // Tried from the game object's deactivation, while the parent's is under
    // way too and before the sibling's has begun.
    const std::vector<Object*> targets = {&gameObject, &sibling, &probe};
    std::vector<int> targetIDs;
    for (Object* target : targets)
        targetIDs.push_back(target->GetInstanceID());
    probe.m_OnDeactivate = [&targets](ProbeComponent&, int) {
        for (Object* target : targets)
            DestroyObjectImmediately(target, true);
    };
    // Deactivating the parent reaches the probe, whose hook then tries all three targets.
    parent.SetActive(false);

    for (int id : targetIDs)
        EXPECT_TRUE(Exists(id));
    // One refusal is for the game object and one for its sibling, which is covered through the
    // parent; the probe gets the component message below.
    EXPECT_EQ(Errors(kWhileActivating), 2);
    EXPECT_EQ(Errors("Cannot destroy Component while GameObject is being activated or deactivated."), 1);
}

TEST_F(DestroyTest, DestroyListHoldsComponentsAddedWhileDestroying)
{
    GameObject& root = Make("Root");
    ProbeComponent& probe = Add<ProbeComponent>(root);
    std::vector<int> extraIDs;
    // Many more objects than the counting pass sees.
    probe.m_OnDestroying = [&extraIDs](ProbeComponent& self) {
        // At the time of the call there are three objects to destroy: the root, its Transform and
        // the probe. The 40 added here must still fit in the list and be destroyed with them.
        for (int i = 0; i < 40; ++i)
        {
            MeshFilter* extra = ProduceObject<MeshFilter>();
            self.GetGameObject().AppendComponent(*extra);
            extraIDs.push_back(extra->GetInstanceID());
        }
    };
    const int rootID = root.GetInstanceID();
    DestroyObjectImmediately(&root, false);
    // Exactly 40 also shows that the notification ran once; a second run would have made it 80.
    ASSERT_EQ(extraIDs.size(), 40u);
    for (int id : extraIDs)
        EXPECT_FALSE(Exists(id));
    EXPECT_FALSE(Exists(rootID));
}

TEST_F(DestroyTest, BranchBeingActivatedSurvivesItsParentsDestruction)
{
    GameObject& parent = Make("Parent");
    GameObject& busy = Make("Busy", &parent);
    GameObject& grandchild = Make("Grandchild", &busy);
    ProbeComponent& probe = Add<ProbeComponent>(busy);
    const int parentID = parent.GetInstanceID();
    const int busyID = busy.GetInstanceID();
    const int grandchildID = grandchild.GetInstanceID();
    // The parent is looked up by ID from inside the deactivation of its own child, so the
    // destruction meets a branch that is still busy.
    probe.m_OnDeactivate = [parentID](ProbeComponent&, int) {
        DestroyObjectImmediately(Object::FindObjectByInstanceID(parentID), false);
    };
    busy.SetActive(false);

    EXPECT_FALSE(Exists(parentID));
    // These two stop the test on failure, because both references are used below.
    ASSERT_TRUE(Exists(busyID));
    ASSERT_TRUE(Exists(grandchildID));
    // The busy branch is cut loose from the dead parent as a whole: it becomes a root and keeps
    // its own child.
    EXPECT_EQ(busy.GetTransformPtr()->GetParent(), nullptr);
    EXPECT_EQ(grandchild.GetTransformPtr()->GetParent(), busy.GetTransformPtr());
    EXPECT_FALSE(busy.IsBeingDestroyed());
    EXPECT_GE(Errors(kWhileActivating), 1);
}

TEST_F(DestroyTest, DeleteObjectsByInstanceIDFreesEachLoadedObjectOnce)
{
    MeshFilter* first = ProduceObject<MeshFilter>();
    MeshFilter* second = ProduceObject<MeshFilter>();
    // Besides two live IDs the list holds a zero, a repeat of the first ID and a number that this
    // test made no object for. By the time the repeat is reached its object is already freed, so
    // it must be skipped.
    const int ids[] = {first->GetInstanceID(), 0, second->GetInstanceID(), first->GetInstanceID(), 123456};
    DeleteObjectsByInstanceID(ids, 5);
    EXPECT_FALSE(Exists(ids[0]));
    EXPECT_FALSE(Exists(ids[2]));
    // A null array must be tolerated even when the count is not zero.
    DeleteObjectsByInstanceID(nullptr, 3);
}
} // namespace
