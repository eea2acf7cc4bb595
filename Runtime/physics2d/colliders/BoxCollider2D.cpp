/*
 * Builds a collider's fixture as one four-cornered Box2D polygon. SetSize and SetCenter store a
 * value and call the base's Recreate, which removes the old fixture and calls Create. Create gets
 * a body and matrix from FindAttachedBody, maps the corners into that body's frame and passes the
 * polygon to CreateFixtures. The reset and consistency methods write the fields without a rebuild
 * of their own.
 */
#include "Runtime/physics2d/colliders/BoxCollider2D.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics2d/colliders/Collider2DShapeDefaults.h"
#include "Runtime/physics2d/colliders/PolygonShapeValidity.h"
#include "Runtime/physics2d/world/Physics2DMath.h"

#include <box2d/box2d.h>

IMPLEMENT_CLASS(BoxCollider2D)
IMPLEMENT_OBJECT_SERIALIZE(BoxCollider2D)

namespace
{
constexpr float kMinSize = 1e-4f;
} // namespace

BoxCollider2D::BoxCollider2D(MemoryLabel label, ObjectCreationMode mode)
    : Collider2D(label, mode), m_Size(0.0f, 0.0f), m_Center(0.0f, 0.0f)
{
}

void BoxCollider2D::CheckConsistency()
{
    Super::CheckConsistency();
    // The finite test comes first because std::max(NaN, kMinSize) returns NaN. A finite size of
    // (-2, 3) becomes (1e-4, 3): negative sizes are not mirrored.
    if (!IsFinitePhysics2D(m_Size))
        m_Size = Vector2f(1.0f, 1.0f);
    else
        m_Size = Vector2f(std::max(m_Size.x, kMinSize), std::max(m_Size.y, kMinSize));
    if (!IsFinitePhysics2D(m_Center))
        m_Center = Vector2f(0.0f, 0.0f);
}

void BoxCollider2D::Reset()
{
    Super::Reset();
    m_Size = Vector2f(1.0f, 1.0f);
    m_Center = Vector2f(0.0f, 0.0f);
}

void BoxCollider2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    AABB bounds;
    Collider2DShapeSources* sources = GetCollider2DShapeSources();
    GameObject* gameObject = GetGameObjectPtr();
    if (sources != nullptr && gameObject != nullptr && sources->GetLocalBounds(*gameObject, bounds))
    {
        // Extents are half sizes, so extents (1.5, 0.5) give a 3 by 1 box.
        m_Size = Vector2f(bounds.GetExtent().x * 2.0f, bounds.GetExtent().y * 2.0f);
        m_Center = Vector2f(bounds.GetCenter().x, bounds.GetCenter().y);
        return;
    }
    m_Size = Vector2f(1.0f, 1.0f);
    m_Center = Vector2f(0.0f, 0.0f);
}

void BoxCollider2D::SetSize(const Vector2f& size)
{
    if (size == m_Size)
        return;
    m_Size = Vector2f(ClampPhysics2D(size.x, kMinSize, kPhysics2DLargeValue), ClampPhysics2D(size.y, kMinSize, kPhysics2DLargeValue));
    Recreate(true, nullptr);
}

void BoxCollider2D::SetCenter(const Vector2f& center)
{
    // A non-finite centre is ignored and the old one stays.
    if (center == m_Center || !IsFinitePhysics2D(center))
        return;
    m_Center = center;
    Recreate(true, nullptr);
}

void BoxCollider2D::Create(const Rigidbody2D* ignore)
{
    if (!IsBuildable())
        return;
    Matrix4x4f matrix;
    b2Body* body = FindAttachedBody(ignore, matrix);
    if (body == nullptr)
        return;
    const Vector2f h = m_Size * 0.5f;
    // Counter-clockwise from the lower left: size (2, 1) at centre (1, 0) gives (0, -0.5), (2,
    // -0.5), (2, 0.5), (0, 0.5) before mapping.
    const Vector2f corners[4] = {
        MapShapePoint(matrix, Vector2f(m_Center.x - h.x, m_Center.y - h.y)),
        MapShapePoint(matrix, Vector2f(m_Center.x + h.x, m_Center.y - h.y)),
        MapShapePoint(matrix, Vector2f(m_Center.x + h.x, m_Center.y + h.y)),
        MapShapePoint(matrix, Vector2f(m_Center.x - h.x, m_Center.y + h.y)),
    };
    // Tested before b2PolygonShape::Set, which asserts on degenerate points.
    if (!IsValidPolygonShape(corners, 4))
    {
        SetErrorState(kCollider2DNoShapes);
        return;
    }
    b2Vec2 points[4];
    for (int i = 0; i < 4; ++i)
        points[i].Set(corners[i].x, corners[i].y);
    b2PolygonShape shape;
    shape.Set(points, 4);
    shape.m_radius = kColliderSkinRadius2D;
    b2FixtureDef definition;
    definition.shape = &shape;
    CreateFixtures(definition, *body, nullptr, 0);
}
