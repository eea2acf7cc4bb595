/*
 * Takes a stored tile set through the life of a NavMesh asset: bytes are set, building creates the
 * mesh and its queries, and rebuilding or destroying releases them. Tests patch single words of
 * the maze scene's bytes to reach each outcome. Hooks that record their calls show the order in
 * which meshes are handed over and released, and a flat terrain with a known height shows how two
 * height sources are weighed. The stored bytes, the type tree and the settings object that wakes a
 * named mesh are checked as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/navigation/asset/NavMesh.h"
#include "Runtime/navigation/asset/NavMeshManagerHooks.h"
#include "Runtime/navigation/asset/NavMeshSettings.h"
#include "Runtime/navigation/core/NavMeshQuery.h"
#include "Runtime/navigation/tests/NavTestSupport.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferUtility.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/player/modules/tests/StubTerrainManager.h"

namespace
{
using navtest::GetU32;
using navtest::PutU32;

// Offsets into the tile set: the set's header takes the first 40 bytes, and each entry puts 8
// bytes ahead of its tile. A field's place in the set is kFirstTile plus its own offset, so the
// first tile's climb is at 48 + 72 = 120.
constexpr size_t kFirstEntry = 40;
constexpr size_t kFirstTile = kFirstEntry + 8;
// Tile header fields, from the tile's start.
constexpr size_t kTileFlags = 60, kAgentHeight = 64, kAgentRadius = 68, kAgentClimb = 72;

// Copies the bytes instead of casting the pointer, which would break the aliasing rules. The
// caller must make sure that four bytes exist from the offset on.
float GetF32(const std::vector<unsigned char>& bytes, size_t offset)
{
    float value;
    std::memcpy(&value, &bytes[offset], 4);
    return value;
}

// Owns one produced object for the length of a scope. Copying is deleted because two holders would
// destroy the same object.
template <class T>
struct ObjectScope
{
    ObjectScope() : object(ProduceObject<T>()) {}
    ~ObjectScope() { DestroyObjectAndFree(object); }
    ObjectScope(const ObjectScope&) = delete;
    ObjectScope& operator=(const ObjectScope&) = delete;
    T* operator->() const { return object; }
    T* object;
};

void SetBytes(NavMesh& asset, const std::vector<unsigned char>& set)
{
    asset.SetMeshData(set.data(), set.size());
}

// What the manager's three entries were told, in order.
struct ManagerCalls
{
    // The lists are static so that the hook lambdas, which capture nothing, can reach them. They
    // outlive the recorder, hence the clearing in its constructor, and two recorders alive at once
    // would share them.
    static std::vector<std::string>& Calls()
    {
        static std::vector<std::string> calls;
        return calls;
    }
    // Filled by loads and releases but not by cleanups, so its indices need not match those of
    // Calls(). A released mesh leaves its old address here, fit for comparing but not for
    // following.
    static std::vector<const nmNavMesh*>& Meshes()
    {
        static std::vector<const nmNavMesh*> meshes;
        return meshes;
    }
    ManagerCalls()
    {
        Calls().clear();
        Meshes().clear();
        NavMeshManagerHooks hooks;
        hooks.loadNavMesh = [](nmNavMesh* mesh, const nmHeightQuery*) {
            Calls().push_back(mesh != nullptr ? "load" : "load none");
            Meshes().push_back(mesh);
        };
        hooks.cleanupNavMesh = [] { Calls().push_back("cleanup"); };
        hooks.notifyNavMeshDestroyed = [](const nmNavMesh* mesh) {
            Calls().push_back("destroyed");
            Meshes().push_back(mesh);
        };
        SetNavMeshManagerHooks(hooks);
    }
    // Installs default-constructed hooks, not the ones that were set before. Objects whose
    // destruction should be recorded must therefore go first, which means declaring them after the
    // recorder.
    ~ManagerCalls() { SetNavMeshManagerHooks(NavMeshManagerHooks()); }
};

TEST(NavMeshAsset, BuildsWhatItsTileSetHolds)
{
    const std::vector<unsigned char> maze = navtest::ReadScene("maze.navtiles");
    ASSERT_GT(maze.size(), kFirstTile + kAgentClimb);
    // Read from the scene itself, so the expected extents follow the file when the maze is baked
    // with another agent.
    const float radius = GetF32(maze, kFirstTile + kAgentRadius), height = GetF32(maze, kFirstTile + kAgentHeight);
    struct Case
    {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> change;
        bool heightmap;
        bool built;
        bool heightQuery;
        Vector3f extents;
        bool reported;
    };
    // Search extents take the agent's radius in x and z and its height in y. They fall back to 1
    // when slot 0 holds no tile, and a fresh asset that built nothing still has zeros.
    const Vector3f agent(radius, height, radius), unit(1, 1, 1), none(0, 0, 0);
    // Either the height-mesh bit or a listed terrain brings a height query, but not when slot 0 is
    // empty. Missing data and a tile count of 0 build nothing and stay silent, while a wrong magic
    // or an entry cut off 100 bytes into its tile is reported.
    const Case cases[] = {
        {"no data", [](auto& s) { s.clear(); }, false, false, false, none, false},
        {"the maze", [](auto&) {}, false, true, false, agent, false},
        {"height-mesh bit on the first tile", [](auto& s) { PutU32(s, kFirstTile + kTileFlags, 1); }, false, true,
         true, agent, false},
        {"a terrain listed", [](auto&) {}, true, true, true, agent, false},
        {"slot 0 empty, a terrain listed", [](auto& s) { PutU32(s, kFirstEntry, 0); }, true, true, false, unit,
         false},
        {"no tiles", [](auto& s) { s.resize(kFirstEntry); PutU32(s, 8, 0); }, false, false, false, none, false},
        {"wrong magic", [](auto& s) { PutU32(s, 0, 0x12345678); }, false, false, false, none, true},
        {"a short entry", [](auto& s) { s.resize(kFirstTile + 100); }, false, false, false, none, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> set = maze;
        c.change(set);
        // A new asset for each row, because extents survive a failed build and would carry over
        // from the row before.
        ObjectScope<NavMesh> asset;
        SetBytes(*asset.object, set);
        // The heightmap has to be listed before waking, since the build decides whether there is a
        // height query.
        if (c.heightmap)
            asset->GetHeightmaps().push_back(HeightmapData());
        testsupport::LogCapture log;
        asset->AwakeAfterLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(asset->GetTiledMesh() != nullptr, c.built);
        EXPECT_EQ(asset->GetQuery() != nullptr, c.built);
        EXPECT_EQ(asset->GetHeightQuery() != nullptr, c.heightQuery);
        EXPECT_EQ(asset->GetQueryExtents(), c.extents);
        EXPECT_EQ(log.Contains("Creating NavMesh failed"), c.reported);
        // Counting the messages also catches any other message logged while waking.
        EXPECT_EQ(log.Count(), c.reported ? 1u : 0u);
    }
}

TEST(NavMeshAsset, RebuildingReleasesTheOldMeshFirstAndFailuresKeepTheExtents)
{
    ManagerCalls manager;
    std::vector<unsigned char> set = navtest::ReadScene("maze.navtiles");
    // Sets the height-mesh bit, so that the rebuilt asset can be checked for a new height query
    // too.
    PutU32(set, kFirstTile + kTileFlags, 1);
    ObjectScope<NavMesh> asset;
    SetBytes(*asset.object, set);
    asset->Create();
    const nmNavMesh* first = asset->GetTiledMesh();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(ManagerCalls::Calls().empty()) << "nothing to release on the first build";
    const Vector3f extents = asset->GetQueryExtents();

    asset->Create();
    // The release names the first mesh, and exactly one call has been made: the asset reports the
    // mesh it drops, not the one it builds.
    ASSERT_EQ(ManagerCalls::Calls(), std::vector<std::string>({"destroyed"}));
    EXPECT_EQ(ManagerCalls::Meshes()[0], first);
    EXPECT_NE(asset->GetHeightQuery(), nullptr);

    // A set that fails, then an empty one: nothing built, the extents kept.
    PutU32(set, 4, 99);
    SetBytes(*asset.object, set);
    testsupport::LogCapture log;
    asset->Create();
    EXPECT_TRUE(log.Contains("Creating NavMesh failed"));
    // A null pointer with size 0 empties the stored bytes, so the next build has nothing to read.
    asset->SetMeshData(nullptr, 0);
    asset->Create();
    EXPECT_EQ(asset->GetTiledMesh(), nullptr);
    EXPECT_EQ(asset->GetHeightQuery(), nullptr);
    EXPECT_EQ(asset->GetQueryExtents(), extents);
    EXPECT_EQ(ManagerCalls::Calls().size(), 3u) << "the second mesh and the one that failed, each released once";
}

// Heights from a terrain at a fixed height over the whole plane.
class FlatTerrain : public StubTerrainManager
{
public:
    // Notes the point before deciding, so refused questions are counted too. It answers only for
    // the expected data and position, so an answer proves that the asset passed on both values of
    // its heightmap entry.
    bool SampleHeight(Object* terrainData, const Vector3f& position, const Vector3f& point, float& height) override
    {
        sampled.push_back(point);
        if (!present || terrainData != expectedData || !(position == expectedPosition))
            return false;
        height = surface;
        return true;
    }

    bool present = false;
    float surface = 0.0f;
    Object* expectedData = nullptr;
    Vector3f expectedPosition;
    std::vector<Vector3f> sampled;
};

TEST(NavMeshAsset, HeightsComeFromTheNearerOfDetailAndTerrain)
{
    const std::vector<unsigned char> set = navtest::ReadScene("maze.navtiles");
    ObjectScope<NavMesh> asset;
    SetBytes(*asset.object, set);
    HeightmapData heightmap;
    // Not at the origin, so a position lost on the way would make the terrain refuse.
    heightmap.position = Vector3f(-3.0f, 0.0f, 2.0f);
    // The terrain compares this pointer and never follows it, so any object will do.
    heightmap.terrainData = asset.object;
    asset->GetHeightmaps().push_back(heightmap);
    asset->Create();
    nmNavMeshQuery* query = asset->GetQuery();
    ASSERT_NE(asset->GetHeightQuery(), nullptr);

    // A floor polygon at height 0 and a point inside it.
    const nmQueryFilter filter = navtest::DefaultFilter();
    const float probe[3] = {1.0f, 0.0f, 1.0f}, box[3] = {2.0f, 1.0f, 2.0f};
    NavPolyRef floor = 0;
    float inside[3];
    ASSERT_EQ(query->findNearestPoly(probe, box, &filter, &floor, inside), kNavSuccess);
    ASSERT_NE(floor, 0u);
    // The floor must be exactly 0, because the heights below are compared without a tolerance.
    ASSERT_EQ(inside[1], 0.0f);

    FlatTerrain terrain;
    terrain.expectedData = asset.object;
    terrain.expectedPosition = heightmap.position;
    SetITerrainManager(&terrain);
    // The query lifts the asked point by this much before it measures which surface is nearer.
    const float offset = GetF32(set, kFirstTile + kAgentClimb) * NavMesh::kHeightOffsetPerClimb;
    struct Case
    {
        const char* name;
        float below;      // how far under the floor the asked point is
        bool present;     // whether the terrain answers
        float surface;    // its height
        bool outside;     // the point is away from the polygon in x-z
        NavStatus status;
        float height;
    };
    // The surface nearer to the lifted point wins, and a tie goes to the terrain: at 2 * offset it
    // is as far above that point as the floor is below. In the last row the bare point at -0.5
    // would be nearer to the terrain at -0.3. Lifted by, say, 0.4 to -0.1, it is 0.1 from the
    // floor and 0.2 from the terrain, so the floor wins. With neither source the status is a
    // failure, yet the height is still written, as the point's own y.
    const Case cases[] = {
        {"detail alone", 0.0f, false, 0.0f, false, kNavSuccess, 0.0f},
        {"terrain nearer the raised point", 0.0f, true, 0.3f, false, kNavSuccess, 0.3f},
        {"detail nearer", 0.0f, true, 1.0f, false, kNavSuccess, 0.0f},
        {"equally far: the terrain", 0.0f, true, 2.0f * offset, false, kNavSuccess, 2.0f * offset},
        {"terrain alone, off the detail", 0.0f, true, 5.0f, true, kNavSuccess, 5.0f},
        {"neither: the point's own height", 0.25f, false, 0.0f, true, kNavFailure, -0.25f},
        {"half a metre under the floor", 0.5f, true, -0.3f, false, kNavSuccess, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        terrain.present = c.present;
        terrain.surface = c.surface;
        terrain.sampled.clear();
        // Moving 40 units in x leaves the polygon's detail while the same polygon is still named,
        // so only the terrain can answer.
        const float point[3] = {inside[0] + (c.outside ? 40.0f : 0.0f), -c.below, inside[2]};
        float height = 99.0f;
        EXPECT_EQ(query->polygonHeight(floor, point, &height), c.status);
        EXPECT_EQ(height, c.height);
        // The terrain is asked once per question, even where the detail wins.
        ASSERT_EQ(terrain.sampled.size(), 1u);
        EXPECT_EQ(terrain.sampled[0].y, -c.below + offset) << "sampled the climb and a little above the point";
        EXPECT_EQ(terrain.sampled[0].x, point[0]);
    }
    // Must be unset before the terrain goes out of scope, or the registered pointer would dangle.
    SetITerrainManager(nullptr);
    float height = 99.0f;
    EXPECT_EQ(query->polygonHeight(floor, inside, &height), kNavSuccess) << "no terrain module: the detail";
    EXPECT_EQ(height, 0.0f);
}

// The stored form laid out by hand: byte count, bytes, padding to 4, then
// the heightmap count and per entry three floats and the reference's file
// and path identifiers.
std::vector<UInt8> StoredTail(const std::vector<UInt8>& bytes, const std::vector<Vector3f>& positions)
{
    std::vector<UInt8> out;
    auto put = [&out](const void* data, size_t size) {
        const auto* p = static_cast<const UInt8*>(data);
        out.insert(out.end(), p, p + size);
    };
    // A heightmap without terrain data stores a null reference, whose two identifiers are both 0.
    const SInt32 count = SInt32(bytes.size()), heightmaps = SInt32(positions.size()), zero = 0;
    put(&count, 4);
    out.insert(out.end(), bytes.begin(), bytes.end());
    // Seven bytes after the 4-byte count make 11, so one zero follows. With the heightmap count
    // and one entry of 20 bytes the tail is 36 bytes long.
    while (out.size() % 4 != 0)
        out.push_back(0);
    put(&heightmaps, 4);
    for (const Vector3f& position : positions)
    {
        put(&position.x, 4);
        put(&position.y, 4);
        put(&position.z, 4);
        put(&zero, 4);
        put(&zero, 4);
    }
    return out;
}

TEST(NavMeshAsset, StoredFormAndTypeTree)
{
    ObjectScope<NavMesh> asset;
    const std::vector<UInt8> bytes = {1, 2, 3, 4, 5, 6, 7};
    asset->SetMeshData(bytes.data(), bytes.size());
    HeightmapData heightmap;
    heightmap.position = Vector3f(1.5f, -2.0f, 8.25f);
    asset->GetHeightmaps().push_back(heightmap);
    dynamic_array<UInt8> buffer(kMemTempAlloc);
    WriteObjectToBuffer(*asset.object, buffer);
    const std::vector<UInt8> tail = StoredTail(bytes, {heightmap.position});
    ASSERT_GE(buffer.size(), tail.size());
    // Compares the end of the buffer alone, since whatever the object writes ahead of these two
    // fields is not at issue here.
    EXPECT_EQ(std::memcmp(buffer.data() + buffer.size() - tail.size(), tail.data(), tail.size()), 0);

    ObjectScope<NavMesh> other;
    ReadObjectFromBuffer(*other.object, buffer);
    EXPECT_EQ(std::vector<UInt8>(other->GetMeshData().begin(), other->GetMeshData().end()), bytes);
    ASSERT_EQ(other->GetHeightmaps().size(), 1u);
    EXPECT_EQ(other->GetHeightmaps()[0].position, heightmap.position);
    EXPECT_EQ(other->GetTiledMesh(), nullptr) << "reading builds nothing; waking does";

    TypeTree tree;
    GenerateTypeTree(*asset.object, tree);
    EXPECT_EQ(std::string(tree.m_Type.c_str()), "NavMesh");
    struct Case
    {
        const char* path;
        const char* type;
        UInt32 flags;
    };
    const Case cases[] = {
        {"m_MeshData", "vector", kAlignBytesFlag},
        {"m_MeshData.Array.data", "UInt8", 0},
        {"m_Heightmaps", "vector", 0},
        {"m_Heightmaps.Array.data", "HeightmapData", 0},
        {"m_Heightmaps.Array.data.position", "Vector3f", kTransferUsingFlowMappingStyle},
        {"m_Heightmaps.Array.data.position.z", "float", 0},
        {"m_Heightmaps.Array.data.terrainData", "PPtr<Object>", 0},
    };
    for (const Case& c : cases)
    {
        const TypeTree* node = tree.FindByPath(c.path);
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_EQ(std::string(node->m_Type.c_str()), c.type) << c.path;
        // Tests just the bits a row names, so a row with 0 checks the type and accepts any flags.
        EXPECT_EQ(node->m_MetaFlag & c.flags, c.flags) << c.path;
    }
}

TEST(NavMeshSettings, WakingBuildsTheNamedMeshAndHandsItOver)
{
    // Declared first and therefore destroyed last, so the hooks still record while the settings
    // and the asset go away.
    ManagerCalls manager;
    ObjectScope<NavMesh> asset;
    SetBytes(*asset.object, navtest::ReadScene("maze.navtiles"));
    {
        ObjectScope<NavMeshSettings> settings;
        EXPECT_EQ(settings->GetTiledNavMesh(), nullptr);
        // With no mesh the status is plain 0, unlike the failure bit that a mesh sets when it
        // refuses a link, as checked further down.
        EXPECT_EQ(settings->SetOffMeshLinkCostOverride(1, 5.0f), 0u) << "no mesh, status 0";
        EXPECT_EQ(settings->SetOffMeshLinkActive(1, false), 0u);
        EXPECT_FALSE(settings->SetOffMeshLinkUserId(1, 7));

        settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
        // Waking without a mesh still tells the manager, first to clean up and then to load null,
        // so no earlier mesh stays in use.
        EXPECT_EQ(ManagerCalls::Calls(), std::vector<std::string>({"cleanup", "load none"}));

        settings->SetNavMesh(asset.object);
        settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
        ASSERT_NE(settings->GetTiledNavMesh(), nullptr);
        EXPECT_EQ(ManagerCalls::Calls().back(), "load");
        EXPECT_EQ(ManagerCalls::Meshes().back(), settings->GetTiledNavMesh());
        EXPECT_TRUE(NavStatusFailed(settings->SetOffMeshLinkActive(1, false))) << "the mesh's own refusal";

        SetManagerInSlot(kNavMeshSettingsSlot, settings.object);
        EXPECT_EQ(GetNavMeshSettings(), settings.object);
        // The slot holds a bare pointer, so it is emptied before the settings are destroyed.
        SetManagerInSlot(kNavMeshSettingsSlot, nullptr);
        EXPECT_EQ(GetNavMeshSettings(), nullptr);

        // A second wake rebuilds: the old mesh is released before the new one is handed over.
        const nmNavMesh* old = settings->GetTiledNavMesh();
        ManagerCalls::Calls().clear();
        ManagerCalls::Meshes().clear();
        settings->AwakeAfterLoad(kDefaultAwakeFromLoad);
        // No cleanup comes between the two: when a mesh is named, releasing the old one is
        // reported by the asset itself.
        EXPECT_EQ(ManagerCalls::Calls(), std::vector<std::string>({"destroyed", "load"}));
        EXPECT_EQ(ManagerCalls::Meshes()[0], old);
        // Emptied so that whatever is found after the closing brace comes from the settings'
        // destructor. The asset lives on past it, which is why no release is expected there.
        ManagerCalls::Calls().clear();
    }
    EXPECT_EQ(ManagerCalls::Calls(), std::vector<std::string>({"cleanup"})) << "the settings' destructor";
}
} // namespace
