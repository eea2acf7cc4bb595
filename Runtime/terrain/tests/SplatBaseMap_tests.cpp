// The base map against the generator's fixed-point blend (numpy over the
// same texels, weights and tiling): 0, 1, 2, 4 and 5 layers, tile offsets,
// the mip a dense texture is read from, and channels that saturate. Also
// the alpha maps a layer list makes and the reports of a missing layer.

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/terrain/tests/TerrainTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace
{
using terraintest::TerrainDataHolder;

// Each row holds the four bytes of one texel as integers, in the order r, g, b, a.
std::vector<ColorRGBA32> Texels(const nlohmann::json& rows)
{
    std::vector<ColorRGBA32> texels;
    for (const auto& t : rows)
        texels.emplace_back(UInt8(t[0].get<int>()), UInt8(t[1].get<int>()), UInt8(t[2].get<int>()),
                            UInt8(t[3].get<int>()));
    return texels;
}

/// A layer texture holding every mip the generator gave.
Texture2D* MakeLayerTexture(const nlohmann::json& layer)
{
    Texture2D* texture = ProduceObject<Texture2D>();
    texture->Reset();
    const bool mipmaps = layer["mipmaps"];
    EXPECT_TRUE(texture->InitTexture(layer["width"], layer["height"], TextureFormat::RGBA32,
                                     mipmaps ? kTextureCreateMipmaps : 0, 1));
    int mip = 0;
    for (const auto& level : layer["mips"])
    {
        const std::vector<ColorRGBA32> texels = Texels(level);
        // Each mip is written from the file and not derived from the one above, so a blend that
        // reads a smaller mip starts from the same texels as the generator.
        texture->SetPixels32(mip++, texels.data(), static_cast<int>(texels.size()));
    }
    // The file must supply as many mips as the texture has, or some would be left unwritten.
    EXPECT_EQ(mip, texture->CountMipmaps());
    return texture;
}

// The tests destroy the alpha maps themselves, while the database that lists them is still alive.
void DestroyAlphaMaps(SplatDatabase& splats)
{
    for (const PPtr<Texture2D>& alpha : splats.GetAlphaTextures())
        DestroyObjectAndFree(static_cast<Texture2D*>(alpha));
}

// The database takes no size of its own: the terrain's extent, which tile sizes are measured
// against, comes from the heightmap.
void SetTerrainSize(TerrainData& data, float x, float z)
{
    data.GetHeightmap().SetResolution(33);
    data.GetHeightmap().SetSize(Vector3f(x, 10.0f, z));
}
} // namespace

TEST(SplatBaseMap, TheBlendMatchesThePythonFixedPointBlendByteForByte)
{
    std::ifstream file(std::string(VELTO_TERRAIN_SCENES) + "/splats.json");
    ASSERT_TRUE(file.good());
    const nlohmann::json cases = nlohmann::json::parse(file)["cases"];
    ASSERT_EQ(cases.size(), 5u);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c["name"].get<std::string>());
        TerrainDataHolder data;
        SetTerrainSize(*data, c["terrain"][0], c["terrain"][1]);
        SplatDatabase& splats = data->GetSplatDatabase();
        const int alpha = c["alphamap"];
        const int resolution = c["resolution"];
        splats.SetAlphamapResolution(alpha);
        splats.SetBaseMapResolution(resolution);

        std::vector<Texture2D*> textures;
        std::vector<SplatPrototype> layers;
        for (const auto& layer : c["layers"])
        {
            textures.push_back(MakeLayerTexture(layer));
            SplatPrototype splat;
            splat.texture = textures.back();
            splat.tileSize = Vector2f(layer["tileSize"][0], layer["tileSize"][1]);
            splat.tileOffset = Vector2f(layer["tileOffset"][0], layer["tileOffset"][1]);
            layers.push_back(splat);
        }
        splats.SetSplatPrototypes(layers);
        const size_t n = layers.size();
        // Four layers share a map, one to a channel, rounded up: 0 layers need no map, 1 to 4 need
        // one and 5 need two.
        EXPECT_EQ(splats.GetAlphaTextures().size(), (n + 3) / 4);
        // A case marked fresh blends the maps just as the layer list made them; the others
        // overwrite them with weights given as bytes.
        if (!c.value("fresh", false) && n > 0)
        {
            std::vector<float> weights;
            for (int w : c["weights"])
                weights.push_back(float(w) / 255.0f);
            splats.SetAlphamaps(0, 0, alpha, alpha, weights.data());
            EXPECT_TRUE(splats.IsBasemapDirty());
        }
        // Started after the setup, so that only reports from the blend itself are counted.
        testsupport::LogCapture log;
        splats.RecalculateBasemap(true);
        EXPECT_EQ(log.Count(), 0u);
        EXPECT_FALSE(splats.IsBasemapDirty());

        Texture2D* basemap = splats.GetBasemap();
        ASSERT_NE(basemap, nullptr);
        ASSERT_EQ(basemap->GetDataWidth(), resolution);
        EXPECT_NE(basemap->GetInstanceID(), 0);
        std::vector<ColorRGBA32> texels(size_t(resolution) * size_t(resolution));
        ASSERT_TRUE(basemap->GetPixels32(0, texels.data()));
        const std::vector<int> expected = c["expected"];
        int wrong = 0;
        // Goes on past the first mismatch to count them all but prints only five.
        for (size_t p = 0; p < texels.size(); ++p)
        {
            const int got[4] = {texels[p].r, texels[p].g, texels[p].b, texels[p].a};
            for (int k = 0; k < 4; ++k)
                if (got[k] != expected[p * 4 + size_t(k)] && wrong++ < 5)
                    ADD_FAILURE() << "texel " << p << " byte " << k << ": " << got[k] << " expected "
                                  << expected[p * 4 + size_t(k)];
        }
        EXPECT_EQ(wrong, 0);

        // Only the case of five layers has a second map with unused channels.
        if (n == 5)
        {
            // Layer 4 is the red channel of map 1; its other channels carry no layer.
            Texture2D* second = splats.GetAlphaTexture(1);
            std::vector<ColorRGBA32> map(size_t(alpha) * size_t(alpha));
            ASSERT_TRUE(second->GetPixels32(0, map.data()));
            for (const ColorRGBA32& texel : map)
                ASSERT_TRUE(texel.g == 0 && texel.b == 0 && texel.a == 0);
        }
        // The list of maps is read from the database, so this has to come before the holder goes
        // at the end of the loop body.
        DestroyAlphaMaps(splats);
        for (Texture2D* texture : textures)
            DestroyObjectAndFree(texture);
    }
}

TEST(SplatBaseMap, LayerListsGrowAndShrinkTheAlphaMapsKeepingWeights)
{
    TerrainDataHolder data;
    SetTerrainSize(*data, 32.0f, 32.0f);
    SplatDatabase& splats = data->GetSplatDatabase();
    splats.SetAlphamapResolution(8);
    EXPECT_EQ(splats.GetAlphamapResolution(), 16) << "clamped to 16";
    testsupport::LogCapture log;
    // Six layers need (6 + 3) / 4 = 2 maps.
    splats.SetSplatPrototypes(std::vector<SplatPrototype>(6));
    ASSERT_EQ(splats.GetAlphaTextures().size(), 2u);
    EXPECT_STREQ(splats.GetAlphaTexture(1)->GetName(), "SplatAlpha 1");

    // One weight for each of the six layers at a single texel, all of it on layer 1.
    std::vector<float> weights(6, 0.0f);
    weights[1] = 1.0f;
    splats.SetAlphamaps(3, 4, 1, 1, weights.data());
    // Going down to three layers drops the second map. Layer 1 lies in the first, so its weight
    // must survive.
    splats.SetSplatPrototypes(std::vector<SplatPrototype>(3));
    ASSERT_EQ(splats.GetAlphaTextures().size(), 1u);
    // Filled with -1, which no weight can be, so an entry that is not written shows up.
    std::vector<float> back(3, -1.0f);
    splats.GetAlphamaps(3, 4, 1, 1, back.data());
    EXPECT_EQ(back, (std::vector<float>{0.0f, 1.0f, 0.0f}));
    splats.GetAlphamaps(0, 0, 1, 1, back.data());
    EXPECT_EQ(back, (std::vector<float>{1.0f, 0.0f, 0.0f})) << "a fresh first map is all layer 0";

    // A missing layer texture blends as white, and says so.
    splats.RecalculateBasemap(true);
    EXPECT_TRUE(log.Contains("Terrain splat 0 is null."));
    std::vector<ColorRGBA32> texels(size_t(splats.GetBaseMapResolution()) * size_t(splats.GetBaseMapResolution()));
    ASSERT_TRUE(splats.GetBasemap()->GetPixels32(0, texels.data()));
    // Blending white comes out as 254 and not 255, since the fixed-point arithmetic loses a step;
    // the alpha of a missing texture is 0.
    EXPECT_EQ(texels[0], ColorRGBA32(254, 254, 254, 0));

    // Beyond the upper limit the value is clamped to 2048, and the map that already exists must be
    // resized with it.
    splats.SetAlphamapResolution(3000);
    EXPECT_EQ(splats.GetAlphamapResolution(), 2048);
    EXPECT_EQ(splats.GetAlphaTexture(0)->GetDataWidth(), 2048);
    DestroyAlphaMaps(splats);
}
