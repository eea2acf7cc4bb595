// A scene's lighting from a source: its lightmap settings (a level manager)
// referencing a light probes asset and a lightmap, and a light probe group,
// built generically from their type trees and loaded back.

#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/tests/DataBuilderTestSupport.h"

#include "Runtime/camera/lightmaps/LightmapSettings.h"
#include "Runtime/camera/lightprobes/LightProbeGroup.h"
#include "Runtime/camera/lightprobes/LightProbes.h"
#include "Runtime/core/utilities/FileUtilities.h"
#include "Runtime/core/utilities/PathNameUtility.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Fixture for sources that describe a lit scene. The helpers below assemble the JSON text piece by
// piece, and a single number, the neighbor passed down to the light probes, decides whether the
// tessellation is valid or broken.
class LightingSources : public DataBuilderTest
{
protected:
    // Takes the objects as comma-separated JSON without the enclosing brackets, and puts the image
    // that the lightmap entry names beside lit.json.
    std::string WriteLightingSources(const std::string& name, const std::string& objects)
    {
        const std::string folder = PathOf("lighting-sources/" + name);
        WriteText(JoinPath(folder, "lit.json"), "{\"objects\": [" + objects + "]}");
        // copy_file creates no directories, so the folder must exist by now. Overwriting lets a
        // repeated run reuse it; without that option an existing copy would make the call throw.
        std::filesystem::copy_file(std::string(VELTO_TEXTURE_FIXTURES) + "/rgba8.png", JoinPath(folder, "rgba8.png"),
                                   std::filesystem::copy_options::overwrite_existing);
        return folder;
    }
};

// std::to_string prints six decimals, which is exact for the zeros and ones passed here.
std::string Vector(float x, float y, float z)
{
    return "{\"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) + ", \"z\": " + std::to_string(z) + "}";
}

/// Probe i has every coefficient equal to i + 1.
std::string CoefficientSet(int probe)
{
    std::string text = "{";
    // The keys "sh[0]" to "sh[26]" are separate literal field names, not a JSON array. Probe 0
    // gets 1 in all 27 and probe 3 gets 4.
    for (int k = 0; k < 27; ++k)
        text += (k > 0 ? ", " : "") + std::string("\"sh[") + std::to_string(k) + "]\": " + std::to_string(probe + 1);
    return text + "}";
}

/// The unit corner tetrahedron: corners (1,0,0), (0,1,0), (0,0,1) and the
/// origin as the fourth, whose weights are then just the position's x, y, z.
std::string LightProbesObject(int neighbor)
{
    std::string text = R"({"id": 2, "class": "LightProbes", "fields": {"m_Name": "probes", "bakedPositions": [)";
    // The order matters: the cell's indices 0 to 3 refer to these positions, and the origin has to
    // come last to be the fourth corner.
    text += Vector(1, 0, 0) + ", " + Vector(0, 1, 0) + ", " + Vector(0, 0, 1) + ", " + Vector(0, 0, 0);
    text += "], \"bakedCoefficients\": [";
    // One coefficient set per position, in the same order.
    for (int probe = 0; probe < 4; ++probe)
        text += (probe > 0 ? ", " : "") + CoefficientSet(probe);
    // The matrix is the identity with no offset, which is what turns a position directly into the
    // first three weights. There is one cell, so 0 is the only cell index a neighbor can name; the
    // neighbor argument fills just the last of the four slots.
    text += R"(], "tetrahedra": [{"indices[0]": 0, "indices[1]": 1, "indices[2]": 2, "indices[3]": 3,
        "neighbors[0]": 0, "neighbors[1]": 0, "neighbors[2]": 0, "neighbors[3]": )" +
            std::to_string(neighbor) + R"(,
        "matrix": {"e00": 1, "e01": 0, "e02": 0, "e03": 0, "e10": 0, "e11": 1, "e12": 0, "e13": 0,
                   "e20": 0, "e21": 0, "e22": 1, "e23": 0}}], "hullRays": []}})";
    return text;
}

// Six objects tied together by id: the settings (1) reference the probes (2) and the lightmap (3),
// and the GameObject (4) lists its Transform (5) and its LightProbeGroup (6). The "first" of each
// component pair is the class ID of the component, 4 and 220. The ids are fixed in the text, so
// LightProbesObject must keep its id of 2.
std::string LightingObjects(int neighbor)
{
    return R"(
        {"id": 1, "class": "LightmapSettings", "fields": {
            "m_LightProbes": {"id": 2},
            "m_Lightmaps": [{"m_Lightmap": {"id": 3}, "m_IndirectLightmap": null}],
            "m_LightmapsMode": 1, "m_UseDualLightmapsInForward": true}},
        )" + LightProbesObject(neighbor) +
           R"(,
        {"id": 3, "class": "Texture2D", "fields": {"m_Name": "Lightmap-0"}, "image": {"png": "rgba8.png", "format": "RGB24"}},
        {"id": 4, "class": "GameObject", "fields": {"m_Name": "Probes",
            "m_Component": [{"first": 4, "second": {"id": 5}}, {"first": 220, "second": {"id": 6}}]}},
        {"id": 5, "class": "Transform", "fields": {"m_GameObject": {"id": 4}}},
        {"id": 6, "class": "LightProbeGroup", "fields": {"m_GameObject": {"id": 4}, "m_Enabled": true}})";
}

TEST_F(LightingSources, LightmapSettingsWithProbesAndAProbeGroupLoadBack)
{
    // Neighbor 0 is the cell itself, which is within range.
    const std::string sources = WriteLightingSources("good", LightingObjects(0));
    const std::string data = PathOf("lighting-data/good");
    {
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(sources, data)) << log.Dump();
        EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    }
    OpenDataFolder(data);
    // A second capture, so that errors from loading are not mixed with those from the build.
    BuildLogCapture log;
    const std::vector<int> ids = LoadFile("lit");
    EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    // Each of these classes occurs once in the source, so finding an object by its type is
    // unambiguous.
    auto* settings = LoadedOf<LightmapSettings>(ids);
    auto* probes = LoadedOf<LightProbes>(ids);
    auto* lightmap = LoadedOf<Texture2D>(ids);
    ASSERT_TRUE(settings != nullptr && probes != nullptr && lightmap != nullptr);
    EXPECT_NE(LoadedOf<LightProbeGroup>(ids), nullptr);

    // Compares pointers: the reference must resolve to the very object loaded from this file, not
    // to an equal copy.
    EXPECT_EQ(settings->GetLightProbes(), probes);
    ASSERT_EQ(settings->GetLightmaps().size(), 1u);
    EXPECT_EQ(settings->GetLightmaps()[0].m_Lightmap.Resolve(), lightmap);
    // The null written in the source must stay a null reference.
    EXPECT_TRUE(settings->GetLightmaps()[0].m_IndirectLightmap.IsNull());
    EXPECT_EQ(settings->GetCachedLightmapCount(), 1);
    EXPECT_TRUE(settings->UseDualLightmapsInForward());

    EXPECT_STREQ(probes->GetName(), "probes");
    ASSERT_EQ(probes->GetProbeCount(), 4);
    ASSERT_EQ(probes->GetCellCount(), 1);
    // At (0.1, 0.2, 0.3) the weights are 0.1, 0.2, 0.3 and 0.4: 0.1 + 0.4 + 0.9 + 1.6.
    float sh[27];
    float weights[4];
    float t = 0.0f;
    // The hint goes in as -1, naming no cell, and must come back as 0, the only cell, which
    // contains the point.
    int hint = -1;
    probes->GetInterpolatedLightProbe(Vector3f(0.1f, 0.2f, 0.3f), nullptr, sh, hint, weights, t);
    EXPECT_EQ(hint, 0);
    // All coefficients of a probe are equal, so the first and the last must both give 3.0. The
    // tolerance allows for the rounding of 0.1, 0.2 and 0.3 as floats.
    EXPECT_NEAR(sh[0], 3.0f, 1e-5f);
    EXPECT_NEAR(sh[26], 3.0f, 1e-5f);
    DestroyLoaded();
}

// Reading the source's values into the asset is where a tessellation that
// points outside itself is refused: the report names the asset, and what is
// written and loaded back is the probes without their cells.
TEST_F(LightingSources, ProbesWhoseCellsPointOutsideThemselvesAreReportedAndLoseTheirCells)
{
    // 7 is not a cell index, since the asset has only cell 0.
    const std::string sources = WriteLightingSources("broken", LightingObjects(7));
    const std::string data = PathOf("lighting-data/broken");
    {
        BuildLogCapture log;
        // The build still succeeds: a broken tessellation is reported but does not refuse the
        // source.
        ASSERT_TRUE(DataBuilder::BuildDataFolder(sources, data)) << log.Dump();
        // "neighbor 3" is the slot LightProbesObject fills from its argument. The single report
        // must come from the build.
        EXPECT_EQ(log.Count("LightProbes 'probes' has a broken tessellation (cell 0 names cell 7 as neighbor 3, "
                            "outside the 1 cells)"),
                  1)
            << log.Dump();
    }
    OpenDataFolder(data);
    BuildLogCapture log;
    const std::vector<int> ids = LoadFile("lit");
    // Loading is quiet because the bad cells were dropped before the file was written.
    EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    auto* probes = LoadedOf<LightProbes>(ids);
    ASSERT_NE(probes, nullptr);
    // The probes themselves survive; only the cells are gone.
    EXPECT_EQ(probes->GetProbeCount(), 4);
    EXPECT_EQ(probes->GetCellCount(), 0);
    DestroyLoaded();
}

} // namespace
