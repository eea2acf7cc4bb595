// Detail patch meshes: the dither's counts, rebuilding the same mesh, the
// vertex cap, the billboards' widened bounds, and every mesh of a small
// meadow (four patches, three layers of the three render kinds, three
// densities) and of the builder's meadow (its mesh prototypes too) against
// detail_meshes_reference.py, which builds them again in Python from the
// database's inputs that this test writes out.

#include "Classes/tests/ProcessRun.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/terrain/tests/TerrainTestSupport.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <vector>

using terraintest::TerrainDataHolder;

/// A 33 x 33 heightmap of 64 x 8 x 64 with rolling heights, details of
/// patches x samples, and one textured prototype of each render kind.
class DetailPatchMeshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Heightmap& heightmap = data->GetHeightmap();
        heightmap.SetResolution(33);
        heightmap.SetSize(Vector3f(64.0f, 8.0f, 64.0f));
        std::vector<float> heights(33 * 33);
        for (int z = 0; z < 33; ++z)
            for (int x = 0; x < 33; ++x)
                heights[size_t(z * 33 + x)] = 0.5f + 0.3f * std::sin(0.4f * float(x)) * std::cos(0.3f * float(z));
        heightmap.SetHeights(0, 0, 33, 33, heights.data(), false);
        texture = ProduceObject<Texture2D>();
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(4, 4, TextureFormat::RGBA32, 0, 1));
        std::vector<DetailPrototype> prototypes(3);
        for (int kind = 0; kind < 3; ++kind)
        {
            DetailPrototype& prototype = prototypes[size_t(kind)];
            prototype.prototypeTexture = texture;
            prototype.renderMode = kind;
            prototype.minWidth = 0.5f + 0.25f * float(kind);
            prototype.maxWidth = 1.5f + 0.5f * float(kind);
            prototype.minHeight = 0.75f;
            prototype.maxHeight = 2.0f + float(kind);
            prototype.noiseSpread = 0.1f + 0.2f * float(kind);
            prototype.healthyColor = ColorRGBAf(0.2f, 0.9f, 0.1f + 0.2f * float(kind), 1.0f);
            prototype.dryColor = ColorRGBAf(0.8f, 0.7f, 0.1f, 0.5f);
        }
        details().SetDetailResolution(32, 16);
        details().SetDetailPrototypes(prototypes);
    }
    void TearDown() override { DestroyObjectAndFree(texture); }

    DetailDatabase& details() { return data->GetDetailDatabase(); }
    /// The same count on every sample of a layer.
    void Fill(int layer, int count)
    {
        const int side = details().GetResolution();
        const std::vector<int> counts(size_t(side) * size_t(side), count);
        details().SetLayers(0, 0, side, side, layer, counts.data());
    }
    std::unique_ptr<Mesh, void (*)(Mesh*)> Build(int px, int py, DetailRenderKind kind, float density)
    {
        return {details().BuildMesh(px, py, data->GetHeightmap().GetSize(), -1, kind, density),
                [](Mesh* mesh) {
                    if (mesh != nullptr)
                        DestroyObjectAndFree(mesh);
                }};
    }

    TerrainDataHolder data;
    Texture2D* texture = nullptr;
};

namespace
{
std::vector<Vector3f> Vertices(const Mesh& mesh)
{
    std::vector<Vector3f> out(mesh.GetVertexCount());
    mesh.GetVertices(out.data());
    return out;
}
} // namespace

// One sample holding 255, a quad an object: at density 0.5 the dither's
// 1..64 at the sample decides between 127 and 128 (33 or more gives 128);
// density 1 gives the stored count, 0 nothing.
TEST_F(DetailPatchMeshTest, TheDitherSpreadsTheDensitysFractionAndZeroPlacesNothing)
{
    const struct
    {
        int x, y;
        float density;
        int objects;
    } cases[] = {{0, 0, 0.5f, 127}, {1, 0, 0.5f, 128}, {0, 1, 0.5f, 128}, {2, 0, 0.5f, 127},
                 {3, 3, 1.0f, 255}, {5, 2, 0.0f, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "sample " << c.x << ", " << c.y << " at " << c.density);
        Fill(0, 0);
        const int count = 255;
        details().SetLayers(c.x, c.y, 1, 1, 0, &count);
        auto mesh = Build(0, 0, kBillboardGrass, c.density);
        if (c.objects == 0)
        {
            EXPECT_EQ(mesh, nullptr);
            continue;
        }
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(int(mesh->GetVertexCount()), 4 * c.objects);
    }
}

TEST_F(DetailPatchMeshTest, APatchBuildsTheSameMeshTwiceAndNoneForAKindItLacks)
{
    Fill(2, 3);
    auto first = Build(1, 0, kWavingGrassMesh, 0.7f);
    auto second = Build(1, 0, kWavingGrassMesh, 0.7f);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Vertices(*first).size(), Vertices(*second).size());
    const std::vector<Vector3f> a = Vertices(*first), b = Vertices(*second);
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3f)));
    EXPECT_EQ(Build(1, 0, kVertexLitMesh, 1.0f), nullptr) << "no vertex-lit layer has counts";
}

// 4 vertices a quad: 12,500 objects fill the cap exactly, the rest are dropped.
TEST_F(DetailPatchMeshTest, APatchMeshStopsAtFiftyThousandVertices)
{
    Fill(1, 200);
    auto mesh = Build(0, 1, kVertexLitMesh, 1.0f);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(int(mesh->GetVertexCount()), DetailDatabase::kMaxPatchMeshVertices);
}

// The billboards' bounds keep their bottom at the lowest root and reach the
// tallest quad above the highest, widened by the larger of its half width and height.
TEST_F(DetailPatchMeshTest, BillboardBoundsMakeRoomForTheQuadsTheShaderOpens)
{
    Fill(0, 2);
    auto mesh = Build(1, 1, kBillboardGrass, 1.0f);
    ASSERT_NE(mesh, nullptr);
    const std::vector<Vector3f> roots = Vertices(*mesh);
    float low = roots[0].y, high = roots[0].y, minX = roots[0].x, maxX = roots[0].x;
    for (const Vector3f& root : roots)
    {
        low = std::min(low, root.y), high = std::max(high, root.y);
        minX = std::min(minX, root.x), maxX = std::max(maxX, root.x);
    }
    const AABB& bounds = mesh->GetBounds();
    const DetailPrototype& prototype = details().GetDetailPrototypes()[0];
    EXPECT_NEAR(bounds.GetMin().y, low, 1e-4f);
    EXPECT_LE(bounds.GetMax().y, high + prototype.maxHeight * 1.5f + 1e-3f);
    EXPECT_GT(bounds.GetMax().y, high + prototype.minHeight);
    EXPECT_LT(bounds.GetMin().x, minX - prototype.minHeight * 0.5f);
    EXPECT_GT(bounds.GetMax().x, maxX + prototype.minHeight * 0.5f);
}

namespace
{
/// Writes the database's inputs (heights, prototypes with their prepared
/// geometry, each patch's layers and counts) and the meshes of the first
/// patches x patches patches, every kind at densities 0, 0.5 and 1, and has
/// detail_meshes_reference.py build them again; the meshes built.
int ExpectEveryMeshAsPythonBuildsIt(TerrainData& data, int patches)
{
    DetailDatabase& details = data.GetDetailDatabase();
    nlohmann::json out;
    const Heightmap& heightmap = data.GetHeightmap();
    out["heights"] = std::vector<int>(heightmap.GetRawHeights().begin(), heightmap.GetRawHeights().end());
    out["samples"] = {heightmap.GetWidth(), heightmap.GetHeightSamples()};
    out["scale"] = {heightmap.GetScale().x, heightmap.GetScale().y, heightmap.GetScale().z};
    out["size"] = {heightmap.GetSize().x, heightmap.GetSize().y, heightmap.GetSize().z};
    out["patchCount"] = details.GetPatchCount();
    out["patchSamples"] = details.GetPatchSamples();
    for (const DetailPrototype& p : details.GetDetailPrototypes())
    {
        nlohmann::json prototype = {
            {"renderMode", p.renderMode}, {"minWidth", p.minWidth}, {"maxWidth", p.maxWidth},
            {"minHeight", p.minHeight}, {"maxHeight", p.maxHeight}, {"noiseSpread", p.noiseSpread},
            {"healthy", {p.healthyColor.r, p.healthyColor.g, p.healthyColor.b, p.healthyColor.a}},
            {"dry", {p.dryColor.r, p.dryColor.g, p.dryColor.b, p.dryColor.a}}, {"triangles", p.triangles}};
        for (const Vector3f& v : p.vertices)
            prototype["vertices"].push_back({v.x, v.y, v.z});
        for (const Vector3f& n : p.normals)
            prototype["normals"].push_back({n.x, n.y, n.z});
        for (const ColorRGBA32& c : p.colors)
            prototype["colors"].push_back({c.r, c.g, c.b, c.a});
        for (const Vector2f& uv : p.uvs)
            prototype["uvs"].push_back({uv.x, uv.y});
        out["prototypes"].push_back(prototype);
    }
    for (const DetailPatch& patch : details.GetPatches())
        out["patches"].push_back({{"layers", patch.layerIndices}, {"counts", patch.numberOfObjects}});
    int built = 0;
    for (int py = 0; py < patches; ++py)
        for (int px = 0; px < patches; ++px)
            for (int kind = 0; kind < 3; ++kind)
                for (float density : {0.0f, 0.5f, 1.0f})
                {
                    std::unique_ptr<Mesh, void (*)(Mesh*)> mesh(
                        details.BuildMesh(px, py, data.GetHeightmap().GetSize(), -1, DetailRenderKind(kind), density),
                        [](Mesh* made) {
                            if (made != nullptr)
                                DestroyObjectAndFree(made);
                        });
                    nlohmann::json entry = {{"patch", {px, py}}, {"kind", kind}, {"density", density}};
                    if (mesh != nullptr)
                    {
                        ++built;
                        const size_t n = mesh->GetVertexCount();
                        std::vector<Vector3f> vertices(n), normals(n);
                        std::vector<Vector2f> uv0(n), uv1(n);
                        std::vector<UInt32> colours(n);
                        mesh->GetVertices(vertices.data());
                        mesh->GetNormals(normals.data());
                        mesh->GetUV(0, uv0.data());
                        mesh->GetUV(1, uv1.data());
                        mesh->GetColors32(colours.data());
                        for (size_t i = 0; i < n; ++i)
                        {
                            const ColorRGBA32 c = *reinterpret_cast<const ColorRGBA32*>(&colours[i]);
                            entry["vertices"].push_back({vertices[i].x, vertices[i].y, vertices[i].z});
                            entry["normals"].push_back({normals[i].x, normals[i].y, normals[i].z});
                            entry["uv0"].push_back({uv0[i].x, uv0[i].y});
                            entry["uv1"].push_back({uv1[i].x, uv1[i].y});
                            entry["colors"].push_back({c.r, c.g, c.b, c.a});
                        }
                        const UInt16* indices = reinterpret_cast<const UInt16*>(mesh->GetIndexBuffer().data());
                        entry["indices"] = std::vector<int>(indices, indices + mesh->GetIndexBuffer().size() / 2);
                        const AABB& bounds = mesh->GetBounds();
                        entry["bounds"] = {bounds.GetMin().x, bounds.GetMin().y, bounds.GetMin().z,
                                           bounds.GetMax().x, bounds.GetMax().y, bounds.GetMax().z};
                    }
                    out["meshes"].push_back(entry);
                }
    testsupport::TempFolder folder;
    const std::string path = folder / "meadow.json";
    std::ofstream(path) << out.dump();
    const ShellTests::RunResult python = ShellTests::RunCommand(std::string(VELTO_PYTHON) + " " +
                                                                VELTO_DETAIL_MESHES_REFERENCE + " " + path + " 2>&1");
    EXPECT_EQ(python.exitCode, 0) << python.output;
    return built;
}
} // namespace

TEST_F(DetailPatchMeshTest, EveryMeadowMeshMatchesPythonsBuildFromTheSameInputs)
{
    // Counts differ by sample and layer, some zero, some at the byte's top.
    const int side = details().GetResolution();
    for (int layer = 0; layer < 3; ++layer)
    {
        std::vector<int> counts(size_t(side) * size_t(side));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                counts[size_t(y * side + x)] = (x * 7 + y * 13 + layer * 5) % 389 == 0 ? 255 : ((x + 2 * y + layer) % 5 == 0 ? 2 : 0);
        details().SetLayers(0, 0, side, side, layer, counts.data());
    }
    const int built = ExpectEveryMeshAsPythonBuildsIt(*data, 2);
    EXPECT_GT(built, 20) << "most patches hold objects of every kind at half and full density";
}

// The builder's meadow: a billboard layer and two mesh prototypes (crossed
// quads with their own normals, turned by each object's yaw, and a leaning
// quad on the terrain's normals), every patch.
TEST(DetailPatchMesh, TheBuildersMeadowBuildsAsPythonBuildsItFromTheSameInputs)
{
    TerrainDataHolder data;
    terraintest::FillFromScene(*data, terraintest::LoadOracleScene("meadow"), false);
    std::ifstream file(std::string(VELTO_TERRAIN_SCENES) + "/meadow.json");
    ASSERT_TRUE(file.good());
    const nlohmann::json scene = nlohmann::json::parse(file);
    Material* material = Material::CreateMaterial(nullptr, 0);
    {
        const terraintest::MeadowDetails painted(*data, scene["details"], material);
        EXPECT_GT(ExpectEveryMeshAsPythonBuildsIt(*data, data->GetDetailDatabase().GetPatchCount()), 40);
    }
    DestroyObjectAndFree(material);
}
