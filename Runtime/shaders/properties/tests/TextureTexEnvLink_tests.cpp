// Texture assets on property sheets: what a program's texture parameter
// hands the device, the texture's later changes reaching the sheets, a
// texture going while sheets hold it, render textures made global
// properties, and the built-in textures behind properties left empty.

#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/gfxdevice/programs/GpuProgramParameters.h"
#include "Runtime/gfxdevice/programs/TextureRecordBinding.h"
#include "Runtime/shaders/properties/BuiltinPropertyValues.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/properties/TextureTexEnvLink.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"
#include "Runtime/textures/render/RenderTexture.h"
#include "Runtime/textures/texture2d/Texture2D.h"
#include "Runtime/textures/tests/TextureTestSupport.h"

#include "Runtime/core/memory/tests/HeapCallHook.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace Tintora;

namespace
{
// Runs real texture objects against the recording device of the texture tests. The runtime starts
// after the base fixture and is cleaned up before it, so the device and textures set up there are
// still present while the sheets' global state goes.
class TexturesOnSheets : public texturetest::TextureTest
{
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        InitializeRuntime();
    }
    void TearDown() override
    {
        CleanupRuntime();
        TextureTest::TearDown();
    }

    Texture2D* MakeTexture(int width, int height)
    {
        Texture2D* texture = Make<Texture2D>();
        // A non-fatal check, because gtest's ASSERT macros return without a value and so cannot be
        // used in a function that returns a pointer.
        EXPECT_TRUE(texture->InitTexture(width, height, TextureFormat::RGBA32, 0, 1));
        texture->ApplyWithoutMips();
        return texture;
    }

    /// What a program with one texture parameter of the name, at unit 3,
    /// binds on the device from the sheet: its record, as the OpenGL ES
    /// programs read it from their parameter buffer and apply it.
    TexEnvData BindThroughProgram(const PropertySheet& sheet, const char* name, bool* missing)
    {
        GpuProgramParameters params;
        params.AddTextureParam(3, 3, name, kTextureDimension2D, nullptr);
        // The parameter list has to be complete before this call, and the buffer is sized from it
        // afterwards.
        params.MakeReady();
        std::vector<uint8_t> buffer(params.GetValuesSize());
        *missing = false;
        // The flag was cleared just above, so what the caller reads comes from this lookup alone
        // and not from an earlier bind.
        params.PrepareValues(sheet, buffer.data(), buffer.data(), nullptr, missing);
        TexEnvData record;
        // With a single texture parameter the whole buffer is one TexEnvData record, which is why
        // the copy can start at offset 0.
        EXPECT_EQ(buffer.size(), sizeof(record));
        // Copied out rather than cast, since the buffer is plain bytes and reading it through a
        // TexEnvData pointer would break the aliasing rules.
        std::memcpy(&record, buffer.data(), sizeof(record));
        ApplyTextureRecord(3, 3, record);
        return record;
    }
};

TEST_F(TexturesOnSheets, ATextureOnASheetReachesTheDevicesUnitWithItsLaterMipBias)
{
    Texture2D* texture = MakeTexture(64, 32);
    texture->SetMipMapBias(-0.5f);
    PropertySheet sheet;
    const ShaderPropertyID mainTex = GetPropertyID("_MainTex");
    sheet.SetTexture(mainTex, TextureTexEnvLink::Of(texture));
    // Setting the texture also fills the companion property with the _TexelSize suffix; nothing in
    // this test sets it directly.
    const Vector4f* texel = sheet.FindVector(GetPropertyID("_MainTex_TexelSize"));
    ASSERT_NE(texel, nullptr);
    EXPECT_EQ(*texel, Vector4f(1.0f / 64, 1.0f / 32, 64, 32));

    bool missing = true;
    BindThroughProgram(sheet, "_MainTex", &missing);
    EXPECT_FALSE(missing);
    ASSERT_FALSE(m_Device->textures.empty());
    // The device records each texture it is given, so the last entry belongs to the bind just
    // made. Unit 3 is the one BindThroughProgram uses.
    EXPECT_EQ(m_Device->textures.back().unit, 3);
    EXPECT_EQ(m_Device->textures.back().texture, texture->GetTextureID());
    EXPECT_EQ(m_Device->textures.back().bias, -0.5f);

    // The texture's own change reaches the sheet without setting it again.
    texture->SetMipMapBias(-2.0f);
    // Binding again is needed, because the device only sees the new bias when a fresh record is
    // built from the sheet and applied.
    BindThroughProgram(sheet, "_MainTex", &missing);
    EXPECT_EQ(m_Device->textures.back().bias, -2.0f);
    EXPECT_EQ(TextureTexEnvLink::GetLinkCount(), 1);
}

// Covers both orders of destruction. A link is shared by all users of one texture, so it must end
// either when the texture goes or when its last environment lets go, and neither side may keep a
// pointer to the other.
TEST_F(TexturesOnSheets, ATextureGoingOrLetGoLeavesNoLinkBehind)
{
    const ShaderPropertyID mainTex = GetPropertyID("_MainTex");
    struct Case
    {
        const char* name;
        bool destroyTextureFirst;
    } cases[] = {{"the texture goes while two sheets hold it", true}, {"the sheets let go first", false}};
    for (const Case& c : cases)
    {
        Texture2D* texture = MakeTexture(16, 16);
        auto first = std::make_unique<PropertySheet>();
        auto second = std::make_unique<PropertySheet>();
        first->SetTexture(mainTex, TextureTexEnvLink::Of(texture));
        second->SetTexture(mainTex, TextureTexEnvLink::Of(texture));
        // Two sheets but one link: asking for the link of the same texture again returns the
        // existing one.
        EXPECT_EQ(TextureTexEnvLink::GetLinkCount(), 1) << c.name;
        if (c.destroyTextureFirst)
        {
            Destroy(texture);
            // The environment itself stays on the sheet and only its texture pointer is cleared,
            // so FindTexEnv still returns an object to ask.
            EXPECT_EQ(first->FindTexEnv(mainTex)->GetTexture(), nullptr) << c.name;
            EXPECT_EQ(second->FindTexEnv(mainTex)->GetTexture(), nullptr) << c.name;
            EXPECT_EQ(TextureTexEnvLink::GetLinkCount(), 0) << c.name;
            // The sheets still release their environments without touching it.
            first.reset();
            second.reset();
        }
        else
        {
            first.reset();
            // The second sheet still uses the texture, so the link has to survive the first one's
            // release.
            EXPECT_EQ(TextureTexEnvLink::GetLinkCount(), 1) << c.name;
            second.reset();
            EXPECT_EQ(TextureTexEnvLink::GetLinkCount(), 0) << c.name;
            EXPECT_EQ(texture->GetTexEnvUserCount(), 0) << c.name;
            Destroy(texture);
        }
    }
}

// The immediate-mode GUI sets its material's texture for every draw, between
// a few textures: each change ends one texture's link and makes another's.
TEST_F(TexturesOnSheets, ASheetSwitchingBetweenTexturesTakesNothingFromTheHeapOnceWarm)
{
    if (!heapcalls::kHooked)
        GTEST_SKIP() << "the address sanitizer owns the heap functions";
    const ShaderPropertyID mainTex = GetPropertyID("_MainTex");
    Texture2D* textures[3] = {MakeTexture(8, 8), MakeTexture(16, 16), MakeTexture(4, 4)};
    auto sheet = std::make_unique<PropertySheet>();
    // Four rounds over three textures make 12 calls, and each names a different texture from the
    // one held. That includes the step from one round to the next and the start of the second run,
    // where the third texture is held and the first is set, so no call can be skipped as
    // unchanged.
    const auto switchAround = [&] {
        for (int round = 0; round < 4; ++round)
            for (Texture2D* texture : textures)
                sheet->SetTexture(mainTex, TextureTexEnvLink::Of(texture));
    };
    // The first run may allocate, as the sheet gains its properties and the links are first made;
    // only the second run is counted.
    switchAround();
    const long calls = heapcalls::CallsDuring(switchAround);
    EXPECT_EQ(calls, 0);
    // Still one link, the held texture's: an ended link is gone as before.
    EXPECT_EQ(TextureTexEnvLink::GetLinkCount(), 1);
    // Each round ends on the third texture, so that is the one left on the sheet.
    EXPECT_EQ(sheet->FindTexEnv(mainTex)->GetTexture(), TextureTexEnvLink::Of(textures[2]));
    sheet.reset();
    EXPECT_EQ(TextureTexEnvLink::GetLinkCount(), 0);
    for (Texture2D* texture : textures)
    {
        // A count above 0 here would mean that an environment still pointed to a texture about to
        // be destroyed.
        EXPECT_EQ(texture->GetTexEnvUserCount(), 0);
        Destroy(texture);
    }
}

TEST_F(TexturesOnSheets, ARenderTextureNamedAsGlobalPropertyIsWhatAPassWithoutItFinds)
{
    RenderTexture* target = Make<RenderTexture>();
    target->SetWidth(128);
    target->SetHeight(64);
    target->SetGlobalShaderProperty("_Seen");
    // Left empty on purpose of the lookup: the name is absent here, so the bind can only find the
    // texture on the global sheet.
    PropertySheet material;
    bool missing = true;
    const TexEnvData record = BindThroughProgram(material, "_Seen", &missing);
    EXPECT_FALSE(missing) << "found in the global sheet";
    EXPECT_EQ(record.textureID, target->GetTextureID());
    EXPECT_EQ(m_Device->textures.back().texture, target->GetTextureID());
    const TexEnv* env = GetGlobalProperties()->FindTexEnv(GetPropertyID("_Seen"));
    ASSERT_NE(env, nullptr);
    // The render texture was made global without any scale or offset, so its matrix remains
    // flagged as the identity.
    EXPECT_TRUE(env->IsIdentity());

    // A second render texture under the same name replaces the first.
    RenderTexture* other = Make<RenderTexture>();
    other->SetGlobalShaderProperty("_Seen");
    // The same empty material now binds the new target, since the lookup goes by name each time
    // and the global sheet holds one texture per property.
    EXPECT_EQ(BindThroughProgram(material, "_Seen", &missing).textureID, other->GetTextureID());
}

TEST_F(TexturesOnSheets, TheBuiltInTexturesStandBehindPropertiesWithoutATexture)
{
    // Must come before the table below, whose expected IDs are read from the built-in textures
    // while it is being initialised.
    InitBuiltinTextures();
    int white = -1;
    // Fatal on failure, because the index is used to build a property ID and to look up an
    // environment further down.
    ASSERT_TRUE(BuiltinShaderParamNames::FindTexEnv("white", &white));
    struct Case
    {
        const char* what;
        ShaderPropertyID defaultProperty;
        int declared;
        TextureID expected;
    } cases[] = {
        {"a default naming a built-in texture", MakeBuiltinPropertyID(kBuiltinTexEnv, white), kTextureDimension2D,
         GetBuiltinWhiteTexture()->GetTextureID()},
        {"no default: the neutral texture of the dimension", kNoProperty, kTextureDimension2D,
         GetBuiltinTextureIDForDimension(kTextureDimension2D)},
    };
    PropertySheet sheet;
    for (const Case& c : cases)
    {
        TexEnv env;
        env.SetDefaultTextureProperty(c.defaultProperty);
        env.SetDeclaredDimension(c.declared);
        env.SetTextureInfo(TextureID(), kTextureDimensionNone, nullptr, nullptr);
        TexEnvData binding;
        env.MakeTextureBinding(GetPropertyID("_MainTex"), kNoProperty, sheet, binding);
        // Checks the expected ID as well, or two invalid IDs would compare equal and the case
        // would pass without any texture.
        EXPECT_TRUE(c.expected.IsValid()) << c.what;
        EXPECT_EQ(binding.textureID, c.expected) << c.what;
    }
    // The built-in environments let go of the textures as they go.
    ReleaseBuiltinTextures();
    // Releasing the textures clears the environment's pointer but leaves the environment in place,
    // so it can still be queried before the reset.
    EXPECT_EQ(FindBuiltinTexEnv(white)->GetTexture(), nullptr);
    ResetBuiltinTexEnvs();
}

} // namespace
