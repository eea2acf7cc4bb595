#include "Runtime/objects/serialize/AwakeQueue.h"

#include "Runtime/objects/model/tests/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
std::vector<std::pair<int, int>> g_Awakened; // (instance ID, mode)

// Stands in for an engine class of any class ID.
class StandInObject : public Object
{
public:
    StandInObject(MemoryLabel label, int classID) : Object(label, kCreateObjectDefault), m_ClassID(classID) {}
    // Lets one C++ type pose as any engine class, which decides the stage it is queued in.
    int GetClassID() const override { return m_ClassID; }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override
    {
        // Logged before the destruction below, so the object that destroys another still shows up
        // in the order.
        g_Awakened.emplace_back(GetInstanceID(), mode);
        if (m_DestroyOnAwake)
            DestroyObjectAndFree(m_DestroyOnAwake);
    }

    int m_ClassID;
    // When set, destroyed during this object's awake, to test items that vanish while the queue is
    // running.
    Object* m_DestroyOnAwake = nullptr;
};

class AwakeQueueTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // IDs are kept instead of pointers because a test may already have destroyed the object.
        // The lookup finds only objects entered into the table, so each fixture test has to call
        // AddAllToInstanceIDTable.
        for (int id : m_IDs)
            DestroyObjectAndFree(Object::FindObjectByInstanceID(id));
        g_Awakened.clear();
    }

    /// A loaded object not yet in the instance-ID table.
    StandInObject* Make(int classID, int instanceID)
    {
        void* memory = AllocateObjectStorage(sizeof(StandInObject), alignof(StandInObject), kMemBaseObject);
        StandInObject* object = new (memory) StandInObject(kMemBaseObject, classID);
        // Sets the number only; the object cannot be found by it until the queue enters it into
        // the table.
        object->SetInstanceID(instanceID);
        m_IDs.push_back(instanceID);
        return object;
    }

    std::vector<int> AwakeOrder() const
    {
        std::vector<int> order;
        for (const std::pair<int, int>& awakened : g_Awakened)
            order.push_back(awakened.first);
        return order;
    }

    std::vector<int> m_IDs;
};

// Needs no fixture, as GetStage is asked about bare class IDs and no object is made.
TEST(AwakeQueueStage, ByClass)
{
    struct Case
    {
        int classID;
        int stage;
    };
    const Case cases[] = {
        {ClassID(TimeManager), 0},   {ClassID(SceneSettings), 0}, {ClassID(Material), 1},
        {ClassID(Mesh), 1},          {ClassID(Object), 1},        {ClassID(Rigidbody2D), 2},
        {ClassID(Rigidbody), 2},     {ClassID(Canvas), 3},        {ClassID(GameObject), 4},
        {ClassID(Transform), 4},     {ClassID(Camera), 4},        {ClassID(RectTransform), 4},
        {ClassID(Animator), 5},      {ClassID(TerrainData), 6},   {ClassID(MonoBehaviour), 7},
        {ClassID_ModelTestObject, 1}, {7, 1},
    };
    // The class ID is printed on failure, since all the rows share one expectation.
    for (const Case& c : cases)
        EXPECT_EQ(AwakeQueue::GetStage(c.classID), c.stage) << c.classID;
}

TEST_F(AwakeQueueTest, AddAllEntersEveryObjectIntoTheTable)
{
    AwakeQueue queue(kMemTempAlloc);
    StandInObject* transform = Make(ClassID(Transform), 2024);
    StandInObject* manager = Make(ClassID(TimeManager), 2050);
    queue.Add(*transform);
    queue.Add(*manager);
    EXPECT_EQ(queue.GetItemCount(), 2u);
    EXPECT_EQ(queue.GetStageSize(4), 1u);
    // The manager was added second yet is item 0 of stage 0, because each stage holds its own
    // items.
    EXPECT_EQ(queue.GetItem(0, 0).classID, ClassID(TimeManager));
    // Adding to the queue alone must not make an object findable.
    EXPECT_EQ(Object::FindObjectByInstanceID(2024), nullptr);

    queue.AddAllToInstanceIDTable();
    EXPECT_EQ(Object::FindObjectByInstanceID(2024), transform);
    EXPECT_EQ(Object::FindObjectByInstanceID(2050), manager);
    EXPECT_EQ(transform->GetCachedClassID(), ClassID(Transform));
    // Entering the table is a separate step that awakes nothing, so every object can be found
    // before the first awake runs.
    EXPECT_TRUE(g_Awakened.empty());
}

TEST_F(AwakeQueueTest, AwakeAllGoesStageByStageInInstanceIDOrder)
{
    AwakeQueue queue(kMemTempAlloc);
    // Added in an order that matches neither stage nor ID order.
    const std::pair<int, int> objects[] = {
        {ClassID(MonoBehaviour), 2030}, {ClassID(Transform), 2024}, {ClassID(TerrainData), 2044},
        {ClassID(Rigidbody), 2022},     {ClassID(GameObject), 2020}, {ClassID(Animator), 2028},
        {ClassID(Canvas), 2026},        {ClassID(Material), 2040},   {ClassID(TimeManager), 2050},
        {ClassID(MonoBehaviour), 2018},
    };
    for (const std::pair<int, int>& object : objects)
        queue.Add(*Make(object.first, object.second));
    queue.AddAllToInstanceIDTable();
    // Stages 0 to 3 give 2050, 2040, 2022 and 2026. Stage 4 gives 2020 before 2024 although 2024
    // was added first, stages 5 and 6 give 2028 and 2044, and the scripts of stage 7 end with 2018
    // and 2030.
    queue.AwakeAll(kDidLoadFromDiskThreaded);

    EXPECT_EQ(AwakeOrder(), (std::vector<int>{2050, 2040, 2022, 2026, 2020, 2024, 2028, 2044, 2018, 2030}));
    for (const std::pair<int, int>& awakened : g_Awakened)
        EXPECT_EQ(awakened.second, kDidLoadFromDiskThreaded);
}

TEST_F(AwakeQueueTest, ObjectsThatNoLongerResolveAreSkipped)
{
    AwakeQueue queue(kMemTempAlloc);
    StandInObject* gameObject = Make(ClassID(GameObject), 2060);
    StandInObject* component = Make(ClassID(Transform), 2062);
    StandInObject* gone = Make(ClassID(Material), 2070);
    StandInObject* script = Make(ClassID(MonoBehaviour), 2064);
    for (StandInObject* object : {gameObject, component, gone, script})
        queue.Add(*object);
    queue.AddAllToInstanceIDTable();
    // Destroyed after entering the table but before the awake, so its queued item no longer leads
    // to an object.
    DestroyObjectAndFree(gone);
    // An awake that destroys a later item keeps it from being called.
    gameObject->m_DestroyOnAwake = script;
    // 2070 is already gone when stage 1 is reached. In stage 4, 2060 is awakened and destroys
    // 2064, then 2062 follows; by stage 7 the script cannot be found.
    queue.AwakeAll(kDefaultAwakeFromLoad);
    EXPECT_EQ(AwakeOrder(), (std::vector<int>{2060, 2062}));
}

TEST_F(AwakeQueueTest, ActivationKeepsInsertionOrderButSortsScriptsByExecutionOrder)
{
    FakeScriptingBridge bridge;
    // 2030 and 2032 are left out on purpose: they must tie with each other and land between -5 and
    // 10.
    bridge.m_ExecutionOrder = {{2034, -5}, {2036, 10}};
    AwakeQueue queue(kMemTempAlloc);
    const std::pair<int, int> objects[] = {
        {ClassID(MonoBehaviour), 2030}, {ClassID(Transform), 2024}, {ClassID(MonoBehaviour), 2036},
        {ClassID(GameObject), 2020},    {ClassID(MonoBehaviour), 2032}, {ClassID(Rigidbody), 2022},
        {ClassID(MonoBehaviour), 2034},
    };
    for (const std::pair<int, int>& object : objects)
        queue.Add(*Make(object.first, object.second));
    queue.AddAllToInstanceIDTable();
    // The rigidbody of stage 2 comes first, then stage 4 as inserted, 2024 before 2020. Among the
    // scripts, 2034 leads with -5, the tied 2032 and 2030 follow, and 2036 closes with 10.
    queue.AwakeForActivation(kActivateAwakeFromLoad);

    // Equal execution order: the higher instance ID first.
    EXPECT_EQ(AwakeOrder(), (std::vector<int>{2022, 2024, 2020, 2034, 2032, 2030, 2036}));
    EXPECT_EQ(g_Awakened.front().second, kActivateAwakeFromLoad);
}

TEST_F(AwakeQueueTest, ClearEmptiesStages)
{
    AwakeQueue queue(kMemTempAlloc);
    queue.Reserve(16);
    queue.Add(*Make(ClassID(Transform), 2080));
    queue.Add(*Make(ClassID(Material), 2082));
    queue.AddAllToInstanceIDTable();
    // Clearing one stage must leave the others alone, so the material in stage 1 is still counted.
    queue.ClearStage(4);
    EXPECT_EQ(queue.GetStageSize(4), 0u);
    EXPECT_EQ(queue.GetStageSize(1), 1u);
    queue.Clear();
    EXPECT_EQ(queue.GetItemCount(), 0u);
    // Both objects were entered into the table, so an empty log here comes from the cleared queue
    // and not from failed lookups.
    queue.AwakeAll(kDefaultAwakeFromLoad);
    EXPECT_TRUE(g_Awakened.empty());
}

} // namespace
