// The collider scene in the player: the generator's small heightmap written
// as the builder's samples file beside the scene's sources, built into a
// Data folder with a TerrainCollider on it, and a script that reads the
// collider's terrainData, casts rays straight down onto it, takes the asset
// away and gives it back. Each hit stands at the height the samples give on
// their triangles (split from (x, z) to (x + 1, z + 1)), worked out here
// from the generator's numbers alone, at the collider's position. The same
// run's script reads the scene's wind zone (against the scene's own
// numbers), adds one (the component's starting settings), sets every setting
// and reads it back as given, gives the tree data it does not keep, and reads
// a destroyed zone. Last, it makes a terrain asset from nothing and writes
// and reads its heights, held to the stored samples' rounding and the
// triangles' interpolation worked out here, and casts rays onto the terrain
// object it makes for the asset, before and after raising a sample: the
// collider follows the edit; and a sphere it lets go over a block it raised
// on a terrain of its own comes to rest on the block, which the run's last
// frame shows from straight above, shaded as the reference shades its heights.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/physics/tests/PlayerSceneRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr double kMaxSample = 32766.0;
// The collider's game object stands here (the scene's mainData).
constexpr double kOriginX = 10.0, kOriginY = -2.0, kOriginZ = 5.0;

struct Samples
{
    std::vector<std::vector<int>> xMajor;
    double cellX = 0, cellZ = 0, height = 0;

    double At(int x, int z) const { return xMajor[size_t(x)][size_t(z)] * height / kMaxSample; }
    /// World height over the terrain-local point on its triangles.
    double HeightAt(double localX, double localZ) const
    {
        const double fx = localX / cellX, fz = localZ / cellZ;
        const int ix = std::min(int(fx), int(xMajor.size()) - 2), iz = std::min(int(fz), int(xMajor.size()) - 2);
        const double tx = fx - ix, tz = fz - iz;
        const double h00 = At(ix, iz), h11 = At(ix + 1, iz + 1);
        if (tx > tz)
            return h00 + tx * (At(ix + 1, iz) - h00) + tz * (h11 - At(ix + 1, iz));
        return h00 + tz * (At(ix, iz + 1) - h00) + tx * (h11 - At(ix, iz + 1));
    }
};

void Copy(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream(to, std::ios::binary) << in.rdbuf();
}
} // namespace

class TerrainScene : public ::testing::Test
{
protected:
    /// One player run for the scene's checks.
    static void SetUpTestSuite()
    {
        std::ifstream in(std::string(VELTO_TERRAIN_SCENES) + "/small.json");
        EXPECT_TRUE(in.good());
        const nlohmann::json scene = nlohmann::json::parse(in);
        samples.xMajor = scene["heights"].get<std::vector<std::vector<int>>>();
        samples.cellX = scene["scale"][0];
        samples.height = scene["scale"][1];
        samples.cellZ = scene["scale"][2];
        const size_t side = samples.xMajor.size();
        EXPECT_EQ(samples.cellX * double(side - 1), 128.0) << "the scene's TerrainData size";
        EXPECT_EQ(samples.cellZ * double(side - 1), 192.0);

        testsupport::TempFolder folder;
        const std::string sources = folder / "sources";
        EXPECT_EQ(std::system(("mkdir -p '" + sources + "'").c_str()), 0);
        for (const char* file : {"mainData.json", "sharedassets0.json", "TerrainProbe.cs"})
            Copy(std::string(VELTO_TERRAIN_COLLIDER_SCENE) + "/" + file, sources + "/" + file);
        // The builder's samples: rows along z, x fastest, little-endian.
        std::ofstream heights(sources + "/small.r16", std::ios::binary);
        for (size_t z = 0; z < side; ++z)
            for (size_t x = 0; x < side; ++x)
                heights.put(char(samples.xMajor[x][z] & 0xFF)).put(char(samples.xMajor[x][z] >> 8));
        heights.close();

        const std::string top = folder / "top.png";
        player = PhysicsSceneTests::RunSceneInPlayer(folder / "work", sources, "TerrainSceneScripts.dll",
                                                     {"TerrainProbe.cs"}, "-frames 60 -screenshot " + top);
        std::istringstream view(LineAfter("top view "));
        std::string width, height, halfHeight;
        if (view >> width >> height >> halfHeight)
            topView = PhysicsSceneTests::RunPython(VELTO_TERRAIN_TOP_VIEW_REFERENCE, {top, width, height, halfHeight});
        else
            topView.output = "the probe logged no top view";
    }
    void SetUp() override
    {
        ASSERT_EQ(player.exitCode, 0) << player.output;
        ASSERT_NE(player.output.find("terrain probe done"), std::string::npos) << player.output;
    }
    /// The rest of the first line that starts with prefix, or "none".
    static std::string LineAfter(const std::string& prefix)
    {
        std::istringstream lines(player.output);
        std::string line;
        while (std::getline(lines, line))
        {
            if (line.rfind(prefix, 0) == 0)
                return line.substr(prefix.size());
        }
        return "none";
    }

    static inline Samples samples;
    static inline ShellTests::RunResult player;
    /// The reference's reading of the last frame.
    static inline ShellTests::RunResult topView;
};

// The terrain the script raised, seen straight down at the end of the run in
// a grey-lit material, against the reference's shading of the same heights.
TEST_F(TerrainScene, TheEditedTerrainSeenFromAboveShadesAsTheReferenceShadesItsHeights)
{
    std::printf("%s", topView.output.c_str());
    EXPECT_EQ(topView.exitCode, 0) << topView.output;
}

TEST_F(TerrainScene, ScriptRaysHitTheBuiltHeightmapAndFollowTheCollidersTerrainData)
{
    EXPECT_NE(player.output.find("terrain data Small"), std::string::npos) << player.output;
    std::istringstream lines(player.output);
    std::string line;
    std::vector<std::string> afterProbe;
    int hits = 0;
    bool listing = true;
    while (std::getline(lines, line))
    {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "cleared" || word == "restored")
            listing = false;
        if (word == "cleared" || word == "restored" || ((word == "hit" || word == "miss") && !listing))
        {
            afterProbe.push_back(line);
            continue;
        }
        if (word == "miss")
            ADD_FAILURE() << "a ray over the terrain missed: " << line;
        if (word != "hit")
            continue;
        double x = 0, z = 0, y = 0;
        words >> x >> z >> y;
        const double expected = kOriginY + samples.HeightAt(x - kOriginX, z - kOriginZ);
        EXPECT_NEAR(y, expected, 1e-4 * samples.height) << line;
        ++hits;
    }
    EXPECT_EQ(hits, 25);
    ASSERT_EQ(afterProbe.size(), 4u) << player.output;
    EXPECT_EQ(afterProbe[0], "cleared null");
    EXPECT_EQ(afterProbe[1].rfind("miss ", 0), 0u) << "without its asset the collider has no shape: " << afterProbe[1];
    EXPECT_EQ(afterProbe[2], "restored same");
    EXPECT_EQ(afterProbe[3].rfind("hit ", 0), 0u) << "given back, it collides again: " << afterProbe[3];
}

// The scene's zone as its data sets it, an added zone as a new component
// starts, and what a script sets kept exactly (no range imposed); a tree
// keeps no data; a destroyed zone's wrapper raises.
TEST_F(TerrainScene, WindZoneSettingsReadBackAsStoredAndATreeKeepsNoData)
{
    std::ifstream in(std::string(VELTO_TERRAIN_COLLIDER_SCENE) + "/mainData.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    nlohmann::json zone;
    for (const nlohmann::json& object : scene["objects"])
    {
        if (object["class"] == "WindZone")
            zone = object["fields"];
    }
    ASSERT_FALSE(zone.is_null()) << "the scene has a wind zone";
    // Floats print round-trip, so each is compared as the float it names.
    auto floats = [](const std::string& text) {
        std::istringstream words(text);
        std::vector<float> values;
        for (std::string word; words >> word;)
            values.push_back(std::strtof(word.c_str(), nullptr));
        return values;
    };
    const std::vector<float> fromScene = {zone["m_Mode"].get<float>(),
                                          zone["m_Radius"].get<float>(),
                                          zone["m_WindMain"].get<float>(),
                                          zone["m_WindTurbulence"].get<float>(),
                                          zone["m_WindPulseMagnitude"].get<float>(),
                                          zone["m_WindPulseFrequency"].get<float>()};
    EXPECT_EQ(floats(LineAfter("zone scene ")), fromScene);
    EXPECT_EQ(LineAfter("zone added "), "0 20 1 1 0.5 0.01 enabled");
    EXPECT_EQ(floats(LineAfter("zone set ")), (std::vector<float>{1, -3.5f, 1e30f, 0.125f, -2, 7.75f}));
    EXPECT_EQ(LineAfter("tree data "), "null");
    EXPECT_EQ(LineAfter("destroyed zone "), "raises");
}

namespace
{
/// The stored sample of a written height: clamped to 0..1, times 32766, rounded.
int Stored(double height)
{
    return int(std::lround(std::min(1.0, std::max(0.0, height)) * kMaxSample));
}

std::vector<double> Numbers(const std::string& text)
{
    std::istringstream words(text);
    std::vector<double> values;
    for (std::string word; words >> word;)
        values.push_back(std::strtod(word.c_str(), nullptr));
    return values;
}
} // namespace

TEST_F(TerrainScene, AScriptMadeTerrainStoresItsHeightsAsSamplesAndRefusesRectanglesOffTheMap)
{
    EXPECT_EQ(LineAfter("made fresh "), "33 33");
    // 16 times a power of two plus one: the power from the request / 17 rounded up; at least 33.
    for (const auto& [asked, adjusted] : std::vector<std::pair<int, int>>{
             {0, 33}, {33, 33}, {34, 33}, {65, 65}, {100, 129}, {257, 257}, {513, 513}})
        EXPECT_EQ(LineAfter("made adjusted " + std::to_string(asked) + " "), std::to_string(adjusted));
    EXPECT_EQ(LineAfter("made resolution "), "65 size 64 10 32 scale 1 10 0.5");

    // The script's 3 by 2 patch at (20, 10), read back from (19, 9) as 5 by 4.
    const double bump[2][3] = {{0.25, 0.5, 0.125}, {1.5, -0.5, 0.3333}};
    Samples made;
    made.xMajor.assign(65, std::vector<int>(65, 0));
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            made.xMajor[size_t(20 + column)][size_t(10 + row)] = Stored(bump[row][column]);
    made.cellX = 1.0, made.height = 10.0, made.cellZ = 0.5;
    for (int row = 0; row < 4; ++row)
    {
        const std::vector<double> read = Numbers(LineAfter("made row " + std::to_string(row) + " "));
        ASSERT_EQ(read.size(), 5u) << "row " << row;
        for (int column = 0; column < 5; ++column)
            EXPECT_FLOAT_EQ(float(read[size_t(column)]),
                            float(made.xMajor[size_t(19 + column)][size_t(9 + row)] / kMaxSample))
                << "row " << row << ", column " << column;
    }
    EXPECT_EQ(Numbers(LineAfter("made sample ")), (std::vector<double>{made.At(21, 10), 0.0}));
    int places = 0;
    std::istringstream lines(player.output);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.rfind("made at ", 0) != 0)
            continue;
        ++places;
        // x y "height" h "normal" nx ny nz "steepness" s
        std::istringstream words(line.substr(8));
        double x = 0, y = 0, h = 0, nx = 0, ny = 0, nz = 0, steepness = 0;
        std::string word;
        words >> x >> y >> word >> h >> word >> nx >> ny >> nz >> word >> steepness;
        EXPECT_NEAR(h, made.HeightAt(x * 64.0, y * 64.0 * 0.5), 1e-4) << line;
        EXPECT_NEAR(nx * nx + ny * ny + nz * nz, 1.0, 1e-4) << "a unit normal: " << line;
        EXPECT_NEAR(steepness, std::acos(std::min(1.0, ny)) * 180.0 / M_PI, 1e-3) << line;
        if (x > 0.5)
        {
            EXPECT_EQ(steepness, 0.0) << "flat ground far from the patch: " << line;
        }
    }
    EXPECT_EQ(places, 3);

    const std::string outOfBounds = "ArgumentException: Trying to access out-of-bounds terrain height information.";
    EXPECT_EQ(LineAfter("made refused read "), outOfBounds);
    EXPECT_EQ(LineAfter("made refused past "), outOfBounds);
    EXPECT_EQ(LineAfter("made refused write "),
              "ArgumentException: X or Y base out of bounds. Setting up to 66x1 while map size is 65x65");
    EXPECT_EQ(LineAfter("made refused negative "),
              "ArgumentException: X or Y base out of bounds. Setting up to 0x1 while map size is 65x65");
    EXPECT_EQ(LineAfter("made refused short "), "ArgumentException: The heights array holds 4 values, not 64");
    EXPECT_FLOAT_EQ(float(Numbers(LineAfter("made heights kept "))[0]), float(Stored(0.25) / kMaxSample))
        << "no refused write reached the map";
    std::vector<std::string> users;
    std::istringstream userLines(player.output);
    for (std::string line; std::getline(userLines, line);)
    {
        if (line.rfind("made user ", 0) == 0)
            users.push_back(line.substr(10));
    }
    EXPECT_EQ(users, (std::vector<std::string>{"False", "True", "False"}));
    EXPECT_EQ(LineAfter("made grass "), "0.125 0.25 0.5 0.75 3.5");
}

// The made asset's texture layers, detail layers and trees: what a script
// sets reads back (the records are copies), weights and counts land where
// written, colours and weights pass through bytes, and each refusal leaves
// the asset as it was.
TEST_F(TerrainScene, AScriptMadeTerrainKeepsItsLayersDetailsAndTreesAndRefusesBadRecords)
{
    EXPECT_EQ(LineAfter("splat default "), "15 15");
    EXPECT_EQ(LineAfter("splat layers "), "5 textures 2 2 resolution 32 32 32 | same 10 20 0 0 | same 11 21 1 0.5 | "
                                          "same 12 22 2 1 | same 13 23 3 1.5 | same 14 24 4 2");
    EXPECT_EQ(Numbers(LineAfter("splat fresh ")), (std::vector<double>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0}))
        << "a fresh alpha map weighs the first layer";
    const std::vector<double> written = {0.1, 0.2, 0.3, 0.15, 0.25, 0, 0, 0, 0, 1};
    const std::vector<double> read = Numbers(LineAfter("splat written "));
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_NEAR(read[i], written[i], 1.0 / 255.0) << "weights are stored as bytes: " << i;
    EXPECT_EQ(LineAfter("splat refused layers "), "Exception: Float array size wrong (layers should be 5)");
    EXPECT_EQ(LineAfter("splat refused read "), "ArgumentException: Invalid argument for GetAlphaMaps");
    EXPECT_EQ(LineAfter("splat refused texture "), "ArgumentException: Alpha map texture index 2 is outside 0..1");
    EXPECT_EQ(LineAfter("splat refused null "), "NullReferenceException: (null) kept 5");

    EXPECT_EQ(LineAfter("detail default "), "2 False 0.1 0.1 0.9764706");
    EXPECT_EQ(LineAfter("detail resolution "), "64 64 64 16");
    EXPECT_EQ(LineAfter("detail kinds "), "2 1.5 4 0.75 0 same") << "a changed copy changes nothing";
    // The 3 by 2 counts written at (10, 20), clamped to 0..255, read back from (9, 19) as 4 by 5.
    EXPECT_EQ(LineAfter("detail counts "), "0 0 0 0 0 5 255 0 0 0 7 0 0 0 9 0 0 0 0 0");
    EXPECT_EQ(LineAfter("detail supported "), "1");
    EXPECT_NE(player.output.find("Detail index out of bounds in DetailDatabase.SetLayers"), std::string::npos);
    EXPECT_EQ(LineAfter("detail refused null "), "NullReferenceException: (null) kept 2");

    EXPECT_EQ(LineAfter("tree kinds "), "1 same 0.5 False");
    // On the sample at (21, 10): stored 16383 of 32766, half the terrain's height.
    const std::vector<double> tree = Numbers(LineAfter("tree added 1 "));
    ASSERT_EQ(tree.size(), 6u) << LineAfter("tree added "); // the last word is HasTreeInstances
    EXPECT_FLOAT_EQ(float(tree[0]), 21.0f / 64.0f);
    EXPECT_FLOAT_EQ(float(tree[1]), float(Stored(0.5) / kMaxSample));
    EXPECT_FLOAT_EQ(float(tree[2]), 10.0f / 64.0f);
    EXPECT_FLOAT_EQ(float(tree[3]), 1.5f);
    EXPECT_FLOAT_EQ(float(tree[4]), 127.0f / 255.0f) << "a colour passes through a byte";
    EXPECT_NE(LineAfter("tree added ").find("True"), std::string::npos);
    EXPECT_NE(player.output.find("Cannot add tree instance: invalid prototype index 3"), std::string::npos);
    EXPECT_EQ(LineAfter("tree kept "), "1");
    EXPECT_NE(player.output.find("Tree removed: invalid prototype index 7"), std::string::npos);
    EXPECT_EQ(LineAfter("tree removed "), "1 left 0");
    EXPECT_EQ(LineAfter("tree refused null "), "NullReferenceException: (null)");
    EXPECT_NE(player.output.find("only implemented in editor"), std::string::npos);
}

// Terrain components: a plain one reads every starting setting, a stored
// setting wins over what the engine keeps, the active terrains follow the
// order of enabling, a made terrain object stands on its asset, a terrain its
// data forgot is registered again, and a handle that is not a live instance
// raises instead of being followed.
TEST_F(TerrainScene, TerrainComponentsKeepTheirSettingsFollowEnablingAndRefuseStaleHandles)
{
    EXPECT_EQ(LineAfter("component defaults "), "null null 5000 50 5 50 80 1 5 1000 0 True -1 1024 True True 7");
    EXPECT_EQ(LineAfter("component stored "), "2 engine 1 size 512 index 2 alias 1000");
    // A player's game object is never static.
    EXPECT_EQ(LineAfter("component made "), "Terrain False collider data user True");
    EXPECT_EQ(LineAfter("component active "), "Second | Plain Terrain Second");
    EXPECT_EQ(LineAfter("component after disable "), "none | Plain Terrain");
    EXPECT_EQ(Numbers(LineAfter("component height ")).front(), Stored(0.5) * 10.0 / kMaxSample);
    // The made terrain stands at (100, 2, 50): the rays meet its triangles
    // at local (21.25, 5.1), on the script's bump and once the sample at
    // (21, 10) is raised to 0.9.
    Samples made;
    made.xMajor.assign(65, std::vector<int>(65, 0));
    const double bump[2][3] = {{0.25, 0.5, 0.125}, {1.5, -0.5, 0.3333}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            made.xMajor[size_t(20 + column)][size_t(10 + row)] = Stored(bump[row][column]);
    made.cellX = 1.0, made.height = 10.0, made.cellZ = 0.5;
    const std::vector<double> first = Numbers(LineAfter("component ray "));
    ASSERT_EQ(first.size(), 1u) << LineAfter("component ray ");
    EXPECT_NEAR(first[0], 2.0 + made.HeightAt(21.25, 5.1), 1e-4);
    made.xMajor[21][10] = Stored(0.9);
    const std::vector<double> raised = Numbers(LineAfter("component ray raised "));
    ASSERT_EQ(raised.size(), 1u) << LineAfter("component ray raised ");
    EXPECT_NEAR(raised[0], 2.0 + made.HeightAt(21.25, 5.1), 1e-4);
    EXPECT_GT(raised[0], first[0] + 1.0);
    // The plain terrain has no data: reattaching only disables it.
    EXPECT_EQ(LineAfter("component reattached "), "True | Terrain");
    EXPECT_EQ(LineAfter("component stale "), "NullReferenceException: ");
    EXPECT_EQ(LineAfter("component made up "), LineAfter("component stale "));
    EXPECT_EQ(LineAfter("component fresh "), "True 321 data");
    EXPECT_EQ(LineAfter("component destroyed "), "|");

    // A terrain object the script made and then raised under a sphere it let
    // go just above: the collider holds the raised block, and the sphere
    // comes to rest its radius above it.
    const double start = Numbers(LineAfter("drop start ")).front();
    std::vector<double> heights;
    std::istringstream lines(player.output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("drop at ", 0) == 0)
            heights.push_back(Numbers(line.substr(8)).front());
    ASSERT_GT(heights.size(), 40u);
    const double surface = Stored(0.6) * 10.0 / kMaxSample;
    EXPECT_EQ(start, 6.75);
    EXPECT_LT(*std::min_element(heights.begin(), heights.end()), start) << "it fell";
    EXPECT_NEAR(heights.back(), surface + 0.5, 0.01) << "at rest on the raised block, not on the ground below it";
    EXPECT_NEAR(heights.back(), heights[heights.size() - 10], 1e-3) << "at rest";
    // A camera draws the terrain's splats and details: their built-in
    // shaders are in the player's resources.
    const size_t missing = player.output.find("Unable to find shaders used for the terrain engine");
    EXPECT_EQ(missing, std::string::npos) << player.output.substr(missing > 3000 ? missing - 3000 : 0, 3500);
}

// A terrain whose trees a camera draws, and a script's quit: the trees'
// imposter camera outlives the level's objects, and the quit's teardown
// destroys the remaining objects in the object table's order, its
// components among them. Each goes once, with nothing read after it is
// freed: the run ends with code 0 and no report.
TEST(TerrainTreesQuit, AQuitWithTheTreesImposterCameraAliveTearsDownCleanly)
{
    testsupport::TempFolder folder;
    const ShellTests::RunResult run = PhysicsSceneTests::RunSceneInPlayer(
        folder / "work", VELTO_TERRAIN_TREES_QUIT_SCENE, "TreesQuitScripts.dll", {"TreesQuit.cs"}, "-frames 200");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("trees quit asked"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("rror"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("no allocator owns"), std::string::npos) << run.output;
}
