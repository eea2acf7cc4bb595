#include "Runtime/bindings/physics/PhysicsPlayerModule.h"

#include "Runtime/Mono/behaviours/MonoBehaviourMessages.h"
#include "Runtime/bindings/physics/PhysicsBindings.h"
#include "Runtime/bindings/physics/PhysicsScriptRecords.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/physics/controller/ControllerManager.h"
#include "Runtime/physics/manager/PhysicsManager.h"
#include "Runtime/physics/module/PhysicsModuleOperations.h"
#include "Runtime/physics/queries/PhysicsRaycast.h"
#include "Runtime/player/levels/LevelLoadHooks.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/managers/TimeManager.h"
#include "Runtime/player/modules/ModuleInterfaces.h"

namespace
{
class PhysicsModule : public IPhysics
{
public:
    void SetCapsuleColliderHeight(Object& capsuleCollider, float height) override
    {
        SetCapsuleColliderHeightOf(capsuleCollider, height);
    }
    Vector3f GetGravity() override { return GetWorldGravity(); }
    Vector3f GetRigidbodyVelocity(Object& rigidbody) override { return GetRigidbodyLinearVelocity(rigidbody); }
};

class PhysicsRaycastModule : public IRaycast
{
public:
    bool IsAvailable() const override { return true; }
    bool Raycast(const Ray& ray, float distance, int layerMask, RaycastServiceHit& hit) override
    {
        return RaycastForService(ray, distance, layerMask, hit);
    }
    int RaycastSegments(const dynamic_array<SegmentRecord>& segments, RaycastSegmentHit* hits, int layerMask,
                        bool staticsOnly) override
    {
        return RaycastSegmentsForService(segments, hits, layerMask, staticsOnly);
    }
};

PhysicsModule g_PhysicsModule;
PhysicsRaycastModule g_RaycastModule;

// The manager's steps, only while the game runs.
template <void (PhysicsManager::*Step)()>
void RunManagerStep()
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr(); manager != nullptr && IsGameRunning())
        (manager->*Step)();
}
// After a level's objects went: what was there before, then the empty main scene made anew.
void (*g_OtherDidDestroyLevel)() = nullptr;

void RecreateSceneAfterLevel()
{
    if (g_OtherDidDestroyLevel != nullptr)
        g_OtherDidDestroyLevel();
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->RecreateScene();
}
} // namespace

void InstallPhysicsPlayerModule()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.PhysicsPreFixedUpdate = &RunManagerStep<&PhysicsManager::ResetInterpolatedPoses>;
    hooks.PhysicsFixedUpdate = &RunManagerStep<&PhysicsManager::FixedUpdate>;
    hooks.PhysicsUpdate = &RunManagerStep<&PhysicsManager::Update>;
    hooks.PhysicsPausedUpdate = &RunManagerStep<&PhysicsManager::SimulateAtZeroTimeScale>;
    SetIPhysics(&g_PhysicsModule);
    SetIRaycast(&g_RaycastModule);
    SetCollisionArgumentFactory(&CreateCollision);
    GetControllerHooks().frameDeltaTime = [] { return GetTimeManager().GetDeltaTime(); };
    GetControllerHooks().inverseFrameTime = [] { return GetTimeManager().GetInvDeltaTime(); };
    InstallControllerHitArgument(true);
    LevelLoadHooks& levels = GetLevelLoadHooks();
    if (levels.didDestroyLevel != &RecreateSceneAfterLevel)
    {
        g_OtherDidDestroyLevel = levels.didDestroyLevel;
        levels.didDestroyLevel = &RecreateSceneAfterLevel;
    }
}

void RemovePhysicsPlayerModule()
{
    LevelLoadHooks& levels = GetLevelLoadHooks();
    if (levels.didDestroyLevel == &RecreateSceneAfterLevel)
        levels.didDestroyLevel = g_OtherDidDestroyLevel;
    g_OtherDidDestroyLevel = nullptr;
    SetCollisionArgumentFactory(nullptr);
    GetControllerHooks() = ControllerHooks();
    SetIRaycast(nullptr);
    SetIPhysics(nullptr);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.PhysicsPreFixedUpdate = nullptr;
    hooks.PhysicsFixedUpdate = nullptr;
    hooks.PhysicsUpdate = nullptr;
    hooks.PhysicsPausedUpdate = nullptr;
}
