#include "Runtime/core/geometry/PolygonTessellator.h"

#include "Runtime/core/utilities/DynamicLibrary.h"
#include "Runtime/core/utilities/LogReport.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <unordered_map>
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

bool IsConvex(const float* v, const std::vector<int>& polygon)
{
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i)
    {
        if (Cross(v, polygon[i], polygon[(i + 1) % n], polygon[(i + 2) % n]) < 0.0f)
            return false;
    }
    return true;
}

// The polygon made of p and q joined along p's edge a -> b (q has b -> a);
// empty when the edge is not shared that way.
std::vector<int> JoinAlongEdge(const std::vector<int>& p, size_t edge, const std::vector<int>& q)
{
    const int a = p[edge], b = p[(edge + 1) % p.size()];
    size_t qb = q.size();
    for (size_t i = 0; i < q.size(); ++i)
    {
        if (q[i] == b && q[(i + 1) % q.size()] == a)
            qb = i;
    }
    if (qb == q.size())
        return {};
    std::vector<int> joined;
    for (size_t i = 0; i < p.size(); ++i)
        joined.push_back(p[(edge + 1 + i) % p.size()]);
    // q's corners strictly after a and before b.
    for (size_t i = 2; i < q.size(); ++i)
        joined.push_back(q[(qb + i) % q.size()]);
    return joined;
}

// Greedy merging of neighbouring triangles while the union stays convex and
// small enough, as libtess2 does for polygon output. Each step joins the
// first polygon (in triangle order) that has a joinable neighbour, along its
// first such edge, and starts over. Rescanning every polygon and edge after
// each join made large outlines cubic; here a map from directed edges to
// their polygons finds the neighbours, and an ordered set holds the polygons
// that have a joinable neighbour. A join changes only what the joined
// polygon and its neighbours can do, so only those are asked again, and the
// joins come out the same as the rescan's.
class ConvexMerge
{
public:
    ConvexMerge(const float* vertices, int polySize) : m_Vertices(vertices), m_PolySize(static_cast<size_t>(polySize))
    {
    }

    void Add(std::vector<int> polygon)
    {
        const int id = static_cast<int>(m_Polygons.size());
        m_Polygons.push_back(std::move(polygon));
        AddEdges(id);
    }

    void Run()
    {
        for (int id = 0; id < static_cast<int>(m_Polygons.size()); ++id)
            Recheck(id);
        while (!m_Joinable.empty())
        {
            const int p = *m_Joinable.begin();
            JoinFirstEdge(p);
        }
    }

    /// The surviving polygons in triangle order.
    template <class Visit> void ForEach(Visit visit) const
    {
        for (const std::vector<int>& polygon : m_Polygons)
        {
            if (!polygon.empty())
                visit(polygon);
        }
    }

private:
    static std::uint64_t EdgeKey(int from, int to)
    {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32 | static_cast<std::uint32_t>(to);
    }

    void AddEdges(int id)
    {
        const std::vector<int>& polygon = m_Polygons[static_cast<size_t>(id)];
        for (size_t i = 0; i < polygon.size(); ++i)
            m_EdgeOwners.emplace(EdgeKey(polygon[i], polygon[(i + 1) % polygon.size()]), id);
    }

    void RemoveEdges(int id)
    {
        const std::vector<int>& polygon = m_Polygons[static_cast<size_t>(id)];
        for (size_t i = 0; i < polygon.size(); ++i)
        {
            auto [first, last] = m_EdgeOwners.equal_range(EdgeKey(polygon[i], polygon[(i + 1) % polygon.size()]));
            for (auto it = first; it != last; ++it)
            {
                if (it->second == id)
                {
                    m_EdgeOwners.erase(it);
                    break;
                }
            }
        }
    }

    /// The polygons after p holding the reverse of p's edge, lowest first.
    void NeighboursAcross(int p, size_t edge, std::vector<int>& out) const
    {
        const std::vector<int>& polygon = m_Polygons[static_cast<size_t>(p)];
        out.clear();
        auto [first, last] = m_EdgeOwners.equal_range(EdgeKey(polygon[(edge + 1) % polygon.size()], polygon[edge]));
        for (auto it = first; it != last; ++it)
        {
            if (it->second != p)
                out.push_back(it->second);
        }
        std::sort(out.begin(), out.end());
    }

    /// p joined with q along p's edge, when that fits and stays convex; else empty.
    std::vector<int> TryJoin(int p, size_t edge, int q) const
    {
        const std::vector<int>& a = m_Polygons[static_cast<size_t>(p)];
        const std::vector<int>& b = m_Polygons[static_cast<size_t>(q)];
        if (a.size() + b.size() - 2 > m_PolySize)
            return {};
        std::vector<int> joined = JoinAlongEdge(a, edge, b);
        if (joined.empty() || !IsConvex(m_Vertices, joined))
            return {};
        return joined;
    }

    /// Whether p can join any neighbour; keeps the ordered set up to date.
    void Recheck(int p)
    {
        bool joinable = false;
        const std::vector<int>& polygon = m_Polygons[static_cast<size_t>(p)];
        for (size_t edge = 0; edge < polygon.size() && !joinable; ++edge)
        {
            NeighboursAcross(p, edge, m_Scratch);
            for (int q : m_Scratch)
            {
                if (!TryJoin(p, edge, q).empty())
                {
                    joinable = true;
                    break;
                }
            }
        }
        if (joinable)
            m_Joinable.insert(p);
        else
            m_Joinable.erase(p);
    }

    // The first polygon with a joinable neighbour has none before it (that
    // one would have the same join), so only later neighbours are tried.
    void JoinFirstEdge(int p)
    {
        const std::vector<int>& polygon = m_Polygons[static_cast<size_t>(p)];
        for (size_t edge = 0; edge < polygon.size(); ++edge)
        {
            NeighboursAcross(p, edge, m_Scratch);
            for (int q : m_Scratch)
            {
                if (q < p)
                    continue;
                std::vector<int> joined = TryJoin(p, edge, q);
                if (joined.empty())
                    continue;
                RemoveEdges(p);
                RemoveEdges(q);
                m_Polygons[static_cast<size_t>(q)].clear();
                m_Joinable.erase(q);
                m_Polygons[static_cast<size_t>(p)] = std::move(joined);
                AddEdges(p);
                RecheckAround(p);
                return;
            }
        }
        // Not reached while the set is kept right; leave nothing looping.
        m_Joinable.erase(p);
    }

    void RecheckAround(int p)
    {
        std::vector<int> around = {p};
        const std::vector<int>& polygon = m_Polygons[static_cast<size_t>(p)];
        std::vector<int> neighbours;
        for (size_t edge = 0; edge < polygon.size(); ++edge)
        {
            NeighboursAcross(p, edge, neighbours);
            around.insert(around.end(), neighbours.begin(), neighbours.end());
        }
        std::sort(around.begin(), around.end());
        around.erase(std::unique(around.begin(), around.end()), around.end());
        for (int id : around)
            Recheck(id);
    }

    const float* m_Vertices;
    size_t m_PolySize;
    std::vector<std::vector<int>> m_Polygons;
    std::unordered_multimap<std::uint64_t, int> m_EdgeOwners;
    std::set<int> m_Joinable;
    std::vector<int> m_Scratch;
};

void MergeIntoConvexPolygons(TessTesselator& tess, int polySize)
{
    const float* v = tess.vertices.data();
    ConvexMerge merge(v, polySize);
    for (size_t i = 0; i + 2 < tess.elements.size(); i += 3)
    {
        std::vector<int> triangle = {tess.elements[i], tess.elements[i + 1], tess.elements[i + 2]};
        const float area = Cross(v, triangle[0], triangle[1], triangle[2]);
        if (area == 0.0f)
            continue;
        if (area < 0.0f)
            std::swap(triangle[1], triangle[2]);
        merge.Add(std::move(triangle));
    }
    merge.Run();
    tess.elements.clear();
    merge.ForEach([&](const std::vector<int>& polygon) {
        for (int i = 0; i < polySize; ++i)
            tess.elements.push_back(static_cast<size_t>(i) < polygon.size() ? polygon[static_cast<size_t>(i)] : TESS_UNDEF);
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
        polySize < 3 || polySize > 32 || vertexSize != 2)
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
