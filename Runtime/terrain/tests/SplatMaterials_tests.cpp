// The splat materials of a terrain: one pass material for every four
// layers (the template's shader, then its add-pass dependency, each a queue
// later), each with its alpha map and its four layers' textures and tiling,
// the base-map material from the base-map dependency; a shader that does not
// take four layers draws one pass.

#include "Runtime/shaders/asset/tests/ShaderAssetFixture.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/terrain/splats/SplatMaterials.h"
#include "Runtime/terrain/tests/TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
std::string SplatShader(const char* name, const char* splatCount, const char* dependencies)
{
    return std::string("Shader \"") + name + R"(" {
        Properties { _Control ("Control", 2D) = "red" {} _MainTex ("Base", 2D) = "white" {}
            _Splat0 ("L0", 2D) = "white" {} _Splat1 ("L1", 2D) = "white" {} _Splat2 ("L2", 2D) = "white" {}
            _Splat3 ("L3", 2D) = "white" {} _Normal0 ("N0", 2D) = "bump" {} _Normal1 ("N1", 2D) = "bump" {}
            _Normal2 ("N2", 2D) = "bump" {} _Normal3 ("N3", 2D) = "bump" {} }
        SubShader { Tags { "SplatCount"=")" + splatCount + R"(" } Pass { } } )" + dependencies + " }";
}
} // namespace

class SplatMaterialsTest : public ShaderAssetTests::ShaderAssetTest
{
protected:
    void SetUp() override
    {
        ShaderAssetTest::SetUp();
        add = MakeShader(SplatShader("Tests/SplatAdd", "4", ""));
        base = MakeShader(R"(Shader "Tests/SplatBase" { Properties { _MainTex ("Base", 2D) = "white" {} }
            SubShader { Pass { } } })");
        mapper->AddShader(add, "Tests/SplatAdd");
        mapper->AddShader(base, "Tests/SplatBase");
        first = MakeShader(SplatShader("Tests/SplatFirst", "4",
                                       R"(Dependency "AddPassShader" = "Tests/SplatAdd"
                                          Dependency "BaseMapShader" = "Tests/SplatBase")"));
    }
    /// The asset with n layers, layer l tiled (10 + l, 20 + l) and offset (l, 2l).
    void SetLayers(TerrainData& data, int n)
    {
        data.GetHeightmap().SetResolution(33);
        data.GetHeightmap().SetSize(Vector3f(200.0f, 30.0f, 100.0f));
        std::vector<SplatPrototype> layers(static_cast<size_t>(n));
        for (int l = 0; l < n; ++l)
        {
            Texture2D* texture = ProduceObject<Texture2D>();
            Keep(texture);
            layers[size_t(l)].texture = texture;
            layers[size_t(l)].tileSize = Vector2f(10.0f + float(l), 20.0f + float(l));
            layers[size_t(l)].tileOffset = Vector2f(float(l), 2.0f * float(l));
        }
        data.GetSplatDatabase().SetSplatPrototypes(layers);
    }

    Shader* first = nullptr;
    Shader* add = nullptr;
    Shader* base = nullptr;
};

TEST_F(SplatMaterialsTest, FourLayersAPassEachWithItsAlphaMapTexturesAndTiling)
{
    const ShaderPropertyID control = Tintora::GetPropertyID("_Control");
    const ShaderPropertyID mainTex = Tintora::GetPropertyID("_MainTex");
    Material* materialTemplate = Keep(Material::CreateMaterial(first, 0));
    const struct
    {
        int layers, passes;
    } cases[] = {{0, 1}, {1, 1}, {4, 1}, {5, 2}, {9, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.layers << " layers");
        terraintest::TerrainDataHolder data;
        SetLayers(*data, c.layers);
        SplatDatabase& splats = data->GetSplatDatabase();
        splats.RecalculateBasemap(false);
        SplatMaterials materials(data.data);
        int passCount = 0;
        Material* const* passes = materials.GetSplatMaterials(materialTemplate, passCount);
        ASSERT_EQ(passCount, c.passes);
        for (int p = 0; p < passCount; ++p)
        {
            Material& pass = *passes[p];
            EXPECT_EQ(pass.GetShader(), p == 0 ? first : add) << "pass " << p;
            EXPECT_EQ(pass.GetHideFlags(), 13);
            EXPECT_EQ(pass.GetActualRenderQueue(), passes[0]->GetActualRenderQueue() + p) << "pass " << p;
            EXPECT_EQ(pass.GetTexture(control), c.layers > 0 ? splats.GetAlphaTexture(p) : nullptr);
            EXPECT_EQ(pass.GetTexture(mainTex), splats.GetBasemap());
            for (int channel = 0; channel < 4; ++channel)
            {
                const int l = 4 * p + channel;
                const ShaderPropertyID splat = Tintora::GetPropertyID("_Splat" + std::to_string(channel));
                if (l >= c.layers)
                {
                    EXPECT_EQ(pass.GetTexture(splat), nullptr) << "layer " << l;
                    continue;
                }
                EXPECT_EQ(pass.GetTexture(splat), static_cast<Texture2D*>(splats.GetSplatPrototypes()[size_t(l)].texture));
                // Tiles across the terrain's 200 x 100, moved by the offset in tiles.
                const Vector2f scale(200.0f / (10.0f + float(l)), 100.0f / (20.0f + float(l)));
                EXPECT_FLOAT_EQ(pass.GetTextureScale(splat).x, scale.x);
                EXPECT_FLOAT_EQ(pass.GetTextureScale(splat).y, scale.y);
                EXPECT_FLOAT_EQ(pass.GetTextureOffset(splat).x, scale.x * float(l) / 200.0f);
                EXPECT_FLOAT_EQ(pass.GetTextureOffset(splat).y, scale.y * 2.0f * float(l) / 100.0f);
            }
        }
        Material* baseMap = materials.GetSplatBaseMaterial(materialTemplate);
        ASSERT_NE(baseMap, nullptr);
        EXPECT_EQ(baseMap->GetShader(), base);
        EXPECT_EQ(baseMap->GetTexture(mainTex), splats.GetBasemap());
        EXPECT_EQ(materials.GetSplatBaseMaterial(materialTemplate), baseMap) << "made once";
        for (const PPtr<Texture2D>& alpha : splats.GetAlphaTextures())
            Keep(static_cast<Texture2D*>(alpha));
    }
}

TEST_F(SplatMaterialsTest, AShaderThatDoesNotTakeFourLayersDrawsOnePass)
{
    Shader* single = MakeShader(SplatShader("Tests/SplatSingle", "1", ""));
    Material* materialTemplate = Keep(Material::CreateMaterial(single, 0));
    terraintest::TerrainDataHolder data;
    SetLayers(*data, 9);
    SplatMaterials materials(data.data);
    int passCount = 0;
    Material* const* passes = materials.GetSplatMaterials(materialTemplate, passCount);
    EXPECT_EQ(passCount, 1);
    EXPECT_EQ(passes[0]->GetShader(), single);
    for (const PPtr<Texture2D>& alpha : data->GetSplatDatabase().GetAlphaTextures())
        Keep(static_cast<Texture2D*>(alpha));
}

// The shader runtime may be cleaned up and set up again in one process (the
// name tables rebuilt, so a name can come back with another ID): the pass
// materials still take their alpha maps and base map under today's IDs.
TEST_F(SplatMaterialsTest, AfterTheNameTablesAreBuiltAgainThePassesStillTakeTheirAlphaMapsAndBaseMap)
{
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(testing::Message() << "round " << round);
        if (round == 1)
        {
            TearDown();
            // Names met first take the low IDs: these push the splat names up.
            for (const char* name : {"_NamedBeforeA", "_NamedBeforeB", "_NamedBeforeC"})
                Tintora::GetPropertyID(name);
            SetUp();
        }
        Material* materialTemplate = Keep(Material::CreateMaterial(first, 0));
        terraintest::TerrainDataHolder data;
        SetLayers(*data, 5);
        SplatDatabase& splats = data->GetSplatDatabase();
        splats.RecalculateBasemap(false);
        SplatMaterials materials(data.data);
        int passCount = 0;
        Material* const* passes = materials.GetSplatMaterials(materialTemplate, passCount);
        ASSERT_EQ(passCount, 2);
        for (int p = 0; p < passCount; ++p)
        {
            EXPECT_EQ(passes[p]->GetTexture(Tintora::GetPropertyID("_Control")), splats.GetAlphaTexture(p));
            EXPECT_EQ(passes[p]->GetTexture(Tintora::GetPropertyID("_MainTex")), splats.GetBasemap());
        }
        Material* baseMap = materials.GetSplatBaseMaterial(materialTemplate);
        ASSERT_NE(baseMap, nullptr);
        EXPECT_EQ(baseMap->GetTexture(Tintora::GetPropertyID("_MainTex")), splats.GetBasemap());
        for (const PPtr<Texture2D>& alpha : splats.GetAlphaTextures())
            Keep(static_cast<Texture2D*>(alpha));
    }
}

// The engine's end destroys every listed object in an order that knows no
// owners: a terrain's own objects (its base map, its detail atlas, the pass
// and base-map materials a camera's record made) may go before the asset
// and the record, which then must not free them again; going first, the
// owners take them along. Either way each goes once and leaves the table.
TEST_F(SplatMaterialsTest, ATerrainsOwnObjectsGoOnceWhetherTheEnginesEndTakesThemBeforeOrAfterTheirOwners)
{
    Material* materialTemplate = Keep(Material::CreateMaterial(first, 0));
    Texture2D* grass = Keep(ProduceObject<Texture2D>());
    grass->Reset();
    ASSERT_TRUE(grass->InitTexture(8, 4, TextureFormat::RGBA32, 0, 1));
    for (bool ownedFirst : {true, false})
    {
        SCOPED_TRACE(ownedFirst ? "the terrain's objects first" : "their owners first");
        TerrainData* data = ProduceObject<TerrainData>();
        SetLayers(*data, 5);
        std::vector<DetailPrototype> details(1);
        details[0].prototypeTexture = grass;
        data->GetDetailDatabase().SetDetailPrototypes(details);
        for (const PPtr<Texture2D>& alpha : data->GetSplatDatabase().GetAlphaTextures())
            Keep(static_cast<Texture2D*>(alpha));
        auto record = std::make_unique<SplatMaterials>(PPtr<TerrainData>(data));
        int passCount = 0;
        Material* const* passes = record->GetSplatMaterials(materialTemplate, passCount);
        ASSERT_EQ(passCount, 2);
        const Object* owned[] = {data->GetSplatDatabase().GetBasemap(), data->GetDetailDatabase().GetAtlas(),
                                 passes[0], passes[1], record->GetSplatBaseMaterial(materialTemplate)};
        std::vector<int> ids;
        for (const Object* object : owned)
        {
            ASSERT_NE(object, nullptr);
            ASSERT_EQ(Object::FindObjectByInstanceID(object->GetInstanceID()), object) << "listed";
            ids.push_back(object->GetInstanceID());
        }
        if (ownedFirst)
        {
            for (int id : ids)
                DestroyObjectAndFree(Object::FindObjectByInstanceID(id));
        }
        DestroyObjectAndFree(data);
        record.reset();
        for (int id : ids)
            EXPECT_EQ(Object::FindObjectByInstanceID(id), nullptr) << "object " << id;
    }
}
