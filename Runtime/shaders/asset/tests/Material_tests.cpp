// Materials: saved and live values, colours across colour spaces, rebuilding
// on a change of shader, copies, the default material and pass set-up.

#include "Runtime/objects/serialize/tests/TransferTestSupport.h"
#include "Runtime/shaders/asset/tests/ShaderAssetFixture.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/textures/base/TextureServices.h"

#include <cstring>

using ShaderAssetTests::ShaderAssetTest;

namespace
{
// Runs materials built on the shader text below and compares up to three views of a value: the
// saved entry, the live property sheet and the getter's answer. Saved entries hold colours as
// given, the sheet holds them converted for the current colour space, and the getter converts them
// back. Building the sheet starts from the saved entries, so a value that only the sheet held does
// not survive. Each test starts in linear space, and objects passed to Keep are destroyed by the
// base fixture at tear-down.
const char* const kMaterialShaderText = R"(Shader "Velto/Paint" {
    Properties {
        _Color ("Colour", Color) = (1, 1, 1, 1)
        _Wind ("Wind", Vector) = (0, 0, 0, 0)
        _Amount ("Amount", Float) = 1
        _MainTex ("Base", 2D) = "white" {}
    }
    SubShader { Pass { Color [_Color] } } })";

// sRGB decoding of 0.5 and of 2.0 (the plain power above 1), from Python.
constexpr float kLinearHalf = 0.21404114f;
// Above 1 the curve is a bare power without offset or scale: 2^2.4 = 5.278.
constexpr float kLinearTwo = 5.2780316f;

int g_ColorSpace = 0;

class MaterialTest : public ShaderAssetTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first: it starts the runtime and installs the error shader, both
        // needed before a shader is parsed.
        ShaderAssetTest::SetUp();
        TextureServices services = GetTextureServices();
        services.currentColorSpace = [] { return g_ColorSpace; };
        SetTextureServices(&services);
        // Set for every test anew, because the global keeps what the previous test wrote.
        g_ColorSpace = 1;
        shader = MakeShader(kMaterialShaderText);
        ASSERT_TRUE(shader->IsSupported());
        color = Tintora::GetPropertyID("_Color");
        wind = Tintora::GetPropertyID("_Wind");
        amount = Tintora::GetPropertyID("_Amount");
        mainTex = Tintora::GetPropertyID("_MainTex");
    }
    void TearDown() override
    {
        TextureServices services = GetTextureServices();
        services.currentColorSpace = nullptr;
        SetTextureServices(&services);
        ShaderAssetTest::TearDown();
    }
    Material* MakeMaterial() { return Keep(Material::CreateMaterial(shader, 0)); }
    // The saved maps are keyed by FastPropertyName and not by the plain ID; this wraps an ID for
    // looking up in them.
    static FastPropertyName Key(ShaderPropertyID id)
    {
        FastPropertyName key;
        key.index = id;
        return key;
    }

    Shader* shader = nullptr;
    ShaderPropertyID color, wind, amount, mainTex;
};

TEST_F(MaterialTest, ColoursAreSavedAsGivenAndHeldInLinearSpaceOnlyForColourProperties)
{
    struct Case
    {
        int colorSpace;
        bool colorProperty;
        float given;
        float inSheet;
    };
    // The second case sets _Wind, declared as a Vector: SetColor leaves it at 0.5 even in linear
    // space, since the declared type decides on conversion.
    const Case cases[] = {
        {1, true, 0.5f, kLinearHalf}, {1, false, 0.5f, 0.5f}, {0, true, 0.5f, 0.5f},
        {-1, true, 0.5f, 0.5f},  // no player settings: no conversion
        {1, true, 2.0f, kLinearTwo},
    };
    for (const Case& c : cases)
    {
        // Changed before the material is made, so that building its sheet and setting the colour
        // see the same space.
        g_ColorSpace = c.colorSpace;
        Material* material = MakeMaterial();
        const ShaderPropertyID id = c.colorProperty ? color : wind;
        // Alpha is 0.5 in each case, so a converted alpha would show up as 0.214.
        material->SetColor(id, ColorRGBAf(c.given, c.given, c.given, 0.5f));
        const Vector4f* held = material->GetProperties()->FindVector(id);
        ASSERT_NE(held, nullptr);
        EXPECT_NEAR(held->x, c.inSheet, 1e-4f) << c.colorSpace << c.colorProperty << c.given;
        EXPECT_NEAR(held->z, c.inSheet, 1e-4f);
        EXPECT_FLOAT_EQ(held->w, 0.5f) << "alpha is never converted";
        EXPECT_FLOAT_EQ(material->GetSavedProperties().m_Colors[Key(id)].r, c.given);
        EXPECT_NEAR(material->GetColor(id).r, c.given, 1e-4f);
    }
}

TEST_F(MaterialTest, SavedValuesAreAppliedOnBuildAndSurviveAChangeOfShader)
{
    Material* material = Keep(ProduceObject<Material>());
    // Written straight into the saved maps while the material has no shader; SetShader then has to
    // carry them into the new sheet.
    material->GetSavedProperties().m_Colors[Key(color)] = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    material->GetSavedProperties().m_Floats[Key(amount)] = 3.0f;
    material->SetShader(shader);
    EXPECT_NEAR(material->GetProperties()->FindVector(color)->y, kLinearHalf, 1e-4f);
    EXPECT_FLOAT_EQ(material->GetFloat(amount), 3.0f);

    const ShaderPropertyID undeclared = Tintora::GetPropertyID("_NotDeclared");
    material->SetFloat(amount, 4.0f);
    // The shader does not declare this property, so the value goes into the sheet but gets no
    // saved entry.
    material->SetFloat(undeclared, 7.0f);
    EXPECT_FLOAT_EQ(material->GetFloat(undeclared), 7.0f);
    // Setting the shader it already has still rebuilds the sheet, from the saved values.
    material->SetShader(shader);
    EXPECT_FLOAT_EQ(material->GetFloat(amount), 4.0f) << "a saved value survives the rebuild";
    EXPECT_FLOAT_EQ(material->GetFloat(undeclared), 0.0f) << "a value the sheet alone held is lost";
}

TEST_F(MaterialTest, TheShadersNewPropertiesEnterTheSavedOnesWithoutTheTextureCompanions)
{
    Material* material = MakeMaterial();
    VeltoPropertySheet& saved = material->GetSavedProperties();
    // Building the material added the shader's declared properties to the saved maps. Vectors
    // share the colour map, which is why _Wind is looked for there.
    EXPECT_EQ(saved.m_Colors.count(Key(color)), 1u);
    EXPECT_EQ(saved.m_Colors.count(Key(wind)), 1u);
    EXPECT_EQ(saved.m_Floats.count(Key(amount)), 1u);
    EXPECT_EQ(saved.m_TexEnvs.count(Key(mainTex)), 1u);
    EXPECT_EQ(saved.m_Colors.count(Key(Tintora::GetPropertyID("_MainTex_ST"))), 0u);
    EXPECT_EQ(saved.m_Colors.count(Key(Tintora::GetPropertyID("_MainTex_TexelSize"))), 0u);
    EXPECT_FALSE(saved.AddMissingFromSheet(*material->GetProperties())) << "nothing left to add";

    // One call has to reach both places: the saved entry is read first, then the getter.
    material->SetTextureScale(mainTex, Vector2f(2, 3));
    EXPECT_EQ(saved.m_TexEnvs[Key(mainTex)].m_Scale.y, 3.0f);
    EXPECT_EQ(material->GetTextureScale(mainTex).x, 2.0f);
    EXPECT_EQ(material->GetTextureOffset(mainTex).x, 0.0f);
}

TEST_F(MaterialTest, CopiesAndRendererInstancesTakeWhatTheyShould)
{
    Material* source = MakeMaterial();
    source->SetName("Paint");
    source->EnableKeyword("VELTO_SNOW");
    source->SetCustomRenderQueue(3100);
    source->SetColor(color, ColorRGBAf(0.25f, 0.5f, 0.75f, 1));

    // The copy takes the shader and the property values, while its render queue stays at -1, the
    // value of a material with no queue of its own.
    Material* copy = Keep(Material::CopyMaterial(*source, 0));
    EXPECT_EQ(copy->GetShader(), shader);
    EXPECT_NEAR(copy->GetColor(color).g, 0.5f, 1e-4f);
    EXPECT_TRUE(copy->GetShaderKeywords().empty()) << "keywords are not copied";
    EXPECT_EQ(copy->GetCustomRenderQueue(), -1);

    Material* instance = Keep(Material::GetInstantiatedMaterial(source, 4242, true));
    EXPECT_STREQ(instance->GetName(), "Paint (Instance)");
    // Asking again for the same owner, 4242, returns the instance itself and not a copy of it. It
    // is therefore passed to Keep only once; a second entry would have it destroyed twice.
    EXPECT_EQ(Material::GetInstantiatedMaterial(instance, 4242, true), instance);
    EXPECT_EQ(instance->GetShaderKeywords(), source->GetShaderKeywords());
    EXPECT_EQ(instance->GetActualRenderQueue(), 3100);
    EXPECT_NEAR(instance->GetColor(color).b, 0.75f, 1e-4f);
    // Separate sheets, so a change to the instance does not reach the source.
    EXPECT_NE(instance->GetProperties(), source->GetProperties());

    // Parsed from the same text but a different Shader object, so comparing pointers shows whether
    // the copy replaced it.
    Material* other = Keep(Material::CreateMaterial(MakeShader(kMaterialShaderText), 0));
    other->EnableKeyword("VELTO_ICE");
    other->CopyPropertiesFromMaterial(*source);
    EXPECT_NEAR(other->GetColor(color).r, 0.25f, 1e-4f);
    EXPECT_EQ(other->GetShaderKeywords(), std::vector<std::string>{"VELTO_ICE"});
    EXPECT_NE(other->GetShader(), shader) << "the shader stays";
}

TEST_F(MaterialTest, TheDefaultMaterialUsesDiffuseOrElseTheErrorShader)
{
    // No shader called Diffuse is registered yet, so the error shader is used.
    Material* fallback = Material::GetDefault();
    EXPECT_EQ(fallback->GetShader(), s_ErrorShader);
    EXPECT_EQ(fallback->GetHideFlags(), 13);
    EXPECT_EQ(Material::GetDefault(), fallback);
    // GetDefault keeps returning the object it made, so that one must go before a newly registered
    // Diffuse can be picked up. It is destroyed by hand here and so must not be passed to Keep.
    DestroyObjectAndFree(fallback);

    Shader* diffuse = MakeShader(R"(Shader "Diffuse" { SubShader { Pass { } } })");
    mapper->AddShader(diffuse, "Diffuse");
    Material* made = Keep(Material::GetDefault());
    EXPECT_EQ(made->GetShader(), diffuse) << "made again once the old one is gone";

    Material* noShader = Keep(ProduceObject<Material>());
    EXPECT_EQ(noShader->GetShader(), s_ErrorShader) << "a material without a shader answers the error shader";
}

TEST_F(MaterialTest, SetPassLendsTheMaterialsKeywordsForTheCallOnly)
{
    Material* material = MakeMaterial();
    material->EnableKeyword("VELTO_WET");
    // Both the material's own set and the global one are asked by this index, not by the name.
    const int wet = ShaderKeywords::GetOrCreate("VELTO_WET");
    EXPECT_TRUE(material->GetShaderKeywordSet().IsEnabled(wet));
    material->SetColor(color, ColorRGBAf(1, 0, 0, 1));
    EXPECT_TRUE(material->ArePropertiesDirty());
    // Applying the pass clears the dirty mark left by SetColor. The material's keyword must be out
    // of the global set again on return, or it would affect later draws of other materials.
    material->SetPass(0);
    EXPECT_FALSE(material->ArePropertiesDirty());
    EXPECT_FALSE(GlobalShaderKeywords().IsEnabled(wet));
    material->DisableKeyword("VELTO_WET");
    EXPECT_FALSE(material->GetShaderKeywordSet().IsEnabled(wet));
}

TEST_F(MaterialTest, ATextureOfAMaterialWithoutARuntimeShaderChangesOnlyTheSavedEntry)
{
    Material* material = MakeMaterial();
    std::vector<int> list;
    // From here until ReparseAll the shader has no runtime form. The same list is handed to both
    // calls.
    Shader::UnloadAll(list);
    material->SetTextureOffset(mainTex, Vector2f(0.5f, 0.25f));
    material->SetTexture(mainTex, nullptr);
    EXPECT_EQ(material->GetSavedProperties().m_TexEnvs[Key(mainTex)].m_Texture.GetInstanceID(), 0);
    Shader::ReparseAll(list);
    // The sheet is built again from the saved entries, which is how the offset set in between
    // arrives.
    material->BuildProperties();
    EXPECT_FLOAT_EQ(material->GetTextureOffset(mainTex).x, 0.5f) << "the saved offset reaches the rebuilt sheet";
}

TEST_F(MaterialTest, AMaterialReadFromBytesKeepsTheFirstOfARepeatedPropertyAndItsGammaColour)
{
    // The written form as Python's struct would pack it: name, shader
    // reference, keywords, queue, then the three saved maps.
    serializetest::Bytes bytes;
    // Lowest byte first: u32(2) appends 02 00 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<UInt8>(v >> (8 * i)));
    };
    auto f32 = [&](float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    };
    // Length, characters, then zeros up to a multiple of four: "_Color" has 6 characters and gets
    // two zeros, "Read" has 4 and gets none.
    auto str = [&](const std::string& text) {
        u32(static_cast<uint32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
    };
    str("Read");
    u32(0), u32(0);
    u32(1), str("VELTO_SNOW");
    u32(static_cast<uint32_t>(-1));
    // Two texture entries with the same name, each a name, an empty reference, a scale and an
    // offset. Their scales, 2 and 3, tell which one was kept.
    u32(2);
    str("_MainTex"), u32(0), u32(0), f32(2), f32(2), f32(0), f32(0);
    str("_MainTex"), u32(0), u32(0), f32(3), f32(3), f32(0), f32(0);
    // No floats, then one colour, stored in gamma space.
    u32(0);
    u32(1), str("_Color"), f32(0.5f), f32(0.5f), f32(0.5f), f32(1);

    Material* material = Keep(ProduceObject<Material>());
    const size_t end =
        serializetest::ReadWith(bytes, [&](BinaryReadTransfer& transfer) { material->VirtualTransferRead(transfer); });
    // Ending exactly at the last byte shows that the reader agrees with this layout throughout.
    EXPECT_EQ(end, bytes.size());
    EXPECT_STREQ(material->GetName(), "Read");
    EXPECT_EQ(material->GetShaderKeywords(), std::vector<std::string>{"VELTO_SNOW"});
    ASSERT_EQ(material->GetSavedProperties().m_TexEnvs.size(), 1u);
    EXPECT_EQ(material->GetSavedProperties().m_TexEnvs[Key(mainTex)].m_Scale.x, 2.0f) << "the first entry stays";

    // The material was read without a shader; only now is a sheet built, turning the saved 0.5
    // into 0.214.
    material->SetShader(shader);
    EXPECT_NEAR(material->GetProperties()->FindVector(color)->x, kLinearHalf, 1e-4f);
    EXPECT_EQ(material->GetTextureScale(mainTex).y, 2.0f);
    EXPECT_TRUE(material->GetShaderKeywordSet().IsEmpty()) << "the keyword set is made when the material awakes";
    material->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_FALSE(material->GetShaderKeywordSet().IsEmpty());
}

} // namespace
