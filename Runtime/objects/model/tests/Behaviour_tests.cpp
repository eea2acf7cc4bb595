/*
 * Checks when behaviours enter and leave their managers, what a behaviour serializes, and how a
 * manager pass copes with changes made while it runs. The fixture creates objects and remembers
 * their instance IDs, so a test may destroy behaviours itself before teardown looks up the rest.
 * Evidence comes from join and leave counters, the managers' registered counts and the shared call
 * log, which has to be cleared before each measured pass.
 */
#include "Runtime/objects/model/tests/BehaviourTestSupport.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/serialize/TransferUtility.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

class BehaviourFixture : public ::testing::Test
{
protected:
    // The log is static and outlives each test, so lines from an earlier one must go first.
    void SetUp() override { BehaviourCallLog().clear(); }

    void TearDown() override { DestroyAll(); }

    /// Destroys what the test made and is still alive; every manager must be empty then.
    void DestroyAll()
    {
        // IDs are looked up again because a test may already have destroyed the behaviour, which
        // would leave a stored pointer dangling.
        for (int id : m_BehaviourIDs)
        {
            if (auto* behaviour = static_cast<TestBehaviour*>(Object::FindObjectByInstanceID(id)))
                DestroyBehaviour(*behaviour);
        }
        for (int id : m_GameObjectIDs)
            DestroyObjectAndFree(Object::FindObjectByInstanceID(id));
        EXPECT_EQ(GetBehaviourManager().GetRegisteredCount(), 0);
        EXPECT_EQ(GetFixedBehaviourManager().GetRegisteredCount(), 0);
        EXPECT_EQ(GetLateBehaviourManager().GetRegisteredCount(), 0);
        EXPECT_EQ(GetUpdateManager().GetRegisteredCount(), 0);
        // Emptying the lists lets a test call this between cases and TearDown call it again
        // without touching the same objects twice.
        m_BehaviourIDs.clear();
        m_GameObjectIDs.clear();
    }

    // The object is reset and awakened before it is activated. With active false it stays
    // inactive, and components added to it do not join until Activate.
    GameObject& MakeGameObject(bool active)
    {
        GameObject* gameObject = ProduceObject<GameObject>();
        gameObject->Reset();
        gameObject->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        if (active)
            gameObject->Activate();
        m_GameObjectIDs.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }

    // Returns a behaviour that is neither attached nor awakened, so it is in no manager yet. Order
    // and managers are set now because JoinUpdateManager reads them at the moment of joining.
    TestBehaviour& MakeBehaviour(const char* label, int order = 0, int managers = kJoinsBehaviourManager)
    {
        TestBehaviour* behaviour = ProduceObject<TestBehaviour>();
        behaviour->m_Label = label;
        behaviour->m_Order = order;
        behaviour->m_Managers = managers;
        m_BehaviourIDs.push_back(behaviour->GetInstanceID());
        return *behaviour;
    }

    /// Attached the way the engine adds components (awakened, so it joins when it should).
    TestBehaviour& AddBehaviour(GameObject& gameObject, const char* label, int order = 0,
                                int managers = kJoinsBehaviourManager, bool enabled = true)
    {
        TestBehaviour& behaviour = MakeBehaviour(label, order, managers);
        // Set before attaching, so a behaviour made disabled does not join and leave again, and
        // its counters stay at 0.
        behaviour.SetEnabled(enabled);
        gameObject.AddComponentInternal(behaviour);
        return behaviour;
    }

    static void DestroyBehaviour(TestBehaviour& behaviour)
    {
        // Detached first, so the game object does not keep a pointer to freed memory. A behaviour
        // that was never attached skips this.
        if (GameObject* gameObject = behaviour.GetGameObjectPtr())
        {
            const int index = gameObject->GetComponentIndex(&behaviour);
            if (index >= 0)
                gameObject->RemoveComponentAtIndex(index);
        }
        DestroyObjectAndFree(&behaviour);
    }

    // Runs the BehaviourManager alone, not the fixed, late or general one, and returns a copy of
    // the log that later passes cannot change.
    static Log RunPass()
    {
        BehaviourCallLog().clear();
        GetBehaviourManager().Update();
        return BehaviourCallLog();
    }

    std::vector<int> m_BehaviourIDs;
    std::vector<int> m_GameObjectIDs;
};

using BehaviourManagerFixture = BehaviourFixture;

// An abstract class has type information and a place in the hierarchy, yet creating it by class ID
// gives null.
TEST(Behaviour, IsRegisteredAsAbstractComponent)
{
    const ClassTypeInfo* info = Object::FindClassTypeInfo(ClassID(Behaviour));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->className, "Behaviour");
    ASSERT_NE(info->base, nullptr);
    EXPECT_EQ(info->base->classID, ClassID(Component));
    EXPECT_TRUE(info->isAbstract);
    EXPECT_EQ(Object::CreateByClassID(ClassID(Behaviour)), nullptr);
    EXPECT_TRUE(IsDerivedFrom(ClassID_TestBehaviour, ClassID(Behaviour)));
}

// Operations: E enable, D disable, A activate the game object, X deactivate it.
TEST_F(BehaviourFixture, RegistrationFollowsEnabledAndActive)
{
    struct Case
    {
        const char* name;
        bool startActive;
        const char* operations;
        int joins;
        int leaves;
        bool added;
    };
    // Attaching counts as the first join on an active object. For "DEE", D leaves, the first E
    // joins again and the second changes nothing: 2 joins, 1 leave. For "XDAE", X leaves, D and A
    // do nothing because the behaviour is out and then disabled, and E makes the second join.
    const Case cases[] = {
        {"added to an active object", true, "", 1, 0, true},
        {"enabled twice", true, "EE", 1, 0, true},
        {"disabled and enabled twice", true, "DEE", 2, 1, true},
        {"added to an inactive object", false, "", 0, 0, false},
        {"disabled on an inactive object", false, "D", 0, 0, false},
        {"toggled on an inactive object", false, "DED", 0, 0, false},
        {"object activated", false, "A", 1, 0, true},
        {"object deactivated", true, "X", 1, 1, false},
        {"object deactivated twice", true, "XX", 1, 1, false},
        {"object deactivated and activated", true, "XA", 2, 1, true},
        {"disabled, then object cycled", true, "DXA", 1, 1, false},
        {"object inactive while disabled, then enabled", true, "XDAE", 2, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& gameObject = MakeGameObject(c.startActive);
        TestBehaviour& behaviour = AddBehaviour(gameObject, "b");
        for (const char* op = c.operations; *op != '\0'; ++op)
        {
            switch (*op)
            {
            case 'E': behaviour.SetEnabled(true); break;
            case 'D': behaviour.SetEnabled(false); break;
            case 'A': gameObject.Activate(); break;
            case 'X': gameObject.Deactivate(); break;
            }
        }
        EXPECT_EQ(behaviour.m_Joins, c.joins);
        EXPECT_EQ(behaviour.m_Leaves, c.leaves);
        EXPECT_EQ(behaviour.IsAddedToManager(), c.added);
        // Only this case's behaviour is alive, so the count is 1 or 0; destroying it below keeps
        // that true for the next case.
        EXPECT_EQ(GetBehaviourManager().GetRegisteredCount(), c.added ? 1 : 0);
        DestroyBehaviour(behaviour);
    }
}

// Uses an enabled, a disabled and a doubly registered behaviour to show that deactivation reaches
// only registered ones, and each of them once.
TEST_F(BehaviourFixture, DeactivationLeavesOncePerRegisteredBehaviour)
{
    GameObject& gameObject = MakeGameObject(true);
    TestBehaviour& first = AddBehaviour(gameObject, "first");
    TestBehaviour& disabled = AddBehaviour(gameObject, "disabled", 0, kJoinsBehaviourManager, false);
    TestBehaviour& both = AddBehaviour(gameObject, "both", 0, kJoinsBehaviourManager | kJoinsLateBehaviourManager);
    // "first" and "both" are here; "disabled" is not. The late manager holds only the second node
    // of "both".
    EXPECT_EQ(GetBehaviourManager().GetRegisteredCount(), 2);
    EXPECT_EQ(GetLateBehaviourManager().GetRegisteredCount(), 1);

    gameObject.Deactivate();
    EXPECT_EQ(first.m_Leaves, 1);
    EXPECT_EQ(disabled.m_Leaves, 0);
    // One leave although two nodes were linked: leaving is counted per behaviour, not per manager.
    EXPECT_EQ(both.m_Leaves, 1);
    EXPECT_EQ(GetBehaviourManager().GetRegisteredCount(), 0);
    EXPECT_EQ(GetLateBehaviourManager().GetRegisteredCount(), 0);
    EXPECT_EQ(RunPass(), Log{});

    gameObject.Activate();
    EXPECT_EQ(first.m_Joins, 2);
    EXPECT_EQ(disabled.m_Joins, 0);
    EXPECT_EQ(both.m_Joins, 2);
    // "both" appears once, since RunPass does not run the late manager. The order in which they
    // were added survives the cycle.
    EXPECT_EQ(RunPass(), (Log{"first.Update", "both.Update"}));
}

// The enabled flag may be true without registration: joining also needs a game object, and neither
// awakening nor toggling replaces it.
TEST_F(BehaviourFixture, WithoutGameObjectNeverJoins)
{
    TestBehaviour& behaviour = MakeBehaviour("alone");
    behaviour.AwakeAfterLoad(kDefaultAwakeFromLoad);
    behaviour.SetEnabled(false);
    behaviour.SetEnabled(true);
    EXPECT_TRUE(behaviour.GetEnabled());
    EXPECT_EQ(behaviour.m_Joins, 0);
    EXPECT_EQ(behaviour.m_Leaves, 0);
    EXPECT_FALSE(behaviour.IsAddedToManager());
}

TEST_F(BehaviourFixture, TransferMovesTheEnabledByteAligned)
{
    TestBehaviour& source = MakeBehaviour("source");
    // Disabled differs from the value a new behaviour starts with, so the read further down has a
    // visible effect.
    source.SetEnabled(false);
    dynamic_array<UInt8> buffer;
    WriteObjectToBuffer(source, buffer);

    // The component part, then one byte padded to four.
    Component* bare = ProduceObject<Component>();
    dynamic_array<UInt8> componentBuffer;
    WriteObjectToBuffer(*bare, componentBuffer);
    DestroyObjectAndFree(bare);
    EXPECT_EQ(buffer.size(), componentBuffer.size() + 4);

    TestBehaviour& destination = MakeBehaviour("destination");
    ASSERT_TRUE(destination.GetEnabled());
    ReadObjectFromBuffer(destination, buffer);
    EXPECT_FALSE(destination.GetEnabled());

    TypeTree tree;
    GenerateTypeTree(source, tree);
    ASSERT_EQ(tree.m_Children.size(), 2u);
    EXPECT_EQ(std::string(tree.m_Children.front().m_Name.c_str()), "m_GameObject");
    const TypeTree* enabled = tree.FindByPath("m_Enabled");
    ASSERT_NE(enabled, nullptr);
    EXPECT_EQ(std::string(enabled->m_Type.c_str()), "UInt8");
    EXPECT_EQ(enabled->m_ByteSize, 1);
    EXPECT_EQ(enabled->m_MetaFlag & 0x101u, 0x101u);
    EXPECT_NE(enabled->m_MetaFlag & kAlignBytesFlag, 0u);
}

// Orders 5, 0, -1, 0 must run as -1, 0, 0, 5, with the two zeros in the order they joined. The
// second pass shows that running does not disturb the sequence.
TEST_F(BehaviourManagerFixture, RunsOrdersAscendingAndJoinOrderWithinOne)
{
    GameObject& gameObject = MakeGameObject(true);
    AddBehaviour(gameObject, "five", 5);
    AddBehaviour(gameObject, "zeroA", 0);
    AddBehaviour(gameObject, "minus", -1);
    AddBehaviour(gameObject, "zeroB", 0);
    const Log expected{"minus.Update", "zeroA.Update", "zeroB.Update", "five.Update"};
    EXPECT_EQ(RunPass(), expected);
    EXPECT_EQ(RunPass(), expected);
}

// All four managers run in every case, so a log of exactly one line also proves that the other
// three did not call the behaviour.
TEST_F(BehaviourManagerFixture, EachManagerCallsItsOwnOperation)
{
    struct Case
    {
        int managers;
        const char* expected;
    };
    const Case cases[] = {
        {kJoinsBehaviourManager, "b.Update"},
        {kJoinsFixedBehaviourManager, "b.FixedUpdate"},
        {kJoinsLateBehaviourManager, "b.LateUpdate"},
        {kJoinsUpdateManager, "b.Update"},
    };
    GameObject& gameObject = MakeGameObject(true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.managers);
        TestBehaviour& behaviour = AddBehaviour(gameObject, "b", 0, c.managers);
        BehaviourCallLog().clear();
        GetBehaviourManager().Update();
        GetFixedBehaviourManager().Update();
        GetLateBehaviourManager().Update();
        GetUpdateManager().Update();
        EXPECT_EQ(BehaviourCallLog(), Log{c.expected});
        // Left alive, it would add its own line to the log of the next case.
        DestroyBehaviour(behaviour);
    }
}

// A and B share order 0 (A first); C is disabled, under an order of its own
// that the manager has not seen before the pass.
TEST_F(BehaviourManagerFixture, ChangesDuringAPass)
{
    struct Actors
    {
        GameObject& gameObject;
        TestBehaviour& a;
        TestBehaviour& b;
        TestBehaviour& c;
    };
    struct Case
    {
        // Names the case in failure messages through SCOPED_TRACE.
        const char* name;
        /// 'A' or 'B': whose first call runs the action.
        char actor;
        std::function<void(Actors&)> action;
        Log firstPass;
        Log secondPass;
    };
    const Case cases[] = {
        {"disable the next one", 'A', [](Actors& s) { s.b.SetEnabled(false); }, {"A.Update"}, {"A.Update"}},
        {"disable the one before", 'B', [](Actors& s) { s.a.SetEnabled(false); }, {"A.Update", "B.Update"},
         {"B.Update"}},
        {"disable itself", 'A', [](Actors& s) { s.a.SetEnabled(false); }, {"A.Update", "B.Update"}, {"B.Update"}},
        {"enable a new order", 'A', [](Actors& s) { s.c.SetEnabled(true); }, {"A.Update", "B.Update"},
         {"A.Update", "B.Update", "C.Update"}},
        {"re-enable the next one", 'A',
         [](Actors& s) {
             // Leaving and rejoining puts B behind the point up to which this pass runs, so it is
             // called again only in the second pass.
             s.b.SetEnabled(false);
             s.b.SetEnabled(true);
         },
         {"A.Update"}, {"A.Update", "B.Update"}},
        {"re-enable itself", 'A',
         [](Actors& s) {
             // A rejoins at the end of its order: it is not called twice in the first pass, and B
             // comes before it in the second.
             s.a.SetEnabled(false);
             s.a.SetEnabled(true);
         },
         {"A.Update", "B.Update"}, {"B.Update", "A.Update"}},
        {"destroy the next one", 'A', [](Actors& s) { DestroyBehaviour(s.b); }, {"A.Update"}, {"A.Update"}},
        {"destroy itself", 'A', [](Actors& s) { DestroyBehaviour(s.a); }, {"A.Update", "B.Update"}, {"B.Update"}},
        {"deactivate the game object", 'A', [](Actors& s) { s.gameObject.Deactivate(); }, {"A.Update"}, {}},
    };
    // Incremented per case, giving 1001, 1002 and so on, so that C does not get an order used by
    // an earlier case.
    int freshOrder = 1000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& gameObject = MakeGameObject(true);
        // Braced initializers are evaluated left to right, which guarantees that A joins before B.
        // C starts disabled and joins only if the action enables it.
        Actors actors{gameObject, AddBehaviour(gameObject, "A"), AddBehaviour(gameObject, "B"),
                      AddBehaviour(gameObject, "C", ++freshOrder, kJoinsBehaviourManager, false)};
        TestBehaviour& actor = c.actor == 'A' ? actors.a : actors.b;
        // Capturing by reference is sound because actors and c outlive both passes of the case.
        actor.m_OnCall = [&actors, &c](TestBehaviour& self) {
            // Clearing the hook first makes the action run once, not again in the second pass. It
            // must precede the action, which may destroy this very behaviour. Called runs a copy,
            // so the lambda survives being cleared.
            self.m_OnCall = nullptr;
            c.action(actors);
        };
        EXPECT_EQ(RunPass(), c.firstPass);
        EXPECT_EQ(RunPass(), c.secondPass);
        // Removes whatever the action left alive and checks that the managers are empty, so each
        // case starts clean.
        DestroyAll();
    }
}

// Covers node ownership: the list does not own its nodes, and either side may be destroyed first.
// The nodes carry no behaviour, which works because this manager is never updated.
TEST(BehaviourManager, NodesOutliveTheirManager)
{
    auto* manager = new BehaviourManager;
    ListNode first(nullptr);
    ListNode second(nullptr);
    manager->QueueBehaviour(first, 3);
    manager->QueueBehaviour(second, -2);
    // Queuing a linked node moves it from order 3 to order 4 instead of adding it twice, so the
    // count stays 2.
    manager->QueueBehaviour(first, 4);
    EXPECT_EQ(manager->GetRegisteredCount(), 2);

    {
        // The node's destructor unlinks it at the end of this scope, taking the count from 3 back
        // to 2.
        ListNode temporary(nullptr);
        manager->QueueBehaviour(temporary, 3);
        EXPECT_EQ(manager->GetRegisteredCount(), 3);
    }
    EXPECT_EQ(manager->GetRegisteredCount(), 2);

    manager->UnlinkBehaviour(second);
    // Unlinking a node that is in no list does nothing; TestBehaviour relies on this when it
    // leaves managers it never joined.
    manager->UnlinkBehaviour(second);
    EXPECT_FALSE(second.IsInList());
    EXPECT_EQ(manager->GetRegisteredCount(), 1);

    // Deleting the manager must unlink the remaining node, or the destructor of first would later
    // write through pointers into freed memory.
    delete manager;
    EXPECT_FALSE(first.IsInList());
    EXPECT_EQ(first.m_Prev, nullptr);
}

} // namespace
