// The crowd's update on the field scene: 100 members walking against 100
// bare velocity-sampler calls with the same neighbours and walls (the
// avoidance that dominates a step), 1,000 members against 100 (ten times
// the density), 1,000 members on ten copies of the field against 100 on
// one (the same density over ten times the ground), and 1,000 members with
// 1, 3, 7 and 14 workers against none (wall time: the jobs share the
// step's work). Members walk towards targets far across the field
// with a small time step, so that no one arrives while a benchmark runs.

#include "Runtime/core/threads/JobScheduler.h"
#include "Runtime/navigation/core/NavMemory.h"
#include "Runtime/navigation/core/NavTileFormat.h"
#include "Runtime/navigation/core/TiledNavMesh.h"
#include "Runtime/navigation/crowd/CrowdSimulation.h"
#include "Runtime/navigation/tests/NavTestSupport.h"

#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr float kStep = 0.002f;

const nmNavMesh* FieldMesh()
{
    static navtest::LoadedMesh field(navtest::ReadScene("field.navtiles"));
    if (field.status != kNavSuccess)
        std::fprintf(stderr, "bench_navigation_crowd: the field scene did not load\n");
    return field.mesh;
}

// Ten copies of the field in two rows of five, a tile apart so that no copy
// links to another: ten times the ground of one field.
constexpr int kFieldCopies = 10;
constexpr int kCopiesPerRow = 5;
constexpr int kCopyTileStride = 9;

nmNavMesh* MakeTenFields()
{
    const std::vector<unsigned char> set = navtest::ReadScene("field.navtiles");
    NavTileSetHeader header;
    if (set.size() < sizeof(header))
        return nullptr;
    std::memcpy(&header, set.data(), sizeof(header));
    TileGridParams params = header.params;
    params.maxTiles = header.tileCount * kFieldCopies;
    nmNavMesh* mesh = CreateTiledNavMesh();
    if (NavStatusFailed(mesh->Init(params, params.maxTiles)))
        return mesh;
    const auto shift = [](float* point, float dx, float dz) {
        point[0] += dx;
        point[2] += dz;
    };
    for (int copy = 0; copy < kFieldCopies; ++copy)
    {
        const int tileX = kCopyTileStride * (copy % kCopiesPerRow), tileY = kCopyTileStride * (copy / kCopiesPerRow);
        const float dx = float(tileX) * params.tileWidth, dz = float(tileY) * params.tileHeight;
        size_t offset = sizeof(NavTileSetHeader);
        for (int i = 0; i < header.tileCount; ++i)
        {
            NavTileSetEntry entry;
            std::memcpy(&entry, set.data() + offset, sizeof(entry));
            offset += sizeof(entry);
            auto* data = static_cast<unsigned char*>(NavAlloc(entry.dataSize));
            std::memcpy(data, set.data() + offset, entry.dataSize);
            offset += entry.dataSize;
            auto* tile = reinterpret_cast<TileHeader*>(data);
            tile->x += tileX;
            tile->y += tileY;
            shift(tile->boundsMin, dx, dz);
            shift(tile->boundsMax, dx, dz);
            unsigned char* cursor = data + sizeof(TileHeader);
            for (int v = 0; v < tile->vertexCount; ++v)
                shift(reinterpret_cast<float*>(cursor) + 3 * v, dx, dz);
            cursor += 12 * size_t(tile->vertexCount) + sizeof(NavPolygon) * size_t(tile->polygonCount) +
                      sizeof(NavLink) * size_t(tile->linkCapacity) + sizeof(DetailSubMesh) * size_t(tile->detailMeshCount);
            for (int v = 0; v < tile->detailVertexCount; ++v)
                shift(reinterpret_cast<float*>(cursor) + 3 * v, dx, dz);
            cursor += 12 * size_t(tile->detailVertexCount) + sizeof(DetailTriangle) * size_t(tile->detailTriangleCount) +
                      sizeof(BoundsNode) * size_t(tile->nodeCount);
            auto* links = reinterpret_cast<StaticOffMeshLink*>(cursor);
            for (int l = 0; l < tile->offMeshLinkCount; ++l)
            {
                shift(links[l].start, dx, dz);
                shift(links[l].end, dx, dz);
            }
            if (NavStatusFailed(mesh->AddTile(data, int(entry.dataSize), kNavOwnsTileData, 0, nullptr)))
            {
                std::fprintf(stderr, "bench_navigation_crowd: a copied field tile did not load\n");
                NavFree(data);
            }
        }
    }
    return mesh;
}

const nmNavMesh* TenFields()
{
    static const struct Held
    {
        nmNavMesh* mesh = MakeTenFields();
        ~Held() { DestroyTiledNavMesh(mesh); }
    } held;
    return held.mesh;
}

// Which copy of the field a point lies on.
int CopyOf(const float* point)
{
    const float stride = float(kCopyTileStride) * 16.0f;
    return int(std::floor(point[0] / stride)) + kCopiesPerRow * int(std::floor(point[2] / stride));
}

// A crowd of n walkers spread over the mesh, each with a target at least
// 60 m away on its own copy of the field, stepped until every path is found.
std::unique_ptr<CrowdSimulation> WalkingCrowd(const nmNavMesh* mesh, int n)
{
    auto crowd = std::make_unique<CrowdSimulation>();
    crowd->init(4, 100);
    crowd->bindNavMesh(mesh, 0.5f);
    std::mt19937 random{uint32_t(n)};
    CrowdMemberParams params{};
    params.radius = 0.4f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    params.updateFlags = kCrowdAvoidance | kCrowdTraverseLinks | kCrowdBraking;
    params.avoidanceQuality = 3;
    params.walkableMask = 0xFFFFFFFFu;
    while (crowd->activeMemberCount() < n)
    {
        float start[3], target[3];
        navtest::RandomPoint(*mesh, random, start);
        NavPolyRef targetRef;
        do
            targetRef = navtest::RandomPoint(*mesh, random, target);
        while (CopyOf(target) != CopyOf(start) || std::hypot(target[0] - start[0], target[2] - start[2]) < 60.0f);
        int slot = -1;
        if (crowd->addMember(start, params, &slot))
            crowd->requestMoveTarget(slot, targetRef, target);
        crowd->update(kStep, nullptr);
    }
    for (int frame = 0; frame < 5000 && crowd->moveRequestCount() > 0; ++frame)
        crowd->update(kStep, nullptr);
    return crowd;
}

CrowdSimulation& Crowd(int n)
{
    static std::unique_ptr<CrowdSimulation> small, large;
    std::unique_ptr<CrowdSimulation>& held = n <= 100 ? small : large;
    if (held == nullptr)
        held = WalkingCrowd(FieldMesh(), n);
    return *held;
}

CrowdSimulation& SpreadCrowd()
{
    static std::unique_ptr<CrowdSimulation> held = WalkingCrowd(TenFields(), 1000);
    return *held;
}

// Neighbours score more circles per member: the mean neighbour count.
void CountNeighbours(benchmark::State& state, const CrowdSimulation& crowd)
{
    double neighbours = 0.0;
    for (int k = 0; k < crowd.activeMemberCount(); ++k)
        neighbours += crowd.getMember(crowd.activeMembers()[k]).neighbourCount;
    state.counters["neighbours"] = neighbours / std::max(1, crowd.activeMemberCount());
}

void BM_CrowdUpdate(benchmark::State& state)
{
    CrowdSimulation& crowd = Crowd(int(state.range(0)));
    for (auto _ : state)
        crowd.update(kStep, nullptr);
    CountNeighbours(state, crowd);
}

/// 1,000 members on ten fields: the density of 100 on one.
void BM_CrowdUpdateSpread1000(benchmark::State& state)
{
    CrowdSimulation& crowd = SpreadCrowd();
    for (auto _ : state)
        crowd.update(kStep, nullptr);
    CountNeighbours(state, crowd);
}

// What the planning step does per member, alone: the sampler fed the
// member's neighbours and walls as the crowd left them.
void BM_BareSampler100(benchmark::State& state)
{
    CrowdSimulation& crowd = Crowd(100);
    VelocitySampler sampler;
    const AvoidanceSettings& settings = crowd.getAvoidanceSettings(3);
    float out[3];
    for (auto _ : state)
        for (int k = 0; k < crowd.activeMemberCount(); ++k)
        {
            const CrowdMember& member = crowd.getMember(crowd.activeMembers()[k]);
            sampler.reset();
            for (int n = 0; n < member.neighbourCount; ++n)
            {
                const CrowdMember& other = crowd.getMember(crowd.activeMembers()[member.neighbours[n].id]);
                sampler.addCircle(other.position, other.params.radius, 0.5f, other.velocity, other.desiredVelocity);
            }
            for (int w = 0; w < member.walls.count(); ++w)
                sampler.addSegment(member.walls.segment(w).start, member.walls.segment(w).end);
            sampler.sample(member.position, member.params.radius, member.desiredSpeed, member.velocity,
                           member.desiredVelocity, out, settings);
            benchmark::DoNotOptimize(out[0]);
        }
}

void BM_CrowdUpdateWorkers(benchmark::State& state)
{
    SetJobSchedulerWorkerCount(int(state.range(0)));
    CreateJobScheduler();
    CrowdSimulation& crowd = Crowd(1000);
    for (auto _ : state)
        crowd.update(kStep, nullptr);
    state.counters["jobs"] = crowd.jobCount();
    DestroyJobScheduler();
}

// The crowd moves on at every update and what an update costs moves with it
// (its neighbours, walls and corridors): a count of updates fixed by the
// clock would measure a faster build further along the walk, so each run
// takes a fixed count and every build measures the same states.
BENCHMARK(BM_CrowdUpdate)->Arg(100)->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdUpdate)->Arg(1000)->Iterations(160)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdUpdateSpread1000)->Iterations(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSampler100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdUpdateWorkers)->Arg(0)->Arg(1)->Arg(3)->Arg(7)->Arg(14)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* hundred = "BM_CrowdUpdate/100/iterations:2000";
    const char* thousand = "BM_CrowdUpdate/1000/iterations:160";
    const char* spread = "BM_CrowdUpdateSpread1000/iterations:200";
    PrintRatio("navigation_crowd_update_100_vs_bare_sampler", reporter.Time(hundred),
               reporter.Time("BM_BareSampler100"), reporter.Unit(hundred), "<= 2.5");
    PrintRatio("navigation_crowd_update_1000_vs_100", reporter.Time(thousand), reporter.Time(hundred),
               reporter.Unit(thousand), "<= 11");
    PrintRatio("navigation_crowd_update_1000_vs_100_same_density", reporter.Time(spread), reporter.Time(hundred),
               reporter.Unit(spread), "<= 10.5");
    const double alone = reporter.WallTime("BM_CrowdUpdateWorkers/0/real_time");
    for (int workers : {1, 3, 7, 14})
    {
        const std::string name = "BM_CrowdUpdateWorkers/" + std::to_string(workers) + "/real_time";
        const int jobs = CrowdJobCount(1000, workers);
        const int goal = std::min(workers + 1, jobs);
        char label[96], target[64];
        std::snprintf(label, sizeof(label), "navigation_crowd_1000_speedup_%d_workers", workers);
        std::snprintf(target, sizeof(target), ">= %.2f (0.7 x min(W + 1, %d jobs))", 0.7 * goal, jobs);
        PrintRatio(label, alone, reporter.WallTime(name), "x", target);
    }
    benchmark::Shutdown();
    return 0;
}
