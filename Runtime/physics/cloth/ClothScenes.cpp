/*
 * Shares the skinned cloths out over a set of slots, each with at most one kit scene and the list
 * of cloths it steps. A cloth's scene comes from GetLeastLoadedClothScene and the cloth is then
 * listed through AddClothToScene; SimulateClothScenes skins, steps and uploads once a frame. A job
 * works on its slot through a pointer into g_Slots, so the slots and their lists must not change
 * until the job group has finished.
 */
#include "Runtime/physics/cloth/ClothScenes.h"

#include "Runtime/core/threads/JobScheduler.h"
#include "Runtime/physics/cloth/Cloth.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"
#include "Runtime/physics/manager/PhysicsKitState.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr int kMostClothScenes = 32;

struct ClothSceneSlot
{
    NxScene* scene = nullptr;
    std::vector<Cloth*> cloths;
    /// This frame's step, read by its job.
    float deltaTime = 0.0f;
    float scale = 1.0f;
    Vector3f gravity;
};

std::vector<ClothSceneSlot> g_Slots;
float g_SmoothedFrameTime = 0.0f;

UInt32 VertexLoad(const ClothSceneSlot& slot)
{
    UInt32 load = 0;
    for (const Cloth* cloth : slot.cloths)
        load += cloth->GetVertexCount();
    return load;
}

ClothSceneSlot* SlotOf(const NxScene& scene)
{
    for (ClothSceneSlot& slot : g_Slots)
        if (slot.scene == &scene)
            return &slot;
    return nullptr;
}

/// One scene's step; touches only that scene and its cloths.
uint32_t StepClothScene(void* data)
{
    ClothSceneSlot& slot = *static_cast<ClothSceneSlot*>(data);
    // The step lasts the smoothed frame time, so gravity is scaled to add the speed of one fixed
    // step. With a fixed step of 0.02 and a smoothed time of 0.01 the scale is 2, and 9.81 * 2 *
    // 0.01 equals 9.81 * 0.02.
    slot.scene->setGravity(ToNx(slot.gravity * slot.scale));
    for (Cloth* cloth : slot.cloths)
        if (NxCloth* kit = cloth->GetKitCloth())
            kit->setExternalAcceleration(kit->getExternalAcceleration() * slot.scale);
    slot.scene->simulate(slot.deltaTime);
    slot.scene->flushStream();
    // Blocks until the step is done, as the write-back below needs its results.
    slot.scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    for (Cloth* cloth : slot.cloths)
        cloth->WriteBackSkinnedBuffers();
    return 0;
}
} // namespace

void ResetClothScenes(int processorCount)
{
    ReleaseClothScenes();
    // One processor gives 1 slot, 4 give 16, and 8 or more reach the cap of 32.
    const int count = processorCount < 2 ? 1 : std::min(4 * processorCount, kMostClothScenes);
    g_Slots.assign(static_cast<size_t>(count), ClothSceneSlot());
    // Zero stands for no frame yet, so the next frame time is taken whole.
    g_SmoothedFrameTime = 0.0f;
}

void ReleaseClothScenes()
{
    for (ClothSceneSlot& slot : g_Slots)
    {
        // A cloth still in a scene lets go of its kit cloth first.
        const std::vector<Cloth*> cloths = slot.cloths;
        // Walks a copy, because a cloth may take itself off slot.cloths during its cleanup and
        // that would invalidate the iteration.
        for (Cloth* cloth : cloths)
            cloth->Cleanup();
        if (slot.scene != nullptr)
            ReleaseKitScene(*slot.scene);
        // The slot itself stays in g_Slots, so the pool keeps its size and can fill again.
        slot = ClothSceneSlot();
    }
}

NxScene* GetLeastLoadedClothScene()
{
    ClothSceneSlot* best = nullptr;
    UInt32 bestLoad = 0;
    // The first empty or idle slot ends the search; otherwise loads of 300, 120 and 120 give the
    // second scene. The caller has to add its cloth before the next simulated frame, which
    // releases a scene without cloths.
    for (ClothSceneSlot& slot : g_Slots)
    {
        if (slot.scene == nullptr)
        {
            slot.scene = CreateClothKitScene();
            return slot.scene;
        }
        const UInt32 load = VertexLoad(slot);
        if (slot.cloths.empty() || load == 0)
            return slot.scene;
        if (best == nullptr || load < bestLoad)
        {
            best = &slot;
            bestLoad = load;
        }
    }
    return best != nullptr ? best->scene : nullptr;
}

void AddClothToScene(NxScene& scene, Cloth& cloth)
{
    if (ClothSceneSlot* slot = SlotOf(scene))
        slot->cloths.push_back(&cloth);
}

void RemoveClothFromScene(NxScene& scene, Cloth& cloth)
{
    if (ClothSceneSlot* slot = SlotOf(scene))
        slot->cloths.erase(std::remove(slot->cloths.begin(), slot->cloths.end(), &cloth), slot->cloths.end());
}

int GetClothSceneSlotCount()
{
    return static_cast<int>(g_Slots.size());
}

int GetLiveClothSceneCount()
{
    return static_cast<int>(std::count_if(g_Slots.begin(), g_Slots.end(),
                                          [](const ClothSceneSlot& slot) { return slot.scene != nullptr; }));
}

void SimulateClothScenes(float frameDeltaTime, float fixedDeltaTime, const Vector3f& gravity, bool workers)
{
    // A smoothed time of 0.02 followed by a frame of 0.12 gives 0.0012 + 0.0198 = 0.021, so one
    // slow frame hardly changes the step.
    g_SmoothedFrameTime =
        g_SmoothedFrameTime == 0.0f ? frameDeltaTime : 0.01f * frameDeltaTime + 0.99f * g_SmoothedFrameTime;
    // The negated comparison also returns on NaN, and it keeps a zero out of the division for the
    // scale below.
    if (g_Slots.empty() || !(g_SmoothedFrameTime > 0.0f))
        return;
    // The skinning of every cloth's renderer, here on the main thread.
    for (ClothSceneSlot& slot : g_Slots)
        for (Cloth* cloth : slot.cloths)
            cloth->SkinBeforeClothStep();
    const bool useScheduler = workers && HasJobScheduler();
    JobGroupID group = -1;
    if (useScheduler)
        group = GetJobScheduler().OpenGroup(static_cast<int>(g_Slots.size()));
    for (ClothSceneSlot& slot : g_Slots)
    {
        if (slot.scene == nullptr)
            continue;
        if (slot.cloths.empty())
        {
            ReleaseKitScene(*slot.scene);
            slot.scene = nullptr;
            continue;
        }
        slot.deltaTime = g_SmoothedFrameTime;
        slot.scale = fixedDeltaTime / g_SmoothedFrameTime;
        slot.gravity = gravity;
        // Without a group, or when the job cannot be queued, the step runs here, so the scene does
        // not miss its frame.
        if (group < 0 || !GetJobScheduler().QueueJob(group, &StepClothScene, &slot, nullptr))
            StepClothScene(&slot);
    }
    // The uploads below read what the jobs wrote, so they have to wait for this.
    if (group >= 0)
        GetJobScheduler().FinishGroup(group);
    for (ClothSceneSlot& slot : g_Slots)
        for (Cloth* cloth : slot.cloths)
            cloth->UploadAfterClothStep();
}
