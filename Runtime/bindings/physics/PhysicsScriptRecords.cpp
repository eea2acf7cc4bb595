#include "Runtime/bindings/physics/PhysicsScriptRecords.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/physics/colliders/Collider.h"

#include <cstring>
#include <vector>

namespace
{
MonoClass* RaycastHitClass()
{
    const ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->GetCommonClasses().raycastHit : nullptr;
}

// The RaycastHit fields, read from the runtime once per loaded class.
struct RaycastHitLayout
{
    MonoClass* klass = nullptr;
    int size = 0;
    int point = -1;
    int normal = -1;
    int faceID = -1;
    int distance = -1;
    int uv = -1;
    int collider = -1;

    bool IsComplete() const
    {
        return point >= 0 && normal >= 0 && faceID >= 0 && distance >= 0 && uv >= 0 && collider >= 0;
    }
};

const RaycastHitLayout* GetRaycastHitLayout()
{
    static RaycastHitLayout layout;
    MonoClass* klass = RaycastHitClass();
    if (klass == nullptr)
        return nullptr;
    if (layout.klass != klass)
    {
        layout = RaycastHitLayout();
        layout.klass = klass;
        std::uint32_t alignment = 0;
        layout.size = mono_class_value_size(klass, &alignment);
        layout.point = GetValueFieldOffset(klass, "m_Point");
        layout.normal = GetValueFieldOffset(klass, "m_Normal");
        layout.faceID = GetValueFieldOffset(klass, "m_FaceID");
        layout.distance = GetValueFieldOffset(klass, "m_Distance");
        layout.uv = GetValueFieldOffset(klass, "m_UV");
        layout.collider = GetValueFieldOffset(klass, "m_Collider");
    }
    return layout.IsComplete() ? &layout : nullptr;
}

MonoObject* WrapperOf(Collider* collider)
{
    return collider != nullptr ? ObjectToScriptingObject(collider) : nullptr;
}

void StoreWithLayout(const RaycastHitLayout& layout, unsigned char* record, const RaycastHit& hit, MonoObject* wrapper)
{
    std::memcpy(record + layout.point, &hit.point, sizeof(hit.point));
    std::memcpy(record + layout.normal, &hit.normal, sizeof(hit.normal));
    std::memcpy(record + layout.faceID, &hit.faceID, sizeof(hit.faceID));
    std::memcpy(record + layout.distance, &hit.distance, sizeof(hit.distance));
    std::memcpy(record + layout.uv, &hit.uv, sizeof(hit.uv));
    StoreScriptingReference(record + layout.collider, wrapper);
}
} // namespace

bool StoreRaycastHit(void* record, const RaycastHit& hit, MonoObject* colliderWrapper)
{
    const RaycastHitLayout* layout = GetRaycastHitLayout();
    if (layout == nullptr || record == nullptr)
        return false;
    StoreWithLayout(*layout, static_cast<unsigned char*>(record), hit, colliderWrapper);
    return true;
}

void ClearRaycastHitCollider(void* record)
{
    const RaycastHitLayout* layout = GetRaycastHitLayout();
    if (layout != nullptr && record != nullptr)
        StoreScriptingReference(static_cast<unsigned char*>(record) + layout->collider, nullptr);
}

MonoArray* CreateRaycastHitArray(const dynamic_array<RaycastHit>& hits)
{
    const RaycastHitLayout* layout = GetRaycastHitLayout();
    if (layout == nullptr)
        return nullptr;
    // Every wrapper first: making one may allocate, and wrappers stay where
    // they are (their objects pin them); the new array is filled with no
    // allocation between.
    std::vector<MonoObject*> wrappers;
    wrappers.reserve(hits.size());
    for (const RaycastHit& hit : hits)
        wrappers.push_back(WrapperOf(hit.collider));
    MonoArray* array = CreateScriptingArray(layout->klass, hits.size());
    for (size_t i = 0; i < hits.size(); ++i)
    {
        unsigned char* element = static_cast<unsigned char*>(GetScriptingArrayElementAddress(array, i, layout->size));
        StoreWithLayout(*layout, element, hits[i], wrappers[i]);
    }
    return array;
}

PhysicsRecordLayout GetPhysicsRecordLayout()
{
    const RaycastHitLayout* layout = GetRaycastHitLayout();
    if (layout == nullptr)
        return PhysicsRecordLayout{-1, -1};
    return PhysicsRecordLayout{layout->size, layout->collider};
}
