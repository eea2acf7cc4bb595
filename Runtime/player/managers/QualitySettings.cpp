#include "Runtime/player/managers/QualitySettings.h"

#include "Runtime/core/os/PreferencesInterface.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/player/managers/RenderingServicesInterface.h"

#include <algorithm>
#include <iterator>

IMPLEMENT_CLASS(QualitySettings)
IMPLEMENT_OBJECT_SERIALIZE(QualitySettings)

namespace
{
// What each default level changes of a fresh level; shadow projection and
// the maximum LOD level keep the fresh values everywhere.
struct DefaultLevel
{
    const char* name;
    int pixelLightCount;
    int shadows;
    int shadowResolution;
    int shadowCascades;
    float shadowDistance;
    int blendWeights;
    int textureQuality;
    int anisotropicTextures;
    int antiAliasing;
    int vSyncCount;
    bool softParticles;
    bool softVegetation;
    float lodBias;
    int particleRaycastBudget;
};

const DefaultLevel kDefaultLevels[] = {
    {"Fastest", 0, 0, 0, 1, 15.0f, 1, 1, 0, 0, 0, false, false, 0.3f, 4},
    {"Fast", 0, 0, 0, 1, 20.0f, 2, 0, 0, 0, 0, false, false, 0.4f, 16},
    {"Simple", 1, 1, 0, 1, 20.0f, 2, 0, 1, 0, 0, false, false, 0.7f, 64},
    {"Good", 2, 2, 1, 2, 40.0f, 2, 0, 1, 0, 1, false, true, 1.0f, 256},
    {"Beautiful", 3, 2, 2, 2, 70.0f, 4, 0, 2, 2, 1, true, true, 1.5f, 1024},
    {"Fantastic", 4, 2, 2, 4, 150.0f, 4, 0, 2, 2, 1, true, true, 2.0f, 4096},
};
// Cascades and bones per vertex come in 1, 2 or 4.
int ClampToOneTwoOrFour(int value)
{
    value = std::clamp(value, 1, 4);
    return value == 3 ? 2 : value;
}

// Multisampling comes in 0 (off), 2, 4 or 8 samples; a count rounds down.
int ClampAntiAliasing(int samples)
{
    if (samples <= 1)
        return 0;
    if (samples < 4)
        return 2;
    if (samples < 8)
        return 4;
    return 8;
}

void ClampLevel(QualitySetting& level)
{
    level.pixelLightCount = std::max(level.pixelLightCount, 0);
    level.shadows = std::clamp(level.shadows, 0, 2);
    level.shadowResolution = std::clamp(level.shadowResolution, 0, 3);
    level.shadowProjection = std::clamp(level.shadowProjection, 0, 1);
    level.shadowCascades = ClampToOneTwoOrFour(level.shadowCascades);
    level.antiAliasing = ClampAntiAliasing(level.antiAliasing);
    // Written so that NaN ends at 0 as well.
    if (!(level.shadowDistance >= 0.0f))
        level.shadowDistance = 0.0f;
    level.blendWeights = ClampToOneTwoOrFour(level.blendWeights);
    level.textureQuality = std::clamp(level.textureQuality, 0, 10);
    level.anisotropicTextures = std::clamp(level.anisotropicTextures, 0, 3);
    level.vSyncCount = std::clamp(level.vSyncCount, 0, 2);
    if (!(level.lodBias > 0.0f))
        level.lodBias = 0.0f;
    level.maximumLODLevel = std::clamp(level.maximumLODLevel, 0, 7);
}

int ClampIndex(int index, size_t levelCount)
{
    if (index < 0)
        return 0;
    return std::min(index, static_cast<int>(levelCount) - 1);
}
} // namespace

std::vector<QualitySetting> QualitySettings::MakeDefaultLevels()
{
    std::vector<QualitySetting> levels;
    levels.reserve(std::size(kDefaultLevels));
    for (const DefaultLevel& preset : kDefaultLevels)
    {
        QualitySetting& level = levels.emplace_back();
        level.name = preset.name;
        level.pixelLightCount = preset.pixelLightCount;
        level.shadows = preset.shadows;
        level.shadowResolution = preset.shadowResolution;
        level.shadowCascades = preset.shadowCascades;
        level.shadowDistance = preset.shadowDistance;
        level.blendWeights = preset.blendWeights;
        level.textureQuality = preset.textureQuality;
        level.anisotropicTextures = preset.anisotropicTextures;
        level.antiAliasing = preset.antiAliasing;
        level.vSyncCount = preset.vSyncCount;
        level.softParticles = preset.softParticles;
        level.softVegetation = preset.softVegetation;
        level.lodBias = preset.lodBias;
        level.particleRaycastBudget = preset.particleRaycastBudget;
    }
    return levels;
}

void QualitySettings::Reset()
{
    Super::Reset();
    m_QualitySettings = MakeDefaultLevels();
    m_CurrentQuality = kDefaultCurrentQuality;
}

void QualitySettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Applying needs a level; a list stored empty gets one here.
    if (m_QualitySettings.empty())
        CheckConsistency();
    // A level chosen in an earlier run wins over the stored one.
    m_CurrentQuality = ClampIndex(GetPreferences().GetInt(kPreferenceKey, m_CurrentQuality), m_QualitySettings.size());
    ApplySettings(-1, false);
}

void QualitySettings::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(MakeDefaultLevels()[kDefaultCurrentQuality]);
    for (QualitySetting& level : m_QualitySettings)
        ClampLevel(level);
    m_CurrentQuality = ClampIndex(m_CurrentQuality, m_QualitySettings.size());
}

void QualitySettings::SetCurrentIndex(int index, bool applyExpensiveChanges)
{
    if (m_QualitySettings.empty())
        CheckConsistency();
    const int previousIndex = m_CurrentQuality;
    m_CurrentQuality = ClampIndex(index, m_QualitySettings.size());
    // The level actually selected is kept, so the next start reads a valid index.
    GetPreferences().SetInt(kPreferenceKey, m_CurrentQuality);
    ApplySettings(previousIndex, applyExpensiveChanges);
}

void QualitySettings::ApplySettings(int previousIndex, bool applyExpensiveChanges)
{
    VELTO_FAIL_IF(m_QualitySettings.empty(), "QualitySettings has no quality levels to apply");
    const QualitySetting& level = GetCurrentLevel();
    RenderingServicesInterface& rendering = GetRenderingServices();
    rendering.SetAnisoLimit(level.anisotropicTextures);
    rendering.SetMasterTextureLimit(level.textureQuality, true);

    int maximumLODLevel = level.maximumLODLevel;
    if (IsGameRunning())
        maximumLODLevel = std::max(maximumLODLevel, static_cast<int>(m_StrippedMaximumLODLevel));
    if (rendering.HasLODGroupManager())
    {
        rendering.SetLODBias(level.lodBias);
        rendering.SetMaximumLODLevel(maximumLODLevel);
    }

    if (!applyExpensiveChanges)
        return;
    // Without a previous level to compare with, the surface is remade to be sure.
    const bool havePrevious = previousIndex >= 0 && previousIndex < static_cast<int>(m_QualitySettings.size());
    if (!havePrevious || m_QualitySettings[previousIndex].antiAliasing != level.antiAliasing ||
        m_QualitySettings[previousIndex].vSyncCount != level.vSyncCount)
        ReapplyScreenResolution();
}

void QualitySettings::ReapplyScreenResolution()
{
    RenderingServicesInterface& rendering = GetRenderingServices();
    const ScreenResolutionRequest pending = rendering.GetPendingScreenResolution();
    const ScreenResolutionRequest current = rendering.GetCurrentScreenResolution();
    const auto pick = [](int wanted, int held) { return wanted != -1 ? wanted : held; };
    ScreenResolutionRequest request;
    request.width = pick(pending.width, current.width);
    request.height = pick(pending.height, current.height);
    request.fullScreen = pick(pending.fullScreen, current.fullScreen);
    request.refreshRate = pick(pending.refreshRate, current.refreshRate);
    rendering.RequestScreenResolution(request);
}

const QualitySetting& QualitySettings::GetCurrentLevel() const
{
    static const QualitySetting kFreshLevel;
    if (m_QualitySettings.empty())
        return kFreshLevel;
    return m_QualitySettings[ClampIndex(m_CurrentQuality, m_QualitySettings.size())];
}

std::vector<std::string> QualitySettings::GetLevelNames() const
{
    std::vector<std::string> names;
    names.reserve(m_QualitySettings.size());
    for (const QualitySetting& level : m_QualitySettings)
        names.push_back(level.name);
    return names;
}

QualitySetting* QualitySettings::GetEditableCurrentLevel()
{
    if (m_CurrentQuality < 0 || m_CurrentQuality >= static_cast<int>(m_QualitySettings.size()))
    {
        ErrorStringObject(FormatString("Quality level %d does not exist; the change is ignored",
                                       static_cast<int>(m_CurrentQuality)),
                          GetInstanceID());
        return nullptr;
    }
    return &m_QualitySettings[m_CurrentQuality];
}

template <class T>
void QualitySettings::ChangeCurrentLevel(T QualitySetting::*field, T value, void (QualitySettings::*finish)())
{
    QualitySetting* level = GetEditableCurrentLevel();
    if (level == nullptr || level->*field == value)
        return;
    level->*field = value;
    CheckConsistency();
    (this->*finish)();
}

void QualitySettings::ApplyCurrentLevel()
{
    ApplySettings(-1, false);
}

void QualitySettings::SetPixelLightCount(int count)
{
    if (QualitySetting* level = GetEditableCurrentLevel())
        level->pixelLightCount = count;
}

void QualitySettings::SetShadowProjection(int projection)
{
    if (QualitySetting* level = GetEditableCurrentLevel())
        level->shadowProjection = std::clamp(projection, 0, 1);
}

void QualitySettings::SetShadowCascades(int cascades)
{
    if (QualitySetting* level = GetEditableCurrentLevel())
        level->shadowCascades = ClampToOneTwoOrFour(cascades);
}

void QualitySettings::SetShadowDistance(float distance)
{
    if (QualitySetting* level = GetEditableCurrentLevel())
        level->shadowDistance = distance >= 0.0f ? distance : 0.0f;
}

void QualitySettings::SetSoftVegetation(bool enabled)
{
    if (QualitySetting* level = GetEditableCurrentLevel())
        level->softVegetation = enabled;
}

void QualitySettings::SetBlendWeights(int weights)
{
    ChangeCurrentLevel(&QualitySetting::blendWeights, weights, &QualitySettings::ApplyCurrentLevel);
}

void QualitySettings::SetTextureQuality(int quality)
{
    ChangeCurrentLevel(&QualitySetting::textureQuality, quality, &QualitySettings::ApplyCurrentLevel);
}

void QualitySettings::SetAnisotropicTextures(int mode)
{
    ChangeCurrentLevel(&QualitySetting::anisotropicTextures, mode, &QualitySettings::ApplyCurrentLevel);
}

void QualitySettings::SetLODBias(float bias)
{
    ChangeCurrentLevel(&QualitySetting::lodBias, bias, &QualitySettings::ApplyCurrentLevel);
}

void QualitySettings::SetMaximumLODLevel(int level)
{
    ChangeCurrentLevel(&QualitySetting::maximumLODLevel, level, &QualitySettings::ApplyCurrentLevel);
}

void QualitySettings::SetParticleRaycastBudget(int budget)
{
    ChangeCurrentLevel(&QualitySetting::particleRaycastBudget, budget, &QualitySettings::ApplyCurrentLevel);
}

void QualitySettings::SetVSyncCount(int count)
{
    ChangeCurrentLevel(&QualitySetting::vSyncCount, count, &QualitySettings::ReapplyScreenResolution);
}

void QualitySettings::SetAntiAliasing(int samples)
{
    ChangeCurrentLevel(&QualitySetting::antiAliasing, samples, &QualitySettings::ReapplyScreenResolution);
}

QualitySettings& GetQualitySettings()
{
    return *GetQualitySettingsPtr();
}

QualitySettings* GetQualitySettingsPtr()
{
    return static_cast<QualitySettings*>(GetManagerFromSlot(kQualitySettingsSlot));
}
