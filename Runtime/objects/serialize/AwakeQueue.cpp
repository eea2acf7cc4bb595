/*
 * Sorts objects into stages by class, registers them and awakes them stage by stage. Add files
 * each object under the stage its class maps to. AddAllToInstanceIDTable uses the stored object
 * pointers, while the awake passes look each object up again by its instance ID. AwakeAll and
 * AwakeForActivation differ only in how they order a stage before handing it to AwakeStage.
 * Neither pass removes items, so a queue used again needs Clear or ClearStage first, or its old
 * items are awoken once more.
 */
#include "Runtime/objects/serialize/AwakeQueue.h"

#include "Runtime/core/threads/MainThread.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/model/ScriptingBridgeInterface.h"
#include "Runtime/objects/serialize/PersistentManager.h"

#include <algorithm>
#include <vector>

AwakeQueue::AwakeQueue(MemoryLabel label)
{
    for (dynamic_array<Item>& stage : m_Stages)
        stage.set_memory_label(label);
}

int AwakeQueue::GetStage(int classID)
{
    // The specific classes are tested before the Component base: an Animator or MonoBehaviour is a
    // Component too and would otherwise land in stage 4.
    if (classID == ClassID(Animator))
        return 5;
    if (classID == ClassID(MonoBehaviour))
        return 7;
    if (classID == ClassID(TerrainData))
        return 6;
    if (classID == ClassID(Rigidbody2D) || classID == ClassID(Rigidbody))
        return 2;
    if (classID == ClassID(GameObject))
        return 4;
    if (classID == ClassID(Canvas))
        return 3;
    if (IsDerivedFrom(classID, ClassID(Component)))
        return 4;
    if (IsDerivedFrom(classID, ClassID(GameManager)))
        return 0;
    return 1;
}

void AwakeQueue::Reserve(size_t count)
{
    for (dynamic_array<Item>& stage : m_Stages)
        stage.reserve(count);
}

void AwakeQueue::Add(Object& object)
{
    const int classID = object.GetClassID();
    // GetStage runs only when the class changes, so objects of classes A, A, B cost two lookups,
    // not three.
    if (classID != m_LastClassID)
    {
        m_LastStage = GetStage(classID);
        m_LastClassID = classID;
    }
    m_Stages[m_LastStage].push_back(Item{&object, object.GetInstanceID(), classID});
}

void AwakeQueue::AddAllToInstanceIDTable()
{
    size_t count = 0;
    for (const dynamic_array<Item>& stage : m_Stages)
        count += stage.size();
    std::vector<Object*> added;
    added.reserve(count);
    {
        // The NoLock calls below rely on this lock. Its scope ends before the hierarchy check,
        // which is why the objects are gathered in a separate vector.
        ObjectCreationLock lock;
        Object::ReserveInstanceIDTableNoLock(count);
        for (dynamic_array<Item>& stage : m_Stages)
        {
            for (const Item& item : stage)
            {
                Object::AddToInstanceIDTableNoLock(item.object);
                added.push_back(item.object);
            }
        }
    }
    // Every threaded load's objects come into memory here, where their links
    // to the objects already in it can be checked.
    PersistentManager* manager = GetPersistentManager();
    if (manager != nullptr && CurrentThreadIsMainThread())
        manager->CheckHierarchyInMemory(added);
}

void AwakeQueue::AwakeStage(int stage, AwakeFromLoadMode mode)
{
    // An awake call may add to the queue, so the array is read afresh each time.
    for (size_t i = 0; i < m_Stages[stage].size(); ++i)
    {
        // The ID is copied out and no reference to the item is kept, since an awake that adds to
        // this stage may move the array. Items added to this or a later stage are still reached in
        // this pass; those added to an earlier stage are not.
        const int instanceID = m_Stages[stage][i].instanceID;
        if (Object* object = PPtr<Object>::Deref(instanceID))
            object->AwakeAfterLoad(mode);
    }
}

void AwakeQueue::AwakeAll(AwakeFromLoadMode mode)
{
    const auto byInstanceID = [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; };
    for (int stage = 0; stage < kStageCount; ++stage)
    {
        // A file's objects come in instance-ID order already, mostly.
        dynamic_array<Item>& items = m_Stages[stage];
        if (!std::is_sorted(items.begin(), items.end(), byInstanceID))
            std::sort(items.begin(), items.end(), byInstanceID);
        AwakeStage(stage, mode);
    }
}

void AwakeQueue::SortScriptStageForActivation()
{
    dynamic_array<Item>& scripts = m_Stages[7];
    struct Keyed
    {
        int order;
        Item item;
    };
    // Scratch of the thread's stack, as the queue's own stages: an activation takes no heap call.
    dynamic_array<Keyed> keyed(kMemTempAlloc);
    keyed.reserve(scripts.size());
    for (const Item& item : scripts)
    {
        // An object that is gone gets order 0 and keeps its place in the list; AwakeStage passes
        // over it later.
        int order = 0;
        Object* object = PPtr<Object>::Deref(item.instanceID);
        if (object != nullptr && IsDerivedFrom(object->GetClassID(), ClassID(MonoBehaviour)))
            order = GetScriptingBridge().GetScriptExecutionOrder(*object);
        keyed.push_back(Keyed{order, item});
    }
    // Scripts given as (order 0, ID 10), (order 0, ID 30), (order -5, ID 20) come out as 20, 30,
    // 10.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.order != b.order)
            return a.order < b.order;
        return a.item.instanceID > b.item.instanceID;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        scripts[i] = keyed[i].item;
}

void AwakeQueue::AwakeForActivation(AwakeFromLoadMode mode)
{
    for (int stage = 0; stage < kStageCount; ++stage)
    {
        // Sorted only when its turn comes, so scripts added by the awakes of stages 0 to 6 are put
        // in order as well.
        if (stage == 7)
            SortScriptStageForActivation();
        AwakeStage(stage, mode);
    }
}

void AwakeQueue::ClearStage(int stage)
{
    m_Stages[stage].clear_dealloc();
}

void AwakeQueue::Clear()
{
    for (int stage = 0; stage < kStageCount; ++stage)
        ClearStage(stage);
}

size_t AwakeQueue::GetItemCount() const
{
    size_t count = 0;
    for (const dynamic_array<Item>& stage : m_Stages)
        count += stage.size();
    return count;
}
