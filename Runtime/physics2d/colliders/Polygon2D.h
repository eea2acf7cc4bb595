#pragma once
// The outline model of the polygon collider: an ordered list of closed
// paths. Regions covered an odd number of times are solid, so an inner path
// cuts a hole; only the first path's size decides whether anything is built.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/memory/dynamic_array.h"

#include <vector>

class Polygon2D
{
public:
    using Path = dynamic_array<Vector2f>;

    Polygon2D() = default;

    size_t GetPathCount() const { return m_Paths.size(); }
    const Path& GetPath(size_t index) const { return m_Paths[index]; }
    size_t GetTotalPointCount() const;

    void Clear() { m_Paths.clear(); }
    /// Exactly one path holding the points.
    void SetPoints(const Vector2f* points, size_t count);
    /// Keeps the first count paths, or appends empty ones.
    void SetPathCount(size_t count);
    /// Index 0 of a polygon without paths makes the first; an index out of
    /// range is reported and changes nothing. False then.
    bool SetPath(int index, const Vector2f* points, size_t count);

    /// sides points around offset, the first straight above it, clockwise.
    void MakeRegularPolygon(int sides, const Vector2f& scale, const Vector2f& offset);

    static const char* GetTypeString() { return "Polygon2D"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Paths, "m_Paths");
    }

private:
    std::vector<Path> m_Paths;
};
