#pragma once
// Objects loaded or activated together get their post-load call in a fixed
// order of kinds: global managers, then assets, rigid bodies, canvases, game
// objects and their other components, animators, terrain data, and script
// behaviours last. The queue sorts what it is given into those eight stages,
// enters it into the instance-ID table in one go and awakes it stage by stage.
// Items keep the instance ID and are resolved again before their call, so an
// object destroyed by an earlier awake is skipped.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/Object.h"

class AwakeQueue
{
public:
    static constexpr int kStageCount = 8;

    struct Item
    {
        Object* object;
        int instanceID;
        int classID;
    };

    /// Every stage's array lives under label.
    explicit AwakeQueue(MemoryLabel label);
    AwakeQueue(const AwakeQueue&) = delete;
    AwakeQueue& operator=(const AwakeQueue&) = delete;

    /// The stage objects of a class awake in.
    static int GetStage(int classID);

    /// Room for count items in every stage.
    void Reserve(size_t count);
    void Add(Object& object);
    /// Under the object-creation lock, stage 0 to 7 in item order; then, on
    /// the main thread, the persistent manager checks the hierarchy links of
    /// the objects against the others in memory.
    void AddAllToInstanceIDTable();
    /// Each stage sorted by instance ID, ascending.
    void AwakeAll(AwakeFromLoadMode mode);
    /// Insertion order, except script behaviours: by script execution order,
    /// and for equal order the higher instance ID first.
    void AwakeForActivation(AwakeFromLoadMode mode);

    void ClearStage(int stage);
    void Clear();

    size_t GetStageSize(int stage) const { return m_Stages[stage].size(); }
    const Item& GetItem(int stage, size_t index) const { return m_Stages[stage][index]; }
    size_t GetItemCount() const;

private:
    void AwakeStage(int stage, AwakeFromLoadMode mode);
    void SortScriptStageForActivation();

    dynamic_array<Item> m_Stages[kStageCount];
    // A load's objects come in runs of one class: the stage of the last one.
    int m_LastClassID = -1;
    int m_LastStage = 0;
};
