/*
 * Turns a list of points into two opposite Box2D chains, so that the line collides from both
 * sides. SetPoints stores the points and calls the base's Recreate, which leads to Create. There
 * BuildChainPoints maps the points into the body's frame and drops unusable ones, and the rest are
 * laid out forwards and backwards. Too few points, before or after that step, leave the collider
 * without fixtures and with an error state.
 */
#include "Runtime/physics2d/colliders/EdgeCollider2D.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics2d/colliders/Collider2DShapeDefaults.h"
#include "Runtime/physics2d/world/Physics2DMath.h"

#include <box2d/box2d.h>

IMPLEMENT_CLASS(EdgeCollider2D)
IMPLEMENT_OBJECT_SERIALIZE(EdgeCollider2D)

namespace
{
// Squared to avoid a square root; the distance is about 0.0071.
constexpr float kEdgeWeldDistanceSquared = 5.0249997e-5f;
constexpr float kMaxEdgeCoordinate = 1e6f;
} // namespace

EdgeCollider2D::EdgeCollider2D(MemoryLabel label, ObjectCreationMode mode)
    : Collider2D(label, mode), m_Points(kMemDynamicArray)
{
}

void EdgeCollider2D::Reset()
{
    Super::Reset();
    m_Points.clear();
    m_Points.push_back(Vector2f(-0.5f, 0.0f));
    m_Points.push_back(Vector2f(0.5f, 0.0f));
}

void EdgeCollider2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    AABB bounds;
    Collider2DShapeSources* sources = GetCollider2DShapeSources();
    GameObject* gameObject = GetGameObjectPtr();
    if (sources == nullptr || gameObject == nullptr || !sources->GetLocalBounds(*gameObject, bounds))
        return;
    const Vector3f c = bounds.GetCenter(), e = bounds.GetExtent();
    if (e.x < kEdgeWeldDistanceSquared)
    {
        m_Points.clear();
        m_Points.push_back(Vector2f(-0.5f, 0.0f));
        m_Points.push_back(Vector2f(0.5f, 0.0f));
        return;
    }
    // A level line through the centre: centre (1, 2) with x extent 3 runs from (-2, 2) to (4, 2).
    const Vector2f line[2] = {Vector2f(c.x - e.x, c.y), Vector2f(c.x + e.x, c.y)};
    SetPoints(line, 2);
}

bool EdgeCollider2D::SetPoints(const Vector2f* points, int count)
{
    // A rejected call leaves the old points and fixtures in place.
    if (points == nullptr || count < kMinPoints)
        return false;
    m_Points.assign(points, points + count);
    Recreate(true, nullptr);
    return true;
}

void EdgeCollider2D::BuildChainPoints(const dynamic_array<Vector2f>& points, const Matrix4x4f& matrix,
                                      dynamic_array<Vector2f>& out)
{
    out.clear();
    out.reserve(points.size());
    for (const Vector2f& point : points)
    {
        // Mapped first, so the range and weld tests below work on scaled coordinates, the ones
        // Box2D will see.
        const Vector2f mapped = MapShapePoint(matrix, point);
        if (!IsFinitePhysics2D(mapped) || std::fabs(mapped.x) > kMaxEdgeCoordinate ||
            std::fabs(mapped.y) > kMaxEdgeCoordinate)
            continue;
        // Box2D asserts on chain vertices that are too close. The distance is to the last kept
        // point, not the last input: from x = 0, 0.005, 0.01 the middle one goes and 0.01 stays.
        if (!out.empty() && SqrMagnitude(mapped - out.back()) <= kEdgeWeldDistanceSquared)
            continue;
        out.push_back(mapped);
    }
}

void EdgeCollider2D::Create(const Rigidbody2D* ignore)
{
    if (!IsBuildable())
        return;
    if (m_Points.size() < static_cast<size_t>(kMinPoints))
    {
        SetErrorState(kCollider2DNoShapes);
        return;
    }
    Matrix4x4f matrix;
    b2Body* body = FindAttachedBody(ignore, matrix);
    if (body == nullptr)
        return;
    dynamic_array<Vector2f> kept(kMemTempAlloc);
    BuildChainPoints(m_Points, matrix, kept);
    const size_t n = kept.size();
    // Counted again, since dropping points can leave too few for an edge.
    if (n < static_cast<size_t>(kMinPoints))
    {
        SetErrorState(kCollider2DNoShapes);
        return;
    }
    dynamic_array<b2Vec2> forward(n, kMemTempAlloc);
    dynamic_array<b2Vec2> backward(n, kMemTempAlloc);
    for (size_t i = 0; i < n; ++i)
    {
        forward[i].Set(kept[i].x, kept[i].y);
        // Chains are one-sided in Box2D, and reversing the order turns the solid side round.
        backward[n - 1 - i].Set(kept[i].x, kept[i].y);
    }
    // Ghosts continue the first and last edges straight on.
    const b2Vec2 before = 2.0f * forward[0] - forward[1];
    // For points (0, 0) and (1, 0) the ghosts are (-1, 0) and (2, 0).
    const b2Vec2 after = 2.0f * forward[n - 1] - forward[n - 2];
    b2ChainShape front;
    front.CreateChain(forward.data(), static_cast<int32>(n), before, after);
    front.m_radius = kColliderSkinRadius2D;
    b2ChainShape back;
    // The reversed chain starts at the old end, so the ghosts swap places.
    back.CreateChain(backward.data(), static_cast<int32>(n), after, before);
    back.m_radius = kColliderSkinRadius2D;
    b2Shape* shapes[2] = {&front, &back};
    b2FixtureDef definition;
    CreateFixtures(definition, *body, shapes, 2);
}
