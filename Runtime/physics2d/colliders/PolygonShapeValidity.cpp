#include "Runtime/physics2d/colliders/PolygonShapeValidity.h"

#include <cmath>

namespace
{
constexpr float kWeldDistanceSquared = 0.0025f;
/// Box2D's own weld in b2PolygonShape::Set: half a linear slop.
constexpr float kBox2DWeldDistanceSquared = (0.5f * 0.005f) * (0.5f * 0.005f);
constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kEpsilonSquared = 1.4210855e-14f;
constexpr float kMaxCoordinate = 1e6f;

float Cross(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.y - a.y * b.x;
}

// The points kept by welding at the squared distance, in order.
int Weld(const Vector2f* points, int count, float distanceSquared, Vector2f* kept)
{
    int keptCount = 0;
    for (int i = 0; i < count; ++i)
    {
        bool unique = true;
        for (int j = 0; j < keptCount && unique; ++j)
            unique = SqrMagnitude(points[i] - kept[j]) >= distanceSquared;
        if (unique)
            kept[keptCount++] = points[i];
    }
    return keptCount;
}

// Gift wrapping from the rightmost point, lowest on ties, as b2PolygonShape::Set does.
int Hull(const Vector2f* kept, int keptCount, Vector2f* hull)
{
    int start = 0;
    for (int i = 1; i < keptCount; ++i)
    {
        if (kept[i].x > kept[start].x || (kept[i].x == kept[start].x && kept[i].y < kept[start].y))
            start = i;
    }
    int hullCount = 0;
    int current = start;
    while (true)
    {
        if (hullCount >= kMaxPolygonShapeVertices)
            return kMaxPolygonShapeVertices + 1;
        hull[hullCount++] = kept[current];
        int next = 0;
        for (int j = 1; j < keptCount; ++j)
        {
            if (next == current)
            {
                next = j;
                continue;
            }
            const Vector2f r = kept[next] - kept[current];
            const Vector2f v = kept[j] - kept[current];
            const float c = Cross(r, v);
            if (c < 0.0f || (c == 0.0f && SqrMagnitude(v) > SqrMagnitude(r)))
                next = j;
        }
        current = next;
        if (current == start)
            break;
    }
    return hullCount;
}

// Box2D's centroid area: triangles fanned from the first hull point.
float HullArea(const Vector2f* hull, int count)
{
    const Vector2f origin = hull[0];
    float area = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const Vector2f e1 = hull[i] - origin;
        const Vector2f e2 = (i + 1 < count ? hull[i + 1] : hull[0]) - origin;
        area += 0.5f * Cross(e1, e2);
    }
    return area;
}
} // namespace

bool IsValidPolygonShape(const Vector2f* points, int count)
{
    if (points == nullptr || count < 3 || count > kMaxPolygonShapeVertices)
        return false;
    for (int i = 0; i < count; ++i)
    {
        // Beyond the engine's coordinate range Box2D's solver overflows.
        if (!(std::fabs(points[i].x) <= kMaxCoordinate) || !(std::fabs(points[i].y) <= kMaxCoordinate))
            return false;
    }
    Vector2f kept[kMaxPolygonShapeVertices];
    if (Weld(points, count, kWeldDistanceSquared, kept) < 3)
        return false;
    // The hull, its edges and its area as Box2D will compute them from the
    // points it keeps, so that what passes here passes its assertions.
    const int box2DCount = Weld(points, count, kBox2DWeldDistanceSquared, kept);
    if (box2DCount < 3)
        return false;
    Vector2f hull[kMaxPolygonShapeVertices + 1];
    const int hullCount = Hull(kept, box2DCount, hull);
    if (hullCount < 3 || hullCount > kMaxPolygonShapeVertices)
        return false;
    for (int i = 0; i < hullCount; ++i)
    {
        if (SqrMagnitude(hull[(i + 1) % hullCount] - hull[i]) <= kEpsilonSquared)
            return false;
    }
    const float area = HullArea(hull, hullCount);
    return std::isfinite(area) && area > kEpsilon;
}
