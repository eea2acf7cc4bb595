#include "Runtime/player/managers/QualitySettings.h"

#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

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

QualitySettings& GetQualitySettings()
{
    return *GetQualitySettingsPtr();
}

QualitySettings* GetQualitySettingsPtr()
{
    return static_cast<QualitySettings*>(GetManagerFromSlot(kQualitySettingsSlot));
}
