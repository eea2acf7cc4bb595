#pragma once
// The build's graphics quality levels and the index of the current one. Each
// level bundles the rendering trade-offs other subsystems read while they
// work: light and shadow budgets, texture resolution and filtering,
// anti-aliasing, vertical sync, level of detail, soft particles and
// vegetation, the particle raycast budget.

#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/serialize/TransferBase.h"

#include <string>
#include <vector>

/// One quality level. A fresh one is the "Fastest" level.
struct QualitySetting
{
    std::string name = "Fastest";
    SInt32 pixelLightCount = 0;
    /// 0 off, 1 hard only, 2 hard and soft.
    SInt32 shadows = 0;
    /// 0..3.
    SInt32 shadowResolution = 0;
    /// 0 close fit, 1 stable fit.
    SInt32 shadowProjection = 1;
    /// 1, 2 or 4.
    SInt32 shadowCascades = 1;
    float shadowDistance = 15.0f;
    /// Bones per vertex: 1, 2 or 4.
    SInt32 blendWeights = 1;
    /// Mip levels dropped from every texture, 0..10.
    SInt32 textureQuality = 1;
    /// 0..3.
    SInt32 anisotropicTextures = 0;
    /// Samples: 0, 2, 4 or 8.
    SInt32 antiAliasing = 0;
    /// 0..2.
    SInt32 vSyncCount = 0;
    bool softParticles = false;
    bool softVegetation = false;
    float lodBias = 0.3f;
    /// 0..7.
    SInt32 maximumLODLevel = 0;
    SInt32 particleRaycastBudget = 4;

    static const char* GetTypeString() { return "QualitySetting"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class QualitySettings : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(QualitySettings, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

    /// No levels until loaded or reset.
    QualitySettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    /// The six default levels, "Good" current.
    void Reset() override;
    /// Takes the current level from the preferences and applies it.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Every level into its range, at least one level, the index onto a level.
    void CheckConsistency() override;

    /// Makes the level current (clamped onto the list), keeps it in the
    /// preferences and applies it.
    void SetCurrentIndex(int index, bool applyExpensiveChanges);
    /// Pushes the current level into the renderer. The expensive changes
    /// (anti-aliasing and vertical sync, which remake the display surface)
    /// are made only when asked for and only when they differ from the level
    /// at previousIndex.
    void ApplySettings(int previousIndex, bool applyExpensiveChanges);
    /// Asks the screen for its resolution again, which remakes the display surface.
    void ReapplyScreenResolution();

    int GetCurrentIndex() const { return m_CurrentQuality; }
    /// The current level; a level list emptied or an index moved since the
    /// last check reads a fresh level (or the nearest one) rather than outside the list.
    const QualitySetting& GetCurrentLevel() const;
    std::vector<std::string> GetLevelNames() const;
    float GetCurrentShadowDistance() const { return GetCurrentLevel().shadowDistance; }

    // Changes of the current level. The first five only store the value
    // (clamped where they say so); the others act only on a change, check
    // the levels and apply the level, or remake the display surface.
    void SetPixelLightCount(int count);
    void SetShadowProjection(int projection);
    void SetShadowCascades(int cascades);
    void SetShadowDistance(float distance);
    void SetSoftVegetation(bool enabled);
    void SetBlendWeights(int weights);
    void SetTextureQuality(int quality);
    void SetAnisotropicTextures(int mode);
    void SetLODBias(float bias);
    void SetMaximumLODLevel(int level);
    void SetParticleRaycastBudget(int budget);
    void SetVSyncCount(int count);
    void SetAntiAliasing(int samples);

    /// The default levels, "Fastest" to "Fantastic".
    static std::vector<QualitySetting> MakeDefaultLevels();
    static constexpr int kDefaultCurrentQuality = 3;
    /// The preferences key of the current level.
    static constexpr const char* kPreferenceKey = "VeltoGraphicsQuality";

    std::vector<QualitySetting> m_QualitySettings;
    /// While the game runs, the maximum LOD level never goes below this.
    SInt32 m_StrippedMaximumLODLevel = 0;
    /// Index into m_QualitySettings.
    SInt32 m_CurrentQuality = 0;

private:
    /// The current level to change, or null (reported) while there is none.
    QualitySetting* GetEditableCurrentLevel();
    /// Stores value into the current level's field when it differs, then
    /// checks and applies through finish.
    template <class T>
    void ChangeCurrentLevel(T QualitySetting::*field, T value, void (QualitySettings::*finish)());
    /// The finish of the setters whose change the renderer must see.
    void ApplyCurrentLevel();
};

template <class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    constexpr TransferMetaFlags kSettingFlags = 0x800;
    constexpr TransferMetaFlags kSoftVegetationFlags = 0x801;
    transfer.SetVersion(2);
    transfer.Transfer(name, "name", kSettingFlags);
    transfer.Align();
    transfer.Transfer(pixelLightCount, "pixelLightCount", kSettingFlags);
    transfer.Transfer(shadows, "shadows", kSettingFlags);
    transfer.Transfer(shadowResolution, "shadowResolution", kSettingFlags);
    transfer.Transfer(shadowProjection, "shadowProjection", kSettingFlags);
    transfer.Transfer(shadowCascades, "shadowCascades", kSettingFlags);
    transfer.Transfer(shadowDistance, "shadowDistance", kSettingFlags);
    transfer.Transfer(blendWeights, "blendWeights", kSettingFlags);
    transfer.Transfer(textureQuality, "textureQuality", kSettingFlags);
    transfer.Transfer(anisotropicTextures, "anisotropicTextures", kSettingFlags);
    transfer.Transfer(antiAliasing, "antiAliasing", kSettingFlags);
    transfer.Transfer(softParticles, "softParticles", kSettingFlags);
    transfer.Transfer(softVegetation, "softVegetation", kSoftVegetationFlags);
    transfer.Align();
    transfer.Transfer(vSyncCount, "vSyncCount", kSettingFlags);
    transfer.Transfer(lodBias, "lodBias", kSettingFlags);
    transfer.Transfer(maximumLODLevel, "maximumLODLevel", kSettingFlags);
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget", kSettingFlags);
    transfer.Align();
}

template <class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    constexpr TransferMetaFlags kSettingFlags = 0x800;
    transfer.SetVersion(5);
    // The levels hold no references.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    else
    {
        transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", kSettingFlags);
        transfer.Transfer(m_QualitySettings, "m_QualitySettings", kSettingFlags);
        TRANSFER(m_StrippedMaximumLODLevel);
    }
}

/// The manager of slot 11; only once the global managers exist.
QualitySettings& GetQualitySettings();
/// The same, or null while there is none.
QualitySettings* GetQualitySettingsPtr();

void RegisterClass_QualitySettings();
