// A scene's navigation from a source: the NavMesh asset the baker writes
// (its tile set as a list of bytes) and NavMeshSettings naming it, built
// generically from their type trees and loaded back, the asset building its
// mesh on load.

#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/tests/DataBuilderTestSupport.h"

#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/navigation/asset/NavMeshSettings.h"
#include "Runtime/navigation/tests/NavTestSupport.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using NavigationSources = DataBuilderTest;

// Appends a NavMeshSettings object to the baker's own source text, builds the folder, loads the
// result and compares the mesh with one made directly from the baked tile file. The build must
// keep both the link between the two objects and the tile bytes.
TEST_F(NavigationSources, TheBakersAssetLoadsBackAndBuildsItsMesh)
{
    std::ifstream in(std::string(VELTO_NAVIGATION_SCENES) + "/maze.source.json");
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searching from the end finds the "]}" nearest the end of the text, which has to be the close
    // of the objects array; an earlier one inside an object's fields is passed over. The check
    // matters because inserting at npos would throw.
    const size_t close = source.rfind("]}");
    ASSERT_NE(close, std::string::npos) << "the baker's source";
    // The leading comma continues the array after the baker's last object. The text relies on the
    // NavMesh having id 1 and on id 2 being free.
    source.insert(close, R"(,{"id": 2, "class": "NavMeshSettings", "fields": {"m_NavMesh": {"id": 1}}})");
    const std::string sources = PathOf("navigation-sources");
    WriteText(JoinPath(sources, "navigation.json"), source);
    const std::string data = PathOf("navigation-data");
    {
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(sources, data)) << log.Dump();
        EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    }
    OpenDataFolder(data);
    // This capture starts before LoadFile, so it holds the reports of loading; the build's capture
    // has ended with its block.
    BuildLogCapture log;
    const std::vector<int> ids = LoadFile("navigation");
    EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    auto* asset = LoadedOf<NavMesh>(ids);
    auto* settings = LoadedOf<NavMeshSettings>(ids);
    // The pointers are used right below, so a missing object has to end the test here.
    ASSERT_TRUE(asset != nullptr && settings != nullptr);
    EXPECT_EQ(settings->GetNavMesh(), asset);
    EXPECT_STREQ(asset->GetName(), "maze");

    const std::vector<unsigned char> baked = navtest::ReadScene("maze.navtiles");
    EXPECT_EQ(std::vector<unsigned char>(asset->GetMeshData().begin(), asset->GetMeshData().end()), baked);
    ASSERT_NE(asset->GetTiledMesh(), nullptr) << "loading woke the asset, which built its mesh";
    // A second mesh made straight from the file's bytes is the reference: equal triangulations
    // show that the loaded asset built the same surface, which equal bytes alone would not.
    navtest::LoadedMesh direct(baked);
    ASSERT_EQ(direct.status, kNavSuccess);
    EXPECT_EQ(navtest::Triangulation(*asset->GetTiledMesh()), navtest::Triangulation(*direct.mesh));
}
} // namespace

// A NavMesh whose source names the bake: the builder bakes the tile set
// from the description and the source's own colliders (a floor box with a
// box standing on it) and the asset loads with a mesh around the box; a
// bake that finds no walkable ground fails at the object's line with the
// bake's words, as does a bake for another class.
TEST_F(NavigationSources, ANamedBakeIsBakedIntoTheAssetOrReportedAtItsLine)
{
    // One tile of size 8 from the origin. The agent's radius of 0.5 keeps the mesh away from
    // obstacles, which the two query points further down depend on.
    const std::string bake = R"({"origin": [0, 0, 0], "tile_size": 8, "tiles": [1, 1], "cell": 0.25,
        "agent": {"radius": 0.5, "height": 2, "climb": 0.4}})";
    // The floor is centred at y = -0.1 and 0.2 thick, so its top lies at y = 0, and it spans 0 to
    // 8 in x and z. The crate spans 3 to 5 in x and z and stands on it from y = 0 to 2. In each
    // component entry "first" is the class ID of the object it names, 4 for a Transform and 65 for
    // a BoxCollider.
    const std::string colliders = R"(
 {"id": 3, "class": "GameObject", "fields": {"m_Name": "Floor",
  "m_Component": [{"first": 4, "second": {"id": 4}}, {"first": 65, "second": {"id": 5}}]}},
 {"id": 4, "class": "Transform", "fields": {"m_GameObject": {"id": 3}, "m_LocalPosition": {"x": 4, "y": -0.1, "z": 4}}},
 {"id": 5, "class": "BoxCollider", "fields": {"m_GameObject": {"id": 3}, "m_Size": {"x": 8, "y": 0.2, "z": 8}}},
 {"id": 6, "class": "GameObject", "fields": {"m_Name": "Crate",
  "m_Component": [{"first": 4, "second": {"id": 7}}, {"first": 65, "second": {"id": 8}}]}},
 {"id": 7, "class": "Transform", "fields": {"m_GameObject": {"id": 6}, "m_LocalPosition": {"x": 4, "y": 1, "z": 4}}},
 {"id": 8, "class": "BoxCollider", "fields": {"m_GameObject": {"id": 6}, "m_Size": {"x": 2, "y": 2, "z": 2}}})";
    const auto sourceWith = [&](const std::string& entry) {
        return "{\"objects\": [\n {\"id\": 1, \"class\": \"NavMesh\", \"fields\": {\"m_Name\": \"Baked\"},\n  " + entry +
               "},\n {\"id\": 2, \"class\": \"NavMeshSettings\", \"fields\": {\"m_NavMesh\": {\"id\": 1}}}," +
               colliders + "]}";
    };
    const std::string sources = PathOf("baked-sources");
    WriteText(JoinPath(sources, "navigation.json"), sourceWith("\"navmesh\": {\"bake\": " + bake + "}"));
    const std::string data = PathOf("baked-data");
    {
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(sources, data)) << log.Dump();
    }
    OpenDataFolder(data);
    {
        BuildLogCapture log;
        auto* asset = LoadedOf<NavMesh>(LoadFile("navigation"));
        ASSERT_TRUE(asset != nullptr && asset->GetTiledMesh() != nullptr) << log.Dump();
        // With the agent's radius the crate's hole reaches from 2.5 to 5.5, so x = 1.5 is well
        // clear of it, while (4, 4) is its middle.
        const float open[3] = {1.5f, 0.0f, 4.0f}, crate[3] = {4.0f, 0.0f, 4.0f};
        float near[3];
        NavPolyRef polygon = 0;
        // The search reaches at most 0.1 sideways, too little to get from the crate's middle to
        // the floor around it, and at most 0.5 up, so the crate's top at y = 2 cannot be found in
        // its place.
        const float extents[3] = {0.1f, 0.5f, 0.1f};
        const nmQueryFilter filter = navtest::DefaultFilter();
        asset->GetQuery()->findNearestPoly(open, extents, &filter, &polygon, near);
        EXPECT_NE(polygon, 0u) << "the floor beside the crate is on the mesh";
        // Cleared so that the polygon of the first search cannot pass for a result of the second.
        polygon = 0;
        asset->GetQuery()->findNearestPoly(crate, extents, &filter, &polygon, near);
        EXPECT_EQ(polygon, 0u) << "the floor under the crate is not";
    }

    struct Refused
    {
        const char* what;
        // The entry is the text handed to sourceWith; expected is only a fragment of the message,
        // looked for anywhere in the log.
        std::string entry, expected;
    } cases[] = {
        {"no walkable ground",
         "\"navmesh\": {\"bake\": " + bake + ", \"scenes\": [\"empty.json\"]}", "no walkable ground"},
        {"no description", "\"navmesh\": {\"scenes\": []}", "needs \"bake\""},
        {"a scene outside the folder", "\"navmesh\": {\"bake\": " + bake + ", \"scenes\": [\"../x.json\"]}",
         "relative path"},
    };
    for (const Refused& c : cases)
    {
        // A folder for each case, named after it, keeps one case's sources out of the next one's
        // build.
        const std::string folder = PathOf(std::string("refused-") + c.what);
        WriteText(JoinPath(folder, "navigation.json"), sourceWith(c.entry));
        // Written for every case, though just the first names it: a scene without objects gives
        // the bake no ground, even though the source's own colliders would.
        WriteText(JoinPath(folder, "empty.json"), R"({"objects": []})");
        BuildLogCapture log;
        EXPECT_FALSE(DataBuilder::BuildDataFolder(folder, PathOf(std::string("refused-data-") + c.what))) << c.what;
        EXPECT_NE(log.Dump().find("navigation.json:2:"), std::string::npos) << c.what << ": " << log.Dump();
        EXPECT_NE(log.Dump().find(c.expected), std::string::npos) << c.what << ": " << log.Dump();
    }
}
