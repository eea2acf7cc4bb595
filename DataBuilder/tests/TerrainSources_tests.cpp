// A terrain asset from a source: the heightmap's samples from a file beside
// it, as the terrain generator's numpy wrote the small scene, built and
// loaded back with the generator's samples and its patch errors and height
// ranges; and the sources the builder refuses, each with its reason.

#include "DataBuilder/DataBuilder.h"
#include "DataBuilder/tests/DataBuilderTestSupport.h"

#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/terrain/data/TerrainData.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using TerrainSources = DataBuilderTest;

/// The samples as the source's file holds them: rows along z, x fastest, little-endian.
std::string SampleFile(const std::vector<std::vector<int>>& xMajor)
{
    // The outer size is used for both directions, so xMajor has to be square; a shorter inner list
    // would be read past its end.
    const size_t side = xMajor.size();
    std::string bytes;
    for (size_t z = 0; z < side; ++z)
        for (size_t x = 0; x < side; ++x)
        {
            // The input is indexed x first while the file runs along x within each z, so this
            // transposes: the sample at x = 1, z = 0 is the second one, bytes 2 and 3.
            const int value = xMajor[x][z];
            // Low byte first: 40000 is 0x9C40 and goes out as 0x40, then 0x9C.
            bytes.push_back(char(value & 0xFF));
            bytes.push_back(char((value >> 8) & 0xFF));
        }
    return bytes;
}

std::string TerrainSource(const std::string& terrain)
{
    // terrain is a whole JSON object as text. The asset's object opens on the first line of the
    // source, which is the 1 in the expected "terrain.json:1:" further down, so a line break put
    // before it would change that message.
    return R"({"file": "terrain", "objects": [{"id": 1, "class": "TerrainData", "fields": {"m_Name": "Small"},
        "terrain": )" + terrain + "}]}";
}
} // namespace

// The scene file gives both the input (heights and scale) and the expected results (levels, errors
// and ranges), so the builder's figures are held against ones it did not compute.
TEST_F(TerrainSources, TheSamplesFileBuildsTheGeneratorsHeightmapWithItsErrorsAndRanges)
{
    std::ifstream in(std::string(VELTO_TERRAIN_SCENES) + "/small.json");
    // Stops here when the scene cannot be opened; parsing an empty stream would throw instead.
    ASSERT_TRUE(in.good());
    const nlohmann::json scene = nlohmann::json::parse(in);
    const std::vector<std::vector<int>> heights = scene["heights"];
    const std::vector<double> scale = scene["scale"];
    // Counts the cells between samples, one fewer than the samples: 33 samples span 32 cells.
    const double side = double(heights.size() - 1);
    const std::string sources = PathOf("terrain-sources");
    WriteText(JoinPath(sources, "small.r16"), SampleFile(heights));
    // The source gives the full size, while the scene's x and z scales are per cell, hence the
    // product with side: 33 samples at a scale of 2 make a size of 64. The y scale already is the
    // whole height and goes in unchanged.
    WriteText(JoinPath(sources, "terrain.json"),
              TerrainSource(R"({"heights": "small.r16", "size": {"x": )" + std::to_string(scale[0] * side) +
                            R"(, "y": )" + std::to_string(scale[1]) + R"(, "z": )" + std::to_string(scale[2] * side) +
                            "}}"));
    const std::string data = PathOf("terrain-data");
    {
        BuildLogCapture log;
        ASSERT_TRUE(DataBuilder::BuildDataFolder(sources, data)) << log.Dump();
        EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    }
    OpenDataFolder(data);
    // A second capture, for the load alone. Its errors are checked before the pointer is, so that
    // they are printed even when no terrain came back.
    BuildLogCapture log;
    TerrainData* terrain = LoadedOf<TerrainData>(LoadFile("terrain"));
    EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    ASSERT_NE(terrain, nullptr);
    const Heightmap& heightmap = terrain->GetHeightmap();
    // The loop over the samples indexes the raw heights by the scene's side, so a different width
    // must end the test first.
    ASSERT_EQ(heightmap.GetWidth(), int(heights.size()));
    EXPECT_EQ(heightmap.GetLevels(), scene["levels"].get<int>());
    // std::to_string writes six decimals, so the size is off by at most 0.0000005, and dividing it
    // by the cell count makes that smaller still.
    EXPECT_NEAR(heightmap.GetScale().x, scale[0], 1e-6);
    EXPECT_NEAR(heightmap.GetScale().z, scale[2], 1e-6);
    // The loaded heights are x-major again, unlike the file, so a transpose missed on reading
    // shows up here. The assertion stops at the first wrong sample instead of listing them all.
    for (size_t x = 0; x < heights.size(); ++x)
        for (size_t z = 0; z < heights.size(); ++z)
            ASSERT_EQ(heightmap.GetRawHeights()[x * heights.size() + z], heights[x][z]) << x << ", " << z;
    const std::vector<double> errors = scene["errors"], ranges = scene["ranges"];
    // Both lengths are settled before the loops below, which index the loaded and the expected
    // lists with the same i.
    ASSERT_EQ(heightmap.GetPatchErrors().size(), errors.size());
    ASSERT_EQ(heightmap.GetPatchHeightRanges().size(), ranges.size());
    // The tolerance for errors grows with the terrain's height: at a y scale of 100 it is 0.001.
    // The ranges below have a fixed one.
    for (size_t i = 0; i < errors.size(); ++i)
        EXPECT_NEAR(heightmap.GetPatchErrors()[i], errors[i], 1e-5 * scale[1]) << "patch " << i;
    for (size_t i = 0; i < ranges.size(); ++i)
        EXPECT_NEAR(heightmap.GetPatchHeightRanges()[i], ranges[i], 1e-5) << "range " << i;
}

TEST_F(TerrainSources, SamplesThatMakeNoHeightmapAreRefusedWithTheirReason)
{
    // A valid side and valid samples, so that the cases using it can be refused only for the fault
    // they add.
    const std::vector<std::vector<int>> flat(33, std::vector<int>(33, 100));
    std::vector<std::vector<int>> tall = flat;
    // x is 4 and z is 7, the order in which the message names them. 40000 still fits 16 bits, so
    // it reaches the file unchanged and is refused for its value.
    tall[4][7] = 40000;
    // bytes becomes h.r16 and terrain the entry beside it. The 20 x 20 file is a whole square of
    // samples with a side that is not accepted; the odd byte makes 2179 bytes out of 2178. 1e39 is
    // above the largest float, about 3.4e38, while 1e-50 is below the smallest and turns into 0,
    // so it gets the same reason as a y of 0.
    const struct
    {
        const char* name;
        std::string bytes;
        std::string terrain;
        const char* expected;
    } cases[] = {
        {"a side that is no heightmap's", SampleFile(std::vector<std::vector<int>>(20, std::vector<int>(20, 0))),
         R"({"heights": "h.r16", "size": {"x": 10, "y": 10, "z": 10}})", "not n x n 16-bit samples"},
        {"an odd byte", SampleFile(flat) + "x", R"({"heights": "h.r16", "size": {"x": 10, "y": 10, "z": 10}})",
         "not n x n 16-bit samples"},
        {"a sample past the top", SampleFile(tall), R"({"heights": "h.r16", "size": {"x": 10, "y": 10, "z": 10}})",
         "sample 4, 7 is 40000, above 32766"},
        {"no size", SampleFile(flat), R"({"heights": "h.r16"})", "\"size\" must be"},
        {"a flat size", SampleFile(flat), R"({"heights": "h.r16", "size": {"x": 10, "y": 0, "z": 10}})",
         "needs a positive \"y\""},
        {"a size past the float range", SampleFile(flat), R"({"heights": "h.r16", "size": {"x": 1e39, "y": 1, "z": 1}})",
         "terrain.json:1: object 1 (TerrainData): \"terrain\": \"size\" \"x\": 1e+39 does not fit float"},
        {"a size a float holds as 0", SampleFile(flat),
         R"({"heights": "h.r16", "size": {"x": 10, "y": 1e-50, "z": 10}})", "needs a positive \"y\""},
        {"a missing file", SampleFile(flat), R"({"heights": "gone.r16", "size": {"x": 10, "y": 10, "z": 10}})",
         "\"heights\": 'gone.r16': there is no such file"},
        {"an unknown key", SampleFile(flat), R"({"heights": "h.r16", "scale": 2})", "unknown key \"scale\""},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string sources = PathOf("refused-" + std::to_string(index));
        // The index moves on only here, after the source folder has taken it, so both folders of a
        // case carry the same number.
        const std::string data = PathOf("refused-data-" + std::to_string(index++));
        WriteText(JoinPath(sources, "h.r16"), c.bytes);
        WriteText(JoinPath(sources, "terrain.json"), TerrainSource(c.terrain));
        ExpectBuildRefused(sources, data, c.expected);
    }
    // Kept out of the table because TerrainSource can only write a TerrainData. No h.r16 is put in
    // this folder: the class has to be the reason for the refusal, not the samples.
    const std::string sources = PathOf("refused-texture");
    WriteText(JoinPath(sources, "terrain.json"),
              R"({"objects": [{"id": 1, "class": "Texture2D", "terrain": {"heights": "h.r16"}}]})");
    ExpectBuildRefused(sources, PathOf("refused-texture-data"), "\"terrain\" is only for a TerrainData");
}

// The splat maps' stored sides, which the player's awake would size its
// maps from: the builder takes what the setters take and refuses the rest.
TEST_F(TerrainSources, StoredSplatResolutionsOutsideTheSettersRangeAreRefused)
{
    // 15 lies just under the lower bound of 16. The last case sets both limits, 2048 and 16, and
    // must build, which shows that the range includes its ends.
    const struct
    {
        const char* splats;
        /// Empty: the build succeeds.
        const char* fault;
    } cases[] = {
        {R"({"m_BaseMapResolution": 40000})",
         "terrain.json:1: object 1 (TerrainData): m_SplatDatabase.m_BaseMapResolution is 40000; it takes 16 to 2048"},
        {R"({"m_BaseMapResolution": 2147483647})", "m_SplatDatabase.m_BaseMapResolution is 2147483647"},
        {R"({"m_AlphamapResolution": 15})", "m_SplatDatabase.m_AlphamapResolution is 15"},
        {R"({"m_AlphamapResolution": -1})", "m_SplatDatabase.m_AlphamapResolution is -1"},
        {R"({"m_AlphamapResolution": 2048, "m_BaseMapResolution": 16})", ""},
    };
    int index = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.splats);
        const std::string sources = PathOf("splats-" + std::to_string(index));
        // Written out here because TerrainSource leaves no room for other fields. The asset has no
        // "terrain" entry, so the splat fields are all that can be refused.
        WriteText(JoinPath(sources, "terrain.json"),
                  std::string(R"({"file": "terrain", "objects": [{"id": 1, "class": "TerrainData", "fields": )"
                              R"({"m_Name": "Small", "m_SplatDatabase": )") +
                      c.splats + "}}]}");
        const std::string data = PathOf("splats-data-" + std::to_string(index++));
        // A case with a fault ends here with its refusal; the one with an empty fault goes on to a
        // build that must succeed without errors.
        if (*c.fault != '\0')
        {
            ExpectBuildRefused(sources, data, c.fault);
            continue;
        }
        BuildLogCapture log;
        EXPECT_TRUE(DataBuilder::BuildDataFolder(sources, data)) << log.Dump();
        EXPECT_TRUE(log.Errors().empty()) << log.Dump();
    }
}
