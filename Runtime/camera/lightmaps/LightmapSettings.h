#pragma once
// The scene's baked lightmaps, how they are used (the lightmaps mode and
// whether forward rendering uses dual lightmaps) and the scene's light
// probes. Renderers name a lightmap by index; the device texture IDs of every
// lightmap's textures are cached here, rebuilt after load and whenever the
// lightmaps change. One per loaded scene, in the lightmap settings slot.

#include "Runtime/camera/lightprobes/LightProbes.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/TransferBase.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <vector>

/// One lightmap's textures. Only the first two are stored; the third is
/// always empty.
struct LightmapData
{
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;
    PPtr<Texture2D> m_ThirdLightmap;

    static const char* GetTypeString() { return "LightmapData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Lightmap);
        TRANSFER(m_IndirectLightmap);
    }
};

class LightmapSettings : public LevelGameManager
{
    REGISTER_DERIVED_CLASS(LightmapSettings, LevelGameManager)
    DECLARE_OBJECT_SERIALIZE()

    /// Lightmap index 255 means no lightmap and 254 lightmapped without a real
    /// one, so a scene holds at most 254.
    static constexpr int kMaxLightmaps = 254;

    enum LightmapsMode
    {
        kSingleLightmapsMode = 0,
        kDualLightmapsMode = 1,
        kDirectionalLightmapsMode = 2,
    };

    LightmapSettings(MemoryLabel label, ObjectCreationMode mode);
    ~LightmapSettings() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    /// Replaces the lightmaps and rebuilds the texture ID cache.
    void SetLightmaps(const std::vector<LightmapData>& lightmaps);
    /// Appends as many of added as fit under the limit (reporting the ones
    /// dropped), then rebuilds the cache. For a level loaded additively.
    void AppendLightmaps(const std::vector<LightmapData>& added);

    /// Three device texture IDs per lightmap (lightmap, indirect, third), 0
    /// where a texture does not resolve.
    void RebuildLightmapTextureIDs();
    int GetCachedLightmapCount() const { return m_CachedLightmapCount; }
    /// The cached IDs of lightmap index; none (all 0) outside the cache.
    void GetLightmapTextureIDs(int index, int out[3]) const;

    /// Null clears the reference.
    void SetLightProbes(LightProbes* probes);
    /// Resolved on every call; null when unset, destroyed or not light probes.
    LightProbes* GetLightProbes() const;
    int GetLightProbesInstanceID() const { return m_LightProbes.GetInstanceID(); }

    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }
    int GetBakedColorSpace() const { return m_BakedColorSpace; }
    void SetBakedColorSpace(int space) { m_BakedColorSpace = space; }
    /// Dual lightmaps mode with its forward flag set.
    bool UseDualLightmapsInForward() const;
    void SetUseDualLightmapsInForwardFlag(bool use) { m_UseDualLightmapsInForward = use; }

private:
    dynamic_array<int> m_LightmapTextureIDs;
    int m_CachedLightmapCount = 0;
    PPtr<LightProbes> m_LightProbes;
    std::vector<LightmapData> m_Lightmaps;
    int m_LightmapsMode = kDualLightmapsMode;
    int m_BakedColorSpace = 0;
    bool m_UseDualLightmapsInForward = false;
};

template <class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_LightProbes);
    TRANSFER(m_Lightmaps);
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        TRANSFER(m_LightmapsMode);
        TRANSFER(m_BakedColorSpace);
        TRANSFER(m_UseDualLightmapsInForward);
        transfer.Align();
    }
}

/// The current scene's lightmap settings, or null while there is none.
LightmapSettings* GetLightmapSettingsPtr();
/// The current scene's lightmap settings; there must be some.
LightmapSettings& GetLightmapSettings();

void RegisterClass_LightmapSettings();
