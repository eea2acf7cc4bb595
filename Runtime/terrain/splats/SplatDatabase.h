#pragma once
// The texture layers of a terrain asset and their alpha maps, four layers
// to one ARGB32 map (layer l in map l / 4, channel l % 4), and the base map:
// all layers blended once in software, for distant patches.

#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/OwnedObject.h"
#include "Runtime/terrain/splats/SplatPrototype.h"

#include <cstdint>
#include <vector>

class TerrainData;

class SplatDatabase
{
public:
    /// The side of an alpha map and of the base map, in texels.
    static constexpr int kMinSplatResolution = 16;
    static constexpr int kMaxSplatResolution = 2048;

    /// The base map goes with the database (unless the engine's end took it
    /// first); the alpha maps are assets and stay.
    explicit SplatDatabase(TerrainData* owner) : m_Owner(owner) {}
    SplatDatabase(const SplatDatabase&) = delete;
    SplatDatabase& operator=(const SplatDatabase&) = delete;

    const std::vector<SplatPrototype>& GetSplatPrototypes() const { return m_Splats; }
    const std::vector<PPtr<Texture2D>>& GetAlphaTextures() const { return m_AlphaTextures; }
    int GetLayerCount() const { return static_cast<int>(m_Splats.size()); }
    int GetAlphamapResolution() const { return m_AlphamapResolution; }
    int GetBaseMapResolution() const { return m_BaseMapResolution; }
    bool IsBasemapDirty() const { return m_BaseMapDirty; }
    void SetBasemapDirty(bool dirty) { m_BaseMapDirty = dirty; }
    /// Null before the first calculation.
    Texture2D* GetBasemap() const { return m_BaseMap.Get(); }
    /// No bounds check: the caller keeps the index below the list's size.
    Texture2D* GetAlphaTexture(int index) const { return m_AlphaTextures[size_t(index)]; }

    /// Replaces alpha maps that do not resolve (and adds missing ones), marks
    /// the base map dirty; nothing with a threaded load, which uploads instead.
    void AwakeAfterLoad(AwakeFromLoadMode mode);
    /// Blends the base map again; registerTexture false keeps it off the
    /// object model (the loading thread).
    void RecalculateBasemap(bool registerTexture);
    bool RecalculateBasemapIfDirty();
    /// Gives the base map an instance ID once and uploads it.
    void UploadBasemap();
    /// Weights of a region, out[(row * width + column) * n + layer].
    void GetAlphamaps(int x, int y, int width, int height, float* out) const;
    void SetAlphamaps(int x, int y, int width, int height, const float* in);
    /// 16..2048; every alpha map is cleared to layer 0.
    void SetAlphamapResolution(int resolution);
    /// 16..2048.
    void SetBaseMapResolution(int resolution);
    /// Adds or removes alpha maps to ceil(n / 4); existing layers keep their weights.
    void SetSplatPrototypes(const std::vector<SplatPrototype>& splats);
    /// All alpha maps as n weight bytes per texel, row-major.
    void ReadAlphamapWeights(std::vector<std::uint8_t>& out);

    static const char* GetTypeString() { return "SplatDatabase"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Splats, "m_Splats");
        transfer.Transfer(m_AlphaTextures, "m_AlphaTextures");
        transfer.Transfer(m_AlphamapResolution, "m_AlphamapResolution");
        transfer.Transfer(m_BaseMapResolution, "m_BaseMapResolution");
        if constexpr (TransferFunction::IsReading())
            KeepStoredResolutionsInRange();
    }

private:
    Texture2D* CreateAlphaTexture(const ColorRGBAf& colour);
    void FillAlphaTexture(Texture2D& texture, const ColorRGBAf& colour);
    /// The fill of a new alpha map at an index: layer 0 everywhere for map 0.
    static ColorRGBAf FreshAlphaColour(size_t index);
    void AppendAlphaTexturesUpTo(size_t count);
    int OwnerID() const;
    /// A read resolution goes to the setters' range, with a warning: the
    /// awake sizes the maps from them (2^31 texels a side, or 40000 taking
    /// gigabytes, came from a file as easily as 512).
    void KeepStoredResolutionsInRange();

    std::vector<SplatPrototype> m_Splats;
    std::vector<PPtr<Texture2D>> m_AlphaTextures;
    OwnedObject<Texture2D> m_BaseMap;
    TerrainData* m_Owner;
    int m_AlphamapResolution = 512;
    int m_BaseMapResolution = 512;
    bool m_BaseMapDirty = true;
};
