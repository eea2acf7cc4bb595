#pragma once
// What the kit's reports tell during a step, kept until the step's messages
// go out. A contact record is one actor pair's report: the message goes to
// side A and then to side B, and the script side builds each side's
// Collision from it (the side byte says which).

#include "Runtime/core/math/Vector3f.h"

#include <cstdint>
#include <vector>

class Collider;
class Rigidbody;

struct TriggerRecord
{
    /// 1 the other shape entered, 2 it left, anything else (4) it stays.
    std::uint32_t status;
    Collider* trigger;
    Collider* other;
};

struct ContactPointRecord
{
    Vector3f point;
    /// From side B toward side A.
    Vector3f normal;
    /// Of the point's shape pair, each null when the shape is gone.
    Collider* colliderA;
    Collider* colliderB;
};

struct ContactRecord
{
    /// 2 start of touch, 4 end of touch, 8 touch goes on (several may be set).
    std::uint32_t events = 0;
    /// 0 while the message goes to side A, 1 while it goes to side B.
    std::uint8_t side = 0;
    /// Null for a static collider's side.
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
    /// The colliders of the first touching shape pair; a record without
    /// points names each actor's first shape.
    Collider* colliderA = nullptr;
    Collider* colliderB = nullptr;
    /// On side A, from side B.
    Vector3f normalForce;
    Vector3f frictionForce;
    /// A's velocity minus B's as the pair met (a static side's is 0).
    Vector3f relativeVelocity;
    std::vector<ContactPointRecord> points;
};
