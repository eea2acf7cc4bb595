#include "Runtime/player/managers/QualitySettings.h"
#include "Runtime/player/managers/tests/FakeSettingsServices.h"
#include "Runtime/player/managers/tests/PlayerManagersTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
constexpr const char* kQualityKey = "VeltoGraphicsQuality";

// The default six levels, with the renderer and the preferences replaced.
class QualityFixture : public ::testing::Test
{
protected:
    QualityFixture() { ClearRecords(); }

    void ClearRecords()
    {
        rendering.m_AnisoLimits.clear();
        rendering.m_MasterTextureLimits.clear();
        rendering.m_MasterTextureReloads.clear();
        rendering.m_LODBiases.clear();
        rendering.m_MaximumLODLevels.clear();
        rendering.m_Requests.clear();
        preferences.m_Writes.clear();
        preferences.m_Reads.clear();
    }

    // The doubles first: making the manager awakes it.
    FakeRenderingServices rendering;
    FakePreferences preferences;
    ManagerScope<QualitySettings> quality;
};

/// Quality settings read from data holding these levels and this index, before awake.
QualitySettings* LoadQualitySettings(const std::vector<QualitySetting>& levels, int currentQuality)
{
    ManagerScope<QualitySettings> source;
    source->m_QualitySettings = levels;
    source->m_CurrentQuality = currentQuality;
    const std::vector<UInt8> bytes = WriteObjectBytes(*source);
    QualitySettings* loaded = ProduceObject<QualitySettings>();
    ReadObjectBytes(*loaded, bytes);
    return loaded;
}

std::vector<QualitySetting> FirstLevels(int count)
{
    std::vector<QualitySetting> levels = QualitySettings::MakeDefaultLevels();
    levels.resize(count);
    return levels;
}

TEST_F(QualityFixture, SetCurrentIndexClampsOntoTheLevelsAndKeepsTheSelectedOne)
{
    struct Case
    {
        int requested;
        int selected;
    };
    const Case cases[] = {{4, 4}, {9, 5}, {5, 5}, {-2, 0}, {0, 0}, {std::numeric_limits<int>::max(), 5},
                          {std::numeric_limits<int>::min(), 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.requested);
        ClearRecords();
        quality->SetCurrentIndex(c.requested, false);
        EXPECT_EQ(quality->GetCurrentIndex(), c.selected);
        // The stored index is the one selected, so the next start reads a real level.
        ASSERT_EQ(preferences.m_Writes.size(), 1u);
        EXPECT_EQ(preferences.m_Writes[0].first, kQualityKey);
        EXPECT_EQ(preferences.m_Writes[0].second, c.selected);
        EXPECT_EQ(rendering.m_AnisoLimits.size(), 1u) << "the level is applied";
    }
}

TEST_F(QualityFixture, StepsBeyondEitherEndStayAndStillWriteThePreference)
{
    quality->SetCurrentIndex(0, false);
    quality->SetCurrentIndex(quality->GetCurrentIndex() - 1, false);
    EXPECT_EQ(quality->GetCurrentIndex(), 0);
    quality->SetCurrentIndex(5, false);
    quality->SetCurrentIndex(quality->GetCurrentIndex() + 1, false);
    EXPECT_EQ(quality->GetCurrentIndex(), 5);
    const std::vector<std::pair<std::string, int>> expected = {
        {kQualityKey, 0}, {kQualityKey, 0}, {kQualityKey, 5}, {kQualityKey, 5}};
    EXPECT_EQ(preferences.m_Writes, expected);
}

TEST_F(QualityFixture, AwakeTakesTheSavedLevelClampedOntoTheList)
{
    struct Case
    {
        const char* what;
        bool saved;
        int savedValue;
        int stored;
        int current;
    };
    // Four levels stored, the stored index 2.
    const Case cases[] = {
        {"a saved level wins", true, 1, 2, 1},
        {"a saved level beyond the list", true, 17, 2, 3},
        {"a negative saved level", true, -5, 2, 0},
        {"nothing saved keeps the stored index", false, 0, 2, 2},
        {"nothing saved and a stored index beyond the list", false, 0, 9, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        preferences.m_Stored.clear();
        if (c.saved)
            preferences.m_Stored[kQualityKey] = c.savedValue;
        QualitySettings* loaded = LoadQualitySettings(FirstLevels(4), c.stored);
        ClearRecords();
        loaded->AwakeAfterLoad(kDidLoadFromDiskThreaded);
        EXPECT_EQ(loaded->GetCurrentIndex(), c.current);
        EXPECT_EQ(preferences.m_Reads, std::vector<std::string>{kQualityKey});
        EXPECT_TRUE(preferences.m_Writes.empty()) << "awake only reads the preference";
        ASSERT_EQ(rendering.m_MasterTextureLimits.size(), 1u);
        EXPECT_EQ(rendering.m_MasterTextureLimits[0], loaded->m_QualitySettings[c.current].textureQuality);
        DestroyObjectAndFree(loaded);
    }
}

TEST_F(QualityFixture, ALevelListStoredEmptyBecomesTheGoodLevel)
{
    preferences.m_Stored[kQualityKey] = 4;
    QualitySettings* loaded = LoadQualitySettings({}, 3);
    ASSERT_TRUE(loaded->m_QualitySettings.empty());
    loaded->AwakeAfterLoad(kDidLoadFromDiskThreaded);
    ASSERT_EQ(loaded->m_QualitySettings.size(), 1u);
    EXPECT_EQ(loaded->m_QualitySettings[0].name, "Good");
    EXPECT_EQ(loaded->m_QualitySettings[0].particleRaycastBudget, 256);
    EXPECT_EQ(loaded->GetCurrentIndex(), 0);
    DestroyObjectAndFree(loaded);

    // The check alone does the same.
    QualitySettings* checked = LoadQualitySettings({}, 3);
    checked->CheckConsistency();
    ASSERT_EQ(checked->m_QualitySettings.size(), 1u);
    EXPECT_EQ(checked->m_QualitySettings[0].lodBias, 1.0f);
    EXPECT_EQ(checked->GetCurrentIndex(), 0);
    DestroyObjectAndFree(checked);
}

TEST_F(QualityFixture, ConsistencyClampsEveryLevelField)
{
    struct IntCase
    {
        const char* field;
        SInt32 QualitySetting::*member;
        int value;
        int expected;
    };
    const IntCase intCases[] = {
        {"pixelLightCount", &QualitySetting::pixelLightCount, -1, 0},
        {"pixelLightCount", &QualitySetting::pixelLightCount, 40, 40},
        {"shadows", &QualitySetting::shadows, 3, 2},
        {"shadows", &QualitySetting::shadows, -1, 0},
        {"shadowResolution", &QualitySetting::shadowResolution, 4, 3},
        {"shadowProjection", &QualitySetting::shadowProjection, 2, 1},
        {"shadowCascades", &QualitySetting::shadowCascades, 3, 2},
        {"shadowCascades", &QualitySetting::shadowCascades, 0, 1},
        {"shadowCascades", &QualitySetting::shadowCascades, 9, 4},
        {"blendWeights", &QualitySetting::blendWeights, 3, 2},
        {"blendWeights", &QualitySetting::blendWeights, 0, 1},
        {"blendWeights", &QualitySetting::blendWeights, 5, 4},
        {"textureQuality", &QualitySetting::textureQuality, 11, 10},
        {"textureQuality", &QualitySetting::textureQuality, -1, 0},
        {"anisotropicTextures", &QualitySetting::anisotropicTextures, 4, 3},
        {"antiAliasing", &QualitySetting::antiAliasing, 1, 0},
        {"antiAliasing", &QualitySetting::antiAliasing, -4, 0},
        {"antiAliasing", &QualitySetting::antiAliasing, 2, 2},
        {"antiAliasing", &QualitySetting::antiAliasing, 3, 2},
        {"antiAliasing", &QualitySetting::antiAliasing, 4, 4},
        {"antiAliasing", &QualitySetting::antiAliasing, 5, 4},
        {"antiAliasing", &QualitySetting::antiAliasing, 7, 4},
        {"antiAliasing", &QualitySetting::antiAliasing, 8, 8},
        {"antiAliasing", &QualitySetting::antiAliasing, 16, 8},
        {"vSyncCount", &QualitySetting::vSyncCount, 3, 2},
        {"maximumLODLevel", &QualitySetting::maximumLODLevel, 8, 7},
        {"maximumLODLevel", &QualitySetting::maximumLODLevel, -2, 0},
        {"particleRaycastBudget", &QualitySetting::particleRaycastBudget, -7, -7},
    };
    for (const IntCase& c : intCases)
    {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.value);
        quality->m_QualitySettings[2].*c.member = c.value;
        quality->CheckConsistency();
        EXPECT_EQ(quality->m_QualitySettings[2].*c.member, c.expected);
    }

    struct FloatCase
    {
        const char* field;
        float QualitySetting::*member;
        float value;
        float expected;
    };
    const FloatCase floatCases[] = {
        {"lodBias", &QualitySetting::lodBias, -1.0f, 0.0f},
        {"lodBias", &QualitySetting::lodBias, 0.0f, 0.0f},
        {"lodBias", &QualitySetting::lodBias, 0.5f, 0.5f},
        {"lodBias", &QualitySetting::lodBias, std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {"shadowDistance", &QualitySetting::shadowDistance, -3.0f, 0.0f},
        {"shadowDistance", &QualitySetting::shadowDistance, std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {"shadowDistance", &QualitySetting::shadowDistance, 500.0f, 500.0f},
    };
    for (const FloatCase& c : floatCases)
    {
        SCOPED_TRACE(testing::Message() << c.field << " " << c.value);
        quality->m_QualitySettings[4].*c.member = c.value;
        quality->CheckConsistency();
        EXPECT_EQ(quality->m_QualitySettings[4].*c.member, c.expected);
    }

    quality->m_CurrentQuality = 12;
    quality->CheckConsistency();
    EXPECT_EQ(quality->GetCurrentIndex(), 5);
    quality->m_CurrentQuality = -3;
    quality->CheckConsistency();
    EXPECT_EQ(quality->GetCurrentIndex(), 0);
}

TEST_F(QualityFixture, OnlyExpensiveSwitchesThatChangeTheSurfaceRemakeIt)
{
    struct Case
    {
        int from, to;
        bool applyExpensiveChanges;
        bool remade;
    };
    // Levels 0-2 run without anti-aliasing or vertical sync, 3 adds vertical
    // sync, 4 and 5 add anti-aliasing.
    const Case cases[] = {
        {0, 1, true, false}, {2, 3, true, true},   {3, 4, true, true},  {4, 5, true, false},
        {5, 0, true, true},  {3, 4, false, false}, {5, 0, false, false}, {2, 2, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << (c.applyExpensiveChanges ? "" : " cheaply"));
        quality->SetCurrentIndex(c.from, false);
        ClearRecords();
        quality->SetCurrentIndex(c.to, c.applyExpensiveChanges);
        EXPECT_EQ(rendering.m_Requests.size(), c.remade ? 1u : 0u);
    }
}

TEST_F(QualityFixture, ApplyPushesTheCurrentLevelIntoTheRenderer)
{
    quality->SetCurrentIndex(4, false);
    ClearRecords();
    quality->ApplySettings(-1, false);
    EXPECT_EQ(rendering.m_AnisoLimits, std::vector<int>{2});
    EXPECT_EQ(rendering.m_MasterTextureLimits, std::vector<int>{0});
    EXPECT_EQ(rendering.m_MasterTextureReloads, std::vector<bool>{true});
    EXPECT_TRUE(rendering.m_LODBiases.empty()) << "no LOD group manager";
    EXPECT_TRUE(rendering.m_MaximumLODLevels.empty());

    rendering.m_HasLODGroupManager = true;
    quality->m_StrippedMaximumLODLevel = 2;
    struct Case
    {
        int maximumLODLevel;
        int applied;
    };
    // While the game runs the stripped level is a floor.
    const Case cases[] = {{0, 2}, {2, 2}, {5, 5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.maximumLODLevel);
        quality->m_QualitySettings[4].maximumLODLevel = c.maximumLODLevel;
        ClearRecords();
        quality->ApplySettings(-1, false);
        EXPECT_EQ(rendering.m_LODBiases, std::vector<float>{1.5f});
        EXPECT_EQ(rendering.m_MaximumLODLevels, std::vector<int>{c.applied});
        EXPECT_EQ(quality->m_QualitySettings[4].maximumLODLevel, c.maximumLODLevel) << "the level keeps its value";
    }

    // Without a previous level to compare with, an expensive apply remakes the surface.
    ClearRecords();
    quality->ApplySettings(-1, true);
    EXPECT_EQ(rendering.m_Requests.size(), 1u);
    ClearRecords();
    quality->ApplySettings(4, true);
    EXPECT_TRUE(rendering.m_Requests.empty());
}

TEST_F(QualityFixture, ReapplyingTheResolutionFillsThePendingRequestFromTheScreen)
{
    struct Case
    {
        ScreenResolutionRequest pending;
        ScreenResolutionRequest requested;
    };
    // The screen holds 1136 x 640, full screen, 60 Hz.
    const Case cases[] = {
        {{-1, -1, -1, -1}, {1136, 640, 1, 60}},
        {{-1, 768, -1, 30}, {1136, 768, 1, 30}},
        {{2048, 1536, 0, 120}, {2048, 1536, 0, 120}},
    };
    for (const Case& c : cases)
    {
        rendering.m_Pending = c.pending;
        ClearRecords();
        quality->ReapplyScreenResolution();
        ASSERT_EQ(rendering.m_Requests.size(), 1u);
        const ScreenResolutionRequest& got = rendering.m_Requests[0];
        EXPECT_EQ(got.width, c.requested.width);
        EXPECT_EQ(got.height, c.requested.height);
        EXPECT_EQ(got.fullScreen, c.requested.fullScreen);
        EXPECT_EQ(got.refreshRate, c.requested.refreshRate);
    }
}

TEST_F(QualityFixture, PlainSettersStoreIntoTheCurrentLevelOnly)
{
    quality->SetCurrentIndex(3, false);
    ClearRecords();
    const QualitySetting before = quality->m_QualitySettings[2];

    quality->SetPixelLightCount(-2);
    EXPECT_EQ(quality->GetCurrentLevel().pixelLightCount, -2) << "stored as given";
    quality->SetSoftVegetation(false);
    EXPECT_FALSE(quality->GetCurrentLevel().softVegetation);
    quality->SetShadowDistance(-5.0f);
    EXPECT_EQ(quality->GetCurrentShadowDistance(), 0.0f);
    quality->SetShadowDistance(80.0f);
    EXPECT_EQ(quality->GetCurrentShadowDistance(), 80.0f);

    struct Case
    {
        void (QualitySettings::*setter)(int);
        SInt32 QualitySetting::*member;
        int value;
        int stored;
    };
    const Case cases[] = {
        {&QualitySettings::SetShadowProjection, &QualitySetting::shadowProjection, 5, 1},
        {&QualitySettings::SetShadowProjection, &QualitySetting::shadowProjection, -1, 0},
        {&QualitySettings::SetShadowCascades, &QualitySetting::shadowCascades, 0, 1},
        {&QualitySettings::SetShadowCascades, &QualitySetting::shadowCascades, -3, 1},
        {&QualitySettings::SetShadowCascades, &QualitySetting::shadowCascades, 3, 2},
        {&QualitySettings::SetShadowCascades, &QualitySetting::shadowCascades, 4, 4},
        {&QualitySettings::SetShadowCascades, &QualitySetting::shadowCascades, 6, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        (quality.get()->*c.setter)(c.value);
        EXPECT_EQ(quality->GetCurrentLevel().*c.member, c.stored);
    }

    EXPECT_TRUE(rendering.m_AnisoLimits.empty()) << "plain setters apply nothing";
    EXPECT_TRUE(rendering.m_Requests.empty());
    EXPECT_EQ(quality->m_QualitySettings[2].pixelLightCount, before.pixelLightCount);
    EXPECT_EQ(quality->m_QualitySettings[2].shadowCascades, before.shadowCascades);
}

TEST_F(QualityFixture, CheckedSettersActOnlyOnAChange)
{
    quality->SetCurrentIndex(3, false);
    struct Case
    {
        const char* what;
        void (*set)(QualitySettings&);
        int applies;
        int remakes;
        void (*expect)(const QualitySetting&);
    };
    const Case cases[] = {
        {"texture quality", [](QualitySettings& q) { q.SetTextureQuality(4); }, 1, 0,
         [](const QualitySetting& l) { EXPECT_EQ(l.textureQuality, 4); }},
        {"the same texture quality", [](QualitySettings& q) { q.SetTextureQuality(4); }, 0, 0, nullptr},
        {"texture quality beyond the range", [](QualitySettings& q) { q.SetTextureQuality(30); }, 1, 0,
         [](const QualitySetting& l) { EXPECT_EQ(l.textureQuality, 10); }},
        {"blend weights", [](QualitySettings& q) { q.SetBlendWeights(3); }, 1, 0,
         [](const QualitySetting& l) { EXPECT_EQ(l.blendWeights, 2); }},
        {"anisotropic textures", [](QualitySettings& q) { q.SetAnisotropicTextures(2); }, 1, 0,
         [](const QualitySetting& l) { EXPECT_EQ(l.anisotropicTextures, 2); }},
        {"LOD bias", [](QualitySettings& q) { q.SetLODBias(-1.0f); }, 1, 0,
         [](const QualitySetting& l) { EXPECT_EQ(l.lodBias, 0.0f); }},
        {"maximum LOD level", [](QualitySettings& q) { q.SetMaximumLODLevel(3); }, 1, 0,
         [](const QualitySetting& l) { EXPECT_EQ(l.maximumLODLevel, 3); }},
        {"particle raycast budget", [](QualitySettings& q) { q.SetParticleRaycastBudget(64); }, 1, 0,
         [](const QualitySetting& l) { EXPECT_EQ(l.particleRaycastBudget, 64); }},
        {"the same budget", [](QualitySettings& q) { q.SetParticleRaycastBudget(64); }, 0, 0, nullptr},
        {"anti-aliasing", [](QualitySettings& q) { q.SetAntiAliasing(3); }, 0, 1,
         [](const QualitySetting& l) { EXPECT_EQ(l.antiAliasing, 2); }},
        {"the same anti-aliasing", [](QualitySettings& q) { q.SetAntiAliasing(2); }, 0, 0, nullptr},
        {"vertical sync", [](QualitySettings& q) { q.SetVSyncCount(2); }, 0, 1,
         [](const QualitySetting& l) { EXPECT_EQ(l.vSyncCount, 2); }},
        {"the same vertical sync", [](QualitySettings& q) { q.SetVSyncCount(2); }, 0, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ClearRecords();
        c.set(*quality);
        EXPECT_EQ(rendering.m_MasterTextureLimits.size(), static_cast<size_t>(c.applies));
        EXPECT_EQ(rendering.m_Requests.size(), static_cast<size_t>(c.remakes));
        if (c.expect)
            c.expect(quality->GetCurrentLevel());
        EXPECT_EQ(quality->GetCurrentIndex(), 3);
    }
    ASSERT_EQ(rendering.m_MasterTextureLimits.size(), 0u);
    quality->SetTextureQuality(1);
    EXPECT_EQ(rendering.m_MasterTextureLimits, std::vector<int>{1});
}

TEST_F(QualityFixture, AnIndexOutsideTheListIsNeverReadOrWrittenThrough)
{
    // Read from data and not awoken yet: the index may point anywhere.
    QualitySettings* loaded = LoadQualitySettings(FirstLevels(2), 17);
    EXPECT_EQ(loaded->GetCurrentLevel().name, "Fast") << "reads the nearest level";
    {
        LogCapture capture;
        loaded->SetPixelLightCount(9);
        loaded->SetTextureQuality(5);
        EXPECT_EQ(capture.Count("Quality level 17 does not exist"), 2);
    }
    EXPECT_EQ(loaded->m_QualitySettings[1].pixelLightCount, 0);
    EXPECT_EQ(loaded->m_QualitySettings[1].textureQuality, 0);
    DestroyObjectAndFree(loaded);

    QualitySettings* empty = ProduceObject<QualitySettings>();
    EXPECT_EQ(empty->GetCurrentLevel().name, "Fastest") << "a fresh level stands in";
    {
        LogCapture capture;
        empty->ApplySettings(-1, true);
        EXPECT_EQ(capture.Count("no quality levels"), 1);
    }
    // Selecting a level first gives the list its level.
    empty->SetCurrentIndex(2, false);
    ASSERT_EQ(empty->m_QualitySettings.size(), 1u);
    EXPECT_EQ(empty->GetCurrentIndex(), 0);
    DestroyObjectAndFree(empty);
}

TEST_F(QualityFixture, LevelNamesListTheLevelsInOrder)
{
    const std::vector<std::string> expected = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    EXPECT_EQ(quality->GetLevelNames(), expected);
    quality->m_QualitySettings.resize(1);
    EXPECT_EQ(quality->GetLevelNames(), std::vector<std::string>{"Fastest"});
}

} // namespace
