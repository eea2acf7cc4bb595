/*
 * Cuts convex hulls out of a tile's polygons and keeps what remains as convex pieces. FromTile
 * copies the tile in, Carve clips each polygon against each hull, subtracts the overlap as
 * triangles, merges those and adds them back, and Cleanup drops slivers and links neighbours.
 * Cleanup is a separate call that belongs after the last Carve, since links are polygon positions.
 * Stored vertices are snapped to hundredths, so that points shared by pieces compare exactly equal
 * and get one index.
 */
#include "Runtime/navigation/carving/CarveMesh.h"

#include "Runtime/navigation/core/TiledNavMesh.h"

#include <algorithm>
#include <cmath>

namespace
{
// Below this share of the largest squared vertex distance a polygon's
// squared doubled area is a sliver.
constexpr float kSliverRatio = 9.999999e-9f;
constexpr uint16_t kNoPolygon = 0xFFFF;

// Negative on the side of the plane that clipping keeps, zero on the plane itself.
float Dot(const Vector4f& plane, const Vector3f& p)
{
    return plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w;
}

/// The first vertex farthest on the left of a -> b, -1 when none is left of it.
int FindFarthestVertex(const Vector3f& a, const Vector3f& b, const CarvePoints& polygon)
{
    int best = -1;
    float farthest = 0.0f;
    for (size_t i = 0; i < polygon.size(); ++i)
    {
        const float value = CarveOrientation(a, b, polygon[i]);
        if (value > farthest)
        {
            farthest = value;
            best = int(i);
        }
    }
    return best;
}

/// Adds the triangle when it is usable as given and with its hole points snapped.
bool TryTriangle(const Vector3f& a, const Vector3f& b, const Vector3f& c, bool snapA, bool snapB, bool snapC,
                 dynamic_array<CarvePoints>& triangles)
{
    Vector3f points[3] = {a, b, c};
    if (!IsUsableCarvePolygon(points, 3))
        return false;
    if (snapA)
        points[0] = SnapToCarveGrid(a);
    if (snapB)
        points[1] = SnapToCarveGrid(b);
    if (snapC)
        points[2] = SnapToCarveGrid(c);
    // Tested again because snapping can flatten a thin triangle or turn it over.
    if (!IsUsableCarvePolygon(points, 3))
        return false;
    CarvePoints& triangle = triangles.push_back();
    triangle.assign(points, points + 3);
    return true;
}

// The remainder of a negative number is negative in C++, hence the second step: index -1 with
// count 5 gives -1, then 4. The count must not be zero.
size_t Wrap(long index, size_t count)
{
    const long n = long(count);
    return size_t(((index % n) + n) % n);
}
} // namespace

float SnapToCarveGrid(float value)
{
    // Rounds to the nearest hundredth through the cast's truncation: 0.126 becomes 13.1 and then
    // 0.13. Below zero the extra step of almost one makes truncation round the same way: -0.126
    // becomes -12.1, then about -13.1, and ends at -0.13.
    float t = value * 100.0f + 0.5f;
    // Past an int's range (a tile's vertex far outside its bounds, or not a
    // number) a float is coarser than the grid already: it stays as it is.
    if (!(std::fabs(t) < 2147483520.0f))
        return value;
    if (t < 0.0f)
        t += -0.99999994f;
    return float(int(t)) * 0.01f;
}

Vector3f SnapToCarveGrid(const Vector3f& point)
{
    return Vector3f(SnapToCarveGrid(point.x), SnapToCarveGrid(point.y), SnapToCarveGrid(point.z));
}

// Twice the signed area of the triangle seen in the xz plane; y plays no part. Usable polygons
// wind so that this is positive: (0,0), (0,1), (1,0) in x and z gives 1.
float CarveOrientation(const Vector3f& p, const Vector3f& q, const Vector3f& s)
{
    return (q.z - p.z) * (s.x - p.x) - (q.x - p.x) * (s.z - p.z);
}

bool IsUsableCarvePolygon(const Vector3f* points, int count)
{
    if (count < 3)
        return false;
    // Sums a fan from point 0 into twice the polygon's area, so a polygon wound the other way
    // comes out negative and is refused. For a triangle whose longest edge starts at point 0 the
    // test bounds its height: at length 10 the reach is 100, the doubled area must exceed about
    // 0.001, and the height about 0.0001.
    float area = 0.0f;
    for (int i = 1; i + 1 < count; ++i)
        area += CarveOrientation(points[0], points[i], points[i + 1]);
    float reach = 0.0f;
    for (int i = 1; i < count; ++i)
    {
        const Vector3f d = points[i] - points[0];
        reach = std::max(reach, d.x * d.x + d.y * d.y + d.z * d.z);
    }
    return area > 0.0f && area * area > reach * kSliverRatio;
}

// Walks the edges prev -> cur and emits the crossing before cur, which keeps the winding. The
// result is cleared first, so it must not be the same array as the input.
void ClipPolygonByPlane(const CarvePoints& points, const Vector4f& plane, CarvePoints& result)
{
    result.clear();
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i)
    {
        const Vector3f& cur = points[i];
        const Vector3f& prev = points[i == 0 ? n - 1 : i - 1];
        const float dc = Dot(plane, cur), dp = Dot(plane, prev);
        if (dc < 0.0f && dp > 0.0f)
        {
            // The share of the way from cur back to prev: with dc -1 and dp 3, t is 0.25, so the
            // crossing is a quarter of prev and three quarters of cur.
            const float t = -dc / (dp - dc);
            result.push_back(prev * t + cur * (1.0f - t));
        }
        else if (dc > 0.0f && dp < 0.0f)
        {
            const float t = -dp / (dc - dp);
            result.push_back(cur * t + prev * (1.0f - t));
        }
        // Points on the plane are kept, so a polygon that merely touches it can leave one or two
        // points rather than none.
        if (dc <= 0.0f)
            result.push_back(cur);
    }
}

// Clips by one plane after another, swapping the two buffers so that input and output stay apart.
// An empty result means no overlap; a hull without planes leaves the polygon whole.
void ClipPolygonByHull(const CarvePoints& points, const CarveHull& hull, CarvePoints& result)
{
    result = points;
    CarvePoints clipped;
    for (const Vector4f& plane : hull)
    {
        ClipPolygonByPlane(result, plane, clipped);
        result.swap(clipped);
        if (result.empty())
            return;
    }
}

// Fills the area between outer and hole with triangles, appended to the list. Each hole edge gets
// a triangle to an outer vertex, then the outer edges left between those are fanned to hole
// points. A square hole strictly inside a square, sides parallel, gives 4 and 4 triangles. Both
// outlines need the same positive winding.
void SubtractConvexPolygon(const CarvePoints& outer, const CarvePoints& hole, dynamic_array<CarvePoints>& triangles)
{
    const size_t n = outer.size(), m = hole.size();
    if (n < 3 || m == 0)
        return;
    // A hole of a single point has no edges to start from, so all outer edges fan to it.
    if (m == 1)
    {
        for (size_t i = 0; i < n; ++i)
            TryTriangle(outer[i], outer[Wrap(long(i) + 1, n)], hole[0], false, false, true, triangles);
        return;
    }
    dynamic_array<int> first(m, -1, kMemDynamicArray), last(m, -1, kMemDynamicArray);
    for (size_t w = 0; w < m; ++w)
    {
        const size_t p = w == 0 ? m - 1 : w - 1;
        // The hole's edge is taken backwards, which puts the outside of the hole on its left. An
        // edge lying on the outer outline finds no vertex there and gets no triangle.
        const int k = FindFarthestVertex(hole[w], hole[p], outer);
        if (k == -1)
            continue;
        // The chosen vertex serves both ends of the edge: it opens the range of outer edges for w
        // and closes the one for p.
        first[w] = k;
        last[p] = k;
        TryTriangle(hole[w], hole[p], outer[size_t(k)], true, true, false, triangles);
    }
    // Marks outer edges by their starting vertex, so none is covered by two triangles when the
    // walks of several hole points meet.
    dynamic_array<char> used(n, 0, kMemDynamicArray);
    // Each hole point fans over the outer edges between its two spokes: the
    // forward walk from its first, the backward walk from its last, each
    // on its own (a hole point on the outer outline has only one).
    for (size_t v = 0; v < m; ++v)
    {
        long i = first[v];
        // The step limit ends the walk after one round when last is -1 and i can never reach it.
        for (size_t steps = 0; first[v] != -1 && i != last[v] && steps < n; ++steps, i = long(Wrap(i + 1, n)))
        {
            if (used[size_t(i)])
                continue;
            if (!TryTriangle(outer[size_t(i)], outer[Wrap(i + 1, n)], hole[v], false, false, true, triangles))
                break;
            used[size_t(i)] = 1;
        }
        if (last[v] == -1)
            continue;
        i = last[v];
        for (size_t steps = 0; i != first[v] && steps < n; ++steps, i = long(Wrap(i - 1, n)))
        {
            const size_t edge = Wrap(i - 1, n);
            if (used[edge])
                continue;
            if (!TryTriangle(outer[edge], outer[size_t(i)], hole[v], false, false, true, triangles))
                break;
            used[edge] = 1;
        }
    }
}

// Joins two polygons along the first shared edge found, if the result is strictly convex. The edge
// drops out with its two duplicate corners, so two triangles make a polygon of 3 + 3 - 2 = 4
// vertices. On false, merged may still have been overwritten.
bool MergeConvexPolygons(const CarvePoints& a, const CarvePoints& b, CarvePoints& merged)
{
    const size_t na = a.size(), nb = b.size();
    if (na < 3 || nb < 3 || na + nb - 2 > size_t(kCarveMaxVertices))
        return false;
    for (size_t i = 0; i < na; ++i)
    {
        const size_t i1 = Wrap(long(i) + 1, na);
        for (size_t j = 0; j < nb; ++j)
        {
            const size_t jPrev = Wrap(long(j) - 1, nb);
            // Equal winding makes the neighbours run along a shared edge in opposite directions,
            // so a's start must match b's end. The comparison is exact.
            if (!(b[j] == a[i]) || !(b[jPrev] == a[i1]))
                continue;
            // Only the two corners at the ends of the shared edge change, so they are tested
            // before anything is copied; a straight corner is refused as well.
            if (CarveOrientation(a[Wrap(long(i) - 1, na)], a[i], b[Wrap(long(j) + 1, nb)]) <= 0.0f ||
                CarveOrientation(b[Wrap(long(j) - 2, nb)], a[i1], a[Wrap(long(i) + 2, na)]) <= 0.0f)
                return false;
            merged.clear();
            for (size_t k = 0; k + 1 < na; ++k)
                merged.push_back(a[Wrap(long(i1 + k), na)]);
            for (size_t k = 0; k + 1 < nb; ++k)
                merged.push_back(b[Wrap(long(j + k), nb)]);
            const size_t count = merged.size();
            for (size_t k = 0; k < count; ++k)
                if (CarveOrientation(merged[Wrap(long(k) - 1, count)], merged[k], merged[Wrap(long(k) + 1, count)]) <=
                    0.0f)
                    return false;
            return true;
        }
    }
    return false;
}

// One greedy pass that grows piece i with later ones. Running k downwards means an erase moves
// only pieces already tried for this i.
void MergePolygonPieces(dynamic_array<CarvePoints>& pieces)
{
    CarvePoints merged;
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t k = pieces.size() - 1; k > i; --k)
            if (MergeConvexPolygons(pieces[i], pieces[k], merged))
            {
                pieces[i] = merged;
                pieces.erase(pieces.begin() + k);
            }
}

bool CarveMesh::FromTile(const nmMeshTile& tile, const Vector3f& centre)
{
    const TileHeader* header = tile.header;
    if (header == nullptr)
        return false;
    m_Polygons.reserve(size_t(header->polygonCount));
    m_Sources.reserve(size_t(header->polygonCount));
    m_Vertices.reserve(size_t(header->vertexCount));
    // Vertices are added without a search for equal ones, so they keep the tile's numbering and
    // the polygons' indices can be copied unchanged. This relies on the mesh holding no vertices
    // beforehand.
    for (int i = 0; i < header->vertexCount; ++i)
    {
        const float* v = &tile.vertices[i * 3];
        AddVertex(Vector3f(v[0], v[1], v[2]) - centre);
    }
    for (int i = 0; i < header->polygonCount; ++i)
    {
        const NavPolygon& source = tile.polygons[i];
        if (source.areaAndType > 63)
            continue;
        CarveMeshPolygon& polygon = m_Polygons.push_back();
        polygon = CarveMeshPolygon{};
        polygon.vertexCount = source.vertexCount;
        std::copy(source.vertices, source.vertices + source.vertexCount, polygon.vertices);
        // Skipped polygons shift the numbering, so the tile's own index is kept beside each copied
        // polygon.
        m_Sources.push_back(i);
    }
    return true;
}

int CarveMesh::AddVertex(const Vector3f& point)
{
    m_Vertices.push_back(SnapToCarveGrid(point));
    const int index = int(m_Vertices.size()) - 1;
    Remember(index);
    return index;
}

int CarveMesh::FindOrAddVertex(const Vector3f& point)
{
    const Vector3f snapped = SnapToCarveGrid(point);
    // Before the first vertex the table has no slots, and FindSlot needs at least one.
    if (!m_FirstVertex.empty())
    {
        const int found = m_FirstVertex[FindSlot(snapped)];
        if (found >= 0)
            return found;
    }
    return AddVertex(snapped);
}

size_t CarveMesh::FindSlot(const Vector3f& snapped) const
{
    // Snapped coordinates are whole hundredths: equal points hash alike.
    const uint32_t x = uint32_t(std::lround(snapped.x * 100.0f)), y = uint32_t(std::lround(snapped.y * 100.0f)),
                   z = uint32_t(std::lround(snapped.z * 100.0f));
    // The table size is a power of two, so the mask replaces a division. Linear probing ends
    // either at the equal vertex or at the free slot where it belongs; it terminates because
    // Remember keeps at least half the slots free.
    const size_t mask = m_FirstVertex.size() - 1;
    size_t slot = size_t(x * 73856093u ^ y * 19349663u ^ z * 83492791u) & mask;
    while (m_FirstVertex[slot] >= 0 && !(m_Vertices[size_t(m_FirstVertex[slot])] == snapped))
        slot = (slot + 1) & mask;
    return slot;
}

void CarveMesh::Remember(int index)
{
    // Grows before more than half the slots fill: 64 slots serve 32 vertices, and the 33rd asks
    // for at least 132, giving 256.
    if (size_t(index + 1) * 2 > m_FirstVertex.size())
    {
        // Grown, every vertex goes in again in order, so each point keeps its first.
        size_t size = 64;
        while (size < size_t(index + 1) * 4)
            size *= 2;
        m_FirstVertex.resize_initialized(size, -1);
        std::fill(m_FirstVertex.begin(), m_FirstVertex.end(), -1);
        for (int i = 0; i <= index; ++i)
        {
            const size_t slot = FindSlot(m_Vertices[size_t(i)]);
            if (m_FirstVertex[slot] < 0)
                m_FirstVertex[slot] = i;
        }
        return;
    }
    const size_t slot = FindSlot(m_Vertices[size_t(index)]);
    if (m_FirstVertex[slot] < 0)
        m_FirstVertex[slot] = index;
}

bool CarveMesh::IsUsable(const CarveMeshPolygon& polygon) const
{
    Vector3f points[kCarveMaxVertices];
    const int count = std::min(polygon.vertexCount, kCarveMaxVertices);
    for (int i = 0; i < count; ++i)
        points[i] = m_Vertices[polygon.vertices[i]];
    return IsUsableCarvePolygon(points, count);
}

// Adds a piece unless it has too few or too many points or is a sliver, in which case it is
// dropped silently. The first test comes before any vertex is stored; the second looks at the
// snapped vertices the polygon would really use.
void CarveMesh::AddPolygon(const CarvePoints& points, int source, int carved)
{
    if (points.size() < 3 || points.size() > size_t(kCarveMaxVertices) ||
        !IsUsableCarvePolygon(points.data(), int(points.size())))
        return;
    CarveMeshPolygon polygon{};
    polygon.vertexCount = int(points.size());
    polygon.carved = carved;
    for (size_t i = 0; i < points.size(); ++i)
        polygon.vertices[i] = uint16_t(FindOrAddVertex(points[i]));
    if (!IsUsable(polygon))
        return;
    m_Polygons.push_back(polygon);
    m_Sources.push_back(source);
}

// Polygons and sources are parallel arrays, so entries leave both together.
void CarveMesh::RemovePolygon(size_t index)
{
    m_Polygons.erase(m_Polygons.begin() + index);
    m_Sources.erase(m_Sources.begin() + index);
}

bool CarveMesh::Carve(const dynamic_array<CarveHull>& hulls)
{
    bool cut = false;
    CarvePoints points, overlap;
    dynamic_array<CarvePoints> pieces;
    for (const CarveHull& hull : hulls)
    {
        // Counts only the polygons present before this hull. Pieces go in behind them and are not
        // tested against the hull they were cut by, but the next hull sees them.
        size_t count = m_Polygons.size();
        for (size_t i = 0; i < count;)
        {
            const CarveMeshPolygon& polygon = m_Polygons[i];
            points.clear();
            for (int k = 0; k < polygon.vertexCount; ++k)
                points.push_back(m_Vertices[polygon.vertices[k]]);
            ClipPolygonByHull(points, hull, overlap);
            if (overlap.empty())
            {
                ++i;
                continue;
            }
            // Any overlap counts as a cut, even a single touching point, and the polygon is
            // replaced. When no piece is left it simply disappears.
            cut = true;
            pieces.clear();
            SubtractConvexPolygon(points, overlap, pieces);
            MergePolygonPieces(pieces);
            const int source = m_Sources[i];
            RemovePolygon(i);
            // The next polygon has moved into position i, so i stays and the count shrinks.
            --count;
            for (const CarvePoints& piece : pieces)
                AddPolygon(piece, source, 1);
        }
    }
    return cut;
}

void CarveMesh::RemoveDegeneratePolygons()
{
    // Runs from the end, so an erase does not shift polygons still to be checked.
    for (size_t i = m_Polygons.size(); i-- > 0;)
        if (m_Polygons[i].vertexCount < 3 || !IsUsable(m_Polygons[i]))
            RemovePolygon(i);
}

void CarveMesh::BuildNeighbours()
{
    // Every edge in the order the polygons name them; sorted by its vertex
    // pair, stably, the first two of a pair are the first two found.
    struct Edge
    {
        uint16_t low, high, polygon, edge;
    };
    dynamic_array<Edge> edges(kMemTempAlloc);
    edges.reserve(m_Polygons.size() * kCarveMaxVertices);
    for (size_t p = 0; p < m_Polygons.size(); ++p)
    {
        CarveMeshPolygon& polygon = m_Polygons[p];
        std::fill(polygon.neighbours, polygon.neighbours + kCarveMaxVertices, uint16_t(0));
        if (!IsUsable(polygon))
            continue;
        const int n = polygon.vertexCount;
        for (int step = 0; step < n; ++step)
        {
            // Starts with the closing edge: for four vertices the order is 3, 0, 1, 2. Edge e
            // joins vertex e to the next.
            const int e = (n - 1 + step) % n;
            const uint16_t a = polygon.vertices[e], b = polygon.vertices[(e + 1) % n];
            // Storing the smaller index first makes an edge match its neighbour's, which runs the
            // other way.
            edges.push_back(Edge{std::min(a, b), std::max(a, b), uint16_t(p), uint16_t(e)});
        }
    }
    std::stable_sort(edges.begin(), edges.end(), [](const Edge& x, const Edge& y) {
        return x.low != y.low ? x.low < y.low : x.high < y.high;
    });
    for (size_t i = 0; i + 1 < edges.size(); ++i)
    {
        const Edge& first = edges[i];
        const Edge& second = edges[i + 1];
        if (first.low != second.low || first.high != second.high)
            continue;
        // Links hold the polygon's position plus one, since 0 stands for no neighbour.
        m_Polygons[first.polygon].neighbours[first.edge] = uint16_t(second.polygon + 1);
        m_Polygons[second.polygon].neighbours[second.edge] = uint16_t(first.polygon + 1);
        // A pair shared by more than two polygons links only its first two.
        while (i + 1 < edges.size() && edges[i + 1].low == first.low && edges[i + 1].high == first.high)
            ++i;
    }
}

void CarveMesh::Cleanup()
{
    // Removal has to come first: it shifts polygon positions, which would leave links built
    // earlier pointing at the wrong polygons.
    RemoveDegeneratePolygons();
    BuildNeighbours();
}
