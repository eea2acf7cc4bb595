#include "Runtime/physics/controller/ControllerManager.h"

#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/physics/colliders/Collider.h"
#include "Runtime/physics/controller/CharacterController.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"

#include "PhysicsKit/PhysicsKit.h"

#include <cstdlib>

namespace
{
// The controllers' memory comes straight from the C library, not through the
// engine's labelled allocator.
class ControllerAllocator : public NxUserAllocator
{
public:
    void* mallocDEBUG(size_t size, const char*, int) override { return malloc(size); }
    void* mallocDEBUG(size_t size, const char*, int, const char*, int) override { return malloc(size); }
    void* malloc(size_t size) override { return std::malloc(size); }
    void* malloc(size_t size, int) override { return std::malloc(size); }
    void* realloc(void* memory, size_t size) override { return std::realloc(memory, size); }
    void free(void* memory) override { std::free(memory); }
};

class ControllerHitReport : public NxUserControllerHitReport
{
public:
    NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override
    {
        auto* controller = hit.controller != nullptr ? static_cast<CharacterController*>(hit.controller->getUserData())
                                                     : nullptr;
        GameObject* gameObject = controller != nullptr ? controller->GetGameObjectPtr() : nullptr;
        if (gameObject == nullptr || hit.shape == nullptr || !gameObject->HandlesMessage(kOnControllerColliderHit))
            return NX_ACTION_NONE;
        ControllerHitRecord record;
        record.controller = controller;
        record.collider = ColliderOfShape(*hit.shape);
        record.point = Vector3f(static_cast<float>(hit.worldPos.x), static_cast<float>(hit.worldPos.y),
                                static_cast<float>(hit.worldPos.z));
        record.normal = ToVector3f(hit.worldNormal);
        record.moveDirection = ToVector3f(hit.dir);
        record.moveLength = hit.length;
        records.push_back(record);
        return NX_ACTION_NONE;
    }
    NxControllerAction onControllerHit(const NxControllersHit&) override { return NX_ACTION_NONE; }

    std::vector<ControllerHitRecord> records;
};

ControllerAllocator* g_Allocator = nullptr;
NxControllerManager* g_Manager = nullptr;
ControllerHitReport g_HitReport;
ControllerHooks g_Hooks;
} // namespace

ControllerHooks& GetControllerHooks()
{
    return g_Hooks;
}

float ControllerFrameDeltaTime()
{
    return g_Hooks.frameDeltaTime != nullptr ? g_Hooks.frameDeltaTime() : GetGameClock().GetFixedDeltaTime();
}

float ControllerInverseFrameTime()
{
    if (g_Hooks.inverseFrameTime != nullptr)
        return g_Hooks.inverseFrameTime();
    const float delta = ControllerFrameDeltaTime();
    return delta > 0.0f ? 1.0f / delta : 0.0f;
}

void InitializeControllerManager()
{
    if (g_Manager != nullptr)
        return;
    g_Allocator = new ControllerAllocator();
    g_Manager = NxCreateControllerManager(g_Allocator);
}

void CleanupControllerManager()
{
    if (g_Manager != nullptr)
        NxReleaseControllerManager(g_Manager);
    g_Manager = nullptr;
    delete g_Allocator;
    g_Allocator = nullptr;
    g_HitReport.records.clear();
}

NxControllerManager* GetControllerManager()
{
    return g_Manager;
}

NxUserControllerHitReport& GetControllerHitReport()
{
    return g_HitReport;
}

std::vector<ControllerHitRecord> TakeControllerHits()
{
    std::vector<ControllerHitRecord> taken;
    taken.swap(g_HitReport.records);
    return taken;
}
