/*
 * Gives the polygon collider its outline: a square on construction, and on a reset to defaults the
 * sprite's outline, else a pentagon sized to the object's bounds, else one of radius 1. The
 * outline lives in m_Poly, which the base class reads through GetPolygon when it builds fixtures.
 * Changing m_Poly builds nothing by itself; RebuildShape and CreatePrimitive do.
 */
#include "Runtime/physics2d/colliders/PolygonCollider2D.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/physics2d/colliders/Collider2DShapeDefaults.h"

#include <algorithm>

IMPLEMENT_CLASS(PolygonCollider2D)
IMPLEMENT_OBJECT_SERIALIZE(PolygonCollider2D)

PolygonCollider2D::PolygonCollider2D(MemoryLabel label, ObjectCreationMode mode) : PolygonColliderBase2D(label, mode)
{
    const Vector2f square[4] = {Vector2f(-1.0f, -1.0f), Vector2f(-1.0f, 1.0f), Vector2f(1.0f, 1.0f),
                                Vector2f(1.0f, -1.0f)};
    m_Poly.SetPoints(square, 4);
}

void PolygonCollider2D::Reset()
{
    Super::Reset();
    m_Poly.MakeRegularPolygon(5, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
}

void PolygonCollider2D::ResetToDefaults()
{
    Super::ResetToDefaults();
    Collider2DShapeSources* sources = GetCollider2DShapeSources();
    GameObject* gameObject = GetGameObjectPtr();
    if (sources != nullptr && gameObject != nullptr)
    {
        std::vector<std::vector<Vector2f>> outline;
        if (sources->GetSpriteOutline(*gameObject, outline) && !outline.empty())
        {
            // The slots are made or dropped first, so that each SetPath index below is in range.
            m_Poly.SetPathCount(outline.size());
            for (size_t i = 0; i < outline.size(); ++i)
                m_Poly.SetPath(static_cast<int>(i), outline[i].data(), outline[i].size());
            return;
        }
        AABB bounds;
        if (sources->GetLocalBounds(*gameObject, bounds))
        {
            // The larger extent serves both axes, which keeps the pentagon regular: 2 by 0.5 gives
            // radius 2. A radius of 0 would put all five points in one spot, so it becomes 1.
            float radius = std::max(bounds.GetExtent().x, bounds.GetExtent().y);
            if (radius <= 0.0f)
                radius = 1.0f;
            m_Poly.MakeRegularPolygon(5, Vector2f(radius, radius), Vector2f(bounds.GetCenter().x, bounds.GetCenter().y));
            return;
        }
    }
    m_Poly.MakeRegularPolygon(5, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
}

void PolygonCollider2D::RebuildShape()
{
    Recreate(true, nullptr);
}

void PolygonCollider2D::CreatePrimitive(int sides, const Vector2f& scale, const Vector2f& offset)
{
    m_Poly.MakeRegularPolygon(sides, scale, offset);
    RebuildShape();
}
