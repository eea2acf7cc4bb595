// The quality, render and lightmap settings script API: quality levels
// kept in the preferences and the setters' clamps, fog, the sky, lightmaps
// handed over as LightmapData, light probes and occlusion components.
#include "Runtime/bindings/rendering/tests/SettingsScriptsTest.h"

#include "Runtime/camera/lightmaps/LightmapSettings.h"
#include "Runtime/camera/lightprobes/LightProbes.h"
#include "Runtime/camera/occlusion/OcclusionArea.h"
#include "Runtime/camera/occlusion/OcclusionPortal.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/player/managers/QualitySettings.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/textures/texture2d/Texture2D.h"

namespace
{
using SettingsScripts = SettingsScriptsTest;
// The key under which the tests look for the stored quality level.
constexpr const char* kQualityKey = "VeltoGraphicsQuality";
} // namespace

TEST_F(SettingsScripts, ALevelOutsideTheTableIsClampedAndEveryChoiceIsKeptInThePreferences)
{
    // The six levels have the indices 0 to 5, so the top is 5 ("Fantastic") and the bottom 0
    // ("Fastest"), where the probe ends.
    EXPECT_EQ(CallText("SettingsProbes", "QualityLevels"),
              "Fastest,Fast,Simple,Good,Beautiful,Fantastic | 5 Fantastic 5 | 0");
    // SetQualityLevel, IncreaseLevel at the top, currentLevel and DecreaseLevel at the bottom each write.
    EXPECT_EQ(m_Preferences.writes, 4);
    EXPECT_EQ(m_Preferences.values[kQualityKey], 0);

    // 10 is clamped to 5, the last index, and the clamped number is the one that reaches the
    // preferences.
    EXPECT_EQ(CallText("SettingsProbes", "SelectLevel", {Int(10)}), "5");
    EXPECT_EQ(m_Preferences.values[kQualityKey], 5);
    EXPECT_EQ(m_Quality->GetCurrentIndex(), 5);
}

TEST_F(SettingsScripts, OnlyTheOverloadsThatApplyExpensiveChangesRemakeTheScreen)
{
    // Two neighbouring levels that differ in anti-aliasing.
    m_Quality->m_QualitySettings[3].antiAliasing = 0;
    // Levels 3 and 4 are "Good" and "Beautiful". The step from 0 to 4 samples is the expensive
    // change that the cases below either apply or hold back.
    m_Quality->m_QualitySettings[4].antiAliasing = 4;
    struct Case
    {
        const char* probe;
        std::vector<void*> arguments;
        const char* level;
        int requests;
    };
    // Both cases go from level 3 to level 4, so the level read back is the same and only the
    // number of screen requests tells them apart.
    for (const Case& c : {Case{"SelectLevel", {Int(4)}, "4", 1}, Case{"StepUpWithoutExpensiveChanges", {}, "4", 0}})
    {
        SCOPED_TRACE(c.probe);
        // Every case starts from level 3 again. The counter is zeroed after this move, so that the
        // move itself is not counted.
        m_Quality->SetCurrentIndex(3, false);
        m_Services.resolutionRequests = 0;
        EXPECT_EQ(CallText("SettingsProbes", c.probe, c.arguments), c.level);
        EXPECT_EQ(m_Services.resolutionRequests, c.requests);
    }
}

TEST_F(SettingsScripts, PerLevelSettersClampTheCurrentLevelOnly)
{
    m_Quality->SetCurrentIndex(1, false);
    // A copy, not a reference: it has to keep the values from before the probe for the comparison
    // at the end.
    const QualitySetting other = m_Quality->m_QualitySettings[2];
    m_Services.resolutionRequests = 0;
    EXPECT_EQ(CallText("SettingsProbes", "QualityClamps"), "2 2 4 8 0 2 1 0 0 -3 1 10 3 0 2 4096 True");
    // vSyncCount and each anti-aliasing change that stored something new remake the screen.
    EXPECT_EQ(m_Services.resolutionRequests, 5);
    const QualitySetting& level = m_Quality->m_QualitySettings[1];
    EXPECT_EQ(level.vSyncCount, 2);
    // A negative light count is stored as given, so not every setter clamps.
    EXPECT_EQ(level.pixelLightCount, -3);
    EXPECT_EQ(m_Quality->m_QualitySettings[2].pixelLightCount, other.pixelLightCount);
    EXPECT_EQ(m_Quality->m_QualitySettings[2].antiAliasing, other.antiAliasing);
}

TEST_F(SettingsScripts, FogAppliesAtOnceAndTheSkyIsAResolvedMaterial)
{
    EXPECT_EQ(CallText("SettingsProbes", "Fog"), "True Linear 5 50 0.5 0.3 0.75 | False Linear");
    // Fog ends switched off while its mode still reads Linear in the script. The mode in force is
    // then 0, whatever the stored mode says.
    EXPECT_EQ(GetCurrentFogMode(), 0);
    EXPECT_EQ(CallText("SettingsProbes", "Skybox", {Text(kTintShaderText)}), "True True True");
    // The probe leaves no sky behind; an instance ID of 0 stands for no material.
    EXPECT_EQ(GetRenderSettings().GetSkyboxMaterialInstanceID(), 0);
}

TEST_F(SettingsScripts, LightmapsTravelAsLightmapDataAndANullEntryChangesNothing)
{
    Texture2D* far = ProduceObject<Texture2D>();
    Texture2D* near = ProduceObject<Texture2D>();
    // After the exception the script still counts 2 lightmaps, so the refused array replaced
    // nothing. The closing 0 is the emptied list that the next check sees from C++.
    EXPECT_EQ(CallText("SettingsProbes", "Lightmaps", {Wrapper(far), Wrapper(near)}),
              "2 True True True True True NullReferenceException '(null)' 2 0");
    EXPECT_TRUE(m_Lightmaps->GetLightmaps().empty());
    EXPECT_EQ(CallText("SettingsProbes", "LightmapModes"),
              "Directional ArgumentException 'Invalid value for lightmapsmode' "
              "ArgumentException 'Invalid value for lightmapsmode' Directional Gamma");
    EXPECT_EQ(m_Lightmaps->GetBakedColorSpace(), 0);
    // The fixtures' sweeps do not look for plain textures, so the test destroys its own.
    DestroyObjectAndFree(far);
    DestroyObjectAndFree(near);
}

TEST_F(SettingsScripts, LightProbeQueriesCheckTheirArraysAndGiveBlackWithoutCells)
{
    LightProbes* probes = ProduceObject<LightProbes>();
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    positions.push_back(Vector3f(0, 0, 0));
    positions.push_back(Vector3f(1, 0, 0));
    dynamic_array<LightProbeCoefficients> coefficients(kMemTempAlloc);
    // Two probes with 9 * 3 = 27 coefficients each make the 54 that the script reads.
    coefficients.resize_initialized(2);
    coefficients[1].sh[0] = 1;
    // The tetrahedron list is empty, so there are positions and coefficients but no cells to
    // search.
    probes->SetBakedData(positions, coefficients, dynamic_array<Tetrahedron>(kMemTempAlloc),
                         dynamic_array<Vector3f>(kMemTempAlloc));
    LightProbes* destroyed = ProduceObject<LightProbes>();
    // The wrapper is taken while the object is alive and the object destroyed afterwards, which
    // gives the script a reference whose native side is gone.
    MonoObject* destroyedWrapper = Wrapper(destroyed);
    DestroyObjectAndFree(destroyed);
    Renderer* renderer = MakeObject("probed", nullptr, {"MeshFilter", "MeshRenderer"})->QueryComponent<Renderer>();
    // The getter returns a reference, so this writes the hint itself. The 7 is a mark that any
    // search storing its result would overwrite.
    renderer->GetLightProbeSearchHint() = 7;
    EXPECT_EQ(CallText("SettingsProbes", "LightProbeQueries", {Wrapper(probes), destroyedWrapper, Wrapper(renderer)}),
              "True 2 0 2 54 | ArgumentException 'Coefficients array must have 9*3 elements' | "
              "NullReferenceException '' | 0 | "
              "ArgumentException 'Coefficients array must have probeCount*9*3 elements' | True");
    // Without cells the renderer's search is left where it was.
    EXPECT_EQ(renderer->GetLightProbeSearchHint(), 7);
    EXPECT_EQ(probes->GetCoefficients()[1].sh[0], 1);
    DestroyObjectAndFree(probes);
}

TEST_F(SettingsScripts, OcclusionAreasAndPortalsStoreWhatTheyAreGiven)
{
    GameObject* gameObject = MakeObject("room", nullptr, {"OcclusionArea", "OcclusionPortal"});
    EXPECT_EQ(CallText("SettingsProbes", "Occlusion", {Wrapper(gameObject->QueryComponent<OcclusionArea>()),
                                                       Wrapper(gameObject->QueryComponent<OcclusionPortal>())}),
              "2 6 False True");
    // Read from the component, to show that the script's value reached the native object.
    EXPECT_EQ(gameObject->QueryComponent<OcclusionArea>()->m_Center.x, 1);
}
