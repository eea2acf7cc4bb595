/*
 * Connects the 3D physics to the player by filling in hook tables and two service interfaces, and
 * takes the connections out again on removal. The interface classes hold no data of their own and
 * pass calls on to physics functions, a few of them after checking their arguments. The loop hooks
 * drive the physics manager and the cloth scenes and do nothing while the game is not running. The
 * level hooks run regardless and first call the hook that was installed before them. Those saved
 * hooks are the state that installing, running and removing share, so a change to one of the three
 * usually needs a change to the others.
 */
#include "Runtime/bindings/physics/PhysicsPlayerModule.h"

#include "Runtime/Mono/behaviours/MonoBehaviourMessages.h"
#include "Runtime/bindings/physics/PhysicsBindings.h"
#include "Runtime/bindings/physics/PhysicsScriptRecords.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/physics/cloth/Cloth.h"
#include "Runtime/physics/cloth/ClothScenes.h"
#include "Runtime/physics/contacts/ContactRecord.h"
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
// A stateless adapter: callers hold an IPhysics and pass plain Object references or untyped
// pointers, and the methods forward these to the physics functions that know the real types.
class PhysicsModule : public IPhysics
{
public:
    void SetRigidbodyState(Object& rigidbody, const RigidbodyStateRecord& state) override
    {
        SetRigidbodyStateOf(rigidbody, state.position, state.rotation, state.velocity, state.angularVelocity);
    }
    void GetRigidbodyState(Object& rigidbody, RigidbodyStateRecord& state) override
    {
        GetRigidbodyStateOf(rigidbody, state.position, state.rotation, state.velocity, state.angularVelocity);
    }
    Vector3f GetRigidbodyVelocity(Object& rigidbody) override { return GetRigidbodyLinearVelocity(rigidbody); }
    Vector3f GetGravity() override { return GetWorldGravity(); }
    void* CreateMeshFromStream(bool convex, const void* stream) override
    {
        return CreateKitMeshFromStream(convex, stream);
    }
    // The flag tells the shared release function which kind of mesh the pointer is: false for a
    // triangle mesh, true for a convex one. An untyped pointer cannot show this, so the caller
    // must choose the method that fits the mesh it created.
    void ReleaseTriangleMesh(void* triangleMesh) override { ReleaseKitMeshOf(false, triangleMesh); }
    void ReleaseConvexMesh(void* convexMesh) override { ReleaseKitMeshOf(true, convexMesh); }
    void SetCapsuleColliderHeight(Object& capsuleCollider, float height) override
    {
        SetCapsuleColliderHeightOf(capsuleCollider, height);
    }
    void* ConvertContactToCollision(const void* contactRecord) override
    {
        if (contactRecord == nullptr)
            return nullptr;
        // The record travels as message data of the collision parameter type because
        // CreateCollision takes its input in that form. The same function is installed as the
        // argument factory for collision messages, so both ways build the managed object alike.
        return CreateCollision(MessageData::FromPointer(kMessageParameterCollision,
                                                        static_cast<const ContactRecord*>(contactRecord)));
    }
    int GetColliderMaterial(Object& collider) override { return GetColliderMaterialOf(collider); }
    int GetMeshColliderMesh(Object& meshCollider) override { return GetMeshColliderMeshOf(meshCollider); }
    bool CookMesh(Object& mesh, bool convex, const Matrix4x4f& scale, int transformType, void* stream) override
    {
        return CookMeshOf(mesh, convex, scale, transformType, stream);
    }
    void* CookAndCreateMesh(Object& mesh, bool convex, const Matrix4x4f& scale, int transformType) override
    {
        return CookAndCreateMeshOf(mesh, convex, scale, transformType);
    }
    void* CookMeshToStream(Object& mesh, bool convex) override { return CookMeshToStreamOf(mesh, convex); }
    void ReleaseStream(void* stream) override { ReleaseStreamOf(stream); }
    void ReleaseHeightField(void* heightField) override { ReleaseKitHeightField(heightField); }
    void* CreateHeightField(const void* description) override
    {
        if (description == nullptr)
            return nullptr;
        // The pointer is untyped, so it must point to a HeightFieldDescription; nothing here can
        // verify that.
        const auto& d = *static_cast<const HeightFieldDescription*>(description);
        // Only format 1 with a sample stride of 4 is accepted. A description with format 1 and
        // stride 2, for instance, gives null before any samples are handed on.
        if (d.format != 1 || d.sampleStride != 4)
            return nullptr;
        return CreateKitHeightField(d.rows, d.columns, d.samples, d.thickness, d.verticalExtent,
                                    d.convexEdgeThreshold, d.flags);
    }
    bool ReloadHeightField(void* heightField, const HeightFieldDescription& d) override
    {
        // The same layout rule as in CreateHeightField. On a mismatch the function returns before
        // the kit is called, so the existing height field keeps its contents.
        if (d.format != 1 || d.sampleStride != 4)
            return false;
        return ReloadKitHeightField(heightField, d.rows, d.columns, d.samples, d.thickness, d.verticalExtent,
                                    d.convexEdgeThreshold, d.flags);
    }
    bool ReplaceHeightFieldSamples(void* heightField, int firstRow, int firstColumn, int rows, int columns,
                                   const std::uint32_t* samples, int rowStride) override
    {
        return ReplaceKitHeightFieldSamples(heightField, firstRow, firstColumn, rows, columns, samples, rowStride);
    }
    // The skinning's output buffers: the cloth job writes the simulated vertices back into them.
    void UpdateSkinnedCloth(Object& skinnedCloth, const void* positions, const void* normals, const void* tangents,
                            int stride) override
    {
        UpdateSkinnedClothOf(skinnedCloth, const_cast<void*>(positions), const_cast<void*>(normals),
                             const_cast<void*>(tangents), stride);
    }
};

// The raycast service handed out through SetIRaycast. It forwards to the physics queries and keeps
// nothing between calls.
class PhysicsRaycastModule : public IRaycast
{
public:
    // Constantly true: availability follows from this object being installed, and removal sets the
    // interface to null instead of changing the answer here.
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

// Both service objects have static storage, so the pointers given to SetIPhysics and SetIRaycast
// stay valid between install and removal, and neither needs to be freed.
PhysicsModule g_PhysicsModule;
PhysicsRaycastModule g_RaycastModule;

// The manager's steps, only while the game runs.
template <void (PhysicsManager::*Step)()>
void RunManagerStep()
{
    // The step is a template argument, so each instantiation is a plain function without
    // parameters that fits a loop hook. The manager is looked up on each call, so the hooks may be
    // installed before it exists.
    if (PhysicsManager* manager = GetPhysicsManagerPtr(); manager != nullptr && IsGameRunning())
        (manager->*Step)();
}
// After a level's objects went: what was there before, then the empty main scene made anew.
void (*g_OtherDidDestroyLevel)() = nullptr;

// Unlike the loop steps, this does not ask whether the game is running: the scene is made anew
// whenever a manager exists.
void RecreateSceneAfterLevel()
{
    // The earlier hook runs first, and it is null when there was none.
    if (g_OtherDidDestroyLevel != nullptr)
        g_OtherDidDestroyLevel();
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->RecreateScene();
}

void (*g_OtherDidLoadLevel)() = nullptr;

/// Once a rendered frame: the cloth scenes' jobs, on the scheduler's workers.
void StepClothScenes()
{
    // Both managers are needed, one for gravity and one for the two time values, so without either
    // the cloths are not stepped this frame.
    PhysicsManager* manager = GetPhysicsManagerPtr();
    TimeManager* time = GetTimeManagerPtr();
    if (manager != nullptr && time != nullptr && IsGameRunning())
        SimulateClothScenes(time->GetDeltaTime(), time->GetFixedTimestep(), manager->GetGravity(), true);
}

/// Every level load starts the cloths' random acceleration over.
void ReseedClothsAfterLevel()
{
    // Chained like the destroy hook: the hook found at install still gets its call, ahead of the
    // reseeding.
    if (g_OtherDidLoadLevel != nullptr)
        g_OtherDidLoadLevel();
    Cloth::ReseedRandomAcceleration();
}
} // namespace

// May be called again without a removal between: the loop hooks, services and factories are simply
// assigned the same values, and the level hooks are guarded below.
void InstallPhysicsPlayerModule()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.PhysicsPreFixedUpdate = &RunManagerStep<&PhysicsManager::ResetInterpolatedPoses>;
    hooks.PhysicsFixedUpdate = &RunManagerStep<&PhysicsManager::FixedUpdate>;
    hooks.PhysicsUpdate = &RunManagerStep<&PhysicsManager::Update>;
    hooks.PhysicsPausedUpdate = &RunManagerStep<&PhysicsManager::SimulateAtZeroTimeScale>;
    hooks.ClothUpdate = &StepClothScenes;
    SetIPhysics(&g_PhysicsModule);
    SetIRaycast(&g_RaycastModule);
    SetCollisionArgumentFactory(&CreateCollision);
    // The time manager is asked at each call, not at install, so the controllers get the current
    // frame's values.
    GetControllerHooks().frameDeltaTime = [] { return GetTimeManager().GetDeltaTime(); };
    GetControllerHooks().inverseFrameTime = [] { return GetTimeManager().GetInvDeltaTime(); };
    InstallControllerHitArgument(true);
    LevelLoadHooks& levels = GetLevelLoadHooks();
    // Without this test a second install would save our own function as the earlier hook, and
    // RecreateSceneAfterLevel would then call itself without end. With it, the second install
    // finds our function in place and leaves the saved pointer as it was.
    if (levels.didDestroyLevel != &RecreateSceneAfterLevel)
    {
        g_OtherDidDestroyLevel = levels.didDestroyLevel;
        levels.didDestroyLevel = &RecreateSceneAfterLevel;
    }
    // The same guard for the load hook, with its own saved pointer; the two hooks are tested
    // separately because either may have been replaced alone.
    if (levels.didLoadLevel != &ReseedClothsAfterLevel)
    {
        g_OtherDidLoadLevel = levels.didLoadLevel;
        levels.didLoadLevel = &ReseedClothsAfterLevel;
    }
}

void RemovePhysicsPlayerModule()
{
    LevelLoadHooks& levels = GetLevelLoadHooks();
    // The saved hook goes back only if ours is still the installed one, so a hook that someone
    // else has put there since is not overwritten. The restore must come before the saved pointer
    // is cleared.
    if (levels.didDestroyLevel == &RecreateSceneAfterLevel)
        levels.didDestroyLevel = g_OtherDidDestroyLevel;
    g_OtherDidDestroyLevel = nullptr;
    if (levels.didLoadLevel == &ReseedClothsAfterLevel)
        levels.didLoadLevel = g_OtherDidLoadLevel;
    g_OtherDidLoadLevel = nullptr;
    SetCollisionArgumentFactory(nullptr);
    // Assigning a fresh ControllerHooks resets the whole table, so the hit argument maker goes
    // along with the two time functions and needs no separate InstallControllerHitArgument(false).
    GetControllerHooks() = ControllerHooks();
    SetIRaycast(nullptr);
    SetIPhysics(nullptr);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    // The loop hooks are set to null, not restored: installing overwrites them without saving what
    // they held.
    hooks.PhysicsPreFixedUpdate = nullptr;
    hooks.PhysicsFixedUpdate = nullptr;
    hooks.PhysicsUpdate = nullptr;
    hooks.PhysicsPausedUpdate = nullptr;
    hooks.ClothUpdate = nullptr;
}
