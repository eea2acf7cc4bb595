/*
 * Checks the behaviour shared by textures: anisotropy, setting limits, attached users, the id map
 * and the master texture limit. Most tests upload a small texture, change a setting and read the
 * recording device's latest sampler call or upload to see what reached it. Several settings are
 * static and outlive a test, so the fixture puts them back before the base class destroys the
 * textures and the device.
 */
#include "Runtime/textures/base/TextureIdMap.h"
#include "Runtime/textures/base/TextureServices.h"
#include "Runtime/textures/tests/TextureTestSupport.h"
#include "Runtime/textures/texture2d/Texture2D.h"

using namespace texturetest;

namespace
{
// Both values start at -1, which the tests take to mean that no notification arrived.
class RecordingUser : public TextureUser
{
public:
    void OnMipBiasChanged(float value) override { bias = value; }
    void OnUVScaleChanged(float x, float) override { scaleX = x; }
    float bias = -1.0f;
    float scaleX = -1.0f;
};

class TextureBase : public TextureTest
{
protected:
    // The global settings are restored first because changing the anisotropic mode applies
    // settings to live textures again, which needs the device.
    void TearDown() override
    {
        Texture::SetGlobalAnisotropicFilteringLimits(-1, -1);
        Texture::SetAnisotropicFiltering(kAnisotropicEnable);
        Texture::SetMasterTextureLimit(0, false);
        TextureTest::TearDown();
    }

    // The texture has mipmaps, so a master limit has levels to skip, and it has been sent to the
    // device once before the test begins.
    Texture2D* MakeUploaded(int size)
    {
        Texture2D* texture = Make<Texture2D>();
        EXPECT_TRUE(texture->InitTexture(size, size, TextureFormat::RGBA32, kTextureCreateMipmaps, 1));
        texture->UploadTexture(false);
        return texture;
    }
};

TEST_F(TextureBase, AnisotropyPassedByModeLimitsAndFilter)
{
    struct Case
    {
        int mode;
        int filter;
        int aniso;
        int expected;
    };
    // With the mode enabled, 40 is capped to 16 and 0 raised to 1. Forced mode raises 1 to 9 but
    // leaves 12 alone. Point filtering gives 1 in either mode, and the disabled mode gives 1 even
    // for a request of 8.
    const Case cases[] = {
        {kAnisotropicEnable, kTexFilterBilinear, 8, 8},   {kAnisotropicEnable, kTexFilterBilinear, 40, 16},
        {kAnisotropicEnable, kTexFilterBilinear, 0, 1},   {kAnisotropicEnable, kTexFilterPoint, 8, 1},
        {kAnisotropicForceEnable, kTexFilterBilinear, 1, 9}, {kAnisotropicForceEnable, kTexFilterTrilinear, 12, 12},
        {kAnisotropicDisable, kTexFilterBilinear, 8, 1},  {kAnisotropicForceEnable, kTexFilterPoint, 4, 1},
    };
    Texture2D* texture = MakeUploaded(4);
    for (const Case& c : cases)
    {
        Texture::SetAnisotropicFiltering(c.mode);
        texture->GetSettings().m_FilterMode = c.filter;
        texture->GetSettings().m_Aniso = c.aniso;
        // The fields were changed directly through GetSettings, so the device hears of them only
        // through this call.
        texture->ApplySettings();
        ASSERT_NE(m_Device->LastSamplerOf(texture->GetTextureID()), nullptr);
        EXPECT_EQ(m_Device->LastSamplerOf(texture->GetTextureID())->aniso, c.expected)
            << "mode " << c.mode << " filter " << c.filter << " aniso " << c.aniso;
    }
}

TEST_F(TextureBase, ModeChangeReappliesEveryTextureAndGlobalLimitsRestore)
{
    Texture2D* texture = MakeUploaded(4);
    // A level of 1 lies below each minimum tried here, so the value sent shows the lower limit in
    // force: 9, then 3, then 9 again.
    texture->SetAnisoLevel(1);
    Texture::SetAnisotropicFiltering(kAnisotropicForceEnable);
    EXPECT_EQ(m_Device->LastSamplerOf(texture->GetTextureID())->aniso, 9);

    Texture::SetGlobalAnisotropicFilteringLimits(3, 5);
    EXPECT_EQ(m_Device->LastSamplerOf(texture->GetTextureID())->aniso, 3);
    Texture::SetGlobalAnisotropicFilteringLimits(-1, -1);
    EXPECT_EQ(m_Device->LastSamplerOf(texture->GetTextureID())->aniso, 9);
    int minimum = 0, maximum = 0;
    GetAnisotropyLimits(minimum, maximum);
    EXPECT_EQ(minimum, 9);
    EXPECT_EQ(maximum, 16);
}

TEST_F(TextureBase, LimitsOutsideTheRangeAreReportedAndKept)
{
    SetAnisotropyLimits(0, 17);
    int minimum = 0, maximum = 0;
    GetAnisotropyLimits(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 17);
    EXPECT_TRUE(m_Log->Contains("gUserMinAniso < 1"));
    EXPECT_TRUE(m_Log->Contains("gUserMaxAniso > 16"));
    // Puts an allowed range back, as the limits are global.
    SetAnisotropyLimits(1, 16);
}

TEST_F(TextureBase, ConsistencyClampsFilterAndWrapFromFiles)
{
    struct Case
    {
        int filter;
        int wrap;
        int filterAfter;
        int wrapAfter;
    };
    // Filters are held to 0 through 2 and wraps to 0 or 1: 7 becomes 2, -3 becomes 0, and 5
    // becomes 1. The pair already in range stays as it is, and anisotropy passes through even at
    // 99.
    const Case cases[] = {{7, -3, 2, 0}, {-1, 5, 0, 1}, {1, 1, 1, 1}};
    for (const Case& c : cases)
    {
        GLTextureSettings settings;
        settings.m_FilterMode = c.filter;
        settings.m_WrapMode = c.wrap;
        settings.m_Aniso = 99;
        settings.CheckConsistency();
        EXPECT_EQ(settings.m_FilterMode, c.filterAfter);
        EXPECT_EQ(settings.m_WrapMode, c.wrapAfter);
        EXPECT_EQ(settings.m_Aniso, 99);
    }
}

TEST_F(TextureBase, UsersKeepTheirIndexesAndHearSettingChanges)
{
    Texture2D* texture = MakeUploaded(4);
    RecordingUser a, b, c;
    texture->AddTexEnvUser(&a);
    texture->AddTexEnvUser(&b);
    texture->AddTexEnvUser(&c);
    EXPECT_EQ(c.userIndex, 2);

    // The users sit at a 0, b 1, c 2. Removing a moves c from 2 to 0 and leaves b at 1, so removal
    // does not keep the order.
    texture->RemoveTexEnvUser(&a, 0);
    EXPECT_EQ(a.texture, nullptr);
    EXPECT_EQ(c.userIndex, 0) << "the last user moves into the freed place";
    EXPECT_EQ(texture->GetTexEnvUserCount(), 2);

    texture->SetMipMapBias(0.5f);
    EXPECT_EQ(b.bias, 0.5f);
    EXPECT_EQ(c.bias, 0.5f);
    EXPECT_EQ(a.bias, -1.0f);

    // The users live on the stack while the texture lasts until TearDown, so they are detached
    // before they go out of scope.
    texture->RemoveTexEnvUser(&c, 0);
    texture->RemoveTexEnvUser(&b, 0);
    EXPECT_EQ(texture->GetTexEnvUserCount(), 0);
    EXPECT_EQ(b.texture, nullptr);
}

TEST_F(TextureBase, ReleasingATextureClearsItsUsersAndItsMapEntries)
{
    Texture2D* texture = MakeUploaded(4);
    RecordingUser user;
    texture->AddTexEnvUser(&user);
    // The id is taken now because the texture cannot be asked after Destroy.
    const TextureID id = texture->GetTextureID();
    EXPECT_EQ(TextureIdMap::Find(id), texture);
    Destroy(texture);
    EXPECT_EQ(user.texture, nullptr);
    EXPECT_EQ(TextureIdMap::Find(id), nullptr);
}

TEST_F(TextureBase, MasterTextureLimitReloadsOnceAndSkipsUnreloadableTextures)
{
    Texture2D* kept = MakeUploaded(16);
    Texture2D* frozen = MakeUploaded(16);
    // Gives up this texture's readable pixels, leaving nothing to upload again when the limit
    // changes.
    frozen->Apply(false, true);
    // Counted after the Apply above, so that any upload it makes is not taken for a reload.
    const size_t before = m_Device->uploads.size();

    Texture::SetMasterTextureLimit(1, true);
    ASSERT_EQ(m_Device->uploads.size(), before + 1);
    EXPECT_EQ(m_Device->uploads.back().texture, kept->GetTextureID());
    // A base level of 1 shows that the largest mip level was skipped.
    EXPECT_EQ(m_Device->uploads.back().baseLevel, 1);

    Texture::SetMasterTextureLimit(1, true);
    EXPECT_EQ(m_Device->uploads.size(), before + 1) << "the same limit again reloads nothing";
    EXPECT_FALSE(frozen->IsUnscaledUploaded());
}

} // namespace
