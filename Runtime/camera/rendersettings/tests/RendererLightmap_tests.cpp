// A lightmapped renderer's device state: the lightmap keywords, the three
// lightmap slots with black in place of missing textures, and the tiling
// and offset with the optional matrix.

#include "Runtime/camera/lights/tests/LightTestSupport.h"
#include "Runtime/camera/rendersettings/RendererLightmap.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"

#include <gtest/gtest.h>

using namespace lighttest;

namespace
{
// Gives each test two real textures and cleared keywords. The tests call SetupRendererLightmap,
// then read the global keywords and the device's built-in parameters back by name, without drawing
// anything.
class RendererLightmapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitBuiltinTextures();
        // Keywords are global, so those left by an earlier test are cleared before the first
        // check.
        GlobalShaderKeywords().Reset();
        first = MakeTexture(8, 8);
        second = MakeTexture(8, 8);
    }
    void TearDown() override
    {
        DestroyObjectAndFree(first);
        DestroyObjectAndFree(second);
        ReleaseBuiltinTextures();
    }
    static bool On(const char* keyword) { return GlobalShaderKeywords().IsEnabled(ShaderKeywords::GetOrCreate(keyword)); }
    // Reads the texture ID that BindSlot wrote for this built-in name.
    TextureID Slot(const char* name) const
    {
        int index = -1;
        EXPECT_TRUE(BuiltinShaderParamNames::FindTexEnv(name, &index));
        return device.GetBuiltinParamValues().GetTexEnvParam(index).textureID;
    }

    LightDevice device;
    Texture2D* first = nullptr;
    Texture2D* second = nullptr;
};

TEST_F(RendererLightmapTest, KeywordsFollowWhetherTheEntryHasALightmap)
{
    // The second entry has a second texture but no first one; only the first decides whether the
    // renderer counts as lightmapped.
    const RendererLightmapEntry entries[] = {{first, second, nullptr}, {nullptr, second, nullptr}};
    struct Case
    {
        const char* what;
        int index;
        int mode;
        int result;
        bool lightmapOn, dirOn;
    };
    // The cases share the global keywords, and the order matters: the directional case leaves both
    // ON keywords set, so the next one passes only if the set-up really switches them off.
    const Case cases[] = {
        {"single lightmaps", 0, 1, 1, true, false},
        {"directional lightmaps", 0, kDirectionalLightmapsMode, 1, true, true},
        {"an entry without its first texture", 1, kDirectionalLightmapsMode, 0, false, false},
        {"an index at the count", 2, 1, 0, false, false},
        {"an index below 0 (not lightmapped)", -1, 1, 0, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SetupRendererLightmap(entries, 2, c.mode, c.index, Vector4f(1, 1, 0, 0), false), c.result) << c.what;
        EXPECT_EQ(On("LIGHTMAP_ON"), c.lightmapOn) << c.what;
        // Each OFF keyword must be the exact opposite of its ON keyword, so neither pair is left
        // with both on or both off.
        EXPECT_EQ(On("LIGHTMAP_OFF"), !c.lightmapOn) << c.what;
        EXPECT_EQ(On("DIRLIGHTMAP_ON"), c.dirOn) << c.what;
        EXPECT_EQ(On("DIRLIGHTMAP_OFF"), !c.dirOn) << c.what;
    }
}

TEST_F(RendererLightmapTest, TheTexturesAndTilingReachTheBuiltInSlots)
{
    const RendererLightmapEntry entry = {first, nullptr, second};
    int st = -1, matrixIndex = -1;
    ASSERT_TRUE(BuiltinShaderParamNames::FindVector("velto_LightmapST", &st));
    ASSERT_TRUE(BuiltinShaderParamNames::FindMatrix("velto_LightmapMatrix", &matrixIndex));
    // A scale of 9 marks the matrix. It must survive the call with setMatrix false, which shows
    // that the call left the matrix alone.
    Matrix4x4f before;
    before.SetScale(Vector3f(9, 9, 9));
    device.GetBuiltinParamValues().SetMatrixParam(matrixIndex, before);

    // The address of a single entry serves as an array of one, so the count is 1 and 0 is the only
    // valid index.
    ASSERT_EQ(SetupRendererLightmap(&entry, 1, 1, 0, Vector4f(0.5f, 0.25f, 0.125f, 0.75f), false), 1);
    EXPECT_EQ(Slot("velto_Lightmap"), first->GetTextureID());
    EXPECT_EQ(Slot("velto_LightmapInd"), GetBuiltinBlackTextureID()) << "missing: black";
    EXPECT_EQ(Slot("velto_LightmapThird"), second->GetTextureID());
    EXPECT_EQ(device.GetBuiltinParamValues().GetVectorParam(st), Vector4f(0.5f, 0.25f, 0.125f, 0.75f));
    EXPECT_EQ(device.GetBuiltinParamValues().GetMatrixParam(matrixIndex).Get(0, 0), 9.0f) << "no matrix asked for";

    SetupRendererLightmap(&entry, 1, 1, 0, Vector4f(0.5f, 0.25f, 0.125f, 0.75f), true);
    const Matrix4x4f& matrix = device.GetBuiltinParamValues().GetMatrixParam(matrixIndex);
    // A lightmap UV is uv x scale + offset.
    const Vector3f uv = matrix.MultiplyPoint3(Vector3f(1, 1, 0));
    // 1 x 0.5 + 0.125 = 0.625 and 1 x 0.25 + 0.75 = 1. These values are exact in binary floating
    // point, so the test can compare for equality.
    EXPECT_EQ(uv, Vector3f(0.625f, 1.0f, 0.0f));
}

} // namespace
