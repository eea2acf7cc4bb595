#include "Runtime/bindings/physics/PhysicsScriptRecords.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/runtime/ScriptingRecordAllocator.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/physics/bodies/Rigidbody.h"
#include "Runtime/physics/colliders/Collider.h"
#include "Runtime/physics/contacts/ContactRecord.h"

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

// The Collision and ContactPoint fields, read from the runtime once per loaded class.
struct CollisionLayout
{
    MonoClass* collisionClass = nullptr;
    MonoClass* contactClass = nullptr;
    // Offsets from the object's start (header included).
    int relativeVelocity = -1;
    int rigidbody = -1;
    int collider = -1;
    int contacts = -1;
    int contactSize = 0;
    int contactPoint = -1;
    int contactNormal = -1;
    int contactThisCollider = -1;
    int contactOtherCollider = -1;
    ScriptingRecordAllocator allocator;
    bool allocatorBound = false;

    bool IsComplete() const
    {
        return relativeVelocity >= 0 && rigidbody >= 0 && collider >= 0 && contacts >= 0 &&
               contactPoint >= 0 && contactNormal >= 0 && contactThisCollider >= 0 && contactOtherCollider >= 0 &&
               allocatorBound;
    }
};

const CollisionLayout* GetCollisionLayout()
{
    static CollisionLayout layout;
    const ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr)
        return nullptr;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    if (common.collision == nullptr || common.contactPoint == nullptr)
        return nullptr;
    if (layout.collisionClass != common.collision || layout.contactClass != common.contactPoint)
    {
        layout = CollisionLayout();
        layout.collisionClass = common.collision;
        layout.contactClass = common.contactPoint;
        layout.relativeVelocity = GetValueFieldOffset(layout.collisionClass, "m_RelativeVelocity");
        layout.rigidbody = GetValueFieldOffset(layout.collisionClass, "m_Rigidbody");
        layout.collider = GetValueFieldOffset(layout.collisionClass, "m_Collider");
        layout.contacts = GetValueFieldOffset(layout.collisionClass, "m_Contacts");
        std::uint32_t alignment = 0;
        layout.contactSize = mono_class_value_size(layout.contactClass, &alignment);
        layout.contactPoint = GetValueFieldOffset(layout.contactClass, "m_Point");
        layout.contactNormal = GetValueFieldOffset(layout.contactClass, "m_Normal");
        layout.contactThisCollider = GetValueFieldOffset(layout.contactClass, "m_ThisCollider");
        layout.contactOtherCollider = GetValueFieldOffset(layout.contactClass, "m_OtherCollider");
    }
    // Every call: the domain may have been reloaded with the same classes' addresses.
    layout.allocatorBound = layout.allocator.Bind(layout.collisionClass, layout.contactClass);
    return layout.IsComplete() ? &layout : nullptr;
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
        wrappers.push_back(ObjectToScriptingObject(hit.collider));
    MonoArray* array = CreateScriptingArray(layout->klass, hits.size());
    for (size_t i = 0; i < hits.size(); ++i)
    {
        unsigned char* element = static_cast<unsigned char*>(GetScriptingArrayElementAddress(array, i, layout->size));
        StoreWithLayout(*layout, element, hits[i], wrappers[i]);
    }
    return array;
}

MonoArray* CreateColliderArray(const dynamic_array<Collider*>& colliders)
{
    const ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->ClassIDToScriptingClass(ClassID(Collider)) : nullptr;
    if (klass == nullptr)
        return nullptr;
    std::vector<MonoObject*> wrappers;
    wrappers.reserve(colliders.size());
    for (Collider* collider : colliders)
        wrappers.push_back(ObjectToScriptingObject(collider));
    MonoArray* array = CreateScriptingArray(klass, colliders.size());
    for (size_t i = 0; i < wrappers.size(); ++i)
        SetScriptingArrayElementObject(array, i, wrappers[i]);
    return array;
}

MonoObject* CreateCollision(const MessageData& data)
{
    const CollisionLayout* layout = GetCollisionLayout();
    const ContactRecord* record = data.GetPointer<ContactRecord>();
    if (layout == nullptr || record == nullptr)
        return nullptr;
    // Toward side A the other party is B, and the normal and velocity are
    // seen from B's side; toward side B the other way round.
    const bool towardA = record->side == 0;
    const float sign = towardA ? -1.0f : 1.0f;
    const Vector3f relativeVelocity = record->relativeVelocity * sign;
    // Every wrapper before the arrays: making one may allocate, and wrappers
    // stay where they are (their objects pin them).
    MonoObject* rigidbody = ObjectToScriptingObject(towardA ? record->bodyB : record->bodyA);
    MonoObject* collider = ObjectToScriptingObject(towardA ? record->colliderB : record->colliderA);
    // The points are laid out here first and copied in through one barrier.
    // Kept between messages so that a delivery allocates no native memory;
    // messages are delivered on the main thread, one at a time.
    static std::vector<unsigned char> points;
    const size_t count = record->points.size();
    const size_t size = static_cast<size_t>(layout->contactSize);
    points.assign(count * size, 0);
    // Points of one pair mostly name the same two colliders: each wrapper is
    // looked up once per run of equal colliders.
    Collider* lastMine = nullptr;
    Collider* lastTheirs = nullptr;
    MonoObject* lastMineWrapper = nullptr;
    MonoObject* lastTheirsWrapper = nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        const ContactPointRecord& point = record->points[i];
        Collider* own = towardA ? point.colliderA : point.colliderB;
        Collider* other = towardA ? point.colliderB : point.colliderA;
        if (own != lastMine || lastMineWrapper == nullptr)
        {
            lastMine = own;
            lastMineWrapper = ObjectToScriptingObject(own);
        }
        if (other != lastTheirs || lastTheirsWrapper == nullptr)
        {
            lastTheirs = other;
            lastTheirsWrapper = ObjectToScriptingObject(other);
        }
        unsigned char* element = points.data() + i * size;
        const Vector3f normal = towardA ? point.normal : -point.normal;
        std::memcpy(element + layout->contactPoint, &point.point, sizeof(Vector3f));
        std::memcpy(element + layout->contactNormal, &normal, sizeof(Vector3f));
        std::memcpy(element + layout->contactThisCollider, &lastMineWrapper, sizeof(MonoObject*));
        std::memcpy(element + layout->contactOtherCollider, &lastTheirsWrapper, sizeof(MonoObject*));
    }
    // Two allocations follow each other. The array needs no handle across the
    // second: the collector scans this thread's stack and registers
    // conservatively (the runtime's preemptive suspension), so a reference
    // held here keeps the array alive and where it is.
    MonoArray* array = layout->allocator.NewArray(count);
    MonoObject* collision = layout->allocator.NewObject();
    if (collision == nullptr || array == nullptr)
        return nullptr;
    if (count > 0)
        StoreScriptingValues(GetScriptingArrayElementAddress(array, 0, layout->contactSize), points.data(),
                             static_cast<int>(count), layout->contactClass);
    unsigned char* fields = reinterpret_cast<unsigned char*>(collision);
    StoreScriptingReference(fields + layout->rigidbody, rigidbody);
    StoreScriptingReference(fields + layout->collider, collider);
    StoreScriptingReference(fields + layout->contacts, reinterpret_cast<MonoObject*>(array));
    std::memcpy(fields + layout->relativeVelocity, &relativeVelocity, sizeof(relativeVelocity));
    return collision;
}

PhysicsRecordLayout GetPhysicsRecordLayout()
{
    PhysicsRecordLayout result{-1, -1, -1};
    if (const RaycastHitLayout* layout = GetRaycastHitLayout())
    {
        result.raycastHitSize = layout->size;
        result.raycastHitColliderOffset = layout->collider;
    }
    if (const CollisionLayout* layout = GetCollisionLayout())
        result.contactPointSize = layout->contactSize;
    return result;
}
