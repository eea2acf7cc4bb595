/*
 * Fills and edits the list of outline paths that polygon colliders are built from. SetPoints and
 * SetPath copy the caller's points into paths the polygon owns, and a null pointer leaves the path
 * empty. Nothing here rebuilds a collider: its owner does that after a change.
 */
#include "Runtime/physics2d/colliders/Polygon2D.h"

#include "Runtime/core/utilities/LogReport.h"

#include <cmath>

size_t Polygon2D::GetTotalPointCount() const
{
    size_t total = 0;
    for (const Path& path : m_Paths)
        total += path.size();
    return total;
}

void Polygon2D::SetPoints(const Vector2f* points, size_t count)
{
    m_Paths.clear();
    m_Paths.emplace_back(kMemDynamicArray);
    if (points != nullptr)
        m_Paths.back().assign(points, points + count);
}

void Polygon2D::SetPathCount(size_t count)
{
    while (m_Paths.size() > count)
        m_Paths.pop_back();
    while (m_Paths.size() < count)
        m_Paths.emplace_back(kMemDynamicArray);
}

bool Polygon2D::SetPath(int index, const Vector2f* points, size_t count)
{
    if (index == 0 && m_Paths.empty())
        m_Paths.emplace_back(kMemDynamicArray);
    if (index < 0 || static_cast<size_t>(index) >= m_Paths.size())
    {
        ErrorString("Failed setting path. Index is out of bounds.");
        return false;
    }
    Path& path = m_Paths[static_cast<size_t>(index)];
    path.clear();
    if (points != nullptr)
        path.assign(points, points + count);
    return true;
}

void Polygon2D::MakeRegularPolygon(int sides, const Vector2f& scale, const Vector2f& offset)
{
    m_Paths.clear();
    m_Paths.emplace_back(kMemDynamicArray);
    Path& path = m_Paths.back();
    const float step = 2.0f * 3.14159265f / static_cast<float>(sides);
    float angle = 0.0f;
    // Sine drives x and cosine y, so angle 0 is the top point: 4 sides at scale 1 around the
    // origin give about (0, 1), (1, 0), (0, -1), (-1, 0).
    for (int i = 0; i < sides; ++i, angle += step)
        path.push_back(Vector2f(offset.x + scale.x * std::sin(angle), offset.y + scale.y * std::cos(angle)));
}
