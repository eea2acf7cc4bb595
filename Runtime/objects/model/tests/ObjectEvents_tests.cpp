/*
 * Checks the callback list that an object carries and the managed wrapper it can be bound to. The
 * event tests register Record or RemoveSelf with a short name as user data, fire or destroy, then
 * compare the order of names left in g_Events. That list is shared by the event tests, so the
 * fixture empties it before each one. The wrapper test at the end needs no fixture and watches a
 * fake scripting bridge instead.
 */
#include "Runtime/objects/model/EventManager.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct EventRecord
{
    std::string who;
    Object* object;
    int code;
    // Has to be looked up while the callback runs: once a destroy event is over, the object is
    // gone and its state can no longer be asked for.
    bool findable;
};
std::vector<EventRecord> g_Events;

void Record(void* userData, Object* object, int code)
{
    g_Events.push_back(EventRecord{static_cast<const char*>(userData), object, code,
                                   Object::FindObjectByInstanceID(object->GetInstanceID()) == object});
}

// Records first, then unlinks the node that is being called, so a removed callback still shows up
// once in g_Events.
void RemoveSelf(void* userData, Object* object, int code)
{
    Record(userData, object, code);
    object->RemoveEventCallback(RemoveSelf, userData);
}

// Non-const arrays, since they must convert to the void pointer that callbacks take as user data.
char kA[] = "a";
char kB[] = "b";
char kC[] = "c";

class ObjectEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Callbacks still registered at teardown record the destroy event, so leftovers of the
        // previous test can be in the list.
        g_Events.clear();
        m_Object = Object::CreateByClassID(ClassID_ModelTestObject);
        ASSERT_NE(m_Object, nullptr);
    }
    void TearDown() override { DestroyObjectAndFree(m_Object); }

    std::vector<std::string> Who() const
    {
        std::vector<std::string> who;
        for (const EventRecord& record : g_Events)
            who.push_back(record.who);
        return who;
    }

    Object* m_Object = nullptr;
};

TEST_F(ObjectEvents, FireCallsNewestFirstWithObjectAndCode)
{
    m_Object->AddEventCallback(Record, kA);
    m_Object->AddEventCallback(Record, kB);
    m_Object->FireEvent(kBecameVisibleEvent);
    EXPECT_EQ(Who(), (std::vector<std::string>{"b", "a"}));
    ASSERT_EQ(g_Events.size(), 2u);
    EXPECT_EQ(g_Events[0].object, m_Object);
    EXPECT_EQ(g_Events[0].code, kBecameVisibleEvent);
}

TEST_F(ObjectEvents, RemoveTakesOneMatchingNodeOfDuplicates)
{
    m_Object->AddEventCallback(Record, kA);
    m_Object->AddEventCallback(Record, kA);
    m_Object->AddEventCallback(Record, kB);

    // Neither of these two pairs was registered, one for its user data and one for its function,
    // so both calls must leave the list as it is. The third call drops one of the two "a" nodes.
    m_Object->RemoveEventCallback(Record, kC);
    m_Object->RemoveEventCallback(RemoveSelf, kA);
    m_Object->RemoveEventCallback(Record, kA);
    EXPECT_TRUE(m_Object->HasEventCallback(Record, kA));
    m_Object->FireEvent(1);
    EXPECT_EQ(Who(), (std::vector<std::string>{"b", "a"}));

    m_Object->RemoveEventCallback(Record, kA);
    EXPECT_FALSE(m_Object->HasEventCallback(Record, kA));
    EXPECT_TRUE(m_Object->HasEventCallback(Record, kB));
    EXPECT_FALSE(m_Object->HasEventCallback(RemoveSelf, kB));
}

TEST_F(ObjectEvents, ACallbackMayRemoveItsOwnNodeWhileFiring)
{
    m_Object->AddEventCallback(Record, kA);
    m_Object->AddEventCallback(RemoveSelf, kB);
    m_Object->AddEventCallback(RemoveSelf, kC);
    // The list runs c, b, a. Both c and b unlink themselves during the walk, which must still
    // reach a; the second firing finds a alone.
    m_Object->FireEvent(3);
    EXPECT_EQ(Who(), (std::vector<std::string>{"c", "b", "a"}));
    g_Events.clear();
    m_Object->FireEvent(3);
    EXPECT_EQ(Who(), (std::vector<std::string>{"a"}));
}

TEST_F(ObjectEvents, DestroyEventFiresWhileTheObjectCanStillBeFound)
{
    m_Object->AddEventCallback(Record, kA);
    m_Object->AddEventCallback(RemoveSelf, kB);
    Object* object = m_Object;
    DestroyObjectAndFree(object);
    // TearDown destroys whatever this member holds, so it must be null after the test has
    // destroyed the object itself.
    m_Object = nullptr;
    ASSERT_EQ(g_Events.size(), 2u);
    for (const EventRecord& record : g_Events)
    {
        EXPECT_EQ(record.code, kWillDestroyEvent);
        EXPECT_TRUE(record.findable);
    }
}

TEST_F(ObjectEvents, NodesGoBackToThePool)
{
    // The pool hands out the block freed last, so the node an object took is
    // the next one handed out again once the object gave it back.
    ObjectEventEntry* probe = GetEventManager().AddEvent(Record, kB, nullptr);
    // From here on probe is only compared as an address.
    GetEventManager().FreeEvent(probe);
    m_Object->AddEventCallback(Record, kA);
    m_Object->RemoveEventCallback(Record, kA);
    ObjectEventEntry* removed = GetEventManager().AddEvent(Record, kB, nullptr);
    EXPECT_EQ(removed, probe);

    // Given back first, so that the object's next node is this same block and its destruction has
    // to return it.
    GetEventManager().FreeEvent(removed);
    m_Object->AddEventCallback(Record, kA);
    DestroyObjectAndFree(m_Object);
    m_Object = nullptr;
    ObjectEventEntry* released = GetEventManager().AddEvent(Record, kB, nullptr);
    EXPECT_EQ(released, probe);
    GetEventManager().FreeEvent(released);
}

TEST(ObjectManagedWrapper, BindUnbindAndDestroy)
{
    // Stays installed until the end of the test, so the handle released by the object's
    // destruction still reaches it.
    FakeScriptingBridge bridge;
    int wrapperA = 0;
    int wrapperB = 0;
    Object* object = Object::CreateByClassID(ClassID_ModelTestObject);
    ASSERT_NE(object, nullptr);

    object->BindManagedWrapper(nullptr);
    EXPECT_TRUE(bridge.m_FreedHandles.empty());
    EXPECT_TRUE(bridge.m_CachedPtr.empty());

    object->BindManagedWrapper(&wrapperA);
    const ScriptingGCHandle first = object->GetManagedHandle();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(bridge.m_Handles[first], &wrapperA);
    EXPECT_EQ(object->GetManagedWrapper(), &wrapperA);

    // Binding another wrapper lets go of the first one.
    object->BindManagedWrapper(&wrapperB);
    EXPECT_EQ(bridge.m_FreedHandles, std::vector<ScriptingGCHandle>{first});
    // Counted before indexing, because operator[] would insert a null entry itself and let the
    // next check pass without any write.
    ASSERT_EQ(bridge.m_CachedPtr.count(&wrapperA), 1u);
    EXPECT_EQ(bridge.m_CachedPtr[&wrapperA], nullptr);

    const ScriptingGCHandle second = object->GetManagedHandle();
    object->BindManagedWrapper(nullptr);
    EXPECT_EQ(object->GetManagedHandle(), 0u);
    EXPECT_EQ(object->GetManagedWrapper(), nullptr);
    EXPECT_EQ(bridge.m_FreedHandles, (std::vector<ScriptingGCHandle>{first, second}));

    // Rebinding left this entry null. Giving it a value again means the null expected below was
    // written after this point.
    bridge.m_CachedPtr[&wrapperA] = object;
    object->BindManagedWrapper(&wrapperA);
    const ScriptingGCHandle third = object->GetManagedHandle();
    DestroyObjectAndFree(object);
    EXPECT_EQ(bridge.m_CachedPtr[&wrapperA], nullptr);
    EXPECT_EQ(bridge.m_FreedHandles.back(), third);
}

} // namespace
