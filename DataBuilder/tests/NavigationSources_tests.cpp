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

TEST_F(NavigationSources, TheBakersAssetLoadsBackAndBuildsItsMesh)
{
    std::ifstream in(std::string(VELTO_NAVIGATION_SCENES) + "/maze.source.json");
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = source.rfind("]}");
    ASSERT_NE(close, std::string::npos) << "the baker's source";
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
    BuildLogCapture log;
    const std::vector<int> ids = LoadFile("navigation");
    EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    auto* asset = LoadedOf<NavMesh>(ids);
    auto* settings = LoadedOf<NavMeshSettings>(ids);
    ASSERT_TRUE(asset != nullptr && settings != nullptr);
    EXPECT_EQ(settings->GetNavMesh(), asset);
    EXPECT_STREQ(asset->GetName(), "maze");

    const std::vector<unsigned char> baked = navtest::ReadScene("maze.navtiles");
    EXPECT_EQ(std::vector<unsigned char>(asset->GetMeshData().begin(), asset->GetMeshData().end()), baked);
    ASSERT_NE(asset->GetTiledMesh(), nullptr) << "loading woke the asset, which built its mesh";
    navtest::LoadedMesh direct(baked);
    ASSERT_EQ(direct.status, kNavSuccess);
    EXPECT_EQ(navtest::Triangulation(*asset->GetTiledMesh()), navtest::Triangulation(*direct.mesh));
}
} // namespace
