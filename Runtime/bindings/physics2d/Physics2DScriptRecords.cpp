/*
 * Converts 2D physics results into managed objects for scripts: raycast hits and collider lists
 * become arrays, and a collision message becomes a Collision2D with its contact points. The array
 * functions share one pattern: the wrappers of the colliders are obtained first, then the elements
 * are stored, either in a new array or in one the caller supplied. CreateCollision2D instead
 * writes through field offsets that GetCollision2DLayout keeps in a function static and checks on
 * each call. The managed classes are reached through the ScriptingManager, and where one is absent
 * the creating functions return null.
 */
#include "Runtime/bindings/physics2d/Physics2DScriptRecords.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/runtime/ScriptingRecordAllocator.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/physics2d/bodies/Rigidbody2D.h"
#include "Runtime/physics2d/colliders/Collider2D.h"
#include "Runtime/physics2d/contacts/CollisionRecord2D.h"

#include <cstring>
#include <vector>

namespace
{
// Null while there is no scripting manager, so callers test the result before they look up a class
// in it.
const CommonScriptingClasses* Common()
{
    const ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

// Room for one ContactPoint2D as the engine lays it out (two vectors, two
// references: 32 bytes on 64-bit runtimes).
constexpr int kMaxContactPoint2DBytes = 64;

// The Collision2D and ContactPoint2D fields, read from the runtime once per
// loaded class (Mono lays classes out in its own order).
struct Collision2DLayout
{
    // The two classes are the cache key: GetCollision2DLayout compares them with the current
    // common classes and reads the fields again when either differs.
    MonoClass* collisionClass = nullptr;
    MonoClass* contactClass = nullptr;
    MonoClassField* rigidbody = nullptr;
    MonoClassField* collider = nullptr;
    MonoClassField* contacts = nullptr;
    MonoClassField* relativeVelocity = nullptr;
    // The collision's fields as offsets into the object: written directly,
    // as the runtime's field setter would look each field's type up per call.
    int rigidbodyOffset = -1;
    int colliderOffset = -1;
    int contactsOffset = -1;
    int relativeVelocityOffset = -1;
    // Bytes from one array element to the next. CreateCollision2D uses it both to step through its
    // local buffer and to address the managed array; the contact offsets below count from the
    // start of an element.
    int contactSize = 0;
    int contactPoint = -1;
    int contactNormal = -1;
    int contactCollider = -1;
    int contactOtherCollider = -1;
    ScriptingRecordAllocator allocator;
    bool allocatorBound = false;

    // Tests the four field pointers rather than the collision offsets, since those offsets are
    // filled in exactly when all four fields were found. The upper bound on contactSize keeps two
    // elements inside CreateCollision2D's buffer of 2 * 64 = 128 bytes: at 32 bytes each they
    // occupy bytes 0 to 31 and 32 to 63.
    bool IsComplete() const
    {
        return rigidbody != nullptr && collider != nullptr && contacts != nullptr && relativeVelocity != nullptr &&
               contactPoint >= 0 && contactNormal >= 0 && contactCollider >= 0 && contactOtherCollider >= 0 &&
               contactSize > 0 && contactSize <= kMaxContactPoint2DBytes && allocatorBound;
    }
};

// Only the class comparison decides whether fields are looked up again, so a layout with a missing
// field keeps yielding null until a different class is loaded.
const Collision2DLayout* GetCollision2DLayout()
{
    static Collision2DLayout layout;
    const CommonScriptingClasses* common = Common();
    if (common == nullptr || common->collision2D == nullptr || common->contactPoint2D == nullptr)
        return nullptr;
    if (layout.collisionClass != common->collision2D || layout.contactClass != common->contactPoint2D)
    {
        // Starting from a fresh value puts the collision offsets back to -1 and drops the old
        // allocator binding, so nothing of the previous classes survives if a lookup below finds
        // no field.
        layout = Collision2DLayout();
        layout.collisionClass = common->collision2D;
        layout.contactClass = common->contactPoint2D;
        layout.rigidbody = mono_class_get_field_from_name(layout.collisionClass, "m_Rigidbody");
        layout.collider = mono_class_get_field_from_name(layout.collisionClass, "m_Collider");
        layout.contacts = mono_class_get_field_from_name(layout.collisionClass, "m_Contacts");
        layout.relativeVelocity = mono_class_get_field_from_name(layout.collisionClass, "m_RelativeVelocity");
        if (layout.rigidbody != nullptr && layout.collider != nullptr && layout.contacts != nullptr &&
            layout.relativeVelocity != nullptr)
        {
            // mono_field_get_offset counts from the start of the object, header included, so these
            // numbers can be added to the MonoObject pointer as it is.
            layout.rigidbodyOffset = static_cast<int>(mono_field_get_offset(layout.rigidbody));
            layout.colliderOffset = static_cast<int>(mono_field_get_offset(layout.collider));
            layout.contactsOffset = static_cast<int>(mono_field_get_offset(layout.contacts));
            layout.relativeVelocityOffset = static_cast<int>(mono_field_get_offset(layout.relativeVelocity));
        }
        std::uint32_t alignment = 0;
        // The size is that of the unboxed struct, as it lies in an array; the alignment reported
        // with it is not used.
        layout.contactSize = mono_class_value_size(layout.contactClass, &alignment);
        layout.contactPoint = GetValueFieldOffset(layout.contactClass, "m_Point");
        layout.contactNormal = GetValueFieldOffset(layout.contactClass, "m_Normal");
        layout.contactCollider = GetValueFieldOffset(layout.contactClass, "m_Collider");
        layout.contactOtherCollider = GetValueFieldOffset(layout.contactClass, "m_OtherCollider");
    }
    // Every call: the domain may have been reloaded with the same classes' addresses.
    layout.allocatorBound = layout.allocator.Bind(layout.collisionClass, layout.contactClass);
    return layout.IsComplete() ? &layout : nullptr;
}
} // namespace

// Both records must begin with the same value fields in the same order, as the words are copied
// blindly. The reference is stored separately because a plain copy would not tell the garbage
// collector about it.
void StoreRaycastHit2D(ScriptingRaycastHit2D& record, const RaycastHit2D& hit, MonoObject* colliderWrapper)
{
    std::memcpy(record.values, &hit, kRaycastHit2DValueBytes);
    StoreScriptingReference(&record.collider, colliderWrapper);
}

MonoArray* CreateRaycastHit2DArray(const dynamic_array<RaycastHit2D>& hits)
{
    const CommonScriptingClasses* common = Common();
    if (common == nullptr || common->raycastHit2D == nullptr)
        return nullptr;
    // Every wrapper first: making one may allocate, and wrappers stay where
    // they are (their objects pin them); the new array is filled with no
    // allocation between. The list is the thread's scratch: a script's cast
    // every frame takes no heap call.
    dynamic_array<MonoObject*> wrappers(kMemTempAlloc);
    wrappers.reserve(hits.size());
    for (const RaycastHit2D& hit : hits)
        wrappers.push_back(ObjectToScriptingObject(hit.collider));
    MonoArray* array = CreateScriptingArray(common->raycastHit2D, hits.size());
    for (size_t i = 0; i < hits.size(); ++i)
        StoreRaycastHit2D(GetScriptingArrayElement<ScriptingRaycastHit2D>(array, i), hits[i], wrappers[i]);
    return array;
}

// The smaller of count and the array's length wins: 20 hits into an array of 12 write 12 and
// return 12, while 3 hits into the same array leave elements 3 to 11 as they were.
int FillRaycastHit2DArray(MonoArray* array, const RaycastHit2D* hits, int count)
{
    const int written = std::min(count, static_cast<int>(GetScriptingArraySize(array)));
    MonoObject* wrappers[16];
    std::vector<MonoObject*> more;
    // Up to 16 wrappers are held on the stack; the vector allocates only for a longer result.
    MonoObject** held = wrappers;
    if (written > 16)
    {
        more.resize(static_cast<size_t>(written));
        held = more.data();
    }
    for (int i = 0; i < written; ++i)
        held[i] = ObjectToScriptingObject(hits[i].collider);
    for (int i = 0; i < written; ++i)
        StoreRaycastHit2D(GetScriptingArrayElement<ScriptingRaycastHit2D>(array, i), hits[i], held[i]);
    return written;
}

MonoArray* CreateCollider2DArray(const dynamic_array<Collider2D*>& colliders)
{
    const ScriptingManager* manager = GetScriptingManagerPtr();
    // The element type is the base class, so one array can hold wrappers of box, circle, edge and
    // polygon colliders together.
    MonoClass* klass = manager != nullptr ? manager->ClassIDToScriptingClass(ClassID(Collider2D)) : nullptr;
    if (klass == nullptr)
        return nullptr;
    std::vector<MonoObject*> wrappers;
    wrappers.reserve(colliders.size());
    for (Collider2D* collider : colliders)
        wrappers.push_back(ObjectToScriptingObject(collider));
    MonoArray* array = CreateScriptingArray(klass, colliders.size());
    for (size_t i = 0; i < wrappers.size(); ++i)
        SetScriptingArrayElementObject(array, i, wrappers[i]);
    return array;
}

// Elements past the returned number keep their former contents, so the script must go by the
// return value and not by the array's length.
int FillCollider2DArray(MonoArray* array, const dynamic_array<Collider2D*>& colliders)
{
    const size_t written = std::min(colliders.size(), static_cast<size_t>(GetScriptingArraySize(array)));
    std::vector<MonoObject*> wrappers;
    wrappers.reserve(written);
    for (size_t i = 0; i < written; ++i)
        wrappers.push_back(ObjectToScriptingObject(colliders[i]));
    for (size_t i = 0; i < written; ++i)
        SetScriptingArrayElementObject(array, i, wrappers[i]);
    return static_cast<int>(written);
}

// Builds the object from the receiver's point of view: the same record gives mirrored results
// depending on its towardA flag.
MonoObject* CreateCollision2D(const MessageData& data)
{
    const Collision2DLayout* layout = GetCollision2DLayout();
    const CollisionRecord2D* record = data.GetPointer<CollisionRecord2D>();
    if (layout == nullptr || record == nullptr)
        return nullptr;
    // The receiver is on side A: it sees B as the other party, and the normal
    // and velocity from B's side.
    const bool towardA = record->towardA;
    MonoObject* rigidbody = ObjectToScriptingObject(towardA ? record->rigidbodyB : record->rigidbodyA);
    MonoObject* collider = ObjectToScriptingObject(towardA ? record->colliderB : record->colliderA);
    // The receiver's own collider. It appears only in the contact points; the Collision2D itself
    // names the other party's collider.
    MonoObject* otherCollider = ObjectToScriptingObject(towardA ? record->colliderA : record->colliderB);
    // A recorded normal of (0, 1) reaches a receiver on side A as (0, -1) and one on side B
    // unchanged; the relative velocity turns with it.
    const float sign = towardA ? -1.0f : 1.0f;
    const Vector2f normal = record->normal * sign;
    const Vector2f relativeVelocity = record->relativeVelocity * sign;
    // Limited to the two elements the buffer below has room for: a count of 3 becomes 2, and a
    // negative one becomes 0.
    const int pointCount = std::max(0, std::min(record->pointCount, 2));

    // The points are laid out here and copied in through one barrier.
    alignas(8) unsigned char points[2 * kMaxContactPoint2DBytes] = {};
    for (int i = 0; i < pointCount; ++i)
    {
        unsigned char* element = points + i * layout->contactSize;
        std::memcpy(element + layout->contactPoint, &record->points[i], sizeof(Vector2f));
        std::memcpy(element + layout->contactNormal, &normal, sizeof(Vector2f));
        std::memcpy(element + layout->contactCollider, &collider, sizeof(MonoObject*));
        std::memcpy(element + layout->contactOtherCollider, &otherCollider, sizeof(MonoObject*));
    }
    // Two allocations follow each other. The array needs no handle across the
    // second: the collector scans this thread's stack and registers
    // conservatively (the runtime's preemptive suspension), so a reference
    // held here keeps the array alive and where it is.
    MonoArray* array = layout->allocator.NewArray(static_cast<uintptr_t>(pointCount));
    MonoObject* collision = layout->allocator.NewObject();
    if (collision == nullptr || array == nullptr)
        return nullptr;
    // With no points the contacts field still gets an array, of length 0, but there is no element
    // 0 whose address could be taken.
    if (pointCount > 0)
        StoreScriptingValues(GetScriptingArrayElementAddress(array, 0, layout->contactSize), points, pointCount,
                             layout->contactClass);
    unsigned char* fields = reinterpret_cast<unsigned char*>(collision);
    StoreScriptingReference(fields + layout->rigidbodyOffset, rigidbody);
    StoreScriptingReference(fields + layout->colliderOffset, collider);
    StoreScriptingReference(fields + layout->contactsOffset, reinterpret_cast<MonoObject*>(array));
    // Two floats and no reference, so a plain copy without the write barrier is enough.
    std::memcpy(fields + layout->relativeVelocityOffset, &relativeVelocity, sizeof(Vector2f));
    return collision;
}

// A value of -1 marks a class that could not be reached; the two classes are examined
// independently, so one may be filled in without the other.
Physics2DRecordLayout GetPhysics2DRecordLayout()
{
    Physics2DRecordLayout result{-1, -1, -1};
    const CommonScriptingClasses* common = Common();
    if (common == nullptr)
        return result;
    std::uint32_t alignment = 0;
    if (common->raycastHit2D != nullptr)
    {
        result.raycastHit2DSize = mono_class_value_size(common->raycastHit2D, &alignment);
        result.raycastHit2DColliderOffset = GetValueFieldOffset(common->raycastHit2D, "m_Collider");
    }
    if (common->contactPoint2D != nullptr)
        result.contactPoint2DSize = mono_class_value_size(common->contactPoint2D, &alignment);
    return result;
}
