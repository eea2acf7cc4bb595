#pragma once
// One record per pair of colliders that touch, kept from step to step, and
// the data of the collision messages: the script bridge turns it into the
// managed Collision2D of each receiving method. It holds engine pointers
// only.

#include "Runtime/core/math/Vector2f.h"

#include <cstdint>

class Collider2D;
class Rigidbody2D;

enum ContactState2D : std::int32_t
{
    /// Dropped silently at the next dispatch.
    kContactDead = 0,
    /// Enter pending.
    kContactEntered = 1,
    /// Exit pending.
    kContactExited = 2,
    kContactStaying = 3,
    /// One of the colliders is rebuilding its fixtures; the pair keeps its Enter state.
    kContactRecreating = 4,
};

struct CollisionRecord2D
{
    Rigidbody2D* rigidbodyA;
    Rigidbody2D* rigidbodyB;
    Collider2D* colliderA;
    Collider2D* colliderB;
    std::int32_t pointCount;
    /// Box2D contacts of the pair touching now (several fixtures or chain children).
    std::int32_t contactCount;
    /// From A to B.
    Vector2f normal;
    Vector2f points[2];
    float separations[2];
    /// B's material point minus A's at points[0].
    Vector2f relativeVelocity;
    std::int32_t state;
    /// Set only while the message is delivered: true for side A's receivers.
    bool towardA;
    bool isTrigger;
    /// An Enter has been queued.
    bool entered;
};
