#include "Runtime/core/geometry/PolygonTessellator.h"

#include "Runtime/core/utilities/DynamicLibrary.h"
#include "Runtime/core/utilities/LogReport.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <queue>
#include <string>
#include <utility>
#include <vector>

struct TessTesselator
{
    GLUtesselator* glu = nullptr;
    /// Input vertices as GLU reads them (x, y, 0); stable while tessellating.
    dynamic_array<double> inputCoords = dynamic_array<double>(kMemGeometry);
    dynamic_array<int> contourSizes = dynamic_array<int>(kMemGeometry);
    /// Every vertex GLU may name: the inputs, then the ones it made at crossings.
    dynamic_array<float> allVertices = dynamic_array<float>(kMemGeometry);
    dynamic_array<int> allElements = dynamic_array<int>(kMemGeometry);
    /// The result: only the vertices the triangles use, numbered in order of first use.
    dynamic_array<float> vertices = dynamic_array<float>(kMemGeometry);
    dynamic_array<int> elements = dynamic_array<int>(kMemGeometry);
    int polySize = 3;
    GLenum error = 0;
};

namespace
{
constexpr int kMaxPolygonCorners = 32;

// GLU, and the GL library it pulls in, is loaded when the first polygon is
// tessellated: a run that tessellates none (the player's, when the sprite
// outlines came built with the data) does not map them.
struct GLUFunctions
{
    decltype(&gluNewTess) newTess = nullptr;
    decltype(&gluDeleteTess) deleteTess = nullptr;
    decltype(&gluTessCallback) tessCallback = nullptr;
    decltype(&gluTessProperty) tessProperty = nullptr;
    decltype(&gluTessBeginPolygon) tessBeginPolygon = nullptr;
    decltype(&gluTessBeginContour) tessBeginContour = nullptr;
    decltype(&gluTessVertex) tessVertex = nullptr;
    decltype(&gluTessEndContour) tessEndContour = nullptr;
    decltype(&gluTessEndPolygon) tessEndPolygon = nullptr;
    decltype(&gluErrorString) errorString = nullptr;
};

const GLUFunctions* LoadGLU()
{
    static GLUFunctions functions;
    const std::string what = "the polygon tessellator's library libGLU.so.1";
    std::string error;
    void* library = OpenDynamicLibrary("libGLU.so.1", what, error);
    DynamicSymbols symbols(library);
    if (library != nullptr)
    {
        symbols.Resolve(functions.newTess, "gluNewTess");
        symbols.Resolve(functions.deleteTess, "gluDeleteTess");
        symbols.Resolve(functions.tessCallback, "gluTessCallback");
        symbols.Resolve(functions.tessProperty, "gluTessProperty");
        symbols.Resolve(functions.tessBeginPolygon, "gluTessBeginPolygon");
        symbols.Resolve(functions.tessBeginContour, "gluTessBeginContour");
        symbols.Resolve(functions.tessVertex, "gluTessVertex");
        symbols.Resolve(functions.tessEndContour, "gluTessEndContour");
        symbols.Resolve(functions.tessEndPolygon, "gluTessEndPolygon");
        symbols.Resolve(functions.errorString, "gluErrorString");
    }
    if (library == nullptr || !symbols.AllFound(what, error))
    {
        ErrorString(error);
        return nullptr;
    }
    return &functions;
}

/// The loaded functions, or null (said once) when GLU could not be loaded.
const GLUFunctions* GLU()
{
    static const GLUFunctions* const loaded = LoadGLU();
    return loaded;
}

// Vertex data handed through GLU is the vertex's index in allVertices.
void* IndexToData(size_t index)
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(index));
}
int DataToIndex(void* data)
{
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(data));
}

void GLAPIENTRY OnBegin(GLenum, void*)
{
    // With an edge-flag callback installed GLU emits separate triangles only.
}
void GLAPIENTRY OnEdgeFlag(GLboolean, void*)
{
}
void GLAPIENTRY OnVertex(void* vertexData, void* polygonData)
{
    static_cast<TessTesselator*>(polygonData)->allElements.push_back(DataToIndex(vertexData));
}
void GLAPIENTRY OnEnd(void*)
{
}
void GLAPIENTRY OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** outData, void* polygonData)
{
    TessTesselator& tess = *static_cast<TessTesselator*>(polygonData);
    const size_t index = tess.allVertices.size() / 2;
    tess.allVertices.push_back(static_cast<float>(coords[0]));
    tess.allVertices.push_back(static_cast<float>(coords[1]));
    *outData = IndexToData(index);
}
void GLAPIENTRY OnError(GLenum error, void* polygonData)
{
    static_cast<TessTesselator*>(polygonData)->error = error;
}

template <class Callback>
void SetCallback(GLUtesselator* glu, GLenum which, Callback callback)
{
    GLU()->tessCallback(glu, which, reinterpret_cast<_GLUfuncptr>(callback));
}

// Keeps the used vertices only, renumbered in order of first use.
void CompactResult(TessTesselator& tess)
{
    const size_t count = tess.allVertices.size() / 2;
    dynamic_array<int> remap(count, -1, kMemGeometry);
    tess.vertices.clear();
    tess.elements.clear();
    tess.vertices.reserve(std::min(count, tess.allElements.size()) * 2);
    tess.elements.reserve(tess.allElements.size());
    for (int index : tess.allElements)
    {
        if (index < 0 || static_cast<size_t>(index) >= count)
            continue;
        if (remap[index] < 0)
        {
            remap[index] = static_cast<int>(tess.vertices.size() / 2);
            tess.vertices.push_back(tess.allVertices[index * 2]);
            tess.vertices.push_back(tess.allVertices[index * 2 + 1]);
        }
        tess.elements.push_back(remap[index]);
    }
    // A corner dropped above would shift the triangles: keep whole ones only.
    tess.elements.resize_uninitialized(tess.elements.size() / 3 * 3);
}

float Cross(const float* v, int o, int a, int b)
{
    const float ax = v[a * 2] - v[o * 2], ay = v[a * 2 + 1] - v[o * 2 + 1];
    const float bx = v[b * 2] - v[o * 2], by = v[b * 2 + 1] - v[o * 2 + 1];
    return ax * by - ay * bx;
}

bool IsConvex(const float* v, const int* polygon, size_t n)
{
    for (size_t i = 0; i < n; ++i)
    {
        if (Cross(v, polygon[i], polygon[(i + 1) % n], polygon[(i + 2) % n]) < 0.0f)
            return false;
    }
    return true;
}

// Where q has the edge b -> a (the last such corner), or qSize.
size_t ReverseEdgeCorner(const int* q, size_t qSize, int a, int b)
{
    size_t qb = qSize;
    for (size_t i = 0; i < qSize; ++i)
    {
        if (q[i] == b && q[(i + 1) % qSize] == a)
            qb = i;
    }
    return qb;
}

// Greedy merging of neighbouring triangles while the union stays convex and
// small enough, as libtess2 does for polygon output. Each step joins the
// first polygon (in triangle order) that has a joinable neighbour, along its
// first such edge, and starts over. Rescanning every polygon and edge after
// each join made large outlines cubic; here a table of directed edges and
// their polygons finds the neighbours, and a queue ordered by polygon holds
// the ones that have a joinable neighbour. A join changes only what the
// joined polygon and its neighbours can do, so only those are asked again,
// and the joins come out the same as the rescan's.
//
// The work allocates nothing per join: every polygon has a slot of polySize
// corners, each corner with the table entry of the edge leaving it, and the
// table is sorted once, with where each entry's reverse edges lie, so a
// neighbour is found without a search. A join's edges are its two polygons'
// edges but the shared pair, so the table only loses owners: the joined
// polygon takes over the entries its two parts held. Two more shortcuts
// give the same answers as asking in full: a join of two polygons that pass
// the convexity test at every corner keeps every corner's neighbours but at
// the two ends of the shared edge, so only those two are tested; and a
// neighbour found joinable with a polygon that has not changed since is
// joinable still.
class ConvexMerge
{
public:
    ConvexMerge(const float* vertices, size_t vertexCount, int polySize)
        : m_Vertices(vertices), m_VertexCount(vertexCount), m_PolySize(static_cast<size_t>(polySize))
    {
    }

    void Reserve(size_t triangles)
    {
        m_Corners.reserve(triangles * m_PolySize);
        m_CornerEdges.reserve(triangles * m_PolySize);
        m_Counts.reserve(triangles);
        m_AllCornersConvex.reserve(triangles);
        m_Edges.reserve(triangles * 3);
    }

    void AddTriangle(int a, int b, int c)
    {
        const int id = static_cast<int>(m_Counts.size());
        const size_t slot = static_cast<size_t>(id) * m_PolySize;
        m_Corners.resize(slot + m_PolySize);
        m_CornerEdges.resize(slot + m_PolySize);
        int* corners = &m_Corners[slot];
        corners[0] = a;
        corners[1] = b;
        corners[2] = c;
        m_Counts.push_back(3);
        m_AllCornersConvex.push_back(IsConvex(m_Vertices, corners, 3) ? 1 : 0);
        for (size_t i = 0; i < 3; ++i)
        {
            const std::uint32_t corner = static_cast<std::uint32_t>(slot + i);
            m_Edges.push_back(Edge{EdgeKey(corners[i], corners[(i + 1) % 3]), id, corner});
        }
    }

    void Run()
    {
        SortEdges();
        for (size_t e = 0; e < m_Edges.size(); ++e)
            m_CornerEdges[m_Edges[e].corner] = static_cast<int>(e);
        FindReverseEdges();
        m_IsJoinable.assign(m_Counts.size(), 0);
        m_Witness.assign(m_Counts.size(), Witness{-1, 0});
        m_Version.assign(m_Counts.size(), 0);
        for (int id = 0; id < static_cast<int>(m_Counts.size()); ++id)
            Recheck(id);
        while (!m_Joinable.empty())
        {
            const int p = m_Joinable.top();
            if (m_IsJoinable[static_cast<size_t>(p)] == 0)
                m_Joinable.pop();
            else
                JoinFirstEdge(p);
        }
    }

    size_t PolygonCount() const { return m_Counts.size() - m_Joins; }

    /// The surviving polygons in triangle order, as (corners, count).
    template <class Visit> void ForEach(Visit visit) const
    {
        for (size_t id = 0; id < m_Counts.size(); ++id)
        {
            if (m_Counts[id] != 0)
                visit(&m_Corners[id * m_PolySize], m_Counts[id]);
        }
    }

private:
    struct Edge
    {
        std::uint64_t key;
        /// -1 once its polygon is joined away and until the joined one takes it.
        int owner;
        /// The triangle corner it left when added (where m_CornerEdges names it).
        std::uint32_t corner;
    };

    static std::uint64_t EdgeKey(int from, int to)
    {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32 | static_cast<std::uint32_t>(to);
    }

    const int* Corners(int id) const { return &m_Corners[static_cast<size_t>(id) * m_PolySize]; }
    int* Corners(int id) { return &m_Corners[static_cast<size_t>(id) * m_PolySize]; }
    const int* CornerEdges(int id) const { return &m_CornerEdges[static_cast<size_t>(id) * m_PolySize]; }
    int* CornerEdges(int id) { return &m_CornerEdges[static_cast<size_t>(id) * m_PolySize]; }
    size_t Count(int id) const { return m_Counts[static_cast<size_t>(id)]; }

    // Orders the edges by key, then owner (no two share both: a triangle's
    // three edges differ). They are placed by their first vertex, counted,
    // then each vertex's few are sorted: one sort of them all was a tenth
    // of a merge's comparisons.
    void SortEdges()
    {
        m_EdgesFrom.assign(m_VertexCount + 1, 0);
        for (const Edge& edge : m_Edges)
            ++m_EdgesFrom[static_cast<size_t>(edge.key >> 32) + 1];
        for (size_t vertex = 0; vertex < m_VertexCount; ++vertex)
            m_EdgesFrom[vertex + 1] += m_EdgesFrom[vertex];
        std::vector<Edge> sorted(m_Edges.size());
        std::vector<size_t> next(m_EdgesFrom.begin(), m_EdgesFrom.end() - 1);
        for (const Edge& edge : m_Edges)
            sorted[next[static_cast<size_t>(edge.key >> 32)]++] = edge;
        m_Edges.swap(sorted);
        for (size_t vertex = 0; vertex < m_VertexCount; ++vertex)
        {
            const auto first = m_Edges.begin() + static_cast<std::ptrdiff_t>(m_EdgesFrom[vertex]);
            const auto last = m_Edges.begin() + static_cast<std::ptrdiff_t>(m_EdgesFrom[vertex + 1]);
            if (last - first > 1)
                std::sort(first, last, [](const Edge& x, const Edge& y) {
                    return x.key < y.key || (x.key == y.key && x.owner < y.owner);
                });
        }
    }

    // Each entry's run of entries with its reverse key, found once a run:
    // the keys' owners change, the keys do not.
    void FindReverseEdges()
    {
        struct ByKey
        {
            bool operator()(const Edge& edge, std::uint64_t k) const { return edge.key < k; }
            bool operator()(std::uint64_t k, const Edge& edge) const { return k < edge.key; }
        };
        m_Reverse.resize(m_Edges.size());
        for (size_t e = 0; e < m_Edges.size();)
        {
            const std::uint64_t key = m_Edges[e].key;
            const size_t to = static_cast<size_t>(key & 0xFFFFFFFFu);
            const auto [first, last] =
                std::equal_range(m_Edges.begin() + static_cast<std::ptrdiff_t>(m_EdgesFrom[to]),
                                 m_Edges.begin() + static_cast<std::ptrdiff_t>(m_EdgesFrom[to + 1]),
                                 key << 32 | key >> 32, ByKey());
            const Range reverse{static_cast<int>(first - m_Edges.begin()), static_cast<int>(last - m_Edges.begin())};
            for (; e < m_Edges.size() && m_Edges[e].key == key; ++e)
                m_Reverse[e] = reverse;
        }
    }

    /// Gives id's edges' entries to owner `to`.
    void HandOverEdges(int id, int to)
    {
        const int* edges = CornerEdges(id);
        for (size_t i = 0; i < Count(id); ++i)
            m_Edges[static_cast<size_t>(edges[i])].owner = to;
    }

    /// The polygons holding the reverse of p's edge, but p, lowest first.
    void NeighboursAcross(int p, size_t edge, std::vector<int>& out)
    {
        out.clear();
        const Range& reverse = m_Reverse[static_cast<size_t>(CornerEdges(p)[edge])];
        for (int e = reverse.first; e < reverse.last; ++e)
        {
            const int owner = m_Edges[static_cast<size_t>(e)].owner;
            if (owner != p && owner >= 0)
                out.push_back(owner);
        }
        if (out.size() > 1)
            std::sort(out.begin(), out.end());
    }

    /// Whether p joined with q along p's edge fits and stays convex; qb is
    /// where q has the edge's reverse.
    bool CanJoin(int p, size_t edge, int q, size_t& qb) const
    {
        const size_t pSize = Count(p), qSize = Count(q);
        if (pSize + qSize - 2 > m_PolySize)
            return false;
        const int* pc = Corners(p);
        const int* qc = Corners(q);
        const int a = pc[edge], b = pc[(edge + 1) % pSize];
        qb = ReverseEdgeCorner(qc, qSize, a, b);
        if (qb == qSize)
            return false;
        if (m_AllCornersConvex[static_cast<size_t>(p)] != 0 && m_AllCornersConvex[static_cast<size_t>(q)] != 0)
        {
            // The joined polygon's corners at b and at a, the only ones new.
            return Cross(m_Vertices, qc[(qb + qSize - 1) % qSize], b, pc[(edge + 2) % pSize]) >= 0.0f &&
                   Cross(m_Vertices, pc[(edge + pSize - 1) % pSize], a, qc[(qb + 2) % qSize]) >= 0.0f;
        }
        int joined[kMaxPolygonCorners];
        const size_t count = Join(p, edge, q, qb, joined, nullptr);
        return IsConvex(m_Vertices, joined, count);
    }

    // Writes p and q joined along p's edge a -> b (q's b -> a at qb),
    // starting at b, and the edges leaving its corners when edges is set;
    // its corner count.
    size_t Join(int p, size_t edge, int q, size_t qb, int* joined, int* edges) const
    {
        const size_t pSize = Count(p), qSize = Count(q);
        const int* pc = Corners(p);
        const int* qc = Corners(q);
        size_t count = 0;
        for (size_t i = 0; i < pSize; ++i)
            joined[count++] = pc[(edge + 1 + i) % pSize];
        // q's corners strictly after a and before b.
        for (size_t i = 2; i < qSize; ++i)
            joined[count++] = qc[(qb + i) % qSize];
        if (edges != nullptr)
        {
            const int* pe = CornerEdges(p);
            const int* qe = CornerEdges(q);
            for (size_t i = 0; i + 1 < pSize; ++i)
                edges[i] = pe[(edge + 1 + i) % pSize];
            // From a on, q's edges but the shared one.
            for (size_t i = 1; i < qSize; ++i)
                edges[pSize - 2 + i] = qe[(qb + i) % qSize];
        }
        return count;
    }

    void SetJoinable(int p, bool joinable)
    {
        char& flag = m_IsJoinable[static_cast<size_t>(p)];
        if (joinable && flag == 0)
            m_Joinable.push(p);
        flag = joinable ? 1 : 0;
    }

    /// Whether p can join any neighbour; keeps the queue up to date.
    void Recheck(int p)
    {
        bool joinable = false;
        size_t qb = 0;
        // A full polygon has no room for even a triangle's one more corner.
        const size_t edges = Count(p) < m_PolySize ? Count(p) : 0;
        for (size_t edge = 0; edge < edges && !joinable; ++edge)
        {
            NeighboursAcross(p, edge, m_Scratch);
            for (int q : m_Scratch)
            {
                if (CanJoin(p, edge, q, qb))
                {
                    joinable = true;
                    m_Witness[static_cast<size_t>(p)] = Witness{q, m_Version[static_cast<size_t>(q)]};
                    break;
                }
            }
        }
        SetJoinable(p, joinable);
    }

    // The first polygon with a joinable neighbour has none before it (that
    // one would have the same join), so only later neighbours are tried.
    void JoinFirstEdge(int p)
    {
        int joined[kMaxPolygonCorners];
        int joinedEdges[kMaxPolygonCorners];
        size_t qb = 0;
        for (size_t edge = 0; edge < Count(p); ++edge)
        {
            NeighboursAcross(p, edge, m_Scratch);
            for (int q : m_Scratch)
            {
                if (q < p || !CanJoin(p, edge, q, qb))
                    continue;
                const size_t count = Join(p, edge, q, qb, joined, joinedEdges);
                HandOverEdges(p, -1);
                HandOverEdges(q, -1);
                m_Counts[static_cast<size_t>(q)] = 0;
                ++m_Joins;
                ++m_Version[static_cast<size_t>(q)];
                SetJoinable(q, false);
                std::copy(joined, joined + count, Corners(p));
                std::copy(joinedEdges, joinedEdges + count, CornerEdges(p));
                m_Counts[static_cast<size_t>(p)] = count;
                ++m_Version[static_cast<size_t>(p)];
                m_AllCornersConvex[static_cast<size_t>(p)] = 1;
                HandOverEdges(p, p);
                RecheckAround(p);
                return;
            }
        }
        // Not reached while the queue is kept right; leave nothing looping.
        SetJoinable(p, false);
    }

    void RecheckAround(int p)
    {
        m_Around.assign(1, p);
        for (size_t edge = 0; edge < Count(p); ++edge)
        {
            NeighboursAcross(p, edge, m_Scratch);
            m_Around.insert(m_Around.end(), m_Scratch.begin(), m_Scratch.end());
        }
        std::sort(m_Around.begin(), m_Around.end());
        m_Around.erase(std::unique(m_Around.begin(), m_Around.end()), m_Around.end());
        for (int id : m_Around)
        {
            if (id != p && StillJoinable(id))
                continue;
            Recheck(id);
        }
    }

    /// Whether p was found joinable with a polygon unchanged since.
    bool StillJoinable(int p) const
    {
        const Witness& witness = m_Witness[static_cast<size_t>(p)];
        return m_IsJoinable[static_cast<size_t>(p)] != 0 && witness.polygon >= 0 &&
               m_Version[static_cast<size_t>(witness.polygon)] == witness.version;
    }

    const float* m_Vertices;
    size_t m_VertexCount;
    size_t m_PolySize;
    /// Polygon id's corners at id * polySize; a count of 0 once joined away.
    std::vector<int> m_Corners;
    /// Beside each corner, the m_Edges entry of the edge leaving it.
    std::vector<int> m_CornerEdges;
    std::vector<size_t> m_Counts;
    size_t m_Joins = 0;
    /// Every polygon's directed edges, sorted by key.
    std::vector<Edge> m_Edges;
    /// Where the edges leaving each vertex start in m_Edges (one more at the end).
    std::vector<size_t> m_EdgesFrom;
    /// Beside each entry, the entries with its reverse key.
    struct Range
    {
        int first;
        int last;
    };
    std::vector<Range> m_Reverse;
    /// Whether a polygon passes the convexity test at every corner (joined
    /// ones do; a thin triangle may not, its area tested from one corner).
    std::vector<char> m_AllCornersConvex;
    std::vector<char> m_IsJoinable;
    /// The neighbour a joinable polygon was last found joinable with, and
    /// that neighbour's version then; a join or its end moves the version.
    struct Witness
    {
        int polygon;
        unsigned version;
    };
    std::vector<Witness> m_Witness;
    std::vector<unsigned> m_Version;
    /// The joinable polygons, lowest first; an entry whose flag is off is stale.
    std::priority_queue<int, std::vector<int>, std::greater<int>> m_Joinable;
    std::vector<int> m_Scratch;
    std::vector<int> m_Around;
};

void MergeIntoConvexPolygons(TessTesselator& tess, int polySize)
{
    const float* v = tess.vertices.data();
    ConvexMerge merge(v, tess.vertices.size() / 2, polySize);
    merge.Reserve(tess.elements.size() / 3);
    for (size_t i = 0; i + 2 < tess.elements.size(); i += 3)
    {
        const int a = tess.elements[i];
        int b = tess.elements[i + 1], c = tess.elements[i + 2];
        const float area = Cross(v, a, b, c);
        if (area == 0.0f)
            continue;
        if (area < 0.0f)
            std::swap(b, c);
        merge.AddTriangle(a, b, c);
    }
    merge.Run();
    tess.elements.resize_uninitialized(merge.PolygonCount() * static_cast<size_t>(polySize));
    int* out = tess.elements.data();
    merge.ForEach([&](const int* polygon, size_t count) {
        std::copy(polygon, polygon + count, out);
        std::fill(out + count, out + polySize, TESS_UNDEF);
        out += polySize;
    });
}
} // namespace

TessTesselator* tessNewTess(TessAlloc*)
{
    const GLUFunctions* functions = GLU();
    if (functions == nullptr)
        return nullptr;
    GLUtesselator* glu = functions->newTess();
    if (glu == nullptr)
    {
        ErrorString("Could not create a polygon tessellator");
        return nullptr;
    }
    TessTesselator* tess = VELTO_NEW(TessTesselator, kMemGeometry)();
    if (tess == nullptr)
    {
        functions->deleteTess(glu);
        return nullptr;
    }
    tess->glu = glu;
    SetCallback(glu, GLU_TESS_BEGIN_DATA, OnBegin);
    SetCallback(glu, GLU_TESS_EDGE_FLAG_DATA, OnEdgeFlag);
    SetCallback(glu, GLU_TESS_VERTEX_DATA, OnVertex);
    SetCallback(glu, GLU_TESS_END_DATA, OnEnd);
    SetCallback(glu, GLU_TESS_COMBINE_DATA, OnCombine);
    SetCallback(glu, GLU_TESS_ERROR_DATA, OnError);
    return tess;
}

void tessDeleteTess(TessTesselator* tess)
{
    if (tess == nullptr)
        return;
    GLU()->deleteTess(tess->glu);
    VELTO_DELETE(tess, kMemGeometry);
}

void tessAddContour(TessTesselator* tess, int size, const void* pointer, int stride, int count)
{
    if (tess == nullptr || pointer == nullptr || count <= 0 || size < 2)
        return;
    // Room for the contour at once, still doubling: a growth step is an
    // allocation and a copy.
    const size_t needed = tess->inputCoords.size() + static_cast<size_t>(count) * 3;
    if (needed > tess->inputCoords.capacity())
        tess->inputCoords.reserve(std::max(needed, tess->inputCoords.capacity() * 2));
    const unsigned char* at = static_cast<const unsigned char*>(pointer);
    for (int i = 0; i < count; ++i, at += stride)
    {
        float xy[2];
        std::memcpy(xy, at, sizeof(xy));
        tess->inputCoords.push_back(xy[0]);
        tess->inputCoords.push_back(xy[1]);
        tess->inputCoords.push_back(0.0);
    }
    tess->contourSizes.push_back(count);
}

int tessTesselate(TessTesselator* tess, int windingRule, int elementType, int polySize, int vertexSize,
                  const float*)
{
    if (tess == nullptr)
        return 0;
    if ((windingRule != TESS_WINDING_NONZERO && windingRule != TESS_WINDING_ODD) || elementType != TESS_POLYGONS ||
        polySize < 3 || polySize > kMaxPolygonCorners || vertexSize != 2)
    {
        ErrorString("The polygon tessellator only makes polygons of 3 to 32 corners of 2D vertices with the odd or "
                    "nonzero winding rule");
        return 0;
    }
    tess->polySize = polySize;
    tess->allVertices.clear();
    tess->allElements.clear();
    tess->vertices.clear();
    tess->elements.clear();
    tess->error = 0;
    const size_t inputCount = tess->inputCoords.size() / 3;
    // A simple outline of n corners makes n - 2 triangles; crossings add more.
    tess->allVertices.reserve(inputCount * 2);
    tess->allElements.reserve(inputCount * 3);
    for (size_t i = 0; i < inputCount; ++i)
    {
        tess->allVertices.push_back(static_cast<float>(tess->inputCoords[i * 3]));
        tess->allVertices.push_back(static_cast<float>(tess->inputCoords[i * 3 + 1]));
    }

    const GLUFunctions& glu = *GLU();
    glu.tessProperty(tess->glu, GLU_TESS_WINDING_RULE,
                    windingRule == TESS_WINDING_ODD ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
    glu.tessBeginPolygon(tess->glu, tess);
    size_t vertex = 0;
    for (int contourSize : tess->contourSizes)
    {
        glu.tessBeginContour(tess->glu);
        for (int i = 0; i < contourSize; ++i, ++vertex)
            glu.tessVertex(tess->glu, tess->inputCoords.data() + vertex * 3, IndexToData(vertex));
        glu.tessEndContour(tess->glu);
    }
    glu.tessEndPolygon(tess->glu);
    if (tess->error != 0)
    {
        ErrorString(FormatString("Polygon tessellation failed: %s",
                                 reinterpret_cast<const char*>(glu.errorString(tess->error))));
        tess->allElements.clear();
        return 0;
    }
    CompactResult(*tess);
    if (polySize > 3)
        MergeIntoConvexPolygons(*tess, polySize);
    return 1;
}

const float* tessGetVertices(TessTesselator* tess)
{
    return tess != nullptr ? tess->vertices.data() : nullptr;
}
int tessGetVertexCount(TessTesselator* tess)
{
    return tess != nullptr ? static_cast<int>(tess->vertices.size() / 2) : 0;
}
const int* tessGetElements(TessTesselator* tess)
{
    return tess != nullptr ? tess->elements.data() : nullptr;
}
int tessGetElementCount(TessTesselator* tess)
{
    return tess != nullptr ? static_cast<int>(tess->elements.size() / static_cast<size_t>(tess->polySize)) : 0;
}
