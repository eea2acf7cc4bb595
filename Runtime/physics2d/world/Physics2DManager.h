#pragma once
// The object that drives the 2D world: it files every rigid body that has a
// Box2D body in 64 buckets by Transform depth (parents before children),
// steps the world once per granted fixed step, writes the awake bodies'
// poses back to their Transforms, delivers the step's collision messages,
// interpolates or extrapolates the poses of bodies that ask for it once per
// frame, answers the 2D queries and keeps the ignored collider pairs.
//
// The player reaches it through its 2D physics module interface, which the
// module's registration fills with this manager's two steps.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/physics2d/queries/RaycastHit2D.h"
#include "Runtime/physics2d/world/IgnoredColliderPairs2D.h"
#include "Runtime/physics2d/world/Physics2DListNode.h"

class Collider2D;
class Rigidbody2D;
struct Interpolation2D;

class Physics2DManager
{
public:
    static constexpr int kDepthBucketCount = 64;

    Physics2DManager();
    virtual ~Physics2DManager();
    Physics2DManager(const Physics2DManager&) = delete;
    Physics2DManager& operator=(const Physics2DManager&) = delete;

    /// One world step, the write-back and the message dispatch.
    virtual void FixedUpdate();
    /// The interpolated and extrapolated poses, once per frame after the fixed steps.
    virtual void Update();

    /// Files the body by its Transform depth (63 and deeper in the last bucket).
    void AddRigidbody(Rigidbody2D& body);
    void RemoveRigidbody(Rigidbody2D& body);
    /// Switches "OnTransformChanged" of every collider class on or off.
    void SetTransformMessagesEnabled(bool enabled);
    bool GetTransformMessagesEnabled() const { return m_TransformMessagesEnabled; }

    // Ignored pairs.
    void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore);
    bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b) const;
    void RemoveIgnoredPairs(Collider2D& collider);
    /// For the contact filter; both are non-null.
    bool IsIgnoredPair(const Collider2D& a, const Collider2D& b) const { return m_IgnoredPairs.Contains(a, b); }

    // Contacts, forwarded to the world's listener.
    void InvalidateColliderContacts(Collider2D& collider, int state);
    void RemoveColliderContacts(Collider2D& collider);
    void RemoveRigidbodyContacts(Rigidbody2D& body);

    // Queries. The buffer forms write at most capacity hits and return how
    // many; the list forms fill an empty list and return its size.
    int Linecast(const Vector2f& start, const Vector2f& end, int layerMask, float minDepth, float maxDepth,
                 RaycastHit2D* hits, int capacity);
    int LinecastAll(const Vector2f& start, const Vector2f& end, int layerMask, float minDepth, float maxDepth,
                    dynamic_array<RaycastHit2D>& hits);
    int Raycast(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask, float minDepth,
                float maxDepth, RaycastHit2D* hits, int capacity);
    int RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance, int layerMask, float minDepth,
                   float maxDepth, dynamic_array<RaycastHit2D>& hits);
    int CircleCast(const Vector2f& origin, float radius, const Vector2f& direction, float distance, int layerMask,
                   float minDepth, float maxDepth, RaycastHit2D* hits, int capacity);
    int CircleCastAll(const Vector2f& origin, float radius, const Vector2f& direction, float distance, int layerMask,
                      float minDepth, float maxDepth, dynamic_array<RaycastHit2D>& hits);
    int BoxCast(const Vector2f& origin, const Vector2f& size, float angle, const Vector2f& direction, float distance,
                int layerMask, float minDepth, float maxDepth, RaycastHit2D* hits, int capacity);
    int BoxCastAll(const Vector2f& origin, const Vector2f& size, float angle, const Vector2f& direction,
                   float distance, int layerMask, float minDepth, float maxDepth, dynamic_array<RaycastHit2D>& hits);
    int GetRayIntersection(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask,
                           RaycastHit2D* hits, int capacity);
    int GetRayIntersectionAll(const Vector3f& origin, const Vector3f& direction, float distance, int layerMask,
                              dynamic_array<RaycastHit2D>& hits);
    Collider2D* OverlapPoint(const Vector2f& point, int layerMask, float minDepth, float maxDepth);
    int OverlapPointAll(const Vector2f& point, int layerMask, float minDepth, float maxDepth,
                        dynamic_array<Collider2D*>& colliders);
    Collider2D* OverlapCircle(const Vector2f& center, float radius, int layerMask, float minDepth, float maxDepth);
    int OverlapCircleAll(const Vector2f& center, float radius, int layerMask, float minDepth, float maxDepth,
                         dynamic_array<Collider2D*>& colliders);
    Collider2D* OverlapArea(const Vector2f& pointA, const Vector2f& pointB, int layerMask, float minDepth,
                            float maxDepth);
    int OverlapAreaAll(const Vector2f& pointA, const Vector2f& pointB, int layerMask, float minDepth, float maxDepth,
                       dynamic_array<Collider2D*>& colliders);

    /// Bodies whose Transform the write-back rebuilt nothing for: counts the
    /// fixtures colliders built while the manager wrote poses (should stay 0).
    int GetFixturesBuiltDuringWriteBack() const { return m_FixturesBuiltDuringWriteBack; }
    /// Called by colliders whenever they build fixtures.
    void NoteFixturesBuilt();

    /// For tests: the bucket a body is filed in, -1 when it is not filed.
    int FindBucketOf(const Rigidbody2D& body) const;
    /// For tests: the number of records in the interpolation list.
    int GetInterpolatedBodyCount() const;

private:
    void RecordPreviousPoses();
    void WriteBackBodies();
    void RebuildInterpolationList();

    IgnoredColliderPairs2D m_IgnoredPairs;
    Physics2DListNode<Rigidbody2D> m_DepthBuckets[kDepthBucketCount];
    Physics2DListNode<Interpolation2D> m_InterpolatedBodies;
    dynamic_array<int> m_ColliderClassIDs;
    bool m_TransformMessagesEnabled = true;
    bool m_InterpolationListDirty = true;
    bool m_WritingBack = false;
    int m_FixturesBuiltDuringWriteBack = 0;
};
