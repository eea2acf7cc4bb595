// The navigation mesh's searches on the field scene (8 x 8 tiles of up to
// 64 polygons): the path query (the A* search and its corners) for 1,000
// seeded pairs against the same A* written plainly over flat arrays of the
// same adjacency (a binary heap, the same entry points, costs and
// heuristic) followed by the same funnel; the nearest polygon through the
// tiles' bounding-volume trees against a plain loop over every polygon of
// the mesh; a ray cast across about 30 polygons against a plain walk over
// the same adjacency; and loading the tile set with its checks against the
// checks alone (the ratio is load / (load - checks), what the checks add).

#include "Runtime/navigation/core/NavMeshQuery.h"
#include "Runtime/navigation/core/TileDataCheck.h"
#include "Runtime/navigation/core/TiledNavMesh.h"

#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <map>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace
{
// The bytes are read once, on the first call, and kept until the program ends, so the loads and
// checks that are timed later never touch the disk. A file that cannot be opened gives an empty
// set, and nothing is reported here.
const std::vector<unsigned char>& FieldSet()
{
    static const std::vector<unsigned char> set = [] {
        std::ifstream in(VELTO_NAVIGATION_FIELD, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return set;
}

// One mesh, built on the first call, is shared by the queries, the plain graph and the
// nearest-polygon loop, so both sides of a ratio search the same polygons. A failed load is only
// printed; the mesh is returned all the same.
nmNavMesh* FieldMesh()
{
    static nmNavMesh* mesh = [] {
        nmNavMesh* made = CreateTiledNavMesh();
        if (made->InitFromTileSet(FieldSet().data(), FieldSet().size()) != kNavSuccess)
            std::fprintf(stderr, "bench_navigation_queries: the field scene did not load\n");
        return made;
    }();
    return mesh;
}

const std::vector<float>& Probes()
{
    static const std::vector<float> probes = [] {
        // The fixed seed gives the same 1,000 probes in every run. Each coordinate is drawn in a
        // statement of its own, which fixes which draw goes to x, y and z: a draw that leaves 6450
        // gives an x of 64.5, and y stays below 1.
        std::mt19937 random(7);
        std::vector<float> points;
        for (int i = 0; i < 1000; ++i)
        {
            points.push_back(float(random() % 12800) / 100.0f);
            points.push_back(float(random() % 100) / 100.0f);
            points.push_back(float(random() % 12800) / 100.0f);
        }
        return points;
    }();
    return probes;
}

// With every cost at 1, no kind of ground is dearer than another, and the full mask has every bit
// set. The plain graph takes its costs through the same filter, so the two path searches weigh
// polygons alike.
nmQueryFilter AllLayers()
{
    nmQueryFilter filter;
    std::fill(std::begin(filter.costs), std::end(filter.costs), 1.0f);
    filter.includeMask = 0xFFFFFFFFu;
    return filter;
}

// The positions are the centres of the two polygons, so each reference and its point belong
// together and no search for the nearest polygon is needed before a query.
struct Pair
{
    NavPolyRef from, to;
    float start[3], end[3];
};

// Seeded pairs of polygon centres.
const std::vector<Pair>& Pairs()
{
    static const std::vector<Pair> pairs = [] {
        const nmNavMesh& mesh = *FieldMesh();
        std::vector<std::pair<NavPolyRef, std::array<float, 3>>> centres;
        for (int slot = 0; slot < mesh.SlotCount(); ++slot)
        {
            const nmMeshTile* tile = mesh.GetTile(slot);
            // An empty slot has no header, so that test must come before the header is read.
            // Stopping at offMeshBase leaves out the off-mesh links, which have no area to stand
            // on.
            for (int k = 0; tile->header != nullptr && k < tile->header->offMeshBase; ++k)
            {
                const NavPolygon& polygon = tile->polygons[k];
                std::array<float, 3> centre = {0, 0, 0};
                for (int j = 0; j < polygon.vertexCount; ++j)
                    for (int a = 0; a < 3; ++a)
                        centre[a] += tile->vertices[polygon.vertices[j] * 3 + a] / float(polygon.vertexCount);
                // The tile's reference leaves the polygon bits at zero, so the index within the
                // tile can simply be or-ed in.
                centres.push_back({mesh.GetTileRef(tile) | NavPolyRef(k), centre});
            }
        }
        std::mt19937 random(1000);
        std::vector<Pair> made;
        for (int i = 0; i < 1000; ++i)
        {
            // Both ends are drawn from the same list with nothing to keep them apart, so a pair
            // may start and end on the same polygon; its path is then that one polygon.
            const auto& a = centres[random() % centres.size()];
            const auto& b = centres[random() % centres.size()];
            Pair pair{a.first, b.first, {a.second[0], a.second[1], a.second[2]}, {b.second[0], b.second[1], b.second[2]}};
            made.push_back(pair);
        }
        return made;
    }();
    return pairs;
}

// One iteration answers all 1,000 pairs, as in the plain version, so the two times can be divided
// directly. The query and its buffers are made outside the loop and reused.
void BM_PathQuery(benchmark::State& state)
{
    nmNavMeshQuery* query = nmNavMeshQuery::create(FieldMesh(), 4096);
    const nmQueryFilter filter = AllLayers();
    std::vector<NavPolyRef> path(4096);
    // Room for 258 points: a path is cut at 256 polygons, and the corner limit passed below is the
    // path's count plus 2.
    std::vector<float> corners(3 * 258);
    for (auto _ : state)
        for (const Pair& pair : Pairs())
        {
            // The three search calls must run in this order for each pair, and the corners come
            // last because they are made from the path and count that endPathSearch writes.
            query->beginPathSearch(pair.from, pair.to, pair.start, pair.end, &filter);
            query->advancePathSearch(65535, nullptr);
            int count = 0, cornerCount = 0;
            query->endPathSearch(path.data(), &count, 256);
            query->makeStraightPath(pair.start, pair.end, path.data(), count, corners.data(), nullptr, nullptr,
                                    &cornerCount, count + 2);
            benchmark::DoNotOptimize(cornerCount);
        }
    nmNavMeshQuery::destroy(query);
}

// The same search written plainly: polygons numbered densely, each with
// its neighbours and the portal to each precomputed, its outline for the
// heuristic, nodes in flat arrays and a binary heap of node numbers.
struct PlainGraph
{
    // The position in this array is the polygon's dense number, which indexes the other
    // per-polygon arrays and turns a number back into a reference.
    std::vector<NavPolyRef> refs;
    // The edges of polygon n run from firstEdge[n] up to, but not including, firstEdge[n + 1].
    // With firstEdge = {0, 3, 5}, polygon 1 owns edges 3 and 4. Targets are dense numbers, not
    // references.
    std::vector<int> firstEdge, edgeTarget;
    std::vector<float> edgeLeft, edgeRight; // 3 floats per edge
    std::vector<float> outline;             // 6 x 3 floats per polygon
    std::vector<int> vertexCount;
    std::vector<float> cost;
};

// Built in two passes. The first numbers every polygon; the second follows the links, which may
// lead to polygons in later tiles and so need all the numbers to exist already.
const PlainGraph& Graph()
{
    static const PlainGraph graph = [] {
        const nmNavMesh& mesh = *FieldMesh();
        // This query never searches, so it is given no nodes; it only supplies the portals and the
        // polygon costs.
        nmNavMeshQuery* query = nmNavMeshQuery::create(&mesh, 0);
        const nmQueryFilter filter = AllLayers();
        PlainGraph g;
        std::map<NavPolyRef, int> number;
        for (int slot = 0; slot < mesh.SlotCount(); ++slot)
        {
            const nmMeshTile* tile = mesh.GetTile(slot);
            // Unlike the pair centres, the graph runs to polygonCount and so takes in the off-mesh
            // links, since a path may pass through them.
            for (int k = 0; tile->header != nullptr && k < tile->header->polygonCount; ++k)
            {
                number[mesh.GetTileRef(tile) | NavPolyRef(k)] = int(g.refs.size());
                g.refs.push_back(mesh.GetTileRef(tile) | NavPolyRef(k));
            }
        }
        for (NavPolyRef reference : g.refs)
        {
            const nmMeshTile* tile = nullptr;
            const NavPolygon* polygon = nullptr;
            mesh.GetTileAndPolyByRef(reference, &tile, &polygon);
            g.firstEdge.push_back(int(g.edgeTarget.size()));
            for (uint32_t l = polygon->firstLink; l != kNavNullLink; l = tile->links[l].next)
            {
                float left[3], right[3];
                uint8_t fromType, toType;
                // A link without a portal is dropped before anything is stored, which keeps the
                // targets and the left and right points in step under one edge number.
                if (NavStatusFailed(query->portalBetween(reference, tile->links[l].target, left, right, &fromType,
                                                         &toType)))
                    continue;
                g.edgeTarget.push_back(number[tile->links[l].target]);
                g.edgeLeft.insert(g.edgeLeft.end(), left, left + 3);
                g.edgeRight.insert(g.edgeRight.end(), right, right + 3);
            }
            g.vertexCount.push_back(polygon->vertexCount);
            for (int j = 0; j < 6; ++j)
            {
                // A polygon with fewer than six vertices is padded with its first one, so that
                // every outline takes 18 floats and polygon n starts at n * 18. Readers must stop
                // at vertexCount.
                const float* v = &tile->vertices[polygon->vertices[j < polygon->vertexCount ? j : 0] * 3];
                g.outline.insert(g.outline.end(), v, v + 3);
            }
            g.cost.push_back(query->polygonCost(&filter, reference));
        }
        // A closing entry, so that the last polygon's range has an end like all the others.
        g.firstEdge.push_back(int(g.edgeTarget.size()));
        nmNavMeshQuery::destroy(query);
        return g;
    }();
    return graph;
}

float PlainDistance(const float* a, const float* b)
{
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The distance from p to polygon n's nearest point: p itself inside (at the
// plane's height), else the nearest point of its outline.
float PlainHeuristic(const PlainGraph& g, int n, const float* p)
{
    const float* v = &g.outline[size_t(n) * 18];
    const int count = g.vertexCount[size_t(n)];
    // Two vertices mean an off-mesh link, which can be met only at its ends, so the nearer end
    // counts.
    if (count == 2)
        return std::min(PlainDistance(p, v), PlainDistance(p, v + 3));
    bool inside = false;
    float best = FLT_MAX, point[3] = {0, 0, 0};
    // j trails i by one and starts at the last vertex, so the edge that closes the outline is
    // visited too.
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        const float* vi = &v[i * 3];
        const float* vj = &v[j * 3];
        // Counts, in the ground plane, the edges to the right of p; an odd count means inside. In
        // the square from (0, 0) to (4, 4), the point (1, 1) crosses the side at x = 4 but not the
        // one at x = 0. The first test passes only when the two z values differ, so the division
        // never meets a zero.
        if ((p[2] < vj[2]) != (p[2] < vi[2]) && p[0] < vi[0] + (p[2] - vi[2]) * (vj[0] - vi[0]) / (vj[2] - vi[2]))
            inside = !inside;
        const float ex = vi[0] - vj[0], ez = vi[2] - vj[2];
        const float d = ex * ex + ez * ez;
        // The projection of p on the edge, held between its ends by the next line. An edge with no
        // length keeps t at 0 and so stands for its first point.
        float t = d > 0 ? ((p[0] - vj[0]) * ex + (p[2] - vj[2]) * ez) / d : 0.0f;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        const float qx = vj[0] + ex * t - p[0], qz = vj[2] + ez * t - p[2];
        // The edges are compared by distance on the ground, but the winning point keeps its
        // height, so the distance returned in the end is the full one.
        if (qx * qx + qz * qz < best)
        {
            best = qx * qx + qz * qz;
            for (int a = 0; a < 3; ++a)
                point[a] = vj[a] + (vi[a] - vj[a]) * t;
        }
    }
    if (inside)
        return std::fabs(p[1] - v[1]);
    return PlainDistance(p, point);
}

// The caller owns the arrays and passes them again for each search. A polygon's state is 0 when
// unseen, 1 while in the heap and 2 once taken out. Its cost, total, parent and position are read
// only after the state has left 0, so old values in them do no harm. The path runs from the start
// to the goal or, if that cannot be reached, to the polygon with the lowest heuristic; the result
// is its length.
int PlainSearch(const PlainGraph& g, int from, int to, const float* start, const float* end, std::vector<int>& parent,
                std::vector<float>& cost, std::vector<float>& total, std::vector<float>& position,
                std::vector<uint8_t>& state, std::vector<int>& heap, std::vector<int>& touched, int* path, int maxPath)
{
    // Only the polygons met by the previous search are reset, so a short search does not pay for
    // the size of the mesh.
    for (int n : touched)
        state[size_t(n)] = 0;
    touched.clear();
    int size = 0;
    auto less = [&](int a, int b) { return total[size_t(a)] < total[size_t(b)]; };
    // Moves the empty place at i towards the root until n fits, shifting heavier parents down:
    // from place 5 it looks at 2, then at 0. The total of n must be written before the call, as
    // the comparison reads it.
    auto up = [&](int i, int n) {
        while (i > 0 && less(n, heap[size_t((i - 1) / 2)]))
        {
            heap[size_t(i)] = heap[size_t((i - 1) / 2)];
            i = (i - 1) / 2;
        }
        heap[size_t(i)] = n;
    };
    auto open = [&](int n) { up(size++, n); };
    // The gap left by the top sinks to a leaf along the lighter children, and the last entry is
    // then put there and raised to its place. The heap must not be empty; when the top was the
    // only entry, nothing is put back.
    auto pop = [&]() {
        const int top = heap[0];
        const int last = heap[size_t(--size)];
        int i = 0, child = 1;
        while (child < size)
        {
            if (child + 1 < size && less(heap[size_t(child + 1)], heap[size_t(child)]))
                ++child;
            heap[size_t(i)] = heap[size_t(child)];
            i = child;
            child = 2 * i + 1;
        }
        if (size > 0)
            up(i, last);
        return top;
    };
    std::copy(start, start + 3, &position[size_t(from) * 3]);
    cost[size_t(from)] = 0;
    total[size_t(from)] = PlainHeuristic(g, from, end) * 0.999f;
    parent[size_t(from)] = -1;
    state[size_t(from)] = 1;
    touched.push_back(from);
    open(from);
    // The fallback end of the path. The start costs nothing so far, so its total is also its
    // heuristic, with the same 0.999 factor as the values it is compared with below.
    int best = from;
    float bestHeuristic = total[size_t(from)];
    while (size > 0)
    {
        const int current = pop();
        state[size_t(current)] = 2;
        // The search ends when the goal is taken out of the heap, not when it is first seen,
        // because a cheaper way to it may still turn up in between.
        if (current == to)
        {
            best = current;
            break;
        }
        const float* here = &position[size_t(current) * 3];
        for (int e = g.firstEdge[size_t(current)]; e < g.firstEdge[size_t(current) + 1]; ++e)
        {
            const int next = g.edgeTarget[size_t(e)];
            if (next == parent[size_t(current)])
                continue;
            float* at = &position[size_t(next) * 3];
            // The crossing point is chosen once, when the polygon is first seen, and stays even if
            // a cheaper way in is found later.
            if (state[size_t(next)] == 0)
            {
                const float* l = &g.edgeLeft[size_t(e) * 3];
                const float* r = &g.edgeRight[size_t(e) * 3];
                const float d[3] = {r[0] - l[0], r[1] - l[1], r[2] - l[2]};
                const float dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
                float t = dd > 0.0001f ? ((here[0] - l[0]) * d[0] + (here[1] - l[1]) * d[1] + (here[2] - l[2]) * d[2]) / dd
                                       : 0.0f;
                // The point keeps 5 % away from both ends of the portal. On a portal from x = 0 to
                // x = 2, a position that projects to x = -1 gives t = -0.5, which becomes 0.05 and
                // puts the point at x = 0.1.
                t = t < 0.05f ? 0.05f : (t > 0.95f ? 0.95f : t);
                for (int a = 0; a < 3; ++a)
                    at[a] = l[a] + d[a] * t;
            }
            // The step lies within the current polygon and is charged at that polygon's cost. For
            // the goal, the leg from the portal to the end point is added and the heuristic is 0,
            // so its total is the price of the whole path.
            float c = cost[size_t(current)] + PlainDistance(at, here) * g.cost[size_t(current)];
            float h = 0;
            if (next == to)
                c += PlainDistance(end, at) * g.cost[size_t(next)];
            else
                h = PlainHeuristic(g, next, end) * 0.999f;
            if (h < bestHeuristic)
            {
                bestHeuristic = h;
                best = next;
            }
            // Only a strictly cheaper way goes on. This holds for polygons already taken out as
            // well: they are opened again and return to the heap.
            if (state[size_t(next)] != 0 && c + h >= total[size_t(next)])
                continue;
            // Read before the state is overwritten below, since it decides between raising an
            // existing heap entry and adding a new one. This keeps each polygon in the heap at
            // most once.
            const bool wasOpen = state[size_t(next)] == 1;
            if (state[size_t(next)] == 0)
                touched.push_back(next);
            parent[size_t(next)] = current;
            cost[size_t(next)] = c;
            total[size_t(next)] = c + h;
            state[size_t(next)] = 1;
            if (wasOpen)
            {
                // The heap does not record where a polygon sits, so its entry is found by a plain
                // scan. Its total has just fallen, so it can only move up.
                for (int i = 0; i < size; ++i)
                    if (heap[size_t(i)] == next)
                    {
                        up(i, next);
                        break;
                    }
            }
            else
                open(next);
        }
    }
    int count = 0;
    // The parents lead from the end back to the start, whose parent is -1, so the list is turned
    // round afterwards.
    for (int n = best; n != -1 && count < maxPath; n = parent[size_t(n)])
        path[count++] = n;
    std::reverse(path, path + count);
    return count;
}

// The funnel is the mesh query's own, on both sides, so the ratio shows the difference between the
// searches. The references of the pairs are turned into numbers before the timing starts.
void BM_PathPlainArrays(benchmark::State& state)
{
    const PlainGraph& g = Graph();
    nmNavMeshQuery* funnel = nmNavMeshQuery::create(FieldMesh(), 0);
    std::map<NavPolyRef, int> number;
    for (size_t i = 0; i < g.refs.size(); ++i)
        number[g.refs[i]] = int(i);
    std::vector<std::pair<int, int>> ends;
    for (const Pair& pair : Pairs())
        ends.push_back({number[pair.from], number[pair.to]});
    const size_t n = g.refs.size();
    // The arrays are sized for the whole mesh once, so no search allocates for them. The states
    // must start at zero, because the search clears only what it has touched itself.
    std::vector<int> parent(n), heap(n + 1), touched, numbers(4096);
    std::vector<float> cost(n), total(n), position(n * 3);
    std::vector<uint8_t> nodeState(n, 0);
    std::vector<NavPolyRef> path(4096);
    std::vector<float> corners(3 * 258);
    for (auto _ : state)
        for (size_t k = 0; k < Pairs().size(); ++k)
        {
            const Pair& pair = Pairs()[k];
            const int count = PlainSearch(g, ends[k].first, ends[k].second, pair.start, pair.end, parent, cost, total,
                                          position, nodeState, heap, touched, numbers.data(), 256);
            // The funnel takes references, so the dense numbers are turned back here, within the
            // measured time.
            for (int i = 0; i < count; ++i)
                path[size_t(i)] = g.refs[size_t(numbers[size_t(i)])];
            int cornerCount = 0;
            funnel->makeStraightPath(pair.start, pair.end, path.data(), count, corners.data(), nullptr, nullptr,
                                     &cornerCount, count + 2);
            benchmark::DoNotOptimize(cornerCount);
        }
    nmNavMeshQuery::destroy(funnel);
}

// Rays from seeded polygon centres towards the pair's other centre and
// near the four axes, each cut where it leaves its 30th polygon;
// directions that meet a wall or a hole sooner are left out.
struct Ray
{
    // The reference and the dense number name the same polygon, one for each of the two walks.
    NavPolyRef from;
    int plainFrom;
    float start[3], end[3];
};

// Declared ahead because the rays are cut to length with the plain walk itself.
float PlainRay(const PlainGraph& g, int n, const float* s, const float* e, int maxPolygons, int* visited);

const std::vector<Ray>& Rays()
{
    static const std::vector<Ray> rays = [] {
        const PlainGraph& g = Graph();
        std::map<NavPolyRef, int> number;
        for (size_t n = 0; n < g.refs.size(); ++n)
            number[g.refs[n]] = int(n);
        std::vector<Ray> made;
        for (const Pair& pair : Pairs())
        {
            for (int direction = 0; direction < 5; ++direction)
            {
                // Towards the other centre, then slightly off the four axes.
                const float axes[5][2] = {{pair.end[0] - pair.start[0], pair.end[2] - pair.start[2]},
                                          {1.0f, 0.05f}, {-1.0f, -0.05f}, {0.05f, 1.0f}, {-0.05f, -1.0f}};
                const float dx = axes[direction][0], dz = axes[direction][1];
                const float length = std::sqrt(dx * dx + dz * dz);
                // The four axis directions are about 1.001 long and always pass, so this drops
                // only pairs whose centres are less than 1 m apart, including equal ones, and
                // keeps the next division away from zero.
                if (length < 1.0f)
                    continue;
                // Every ray is first made 200 m long, whatever its direction: (30, 40) has length
                // 50, so the factor 4 gives (120, 160).
                const float reach = 200.0f / length;
                Ray ray{pair.from, number[pair.from], {pair.start[0], pair.start[1], pair.start[2]},
                        {pair.start[0] + dx * reach, pair.start[1], pair.start[2] + dz * reach}};
                int visited = 0;
                const float t = PlainRay(g, ray.plainFrom, ray.start, ray.end, 30, &visited);
                // The walk counts a polygon before it looks for the way out, so a ray that meets a
                // wall at the far side of its 30th polygon is still kept. The check below counts
                // such rays as stopped.
                if (visited < 30)
                    continue;
                // A little past the 30th polygon's exit, inside the 31st.
                const float cut = t + 0.2f / 200.0f;
                // Start and end share their height, so only x and z are shortened. An exit at t =
                // 0.15 is cut at 0.151, which is 30.2 m along the ray.
                for (int a = 0; a < 3; a += 2)
                    ray.end[a] = ray.start[a] + (ray.end[a] - ray.start[a]) * cut;
                made.push_back(ray);
            }
        }
        return made;
    }();
    return rays;
}

// The plain walk: in each polygon the edge where the segment leaves it (the
// smallest parameter past the entry among the edges it crosses outwards),
// then the neighbour whose portal holds the crossing point; none is a wall.
// The parameter of the stop, 1 when the segment ends inside; or, after
// maxPolygons polygons, the parameter where it left the last.
float PlainRay(const PlainGraph& g, int n, const float* s, const float* e, int maxPolygons, int* visited)
{
    const float dx = e[0] - s[0], dz = e[2] - s[2];
    float entered = 0.0f;
    // The count includes the polygon being walked, so it starts at 1. The upper bound ends the
    // walk even if it should go round in circles.
    for (*visited = 1; *visited < 65536; ++*visited)
    {
        const int count = g.vertexCount[n];
        const float* v = &g.outline[size_t(n) * 18];
        // The outline's winding, so that "outwards" holds either way.
        float area = 0.0f;
        // Twice the signed area of the outline on the ground; only its sign is used.
        for (int i = 0, j = count - 1; i < count; j = i++)
            area += v[j * 3] * v[i * 3 + 2] - v[i * 3] * v[j * 3 + 2];
        const float sign = area < 0.0f ? -1.0f : 1.0f;
        // Starting at 1 means that crossings beyond the end of the segment are never taken, and a
        // value still at 1 afterwards tells that the segment ends in this polygon.
        float leave = 1.0f;
        for (int i = 0, j = count - 1; i < count; j = i++)
        {
            const float* a = &v[j * 3];
            const float* b = &v[i * 3];
            const float ex = b[0] - a[0], ez = b[2] - a[2];
            // Outward normal (ez, -ex) for counter-clockwise outlines.
            const float nx = sign * ez, nz = -sign * ex;
            const float towards = nx * dx + nz * dz;
            // Edges that run along the segment or are crossed inwards cannot be the way out;
            // skipping them also keeps the divisor above zero.
            if (towards <= 0.0f)
                continue;
            // For an edge at x = 4 running from z = 0 to z = 4, the normal is (4, 0). A segment
            // from (1, 1) with direction (10, 0) gives 4 * 3 / 40 = 0.3, which is x = 4.
            const float t = (nx * (a[0] - s[0]) + nz * (a[2] - s[2])) / towards;
            // Past the entry: a ray through a corner must not turn back.
            if (t > entered + 1e-6f && t < leave)
                leave = t;
        }
        if (leave >= 1.0f)
            return 1.0f;
        const float px = s[0] + dx * leave, pz = s[2] + dz * leave;
        int next = -1;
        for (int k = g.firstEdge[n]; k < g.firstEdge[n + 1]; ++k)
        {
            const float* l = &g.edgeLeft[size_t(k) * 3];
            const float* r = &g.edgeRight[size_t(k) * 3];
            const float rx = r[0] - l[0], rz = r[2] - l[2];
            const float span = rx * rx + rz * rz;
            const float along = span > 0.0f ? ((px - l[0]) * rx + (pz - l[2]) * rz) / span : 0.0f;
            const float cx = l[0] + rx * along - px, cz = l[2] + rz * along - pz;
            // The crossing must fall within the portal, give or take 0.0001 of its length, and lie
            // less than 1 mm from its line. The slack absorbs rounding, and the first portal that
            // fits is taken.
            if (along >= -1e-4f && along <= 1.0001f && cx * cx + cz * cz < 1e-6f)
            {
                next = g.edgeTarget[k];
                break;
            }
        }
        // The limit is tested only after the exit is known, so the caller gets the place where the
        // last polygon was left, and visited still counts that polygon.
        if (next < 0 || *visited == maxPolygons)
            return leave;
        entered = leave;
        n = next;
    }
    return entered;
}

void BM_RaycastAcross30(benchmark::State& state)
{
    nmNavMeshQuery* query = nmNavMeshQuery::create(FieldMesh(), 64);
    const nmQueryFilter filter = AllLayers();
    for (auto _ : state)
    {
        // The results are summed and the sum is kept, so the compiler cannot drop the casts. The
        // plain walk does the same.
        float sum = 0.0f;
        for (const Ray& ray : Rays())
        {
            float t = 0.0f, normal[3];
            uint32_t mask = 0;
            query->castRay(ray.from, ray.start, ray.end, &filter, &t, normal, &mask, nullptr, nullptr);
            sum += t;
        }
        benchmark::DoNotOptimize(sum);
    }
    nmNavMeshQuery::destroy(query);
}

void BM_RaycastPlainWalk(benchmark::State& state)
{
    const PlainGraph& g = Graph();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const Ray& ray : Rays())
        {
            int visited = 0;
            // The limit lies beyond the walk's own bound and is never reached, so here a ray stops
            // only at its end or at a wall, not after 30 polygons.
            sum += PlainRay(g, ray.plainFrom, ray.start, ray.end, 65536, &visited);
        }
        benchmark::DoNotOptimize(sum);
    }
}

// Both walks stop at the same place, or the times compare different work.
void CheckRaysAgree()
{
    nmNavMeshQuery* query = nmNavMeshQuery::create(FieldMesh(), 64);
    const nmQueryFilter filter = AllLayers();
    int differ = 0, stopped = 0;
    for (const Ray& ray : Rays())
    {
        float t = 0.0f, normal[3];
        uint32_t mask = 0;
        query->castRay(ray.from, ray.start, ray.end, &filter, &t, normal, &mask, nullptr, nullptr);
        int visited = 0;
        const float plain = PlainRay(Graph(), ray.plainFrom, ray.start, ray.end, 65536, &visited);
        // A comparison adds 1 when it is true. The tolerance is a share of the ray's length: on a
        // ray of 30 m, 0.0001 is 3 mm.
        differ += std::fabs(t - plain) > 1e-4f;
        stopped += t < 1.0f;
    }
    // The counts are only printed; the benchmarks run even when some rays differ.
    std::printf("navigation rays: %zu across 30 polygons, %d stopped by a wall, %d where the plain walk stops "
                "elsewhere\n",
                Rays().size(), stopped, differ);
    nmNavMeshQuery::destroy(query);
}

void BM_NearestThroughTrees(benchmark::State& state)
{
    nmNavMeshQuery* query = nmNavMeshQuery::create(FieldMesh(), 0);
    nmQueryFilter filter;
    std::fill(std::begin(filter.costs), std::end(filter.costs), 1.0f);
    filter.includeMask = 0xFFFFFFFFu;
    // Limits the tree search to a box around the probe; the loop over every polygon has no such
    // limit.
    const float extents[3] = {2.0f, 2.0f, 2.0f};
    for (auto _ : state)
        for (size_t i = 0; i < Probes().size(); i += 3)
        {
            NavPolyRef nearest = 0;
            float point[3];
            query->findNearestPoly(&Probes()[i], extents, &filter, &nearest, point);
            benchmark::DoNotOptimize(nearest);
        }
    nmNavMeshQuery::destroy(query);
}

void BM_NearestByEveryPolygon(benchmark::State& state)
{
    const nmNavMesh& mesh = *FieldMesh();
    for (auto _ : state)
        for (size_t i = 0; i < Probes().size(); i += 3)
        {
            const float* p = &Probes()[i];
            float best = FLT_MAX;
            NavPolyRef nearest = 0;
            for (int slot = 0; slot < mesh.SlotCount(); ++slot)
            {
                const nmMeshTile* tile = mesh.GetTile(slot);
                for (int k = 0; tile->header != nullptr && k < tile->header->offMeshBase; ++k)
                {
                    float point[3];
                    if (!mesh.ClosestPointOnPolyInTile(tile, unsigned(k), p, point))
                        continue;
                    const float dx = point[0] - p[0], dy = point[1] - p[1], dz = point[2] - p[2];
                    const float d = dx * dx + dy * dy + dz * dz;
                    // Squared distances order the polygons just as the real ones do, so no root is
                    // taken. Of equally near polygons the first stays.
                    if (d < best)
                    {
                        best = d;
                        nearest = mesh.GetTileRef(tile) | NavPolyRef(k);
                    }
                }
            }
            benchmark::DoNotOptimize(nearest);
        }
}

void BM_LoadWithChecks(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Making and freeing the mesh belong to the measured time, and each pass starts from an
        // empty mesh.
        nmNavMesh* mesh = CreateTiledNavMesh();
        benchmark::DoNotOptimize(mesh->InitFromTileSet(FieldSet().data(), FieldSet().size()));
        DestroyTiledNavMesh(mesh);
    }
}

void BM_ChecksAlone(benchmark::State& state)
{
    // The same tiles the load checks, copied aligned once.
    std::vector<std::vector<uint32_t>> tiles;
    const std::vector<unsigned char>& set = FieldSet();
    // The tiles follow the first 40 bytes, each behind 8 bytes whose second half holds its size. A
    // tile of 1000 bytes announced at offset 40 fills bytes 48 to 1047, and the next entry starts
    // at 1048.
    size_t offset = 40;
    while (offset + 8 <= set.size())
    {
        uint32_t size;
        std::memcpy(&size, &set[offset + 4], 4);
        // Whole words give the alignment and round the size up: 10 bytes take 3 words. The bytes
        // left over are zero, and the check below is given the rounded size.
        std::vector<uint32_t> copy((size + 3) / 4);
        std::memcpy(copy.data(), &set[offset + 8], size);
        tiles.push_back(copy);
        offset += 8 + size;
    }
    for (auto _ : state)
        for (const std::vector<uint32_t>& tile : tiles)
            benchmark::DoNotOptimize(
                CheckTileData(reinterpret_cast<const unsigned char*>(tile.data()), tile.size() * 4, 1u << 12));
}

// The names registered here are the keys by which main asks the reporter for times, so a renamed
// benchmark must be renamed there too.
BENCHMARK(BM_PathQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathPlainArrays)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastAcross30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastPlainWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestThroughTrees)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestByEveryPolygon)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadWithChecks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChecksAlone)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // Interleaving mixes the repetitions of the benchmarks, so a slow change in the machine's
    // speed does not fall on one side of a ratio alone.
    if (!InitializeBenchmarks(argc, argv, {"--benchmark_enable_random_interleaving=true"}))
        return 1;
    // Besides comparing the walks, this builds the mesh, the pairs, the graph and the rays, which
    // would otherwise be made on first use inside a timed loop. It must therefore come before the
    // benchmarks run.
    CheckRaysAgree();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio("navigation_path_query_vs_plain_arrays", reporter.Time("BM_PathQuery"),
               reporter.Time("BM_PathPlainArrays"), reporter.Unit("BM_PathQuery"), "<= 1.3");
    PrintRatio("navigation_raycast_vs_plain_walk", reporter.Time("BM_RaycastAcross30"),
               reporter.Time("BM_RaycastPlainWalk"), reporter.Unit("BM_RaycastAcross30"), "<= 1.3");
    PrintRatio("navigation_nearest_tree_vs_every_polygon", reporter.Time("BM_NearestThroughTrees"),
               reporter.Time("BM_NearestByEveryPolygon"), reporter.Unit("BM_NearestThroughTrees"), "<= 0.05");
    // A load without checks is not measured but worked out by subtraction: a load of 110 with
    // checks of 10 gives 110 / 100 = 1.1, just within the goal.
    const double load = reporter.Time("BM_LoadWithChecks");
    PrintRatio("navigation_load_with_checks_vs_without", load, load - reporter.Time("BM_ChecksAlone"),
               reporter.Unit("BM_LoadWithChecks"), "<= 1.1");
    benchmark::Shutdown();
    return 0;
}
