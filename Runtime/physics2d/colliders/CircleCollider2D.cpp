/*
 * Builds a collider's fixture as one Box2D circle. Changes to radius or centre are stored first
 * and reach Box2D through the base's Recreate, which calls Create. Create maps the centre through
 * the matrix from FindAttachedBody but scales the radius separately, then hands the circle to
 * CreateFixtures. The radius is clamped both when stored and again after scaling.
 */
#include "Runtime/physics2d/colliders/CircleCollider2D.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics2d/colliders/Collider2DShapeDefaults.h"
#include "Runtime/physics2d/world/Physics2DMath.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS(CircleCollider2D)
IMPLEMENT_OBJECT_SERIALIZE(CircleCollider2D)

namespace
{
constexpr float kMinRadius = 1e-4f;
constexpr float kMaxRadius = 1e6f;
} // namespace

CircleCollider2D::CircleCollider2D(MemoryLabel label, ObjectCreationMode mode)
    : Collider2D(label, mode), m_Radius(0.5f), m_Center(0.0f, 0.0f)
{
}

void CircleCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Radius = ClampPhysics2D(m_Radius, kMinRadius, kMaxRadius);
    if (!IsFinitePhysics2D(m_Center))
        m_Center = Vector2f(0.0f, 0.0f);
}

void CircleCollider2D::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Center = Vector2f(0.0f, 0.0f);
}

void CircleCollider2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    AABB bounds;
    Collider2DShapeSources* sources = GetCollider2DShapeSources();
    GameObject* gameObject = GetGameObjectPtr();
    if (sources != nullptr && gameObject != nullptr && sources->GetLocalBounds(*gameObject, bounds))
    {
        // The larger half extent is the radius: extents (2, 1) give 2, which covers the longer
        // side.
        m_Radius = ClampPhysics2D(std::max(bounds.GetExtent().x, bounds.GetExtent().y), kMinRadius, kMaxRadius);
        m_Center = Vector2f(bounds.GetCenter().x, bounds.GetCenter().y);
        return;
    }
    m_Radius = 0.5f;
    m_Center = Vector2f(0.0f, 0.0f);
}

void CircleCollider2D::SetRadius(float radius)
{
    if (radius == m_Radius)
        return;
    m_Radius = ClampPhysics2D(radius, kMinRadius, kMaxRadius);
    // Without fixtures the new radius is only stored; the next Create picks it up.
    if (!GetFixtures().empty())
        Recreate(true, nullptr);
}

void CircleCollider2D::SetCenter(const Vector2f& center)
{
    if (center == m_Center || !IsFinitePhysics2D(center))
        return;
    m_Center = center;
    Recreate(true, nullptr);
}

void CircleCollider2D::Create(const Rigidbody2D* ignore)
{
    if (!IsBuildable())
        return;
    Matrix4x4f matrix;
    b2Body* body = FindAttachedBody(ignore, matrix);
    if (body == nullptr)
        return;
    const Vector2f center = MapShapePoint(matrix, m_Center);
    Transform* transform = GetGameObject().GetTransformPtr();
    // Without a Transform, FindAttachedBody gives the identity matrix, and unit scale matches
    // that.
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1.0f, 1.0f, 1.0f);
    // Absolute values keep a mirrored object's radius positive: radius 0.5 at scale (-3, 2)
    // becomes 1.5.
    const float radius = ClampPhysics2D(m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.y)), kMinRadius, kMaxRadius);
    // Beyond the engine's coordinate range Box2D's solver overflows.
    if (!(std::fabs(center.x) <= kPhysics2DLargeValue) || !(std::fabs(center.y) <= kPhysics2DLargeValue))
    {
        // The negated comparisons above also bring a NaN centre here, since NaN <= x is false.
        SetErrorState(kCollider2DNoShapes);
        return;
    }
    b2CircleShape shape;
    // The centre is already in the body's frame, with scale applied by the matrix.
    shape.m_p.Set(center.x, center.y);
    shape.m_radius = radius;
    b2FixtureDef definition;
    definition.shape = &shape;
    CreateFixtures(definition, *body, nullptr, 0);
}
