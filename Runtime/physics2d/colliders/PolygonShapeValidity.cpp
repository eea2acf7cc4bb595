#include "Runtime/physics2d/colliders/PolygonShapeValidity.h"

#include <cmath>

namespace
{
constexpr float kWeldDistanceSquared = 0.0025f;
constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kEpsilonSquared = 1.4210855e-14f;

float Cross(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.y - a.y * b.x;
}
} // namespace

bool IsValidPolygonShape(const Vector2f* points, int count)
{
    if (points == nullptr || count < 3 || count > kMaxPolygonShapeVertices)
        return false;
    Vector2f kept[kMaxPolygonShapeVertices];
    int keptCount = 0;
    for (int i = 0; i < count; ++i)
    {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return false;
        bool unique = true;
        for (int j = 0; j < keptCount; ++j)
        {
            if (SqrMagnitude(points[i] - kept[j]) < kWeldDistanceSquared)
            {
                unique = false;
                break;
            }
        }
        if (unique)
            kept[keptCount++] = points[i];
    }
    if (keptCount < 3)
        return false;

    // Gift wrapping from the rightmost point, lowest on ties.
    int start = 0;
    for (int i = 1; i < keptCount; ++i)
    {
        if (kept[i].x > kept[start].x || (kept[i].x == kept[start].x && kept[i].y < kept[start].y))
            start = i;
    }
    int hull[kMaxPolygonShapeVertices + 1];
    int hullCount = 0;
    int current = start;
    while (true)
    {
        if (hullCount >= kMaxPolygonShapeVertices)
            return false;
        hull[hullCount++] = current;
        int next = current == 0 ? 1 : 0;
        for (int j = 0; j < keptCount; ++j)
        {
            if (j == current || j == next)
                continue;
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
    if (hullCount < 3)
        return false;

    for (int i = 0; i < hullCount; ++i)
    {
        const Vector2f edge = kept[hull[(i + 1) % hullCount]] - kept[hull[i]];
        if (SqrMagnitude(edge) <= kEpsilonSquared)
            return false;
    }
    // Relative to the first hull point, as Box2D's centroid computation does.
    const Vector2f origin = kept[hull[0]];
    float area = 0.0f;
    for (int i = 1; i + 1 < hullCount; ++i)
        area += 0.5f * Cross(kept[hull[i]] - origin, kept[hull[i + 1]] - origin);
    // The hull is clockwise when walked this way; Box2D reorders it, so the size counts.
    area = std::fabs(area);
    return std::isfinite(area) && area > kEpsilon;
}
