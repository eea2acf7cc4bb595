#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

extern int g_FirstRuntimeInstanceIDs[2];
extern size_t g_InitialInstanceIDBucketCount;

namespace
{
ModelTestObject* MakeObject(int instanceID = 0, ObjectCreationMode mode = kCreateObjectDefault,
                            MemoryLabel label = kMemBaseObject)
{
    return static_cast<ModelTestObject*>(Object::CreateByClassID(ClassID_ModelTestObject, instanceID, label, mode));
}

// Destroys whatever a test made, also when an expectation fails halfway.
struct ObjectsMade
{
    std::vector<Object*> objects;
    ~ObjectsMade()
    {
        for (Object* object : objects)
            DestroyObjectAndFree(object);
    }
    template <class T>
    T* Keep(T* object)
    {
        objects.push_back(object);
        return object;
    }
};
} // namespace

TEST(InstanceID, RunTimeObjectsGetNegativeEvenIDsStartingAtMinus12)
{
    EXPECT_EQ(g_FirstRuntimeInstanceIDs[0], -12);
    EXPECT_EQ(g_FirstRuntimeInstanceIDs[1], -14);

    ObjectsMade made;
    Object* a = made.Keep(MakeObject());
    Object* b = made.Keep(MakeObject());
    ASSERT_TRUE(a && b);
    EXPECT_LT(a->GetInstanceID(), 0);
    EXPECT_EQ(a->GetInstanceID() % 2, 0);
    EXPECT_EQ(b->GetInstanceID(), a->GetInstanceID() - 2);
}

TEST(InstanceID, ResetMovesTheCounterOnlyWhenItIsNotYetBelowMinus9999)
{
    ObjectsMade made;
    const int beforeReset = made.Keep(MakeObject())->GetInstanceID();
    Object::ResetInstanceIDCounter();
    const int afterReset = made.Keep(MakeObject())->GetInstanceID();
    EXPECT_EQ(afterReset, beforeReset >= -9999 ? -10002 : beforeReset - 2);

    // Already below: nothing changes.
    Object::ResetInstanceIDCounter();
    EXPECT_EQ(made.Keep(MakeObject())->GetInstanceID(), afterReset - 2);
}

TEST(InstanceID, TableStartsWithItsFullBucketCount)
{
    EXPECT_EQ(g_InitialInstanceIDBucketCount, static_cast<size_t>(Object::kInstanceIDTableBucketCount));
}

TEST(InstanceID, CreationModesWithAGivenID)
{
    struct Case
    {
        ObjectCreationMode mode;
        int instanceID;
        bool inTable;
    };
    const Case cases[] = {
        {kCreateObjectDefault, 5000, true},
        {kCreateObjectFromNonMainThread, 5002, false},
        {kCreateObjectDefaultNoLock, 5004, true},
    };
    for (const Case& c : cases)
    {
        ObjectsMade made;
        ObjectCreationLock lock;
        ModelTestObject* object = made.Keep(MakeObject(c.instanceID, c.mode, kMemResource));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetInstanceID(), c.instanceID);
        EXPECT_EQ(object->GetCachedClassID(), ClassID_ModelTestObject);
        EXPECT_EQ(object->GetMemoryLabel(), kMemResource);
        EXPECT_EQ(object->m_CreationMode, c.mode);
        EXPECT_EQ(Object::FindObjectByInstanceID(c.instanceID) == object, c.inTable) << c.mode;
    }
    EXPECT_EQ(Object::FindObjectByInstanceID(5000), nullptr);
    EXPECT_EQ(Object::FindObjectByInstanceID(5004), nullptr);
}

TEST(InstanceID, CreationWithoutAnIDAlwaysEntersTheTable)
{
    const ObjectCreationMode modes[] = {kCreateObjectDefault, kCreateObjectFromNonMainThread,
                                        kCreateObjectDefaultNoLock};
    for (ObjectCreationMode mode : modes)
    {
        ObjectsMade made;
        ObjectCreationLock lock;
        Object* object = made.Keep(MakeObject(0, mode));
        ASSERT_NE(object, nullptr);
        EXPECT_LT(object->GetInstanceID(), 0);
        EXPECT_EQ(Object::FindObjectByInstanceID(object->GetInstanceID()), object);
        EXPECT_EQ(object->GetCachedClassID(), ClassID_ModelTestObject);
    }
}

TEST(InstanceID, AnIDAlreadyInTheTableKeepsItsObject)
{
    ObjectsMade made;
    Object* first = made.Keep(MakeObject(6000));
    Object* second = MakeObject(6000, kCreateObjectFromNonMainThread);
    Object::AddToInstanceIDTable(second);
    EXPECT_EQ(Object::FindObjectByInstanceID(6000), first);

    // Destroying the intruder must not take the first object's entry with it.
    DestroyObjectAndFree(second);
    EXPECT_EQ(Object::FindObjectByInstanceID(6000), first);
}

TEST(InstanceID, MarkerKeysAndZeroNeverEnterTheTable)
{
    LogCapture log;
    const size_t size = Object::GetInstanceIDTableSize();
    ObjectsMade made;
    for (int id : {-1, -2})
    {
        Object* object = made.Keep(MakeObject(id));
        ASSERT_NE(object, nullptr);
    }
    Object* zero = made.Keep(MakeObject(6100, kCreateObjectFromNonMainThread));
    zero->SetInstanceID(0);
    Object::AddToInstanceIDTable(zero);
    EXPECT_EQ(Object::GetInstanceIDTableSize(), size);
    EXPECT_EQ(log.Count("cannot enter the instance ID table"), 3);
    EXPECT_EQ(Object::FindObjectByInstanceID(0), nullptr);
    EXPECT_EQ(Object::FindObjectByInstanceID(-1), nullptr);
    EXPECT_EQ(Object::FindObjectByInstanceID(-2), nullptr);
}

TEST(InstanceID, FindObjectsOfClassWalksTheTableAndSortsByInstanceID)
{
    ObjectsMade made;
    Object* file = made.Keep(MakeObject(7000));
    Object* older = made.Keep(MakeObject());
    Object* newer = made.Keep(MakeObject());
    Object* plain = made.Keep(Object::CreateByClassID(ClassID(EditorExtension)));

    std::vector<int> ids = {42};
    EXPECT_EQ(Object::FindObjectIDsOfClass(ClassID_ModelTestObject, &ids, true), 3);
    EXPECT_EQ(ids, (std::vector<int>{42, newer->GetInstanceID(), older->GetInstanceID(), 7000}));

    std::vector<Object*> objects;
    EXPECT_EQ(Object::FindObjectsOfClass(ClassID_ModelTestObject, &objects, true), 3);
    EXPECT_EQ(objects, (std::vector<Object*>{newer, older, file}));

    // The base class finds the derived objects too; without a list only the count comes back.
    const int derived = Object::FindObjectsOfClass(ClassID(EditorExtension), nullptr, false);
    EXPECT_GE(derived, 4);
    std::vector<Object*> all;
    Object::FindObjectsOfClass(ClassID(EditorExtension), &all, false);
    EXPECT_NE(std::find(all.begin(), all.end(), plain), all.end());
    EXPECT_EQ(Object::FindObjectIDsOfClass(ClassID(Transform), nullptr, true), 0);
}

TEST(InstanceID, ZeroLoadedInstanceIDsClearsOnlyIDsInTheTable)
{
    ObjectsMade made;
    Object* loaded = made.Keep(MakeObject(7100));
    int ids[] = {loaded->GetInstanceID(), 7102, 0, -4};
    {
        ObjectCreationLock lock;
        Object::ZeroLoadedInstanceIDs(ids, 4);
    }
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 7102);
    EXPECT_EQ(ids[2], 0);
    EXPECT_EQ(ids[3], -4);
}

TEST(InstanceID, AvailabilityAsksThePersistentManagerForObjectsNotInMemory)
{
    ObjectsMade made;
    Object* live = made.Keep(MakeObject());
    EXPECT_TRUE(Object::IsInstanceIDAvailable(live->GetInstanceID()));
    EXPECT_FALSE(Object::IsInstanceIDAvailable(7202));

    FakePersistentManager manager;
    manager.m_OnDisk.insert(7202);
    EXPECT_TRUE(Object::IsInstanceIDAvailable(7202));
    EXPECT_FALSE(Object::IsInstanceIDAvailable(7204));
    EXPECT_TRUE(manager.m_Loads.empty());
}

TEST(InstanceID, ResolveLoadsOnTheCallingThreadsPath)
{
    FakePersistentManager manager;
    manager.m_OnDisk = {7300, 7302};
    ObjectsMade made;
    Object* live = made.Keep(MakeObject());

    EXPECT_EQ(Object::ResolveInstanceID(0), nullptr);
    EXPECT_EQ(Object::ResolveInstanceID(live->GetInstanceID()), live);

    Object* mainLoaded = made.Keep(Object::ResolveInstanceID(7300));
    ASSERT_NE(mainLoaded, nullptr);
    EXPECT_EQ(manager.m_Loads, std::vector<int>{7300});
    EXPECT_EQ(Object::FindObjectByInstanceID(7300), mainLoaded);

    Object* foundOnWorker = nullptr;
    Object* loadedOnWorker = nullptr;
    std::thread worker([&] {
        foundOnWorker = Object::ResolveInstanceID(live->GetInstanceID());
        loadedOnWorker = Object::ResolveInstanceID(7302);
    });
    worker.join();
    made.Keep(loadedOnWorker);
    EXPECT_EQ(foundOnWorker, live);
    ASSERT_NE(loadedOnWorker, nullptr);
    EXPECT_EQ(manager.m_ThreadedLoads, std::vector<int>{7302});
    EXPECT_EQ(manager.m_Loads, std::vector<int>{7300});
    // Thread-loaded objects wait for their batch to enter the table.
    EXPECT_EQ(Object::FindObjectByInstanceID(7302), nullptr);
}

TEST(InstanceID, DestructionDetachesPersistentObjectsFirst)
{
    FakePersistentManager manager;
    DestroyObjectAndFree(nullptr);

    ModelTestObject* persistent = MakeObject(7400);
    persistent->SetPersistentFlag(true);
    ModelTestObject* runtime = MakeObject();
    const int runtimeID = runtime->GetInstanceID();
    ModelTestLog().clear();
    DestroyObjectAndFree(persistent);
    DestroyObjectAndFree(runtime);
    EXPECT_EQ(manager.m_Detached, (std::vector<std::pair<int, bool>>{{7400, true}}));
    EXPECT_EQ(Object::FindObjectByInstanceID(7400), nullptr);
    EXPECT_EQ(Object::FindObjectByInstanceID(runtimeID), nullptr);
    // The table entry goes before the destructor runs.
    EXPECT_EQ(ModelTestLog(), (std::vector<std::pair<std::string, int>>{{"destroy", 0}, {"destroy", 0}}));

    manager.m_Detached.clear();
    MakeObject(7402);
    DestroyObjectByInstanceID(7402);
    DestroyObjectByInstanceID(7404);
    EXPECT_EQ(manager.m_Detached, (std::vector<std::pair<int, bool>>{{7402, false}, {7404, false}}));
    EXPECT_EQ(Object::FindObjectByInstanceID(7402), nullptr);
}

TEST(InstanceID, DeleteWithoutEventsRunsOnlyDestructorAndFree)
{
    static int fired;
    fired = 0;
    ModelTestObject* object = MakeObject(7500, kCreateObjectFromNonMainThread);
    object->AddEventCallback([](void*, Object*, int) { ++fired; }, nullptr);
    ModelTestLog().clear();
    Object::DeleteWithoutEvents(object);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(ModelTestLog(), (std::vector<std::pair<std::string, int>>{{"destroy", 7500}}));
}

TEST(InstanceID, FlagsWordKeepsLabelHideFlagsPersistenceAndClass)
{
    ObjectsMade made;
    ModelTestObject* object = made.Keep(MakeObject(0, kCreateObjectDefault, kMemTexture));
    object->SetHideFlags(0x1D);
    object->SetPersistentFlag(true);
    EXPECT_EQ(object->GetHideFlags(), 0xD);
    EXPECT_EQ(object->GetMemoryLabel(), kMemTexture);
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_EQ(object->GetCachedClassID(), ClassID_ModelTestObject);
    EXPECT_EQ(object->GetFlagsWord(), static_cast<std::uint32_t>(kMemTexture) | (0xDu << 15) | (1u << 19) |
                                          (static_cast<std::uint32_t>(ClassID_ModelTestObject) << 20));
    object->SetPersistentFlag(false);
    object->SetHideFlags(0);
    EXPECT_EQ(object->GetFlagsWord(),
              static_cast<std::uint32_t>(kMemTexture) | (static_cast<std::uint32_t>(ClassID_ModelTestObject) << 20));
}

TEST(InstanceID, ObjectsMadeAndDestroyedOnSeveralThreadsKeepDistinctIDs)
{
    constexpr int kThreads = 4;
    constexpr int kPerThread = 400;
    std::vector<std::vector<Object*>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&made, t] {
            for (int i = 0; i < kPerThread; ++i)
            {
                made[t].push_back(MakeObject());
                // Every other object goes again at once, so the table churns while others insert.
                if (i % 2 == 1)
                {
                    DestroyObjectAndFree(made[t].back());
                    made[t].pop_back();
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    std::set<int> ids;
    for (const std::vector<Object*>& list : made)
    {
        for (Object* object : list)
        {
            ASSERT_NE(object, nullptr);
            ids.insert(object->GetInstanceID());
            EXPECT_EQ(Object::FindObjectByInstanceID(object->GetInstanceID()), object);
        }
    }
    EXPECT_EQ(ids.size(), static_cast<size_t>(kThreads * kPerThread / 2));
    for (const std::vector<Object*>& list : made)
    {
        for (Object* object : list)
            DestroyObjectAndFree(object);
    }
}
