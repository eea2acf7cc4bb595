// A polygon collider's build from a large outline (tessellation, convex
// merge into pieces of at most 8 corners, the Box2D shapes, and the world
// step that takes them into the broad phase) at 1,000, 3,000
// and 10,000 points, against GLU tessellating the same outline into
// triangles alone, called directly: what any decomposition must pay. The
// growth over the sizes shows whether the build stays near N log N.

#include "bench/BenchPhysics2D.h"
#include "bench/BenchRatios.h"

#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/physics2d/colliders/PolygonCollider2D.h"
#include "Runtime/physics2d/world/Physics2DState.h"

#include <GL/glu.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
/// The same wavy ring the tessellator's tests use: many concave corners.
std::vector<Vector2f> WavyOutline(int count)
{
    std::vector<Vector2f> points;
    for (int i = 0; i < count; ++i)
    {
        // The index stops short of count, so the angle stays below a full turn and the first point
        // is not repeated at the end. With count 1000, i = 250 lands on a quarter turn.
        const double angle = 2.0 * M_PI * i / count;
        // The two waves add at most 0.15, so r stays between 8.5 and 11.5. It never reaches zero,
        // and with the angle always rising the ring winds once round the origin without crossing
        // itself. At 1000 points the faster wave gets about 2.5 samples per period, which makes
        // the edge jagged.
        const double r = 10.0 * (1.0 + 0.1 * std::sin(angle * 37.0) + 0.05 * std::sin(angle * 401.0));
        points.push_back(Vector2f(static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle))));
    }
    return points;
}

void BM_PolygonColliderBuild(benchmark::State& state)
{
    GameObject* rock = CreateGameObjectWithTransform("rock");
    const std::vector<Vector2f> outline = WavyOutline(static_cast<int>(state.range(0)));
    PolygonCollider2D* polygon = static_cast<PolygonCollider2D*>(GetComponentServices().AddComponentUnchecked(
        *rock, PolygonCollider2D::GetClassIDStatic(), nullptr, nullptr));
    // The points go in once, before timing, so every pass rebuilds from the same outline.
    polygon->GetPolygonForChange().SetPoints(outline.data(), outline.size());
    for (auto _ : state)
    {
        // The zero time step after the rebuild moves nothing, yet Box2D still looks for contacts
        // of newly added fixtures in it, so that cost is part of the measured time.
        polygon->RebuildShape();
        // As a frame would: the broad phase takes the new shapes before the next rebuild.
        GetPhysics2DWorld()->Step(0.0f, 8, 3);
    }
    // Read after the loop, this is the number of fixtures the last rebuild left, not a sum over
    // the passes.
    state.counters["pieces"] = static_cast<double>(polygon->GetFixtures().size());
    rock->Deactivate(0);
    rock->MarkBeingDestroyed();
    // Components are taken from the back, and the pointer is fetched before removal because the
    // index no longer refers to it afterwards. The object itself is freed once it holds none.
    while (rock->GetComponentCount() > 0)
    {
        Component* component = rock->GetComponentPtrAtIndex(rock->GetComponentCount() - 1);
        rock->RemoveComponentAtIndex(rock->GetComponentCount() - 1);
        DestroyObjectAndFree(component);
    }
    DestroyObjectAndFree(rock);
}
// The arguments become the "/1000" style suffixes that main looks up, and the millisecond unit is
// what its division by 1000 into seconds relies on.
BENCHMARK(BM_PolygonColliderBuild)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

void GLAPIENTRY CountVertex(void*, void* count)
{
    ++*static_cast<size_t*>(count);
}
// Having an edge flag callback registered makes GLU emit separate triangles instead of fans and
// strips, which is why vertices / 3 is the triangle count.
void GLAPIENTRY IgnoreEdgeFlag(GLboolean, void*) {}
// GLU needs this to make a vertex where edges cross or points coincide. The pointer handed back
// reaches CountVertex, which ignores it, so coords need not outlive the call.
void GLAPIENTRY KeepCrossing(GLdouble coords[3], void*[4], GLfloat[4], void** out, void*)
{
    *out = coords;
}

void BM_GLUTrianglesAlone(benchmark::State& state)
{
    const std::vector<Vector2f> outline = WavyOutline(static_cast<int>(state.range(0)));
    // GLU keeps pointers into this array until the polygon ends, so it is filled completely before
    // the first vertex is passed and does not grow afterwards.
    std::vector<GLdouble> coords;
    for (const Vector2f& point : outline)
        coords.insert(coords.end(), {point.x, point.y, 0.0});
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(CountVertex));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(IgnoreEdgeFlag));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(KeepCrossing));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    size_t vertices = 0;
    for (auto _ : state)
    {
        // Reset on each pass so the counter describes one tessellation: a simple outline of 1000
        // points gives 998 triangles, or 2994 vertices.
        vertices = 0;
        gluTessBeginPolygon(tess, &vertices);
        gluTessBeginContour(tess);
        for (size_t i = 0; i < outline.size(); ++i)
            gluTessVertex(tess, coords.data() + i * 3, coords.data() + i * 3);
        gluTessEndContour(tess);
        gluTessEndPolygon(tess);
    }
    state.counters["triangles"] = static_cast<double>(vertices / 3);
    gluDeleteTess(tess);
}
BENCHMARK(BM_GLUTrianglesAlone)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    GameManager* settings = StartPhysics2DBenchEngine();

    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    for (const char* points : {"1000", "3000", "10000"})
        std::printf("ratio polygon_collider_vs_glu_triangles/%s: %.2f (the outline's triangles alone)\n", points,
                    Ratio(reporter.Time(std::string("BM_PolygonColliderBuild/") + points),
                          reporter.Time(std::string("BM_GLUTrianglesAlone/") + points)));
    // The smallest size is the base for both growth figures. N log N would give about 3.5 at 3000
    // points and 13.3 at 10000, slightly above the linear values printed.
    const double first = reporter.Time("BM_PolygonColliderBuild/1000");
    std::printf("ratio polygon_collider_growth/3000_vs_1000: %.2f (3.0 is linear)\n",
                Ratio(reporter.Time("BM_PolygonColliderBuild/3000"), first));
    std::printf("ratio polygon_collider_growth/10000_vs_1000: %.2f (10.0 is linear)\n",
                Ratio(reporter.Time("BM_PolygonColliderBuild/10000"), first));
    std::printf("10000-point polygon collider built in %.3f s of processor time (goal under 1 s)\n",
                reporter.Time("BM_PolygonColliderBuild/10000") / 1000.0);

    benchmark::Shutdown();
    StopPhysics2DBenchEngine(settings);
    return 0;
}
