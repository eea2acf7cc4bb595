// The detail database: its resolution rules and size cap, painted counts
// written and read across patch borders against a plain array of the whole
// terrain's counts, empty layers leaving their patch, the layers a
// rectangle touches, the messages its users hear, its errors, and the
// prototypes' geometry with their textures packed into the atlas.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/tests/TransferTestSupport.h"
#include "Runtime/terrain/data/TerrainChangedFlags.h"
#include "Runtime/terrain/tests/TerrainTestSupport.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
using terraintest::HeardChange;
using terraintest::HeardChanges;
using terraintest::TerrainDataHolder;

std::vector<DetailPrototype> Prototypes(int count)
{
    return std::vector<DetailPrototype>(size_t(count));
}

/// Every count of one layer over the whole terrain.
std::vector<int> ReadAll(const DetailDatabase& details, int layer)
{
    const int side = details.GetResolution();
    std::vector<int> out(size_t(side) * size_t(side), 0);
    details.GetLayers(0, 0, side, side, layer, out.data());
    return out;
}
} // namespace

TEST(DetailDatabase, ResolutionsDivideByTheRequestedSamplesAndStopAtTheSizeCap)
{
    const struct
    {
        int resolution, perPatch, count, samples;
        bool warns;
    } cases[] = {
        {1024, 16, 64, 16, false}, {1024, 4, 256, 8, false}, {5000, 2000, 2, 1000, false},
        {100, 0, 0, 8, false},     {-64, 8, 0, 8, false},    {2048, 8, 256, 8, false},
        {100000, 8, -1, 8, true},  {10000, 1000, -1, 1000, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.resolution << " at " << c.perPatch);
        TerrainDataHolder data;
        testsupport::LogCapture log;
        DetailDatabase& details = data->GetDetailDatabase();
        details.SetDetailResolution(c.resolution, c.perPatch);
        EXPECT_EQ(details.GetPatchSamples(), c.samples);
        EXPECT_EQ(log.Contains("MiB"), c.warns);
        const size_t count = size_t(details.GetPatchCount());
        if (c.count >= 0)
            EXPECT_EQ(details.GetPatchCount(), c.count);
        else
        {
            // Capped: what one layer painted everywhere takes stays inside the cap.
            EXPECT_GT(count, 0u);
            EXPECT_LE(count * count * size_t(c.samples) * size_t(c.samples), DetailDatabase::kMaxPatchBytes);
        }
        EXPECT_EQ(details.GetPatches().size(), count * count);
        EXPECT_EQ(details.GetResolution(), int(count) * c.samples);
    }
}

TEST(DetailDatabase, CountsWrittenAcrossPatchBordersReadBackAsAPlainArrayHoldsThem)
{
    TerrainDataHolder data;
    DetailDatabase& details = data->GetDetailDatabase();
    details.SetDetailResolution(32, 8);
    details.SetDetailPrototypes(Prototypes(3));
    const int side = details.GetResolution();
    std::vector<std::vector<int>> model(3, std::vector<int>(size_t(side) * size_t(side), 0));

    // Rectangles over several patches, some leaving the terrain; values past a byte clamp.
    const struct
    {
        int x, y, width, height, layer, base;
    } writes[] = {
        {3, 5, 14, 9, 0, 1}, {20, 0, 12, 30, 1, 250}, {-4, 26, 10, 10, 2, -9}, {6, 6, 4, 4, 0, 0}, {28, 28, 9, 9, 2, 40},
    };
    for (const auto& w : writes)
    {
        std::vector<int> in(size_t(w.width) * size_t(w.height));
        for (int y = 0; y < w.height; ++y)
        {
            for (int x = 0; x < w.width; ++x)
            {
                const int value = w.base == 0 ? 0 : w.base + 7 * x + 3 * y;
                in[size_t(x + y * w.width)] = value;
                const int sx = w.x + x, sy = w.y + y;
                if (sx >= 0 && sy >= 0 && sx < side && sy < side)
                    model[size_t(w.layer)][size_t(sx + sy * side)] = std::clamp(value, 0, 255);
            }
        }
        details.SetLayers(w.x, w.y, w.width, w.height, w.layer, in.data());
    }
    for (int layer = 0; layer < 3; ++layer)
        EXPECT_EQ(ReadAll(details, layer), model[size_t(layer)]) << "layer " << layer;

    // A patch holds exactly the layers with counts in it, and none is dirty after a write.
    const int s = details.GetPatchSamples();
    for (int py = 0; py < details.GetPatchCount(); ++py)
    {
        for (int px = 0; px < details.GetPatchCount(); ++px)
        {
            std::vector<UInt8> expected;
            for (int layer = 0; layer < 3; ++layer)
            {
                bool any = false;
                for (int y = 0; y < s; ++y)
                    for (int x = 0; x < s; ++x)
                        any = any || model[size_t(layer)][size_t(px * s + x + (py * s + y) * side)] != 0;
                if (any)
                    expected.push_back(UInt8(layer));
            }
            const DetailPatch& patch = details.GetPatches()[size_t(px + py * details.GetPatchCount())];
            std::vector<UInt8> held = patch.layerIndices;
            std::sort(held.begin(), held.end());
            EXPECT_EQ(held, expected) << "patch " << px << ", " << py;
            EXPECT_EQ(patch.numberOfObjects.size(), held.size() * size_t(s * s));
            EXPECT_EQ(details.IsPatchEmpty(px, py), expected.empty());
            EXPECT_FALSE(details.IsPatchDirty(px, py));
        }
    }
}

// Rectangles wholly past the terrain's far edges, or at the end of int,
// cover no sample: nothing read into or before the caller's buffer, nothing
// written.
TEST(DetailDatabase, RectanglesPastTheFarEdgesCoverNothing)
{
    TerrainDataHolder data;
    DetailDatabase& details = data->GetDetailDatabase();
    details.SetDetailResolution(32, 8);
    details.SetDetailPrototypes(Prototypes(1));
    std::vector<int> painted(32 * 32);
    for (size_t i = 0; i < painted.size(); ++i)
        painted[i] = int(i % 7) + 1;
    details.SetLayers(0, 0, 32, 32, 0, painted.data());
    const struct
    {
        int x, y, width, height;
    } cases[] = {{32, 0, 1, 1}, {0, 32, 1, 1}, {40, 40, 2, 2}, {33, 5, 3, 1}, {2147483647, 0, 1, 1},
                 {2147483600, 2147483600, 60, 60}, {-50, -50, 10, 10}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " " << c.width << " x " << c.height);
        // The rectangle's buffer inside guards on both sides.
        const size_t cells = size_t(c.width) * size_t(c.height);
        std::vector<int> read(cells + 2, -7);
        details.GetLayers(c.x, c.y, c.width, c.height, 0, &read[1]);
        EXPECT_EQ(read, std::vector<int>(cells + 2, -7));
        std::vector<int> written(cells + 2, 9);
        details.SetLayers(c.x, c.y, c.width, c.height, 0, &written[1]);
        EXPECT_EQ(ReadAll(details, 0), painted);
    }
}

TEST(DetailDatabase, ALayerRectangleListsTheLayersOfEveryPatchItTouches)
{
    TerrainDataHolder data;
    DetailDatabase& details = data->GetDetailDatabase();
    details.SetDetailResolution(16, 8);
    details.SetDetailPrototypes(Prototypes(4));
    const int one = 5;
    details.SetLayers(1, 1, 1, 1, 3, &one);
    details.SetLayers(9, 9, 1, 1, 1, &one);
    const struct
    {
        int x, y, width, height;
        std::vector<int> layers;
    } cases[] = {
        // Sample (6, 6) holds nothing, but its patch holds layer 3.
        {6, 6, 1, 1, {3}},
        {0, 0, 16, 16, {1, 3}},
        {12, 12, 2, 2, {1}},
    };
    for (const auto& c : cases)
    {
        const int count = details.GetSupportedLayers(c.x, c.y, c.width, c.height, nullptr);
        std::vector<int> out(static_cast<size_t>(count));
        EXPECT_EQ(details.GetSupportedLayers(c.x, c.y, c.width, c.height, out.data()), count);
        EXPECT_EQ(out, c.layers) << c.x << ", " << c.y;
    }
    // A shorter prototype list leaves the patches as they are, and lists only its own layers.
    details.SetDetailPrototypes(Prototypes(2));
    std::vector<int> out(2);
    ASSERT_EQ(details.GetSupportedLayers(0, 0, 16, 16, out.data()), 1);
    EXPECT_EQ(out[0], 1);
}

TEST(DetailDatabase, UsersHearDetailsChangedForCountsAndRebuildAllForPrototypes)
{
    TerrainDataHolder data;
    GameObject& user = terraintest::MakeListeningObject();
    data->AddUser(&user);
    DetailDatabase& details = data->GetDetailDatabase();
    details.SetDetailResolution(16, 8);
    HeardChanges().clear();
    details.SetDetailPrototypes(Prototypes(1));
    const std::vector<int> zeros(16, 0);
    // Zeros where the layer is absent: it is added and removed again, and the patch never turns dirty.
    details.SetLayers(0, 0, 4, 4, 0, zeros.data());
    EXPECT_TRUE(details.IsPatchEmpty(0, 0));
    const std::vector<HeardChange> expected = {{user.GetInstanceID(), kRebuildAll},
                                               {user.GetInstanceID(), kDetailsChanged}};
    EXPECT_EQ(HeardChanges(), expected);
    data->RemoveUser(&user);
    terraintest::DestroyListeningObject(user);
}

TEST(DetailDatabase, BadRequestsAreReportedAndChangeNothing)
{
    TerrainDataHolder data;
    DetailDatabase& details = data->GetDetailDatabase();
    testsupport::LogCapture log;
    const int value = 3;
    details.SetDetailPrototypes(Prototypes(1));
    details.SetLayers(0, 0, 1, 1, 0, &value);
    EXPECT_TRUE(log.Contains("Terrain has zero detail resolution"));
    EXPECT_EQ(details.GetSupportedLayers(0, 0, 8, 8, nullptr), 0);

    details.SetDetailResolution(16, 8);
    log.Clear();
    for (int layer : {-1, 1, 300})
        details.SetLayers(0, 0, 1, 1, layer, &value);
    EXPECT_EQ(log.Count(), 3u);
    EXPECT_TRUE(log.Contains("Detail index out of bounds in DetailDatabase.SetLayers"));
    details.RemoveDetailPrototype(0);
    EXPECT_TRUE(log.Contains("only implemented in editor"));
    EXPECT_EQ(details.GetDetailPrototypes().size(), 1u);
    EXPECT_TRUE(details.IsPatchEmpty(0, 0));
}

TEST(DetailDatabase, TexturedPrototypesBecomeQuadsWhoseUVsFindTheirTextureInTheAtlas)
{
    TerrainDataHolder data;
    DetailDatabase& details = data->GetDetailDatabase();
    const ColorRGBA32 colours[2] = {ColorRGBA32(200, 30, 40, 255), ColorRGBA32(10, 220, 90, 255)};
    std::vector<Texture2D*> textures;
    for (const ColorRGBA32& colour : colours)
    {
        Texture2D* texture = ProduceObject<Texture2D>();
        texture->Reset();
        ASSERT_TRUE(texture->InitTexture(8, 4, TextureFormat::RGBA32, 0, 1));
        const std::vector<ColorRGBA32> texels(32, colour);
        texture->SetPixels32(0, texels.data(), int(texels.size()));
        textures.push_back(texture);
    }
    std::vector<DetailPrototype> prototypes(4);
    prototypes[0].prototypeTexture = textures[0];
    prototypes[1].prototypeTexture = textures[1];
    // No texture, and a mesh prototype without its game object: nothing to draw.
    prototypes[3].usePrototypeMesh = 1;
    prototypes[3].prototypeTexture = textures[0];
    details.SetDetailPrototypes(prototypes);
    EXPECT_FALSE(details.ArePrototypesDirty());

    Texture2D* atlas = details.GetAtlas();
    ASSERT_NE(atlas, nullptr);
    const int width = atlas->GetDataWidth(), height = atlas->GetDataHeight();
    std::vector<ColorRGBA32> texels(size_t(width) * size_t(height));
    ASSERT_TRUE(atlas->GetPixels32(0, texels.data()));
    for (int p = 0; p < 2; ++p)
    {
        const DetailPrototype& quad = details.GetDetailPrototypes()[size_t(p)];
        ASSERT_EQ(quad.vertices.size(), 4u);
        EXPECT_EQ(quad.triangles, (std::vector<UInt16>{0, 1, 2, 2, 3, 0}));
        EXPECT_EQ(quad.colors[0], ColorRGBA32(160, 160, 160, 0)) << "the foot darker and clear";
        // The quad's uv corners span its texture's rectangle: its middle shows its colour.
        const float u = (quad.uvs[0].x + quad.uvs[2].x) * 0.5f, v = (quad.uvs[0].y + quad.uvs[2].y) * 0.5f;
        const ColorRGBA32 seen = texels[size_t(int(v * float(height))) * size_t(width) + size_t(u * float(width))];
        EXPECT_EQ(seen, colours[p]) << "prototype " << p;
        EXPECT_NEAR((quad.uvs[2].x - quad.uvs[0].x) * float(width), 8.0f, 1e-3f);
        EXPECT_NEAR((quad.uvs[2].y - quad.uvs[0].y) * float(height), 4.0f, 1e-3f);
    }
    for (int p : {2, 3})
    {
        EXPECT_TRUE(details.GetDetailPrototypes()[size_t(p)].vertices.empty()) << p;
        EXPECT_TRUE(details.GetDetailPrototypes()[size_t(p)].triangles.empty()) << p;
    }
    for (Texture2D* texture : textures)
        DestroyObjectAndFree(texture);
}

// A stored atlas packed for fewer textures than the asset has prototypes
// (the two lists of one asset out of step): the atlas is packed afresh, so
// every prototype finds its own texture, where the second mapped nothing and
// drew from the whole stored atlas, the first's texture.
TEST(DetailDatabase, AStoredAtlasOfFewerTexturesThanPrototypesIsPackedAfresh)
{
    const ColorRGBA32 colours[2] = {ColorRGBA32(200, 30, 40, 255), ColorRGBA32(10, 220, 90, 255)};
    std::vector<Texture2D*> textures;
    std::vector<DetailPrototype> prototypes(2);
    for (int p = 0; p < 2; ++p)
    {
        Texture2D* texture = ProduceObject<Texture2D>();
        texture->Reset();
        ASSERT_TRUE(texture->InitTexture(4, 4, TextureFormat::RGBA32, 0, 1));
        const std::vector<ColorRGBA32> texels(16, colours[p]);
        texture->SetPixels32(0, texels.data(), int(texels.size()));
        textures.push_back(texture);
        prototypes[size_t(p)].prototypeTexture = texture;
    }
    // The record of a database with both prototypes, its preload list (the
    // record's last field, a count) replaced by one naming the first texture
    // alone: unremapped, a reference is read as the instance ID.
    TerrainDataHolder source;
    source->GetDetailDatabase().SetDetailPrototypes(prototypes);
    serializetest::Bytes bytes = serializetest::WriteWith(
        [&](BinaryWriteTransfer& transfer) { source->GetDetailDatabase().Transfer(transfer); });
    ASSERT_GE(bytes.size(), 4u);
    bytes.resize(bytes.size() - 4);
    for (const SInt32 word : {SInt32(1), SInt32(textures[0]->GetInstanceID()), SInt32(0)})
        for (int b = 0; b < 4; ++b)
            bytes.push_back(UInt8(UInt32(word) >> (8 * b)));

    TerrainDataHolder data;
    DetailDatabase& details = data->GetDetailDatabase();
    serializetest::ReadWith(bytes, [&](BinaryReadTransfer& transfer) { details.Transfer(transfer); });
    ASSERT_EQ(details.GetDetailPrototypes().size(), 2u);
    details.SetupPreloadTextureAtlas();
    ASSERT_NE(details.GetAtlas(), nullptr);
    EXPECT_EQ(details.GetAtlas()->GetInstanceID(), 0) << "packed at load, not yet registered";
    details.UpdateDetailPrototypesIfDirty();
    Texture2D* atlas = details.GetAtlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_NE(atlas->GetInstanceID(), 0);
    const int width = atlas->GetDataWidth(), height = atlas->GetDataHeight();
    std::vector<ColorRGBA32> texels(size_t(width) * size_t(height));
    ASSERT_TRUE(atlas->GetPixels32(0, texels.data()));
    for (int p = 0; p < 2; ++p)
    {
        const DetailPrototype& quad = details.GetDetailPrototypes()[size_t(p)];
        ASSERT_EQ(quad.uvs.size(), 4u);
        const float u = (quad.uvs[0].x + quad.uvs[2].x) * 0.5f, v = (quad.uvs[0].y + quad.uvs[2].y) * 0.5f;
        EXPECT_EQ(texels[size_t(int(v * float(height))) * size_t(width) + size_t(u * float(width))], colours[p])
            << "prototype " << p;
        EXPECT_NEAR((quad.uvs[2].x - quad.uvs[0].x) * float(width), 4.0f, 1e-3f) << "prototype " << p;
    }
    for (Texture2D* texture : textures)
        DestroyObjectAndFree(texture);
}
