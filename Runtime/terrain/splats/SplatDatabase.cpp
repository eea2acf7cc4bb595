/*
 * Keeps a terrain's layer list, the alpha textures that hold the layer weights and the base map
 * blended from both. Each alpha texture stores four layers, one per colour channel, so layer i
 * lives in texture i / 4, channel i % 4. Changes to layers or resolutions rebuild the base map at
 * once, while SetAlphamaps and loading only mark it dirty for RecalculateBasemapIfDirty. A rebuild
 * gathers the layer texels, reads the weights, blends, and then uploads if asked. Null alpha
 * textures are tolerated throughout: they keep their slot, so later layers do not shift.
 */
#include "Runtime/terrain/splats/SplatDatabase.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/image/formats/TextureFormat.h"
#include "Runtime/terrain/data/TerrainData.h"
#include "Runtime/terrain/splats/BaseMapBlend.h"

#include <algorithm>

namespace
{
constexpr int kMinSplatResolution = SplatDatabase::kMinSplatResolution;
constexpr int kMaxSplatResolution = SplatDatabase::kMaxSplatResolution;
constexpr int kRuntimeHideFlags = 13;
constexpr int kClampWrapMode = 1;
// Stands in for a missing layer texture. It has static storage because the samplers hold a pointer
// to it.
const ColorRGBA32 kWhiteTexel(255, 255, 255, 255);

// Rounds up to whole textures: 0 layers need 0, 4 need 1 and 5 need 2.
size_t AlphaMapsFor(size_t layers)
{
    return (layers + 3) / 4;
}
} // namespace

int SplatDatabase::OwnerID() const
{
    return m_Owner != nullptr ? m_Owner->GetInstanceID() : 0;
}

// Clamps both resolutions in place and warns only for a value that really changes, so calling it
// again is silent.
void SplatDatabase::KeepStoredResolutionsInRange()
{
    const auto keep = [this](int& resolution, const char* name) {
        const int kept = std::clamp(resolution, kMinSplatResolution, kMaxSplatResolution);
        if (kept == resolution)
            return;
        WarningStringObject(FormatString("The terrain's stored %s %d is outside %d to %d: %d is used.", name,
                                         resolution, kMinSplatResolution, kMaxSplatResolution, kept),
                            OwnerID());
        resolution = kept;
    };
    keep(m_AlphamapResolution, "alphamap resolution");
    keep(m_BaseMapResolution, "base map resolution");
}

// Red of the first texture is the weight of layer 0, so fresh maps show that layer fully and all
// others not at all. Textures added later start at zero and leave the existing blend as it was.
ColorRGBAf SplatDatabase::FreshAlphaColour(size_t index)
{
    return index == 0 ? ColorRGBAf(1.0f, 0.0f, 0.0f, 0.0f) : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
}

void SplatDatabase::FillAlphaTexture(Texture2D& texture, const ColorRGBAf& colour)
{
    const ColorRGBA32 texel = colour.ToColorRGBA32();
    // Sized from the texture rather than from the stored resolution, so the texel count matches
    // whatever size the texture has now.
    std::vector<ColorRGBA32> texels(size_t(texture.GetDataWidth()) * size_t(texture.GetDataHeight()), texel);
    texture.SetPixels32(0, texels.data(), static_cast<int>(texels.size()));
    texture.ApplyAndRebuildMips();
}

// Returns null after reporting when the image cannot be set up; the half-made object is destroyed
// first. Callers store the null as it is.
Texture2D* SplatDatabase::CreateAlphaTexture(const ColorRGBAf& colour)
{
    Texture2D* texture = ProduceObject<Texture2D>();
    texture->Reset();
    if (!texture->InitTexture(m_AlphamapResolution, m_AlphamapResolution, TextureFormat::ARGB32,
                              kTextureCreateMipmaps, 1))
    {
        ErrorStringObject("Unable to retrieve image reference", OwnerID());
        DestroyObjectAndFree(texture);
        return nullptr;
    }
    texture->SetWrapMode(kClampWrapMode);
    FillAlphaTexture(*texture, colour);
    texture->SetName(FormatString("SplatAlpha %u", static_cast<unsigned>(m_AlphaTextures.size())).c_str());
    texture->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return texture;
}

void SplatDatabase::AppendAlphaTexturesUpTo(size_t count)
{
    // A failed creation still pushes a null entry, so the list grows on each pass and the loop
    // ends.
    while (m_AlphaTextures.size() < count)
        m_AlphaTextures.push_back(PPtr<Texture2D>(CreateAlphaTexture(FreshAlphaColour(m_AlphaTextures.size()))));
}

void SplatDatabase::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    if ((mode & kDidLoadThreaded) != 0)
        return;
    const size_t needed = AlphaMapsFor(m_Splats.size());
    // Refills only the slots the layers use; null entries past that count stay as they are.
    for (size_t k = 0; k < std::min(needed, m_AlphaTextures.size()); ++k)
    {
        if (static_cast<Texture2D*>(m_AlphaTextures[k]) == nullptr)
            m_AlphaTextures[k] = PPtr<Texture2D>(CreateAlphaTexture(FreshAlphaColour(k)));
    }
    // A list shorter than the layers need grows as a new layer list would make it.
    AppendAlphaTexturesUpTo(needed);
    // The blend itself is left to the next RecalculateBasemapIfDirty.
    m_BaseMapDirty = true;
}

// Writes one byte per layer for each alpha map texel, the interleaved layout BlendBaseMap reads.
// It can also change m_AlphamapResolution, so callers must read that member after this call, not
// before.
void SplatDatabase::ReadAlphamapWeights(std::vector<std::uint8_t>& out)
{
    const int n = GetLayerCount();
    for (size_t k = 0; k < m_AlphaTextures.size(); ++k)
    {
        const Texture2D* texture = m_AlphaTextures[k];
        if (texture == nullptr)
        {
            ErrorStringObject(FormatString("splatdatabase alphamap %d is null", int(k)), OwnerID());
            continue;
        }
        if (texture->GetDataWidth() == m_AlphamapResolution)
            continue;
        if (k == 0)
        {
            WarningStringObject(FormatString("splatdatabase alphamap %d texture size doesn't match alphamap "
                                             "resolution setting: please resave the terrain asset.",
                                             int(k)),
                                OwnerID());
            // The first texture's real width wins over the stored setting. The remaining textures
            // are then compared with the new value.
            m_AlphamapResolution = texture->GetDataWidth();
        }
        else
            ErrorStringObject(FormatString("splatdatabase alphamap %d texture size doesn't match to other alphamap "
                                           "textures.",
                                           int(k)),
                              OwnerID());
    }
    const size_t a = size_t(std::max(m_AlphamapResolution, 0));
    // Zeroed up front, so layers whose texture is null, of the wrong size or unreadable simply get
    // no weight.
    out.assign(size_t(n) * a * a, 0);
    std::vector<ColorRGBA32> texels;
    for (size_t k = 0; k < m_AlphaTextures.size(); ++k)
    {
        // The last texture may be partly used: 6 layers take 4 channels from texture 0 and 2 from
        // texture 1. Zero or less means the texture lies past the last layer.
        const int channels = std::min(4, n - int(4 * k));
        if (channels <= 0)
            break;
        const Texture2D* texture = m_AlphaTextures[k];
        texels.assign(a * a, ColorRGBA32(0, 0, 0, 0));
        if (texture == nullptr || size_t(texture->GetDataWidth()) != a || size_t(texture->GetDataHeight()) != a ||
            !texture->GetPixels32(0, texels.data()))
        {
            ErrorStringObject(FormatString("splatdatabase alphamap %d is invalid", int(k)), OwnerID());
            continue;
        }
        for (size_t p = 0; p < a * a; ++p)
        {
            const std::uint8_t bytes[4] = {texels[p].r, texels[p].g, texels[p].b, texels[p].a};
            // With 6 layers, texel 2, texture 1, channel 1 lands at 2 * 6 + 4 + 1 = 17, the weight
            // of layer 5.
            for (int c = 0; c < channels; ++c)
                out[p * size_t(n) + 4 * k + size_t(c)] = bytes[c];
        }
    }
}

// Rebuilds the base map from scratch and clears the dirty flag. With registerTexture false the new
// texels and mips are set but UploadBasemap is left to the caller.
void SplatDatabase::RecalculateBasemap(bool registerTexture)
{
    const int resolution = m_BaseMapResolution;
    if (m_BaseMap == nullptr)
    {
        m_BaseMap.Reset(static_cast<Texture2D*>(ProduceObjectOfType<Texture2D>(kMemTerrain, kCreateObjectDefault)));
        m_BaseMap->Reset();
        m_BaseMap->InitTexture(resolution, resolution, TextureFormat::RGBA32, kTextureCreateMipmaps | 4, 1);
    }
    else if (m_BaseMap->GetDataWidth() != resolution || m_BaseMap->GetDataHeight() != resolution ||
             m_BaseMap->GetTextureFormat() != TextureFormat::RGBA32 || !m_BaseMap->HasMipMap())
        m_BaseMap->Resize(resolution, resolution, TextureFormat::RGBA32, true);

    // Without an owner a unit size stands in, so the tiling divisions do not divide by a zero
    // terrain size.
    const Vector3f size = m_Owner != nullptr ? m_Owner->GetHeightmap().GetSize() : Vector3f(1.0f, 1.0f, 1.0f);
    const Vector2f terrainSize(size.x, size.z);
    const int n = GetLayerCount();
    // Owns the texels the samplers point into, so it has to live until BlendBaseMap returns. It
    // gets its full size here and is not resized later.
    std::vector<std::vector<ColorRGBA32>> mips(static_cast<size_t>(n));
    std::vector<BaseMapLayerSampler> samplers(static_cast<size_t>(n));
    bool anyLinear = false;
    for (int l = 0; l < n; ++l)
    {
        const SplatPrototype& splat = m_Splats[size_t(l)];
        const Texture2D* texture = splat.texture;
        if (texture == nullptr)
        {
            ErrorStringObject(FormatString("Terrain splat %d is null.", l), OwnerID());
            samplers[size_t(l)].texels = &kWhiteTexel;
            // Masks and steps keep their default 0, so every sample reads this single texel.
            samplers[size_t(l)].stride = 1;
            continue;
        }
        // One layer with a non-zero stored colour space is enough to mark the whole base map that
        // way; the blend converts nothing itself.
        anyLinear = anyLinear || texture->GetStoredColorSpace() != 0;
        const int width = texture->GetDataWidth();
        const int height = texture->GetDataHeight();
        const int mip =
            ChooseBaseMapMip(width, height, texture->CountMipmaps(), terrainSize, splat.tileSize, resolution);
        const int smallest = TextureFormatMinimumSize(texture->GetTextureFormat());
        // Small mips are raised to the format's minimum side: with a minimum of 4, a 16 texel side
        // at mip 3 counts as 4, not 2. The buffer and the sampler must use the same raised size.
        const int mipWidth = std::max(smallest, width >> mip);
        const int mipHeight = std::max(smallest, height >> mip);
        std::vector<ColorRGBA32>& texels = mips[size_t(l)];
        texels.assign(size_t(mipWidth) * size_t(mipHeight), ColorRGBA32(0, 0, 0, 0));
        if (!texture->GetPixels32(mip, texels.data()))
        {
            ErrorStringObject("Failed to get pixels of splat texture", OwnerID());
            // Clears whatever a failed read may have left, so the layer adds black instead of
            // stray texels.
            std::fill(texels.begin(), texels.end(), ColorRGBA32(0, 0, 0, 0));
        }
        SetUpBaseMapSampler(samplers[size_t(l)], texels.data(), mipWidth, mipHeight, terrainSize, splat.tileSize,
                            splat.tileOffset, resolution);
    }
    m_BaseMap->SetStoredColorSpaceNoDirty(anyLinear ? 1 : 0);

    std::vector<std::uint8_t> weights;
    // Has to run before the blend's arguments are formed, since it may correct
    // m_AlphamapResolution to the size the weights really have.
    ReadAlphamapWeights(weights);
    std::vector<ColorRGBA32> blended(size_t(resolution) * size_t(resolution));
    BlendBaseMap(samplers.data(), n, weights.data(), m_AlphamapResolution, resolution, blended.data());
    m_BaseMap->SetPixels32(0, blended.data(), static_cast<int>(blended.size()));
    m_BaseMap->RebuildMipMap();
    m_BaseMapDirty = false;
    if (registerTexture)
        UploadBasemap();
}

// Returns true only when a rebuild and upload took place.
bool SplatDatabase::RecalculateBasemapIfDirty()
{
    if (!m_BaseMapDirty)
        return false;
    RecalculateBasemap(true);
    return true;
}

void SplatDatabase::UploadBasemap()
{
    if (m_BaseMap == nullptr)
        return;
    // An instance ID of 0 marks a base map that is not registered yet, so registration, hide flags
    // and wrap mode are set on the first upload only.
    if (m_BaseMap->GetInstanceID() == 0)
    {
        m_BaseMap.Register();
        m_BaseMap->SetHideFlags(kRuntimeHideFlags);
        m_BaseMap->SetWrapMode(kClampWrapMode);
    }
    m_BaseMap->AwakeAfterLoad(kDefaultAwakeFromLoad);
}

// Copies a rectangle of weights as floats, layers interleaved: 2 x 2 texels with 3 layers fill 12
// values. out must have room for width * height * layer count.
void SplatDatabase::GetAlphamaps(int x, int y, int width, int height, float* out) const
{
    const int n = GetLayerCount();
    if (width <= 0 || height <= 0)
        return;
    std::vector<ColorRGBAf> region(size_t(width) * size_t(height));
    for (size_t k = 0; k < m_AlphaTextures.size(); ++k)
    {
        const int channels = std::min(4, n - int(4 * k));
        if (channels <= 0)
            break;
        const Texture2D* texture = m_AlphaTextures[k];
        // Cleared for each texture, so a null one yields zeros rather than the weights of the
        // texture before it.
        std::fill(region.begin(), region.end(), ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
        if (texture == nullptr)
            ErrorStringObject(FormatString("splatdatabase alphamap %d is null", int(k)), OwnerID());
        else
            texture->GetPixels(x, y, width, height, static_cast<int>(region.size()), region.data(), 0, 0);
        for (size_t p = 0; p < region.size(); ++p)
        {
            const float values[4] = {region[p].r, region[p].g, region[p].b, region[p].a};
            for (int c = 0; c < channels; ++c)
                out[p * size_t(n) + 4 * k + size_t(c)] = values[c];
        }
    }
}

// Takes the layout GetAlphamaps produces and stores the weights as given, without normalising them
// to a sum of 1.
void SplatDatabase::SetAlphamaps(int x, int y, int width, int height, const float* in)
{
    const int n = GetLayerCount();
    if (width > 0 && height > 0)
    {
        std::vector<ColorRGBAf> region(size_t(width) * size_t(height));
        for (size_t k = 0; k < m_AlphaTextures.size(); ++k)
        {
            const int channels = std::min(4, n - int(4 * k));
            if (channels <= 0)
                break;
            for (size_t p = 0; p < region.size(); ++p)
            {
                // Channels past the last layer are written as 0, not preserved.
                float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
                for (int c = 0; c < channels; ++c)
                    values[c] = in[p * size_t(n) + 4 * k + size_t(c)];
                region[p] = ColorRGBAf(values[0], values[1], values[2], values[3]);
            }
            Texture2D* texture = m_AlphaTextures[k];
            if (texture == nullptr)
            {
                ErrorStringObject(FormatString("splatdatabase alphamap %d is null", int(k)), OwnerID());
                continue;
            }
            texture->SetPixels(x, y, width, height, static_cast<int>(region.size()), region.data(), 0, 0);
            texture->ApplyAndRebuildMips();
        }
    }
    // Only marked, so several edits in a row cost one rebuild. An empty rectangle marks it too.
    m_BaseMapDirty = true;
}

// Discards all painted weights: each texture is resized and refilled with its fresh colour, which
// leaves layer 0 at full weight.
void SplatDatabase::SetAlphamapResolution(int resolution)
{
    m_AlphamapResolution = std::clamp(resolution, kMinSplatResolution, kMaxSplatResolution);
    for (size_t k = 0; k < m_AlphaTextures.size(); ++k)
    {
        Texture2D* texture = m_AlphaTextures[k];
        if (texture == nullptr)
            continue;
        texture->Resize(m_AlphamapResolution, m_AlphamapResolution, TextureFormat::ARGB32, true);
        FillAlphaTexture(*texture, FreshAlphaColour(k));
    }
    RecalculateBasemap(true);
}

void SplatDatabase::SetBaseMapResolution(int resolution)
{
    m_BaseMapResolution = std::clamp(resolution, kMinSplatResolution, kMaxSplatResolution);
    // The rebuild notices that the base map's size differs and resizes it.
    RecalculateBasemap(true);
}

// Fits the number of alpha textures to the new layers before rebuilding. Going from 5 layers to 4
// destroys the second texture and its weights; going back adds a zeroed one. Weights belong to the
// layer index, so reordering the prototypes does not move them along.
void SplatDatabase::SetSplatPrototypes(const std::vector<SplatPrototype>& splats)
{
    const size_t needed = AlphaMapsFor(splats.size());
    AppendAlphaTexturesUpTo(needed);
    while (m_AlphaTextures.size() > needed)
    {
        if (Texture2D* surplus = m_AlphaTextures.back())
            DestroyObjectAndFree(surplus);
        m_AlphaTextures.pop_back();
    }
    // Must precede the rebuild, which reads its textures and tiling from m_Splats.
    m_Splats = splats;
    RecalculateBasemap(true);
}
