/*
 * Turns a sprite reference and a colour into vertices in the device's dynamic buffer, by two
 * paths. Render draws one renderer through a chunk of that buffer, while DrawBatchRun resolves a
 * run's sprites, cuts the run into groups that 16-bit indices can reach and hands each to
 * DrawSpriteGroup. Both paths take sprites through DrawableSprite, which filters out those with
 * nothing to draw, and colours through SpriteColorForColorSpace. The texture goes another way:
 * loading or SetSprite writes it into the property block, which the draws only read. The property
 * IDs and the default material are shared by all renderers and reset in CleanupClass.
 */
#include "Runtime/renderers/sprite/SpriteRenderer.h"
#include "Runtime/renderers/sprite/SpriteRendererAnimationBinding.h"

#include "Runtime/core/math/ColorSpaceConversion.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/buffers/ChunkVertexTransform.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/objects/model/TransformType.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/camera/batching/BatchEntry.h"
#include "Runtime/shaders/asset/ShaderServices.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/textures/base/TextureServices.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <emmintrin.h>
#include <vector>

IMPLEMENT_CLASS_WITH_CALLBACKS(SpriteRenderer, &SpriteRenderer::InitializeClass, &SpriteRenderer::InitializeGraphics,
                               &SpriteRenderer::CleanupClass)
IMPLEMENT_OBJECT_SERIALIZE(SpriteRenderer)

namespace
{
// A batch holds as many vertices as its 16-bit indices reach: 16,383 quads.
constexpr UInt32 kSpriteBatchVertexLimit = 65535;
constexpr const char kDefaultSpriteMaterialName[] = "Sprites-Default.mat";

// Kept as a reference, not a pointer: the material can go away while this still holds its ID, so
// GetDefaultSpriteMaterial checks it before reuse.
PPtr<Material> g_DefaultSpriteMaterial;
// -1 means not looked up yet. Both IDs are set together and reset together, so testing this one is
// enough.
int g_MainTexID = -1;
int g_MainTexTexelSizeID = -1;

void FindPropertyIDs()
{
    if (g_MainTexID == -1)
    {
        g_MainTexID = Tintora::GetPropertyID("_MainTex");
        g_MainTexTexelSizeID = Tintora::GetPropertyID("_MainTex_TexelSize");
    }
}

// Null when the reference does not resolve or the sprite has no indices, so callers need one test
// only. Stale UVs are rebuilt here, before a caller reads the vertices; that writes to the sprite
// itself, which other renderers may share.
Sprite* DrawableSprite(const SpriteRenderer& renderer)
{
    Sprite* sprite = renderer.GetSprite().Resolve();
    if (sprite == nullptr || sprite->GetRenderData().indices.empty())
        return nullptr;
    SpriteRenderData& rd = sprite->GetRenderData();
    if (rd.uvsDirty)
        rd.UpdateUVs();
    return sprite;
}

// The cast is unchecked: each entry must hold a SpriteRenderer.
SpriteRenderer& SpriteRendererOf(const BatchEntry& entry)
{
    return static_cast<SpriteRenderer&>(*entry.renderer);
}

/// sprites: each entry's, resolved by the caller (null: skipped).
void DrawSpriteGroup(const BatchEntry* entries, Sprite* const* sprites, size_t count, UInt32 indexTotal,
                     UInt32 vertexTotal, const ChannelAssigns& channels)
{
    GfxDevice& device = GetGfxDevice();
    if (count > 0)
    {
        // The first entry's properties serve the whole group and the others' are not read, so the
        // entries passed in must agree on texture and other properties.
        if (const RendererPropertyBlock* properties = SpriteRendererOf(entries[0]).GetCustomProperties())
            device.SetMaterialProperties(properties->GetDeviceData());
    }
    // The OpenGL ES devices copy the arrays at once: there is nothing to wait for.
    const int token = 0;
    const UInt32 mask = GetSpriteVertexChannels(channels.GetSourceMap());
    // Space is asked for once, for the whole group, so the totals must cover each sprite appended
    // below. If the device refuses, the group is not drawn.
    if (!device.BeginDynamicBatching(channels, mask, vertexTotal, indexTotal, kPrimitiveTriangles))
        return;
    const bool linear = IsLinearColorSpace();
    for (size_t i = 0; i < count; ++i)
    {
        SpriteRenderer& renderer = SpriteRendererOf(entries[i]);
        Sprite* sprite = sprites[i];
        if (sprite == nullptr)
            continue;
        sprite->SetDeviceToken(token);
        const SpriteRenderData& rd = sprite->GetRenderData();
        // Matrix and colour go in per sprite, which lets sprites of different placement and tint
        // share one draw.
        device.DynamicBatchSprite(entries[i].matrix, rd.vertices.data(), static_cast<uint32_t>(rd.vertices.size()),
                                  rd.indices.data(), static_cast<uint32_t>(rd.indices.size()),
                                  SpriteColorForColorSpace(renderer.GetColor(), linear));
    }
    // The same value UpdateTransformInfo stores for a single sprite.
    device.SetInverseScale(1.0f);
    device.EndDynamicBatching(0);
}
} // namespace

ColorRGBA32 SpriteColorForColorSpace(const ColorRGBAf& color, bool linear)
{
    // Every batched sprite comes through here: the four channels at once. Max
    // before min, as a clamp; a NaN channel becomes 0, as the scalar cast made it.
    __m128 channels = linear ? _mm_setr_ps(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g),
                                           GammaToLinearSpace(color.b), color.a)
                             : _mm_setr_ps(color.r, color.g, color.b, color.a);
    // The operand order matters: _mm_max_ps returns its second operand when either is NaN, so zero
    // has to come second.
    channels = _mm_min_ps(_mm_max_ps(channels, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    // The added half turns truncation into rounding: 0.5 becomes 127.5 + 0.5 = 128, and 1.0
    // becomes 255.5, cut to 255.
    const __m128i bytes = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(channels, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
    // Narrows 32 bits to 16 and then to 8. Red ends up in the lowest byte, which is the first in
    // memory on x86, followed by green, blue and alpha.
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(bytes, bytes), _mm_setzero_si128());
    const UInt32 word = static_cast<UInt32>(_mm_cvtsi128_si32(packed));
    ColorRGBA32 result;
    std::memcpy(&result, &word, sizeof(result));
    return result;
}

void SetSpriteTextureProperties(RendererPropertyBlock& block, Texture2D* texture)
{
    FindPropertyIDs();
    // Without a texture both properties are overwritten with empty values, so the block does not
    // keep those of an earlier texture.
    if (texture == nullptr)
    {
        const float none[4] = {0, 0, 0, 0};
        block.SetTexture(g_MainTexID, kTextureDimension2D, TextureID());
        block.SetVector(g_MainTexTexelSizeID, none);
        return;
    }
    const float texelSize[4] = {texture->GetTexelSizeX(), texture->GetTexelSizeY(),
                                static_cast<float>(texture->GetDataWidth()),
                                static_cast<float>(texture->GetDataHeight())};
    block.SetTexture(g_MainTexID, kTextureDimension2D, texture->GetTextureID());
    block.SetVector(g_MainTexTexelSizeID, texelSize);
}

PPtr<Material> GetDefaultSpriteMaterial()
{
    // The cached reference counts only while its ID still leads to an object; otherwise the lookup
    // is repeated.
    if (!g_DefaultSpriteMaterial.IsNull() && DerefInstanceID(g_DefaultSpriteMaterial.GetInstanceID()) != nullptr)
        return g_DefaultSpriteMaterial;
    const ShaderServices& services = GetShaderServices();
    Object* found = services.findBuiltinResource != nullptr
                        ? services.findBuiltinResource(ClassID(Material), kDefaultSpriteMaterialName)
                        : nullptr;
    // Cleared before the result is examined, so a failed lookup returns null and the next call
    // tries again.
    g_DefaultSpriteMaterial = PPtr<Material>();
    // A resource of that name but of another class is not accepted as a material.
    if (found != nullptr && found->IsDerivedFromClassID(ClassID(Material)))
        g_DefaultSpriteMaterial.SetInstanceID(found->GetInstanceID());
    return g_DefaultSpriteMaterial;
}

SpriteRenderer::SpriteRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererSprite, label, mode)
{
    m_CastShadows = false;
    m_ReceiveShadows = false;
}

void SpriteRenderer::InitializeClass()
{
    FindPropertyIDs();
    RegisterSpriteRendererAnimationBinding();
}

// Called only to fill the cache. Finding nothing is no error here, as ResetToDefaults looks again.
void SpriteRenderer::InitializeGraphics()
{
    GetDefaultSpriteMaterial();
}

void SpriteRenderer::CleanupClass()
{
    g_DefaultSpriteMaterial = PPtr<Material>();
    // Back to -1, so that FindPropertyIDs asks for the IDs again if the class is initialised once
    // more.
    g_MainTexID = g_MainTexTexelSizeID = -1;
    ReleaseSpriteRendererAnimationBinding();
}

void SpriteRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeAfterLoad(mode);
    SetDirtyInScene();
    // SetSprite is not involved when m_Sprite is filled by loading, so the texture properties have
    // to be written here.
    UpdateSpriteProperties();
}

void SpriteRenderer::ResetToDefaults()
{
    // The slot has to exist before a material can be put into it.
    SetMaterialCount(1);
    SetMaterial(GetDefaultSpriteMaterial(), 0);
}

void SpriteRenderer::SetSprite(PPtr<Sprite> sprite)
{
    // Compares references, not contents: after a change inside the same sprite,
    // UpdateSpriteProperties has to be called directly.
    if (sprite == m_Sprite)
        return;
    m_Sprite = sprite;
    SetDirtyInScene();
    UpdateSpriteProperties();
}

void SpriteRenderer::UpdateSpriteProperties()
{
    Sprite* sprite = m_Sprite.Resolve();
    // An unresolved sprite leaves the block as it was. A sprite whose texture does not resolve
    // goes on and gets the empty texture instead.
    if (sprite == nullptr)
        return;
    SetSpriteTextureProperties(GetOrCreatePropertyBlock(), sprite->GetRenderData().texture.Resolve());
    // Has to follow the write above, so that the hash matches the new contents.
    UpdatePropertyBlockHash();
}

void SpriteRenderer::UpdateTransformInfo()
{
    Transform& transform = GetTransformForRendering();
    RendererTransformInfo& info = GetWritableTransformInfo();
    if (IsTransformDirty())
    {
        // Sprites are drawn as given, scale and all: the device normalises.
        const int type = transform.GetLocalToWorldMatrixAndType(info.worldMatrix);
        // Both scale flags are cleared and the non-uniform one is set whatever the matrix holds,
        // so even an unscaled sprite reports it. The other type bits are kept.
        info.transformType = (type & ~(UniformScale | NonUniformScale)) | NonUniformScale;
        info.invScale = 1.0f;
    }
    if (IsBoundsDirty())
        UpdateLocalAABB();
    // Recomputed on each call, after the matrix and the local box, since a change in either one
    // moves the world box.
    TransformAABBCorners(info.localAABB, info.worldMatrix, info.worldAABB);
}

void SpriteRenderer::UpdateLocalAABB()
{
    Sprite* sprite = m_Sprite.Resolve();
    // Without a sprite the box shrinks to a point at the local origin.
    GetWritableTransformInfo().localAABB =
        sprite != nullptr ? sprite->GetBounds() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void SpriteRenderer::Render(int, const ChannelAssigns& channels)
{
    Sprite* sprite = DrawableSprite(*this);
    if (sprite == nullptr)
        return;
    const SpriteRenderData& rd = sprite->GetRenderData();
    const UInt32 mask = GetSpriteVertexChannels(channels.GetSourceMap());
    const uint32_t vertexCount = static_cast<uint32_t>(rd.vertices.size());
    const uint32_t indexCount = static_cast<uint32_t>(rd.indices.size());
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // Without a chunk this sprite is left out of the frame; nothing has been set on the device
    // yet.
    if (!vbo.GetChunk(mask, vertexCount, indexCount, kDrawIndexedTriangles, &vertices, &indices))
        return;
    // The identity keeps the vertices in the sprite's own space, unlike the batch path, which
    // passes each entry's matrix along. The colour is still baked in here.
    TransformVerticesAndOffsetIndices(rd.vertices.data(), vertices, mask, Matrix4x4f::identity, vertexCount,
                                      SpriteColorForColorSpace(m_Color, IsLinearColorSpace()), rd.indices.data(),
                                      indexCount, 0, static_cast<uint16_t*>(indices));
    // Writing must be finished before the chunk is released, and the chunk released before it is
    // drawn.
    vbo.ReleaseChunk(vertexCount, indexCount);
    if (const RendererPropertyBlock* properties = GetCustomProperties())
        device.SetMaterialProperties(properties->GetDeviceData());
    vbo.DrawChunk(channels);
}

void SpriteRenderer::DrawBatchRun(const BatchEntry* entries, size_t count, const ChannelAssigns& channels)
{
    // Each sprite is looked up once a run, and renderers in a row mostly
    // share one: no object is destroyed while a run draws, so the last
    // lookup holds for the same ID. The scratch keeps its capacity from
    // frame to frame.
    thread_local std::vector<Sprite*> resolved;
    resolved.resize(count);
    int lastID = 0;
    Sprite* last = nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        const SpriteRenderer& renderer = SpriteRendererOf(entries[i]);
        const int id = renderer.GetSprite().GetInstanceID();
        // Sprite IDs 7, 7, 9, 7 cost three lookups: only the directly preceding one is remembered.
        if (id == 0 || id != lastID)
        {
            last = DrawableSprite(renderer);
            lastID = id;
        }
        resolved[i] = last;
    }
    Sprite* const* sprites = resolved.data();
    // The open group is the range from groupStart up to at, and the totals describe its drawable
    // sprites. Null sprites may lie inside it: they add nothing to the totals and DrawSpriteGroup
    // steps over them.
    size_t groupStart = 0;
    UInt32 indexTotal = 0;
    UInt32 vertexTotal = 0;
    size_t at = 0;
    while (at < count)
    {
        Sprite* sprite = sprites[at];
        if (sprite == nullptr)
        {
            ++at;
            continue;
        }
        const UInt32 indices = static_cast<UInt32>(sprite->GetRenderData().indices.size());
        const UInt32 vertices = static_cast<UInt32>(sprite->GetRenderData().vertices.size());
        // With 16,383 quads collected the total is 65,532; one more quad would make 65,536, so the
        // group is drawn first.
        if (vertexTotal + vertices <= kSpriteBatchVertexLimit)
        {
            indexTotal += indices;
            vertexTotal += vertices;
            ++at;
            continue;
        }
        if (vertexTotal > 0)
        {
            DrawSpriteGroup(entries + groupStart, sprites + groupStart, at - groupStart, indexTotal, vertexTotal,
                            channels);
            // The current sprite opens the next group. It is not stepped over: the loop looks at
            // it again with empty totals.
            groupStart = at;
            indexTotal = vertexTotal = 0;
            continue;
        }
        // One sprite above the limit goes alone.
        DrawSpriteGroup(entries + at, sprites + at, 1, indices, vertices, channels);
        ++at;
        // No vertices were pending at this point, so moving the start past the large sprite drops
        // nothing that still had to be drawn.
        groupStart = at;
    }
    // The loop draws a group only when the next sprite does not fit, so the last one is still open
    // here.
    if (vertexTotal > 0)
        DrawSpriteGroup(entries + groupStart, sprites + groupStart, count - groupStart, indexTotal, vertexTotal,
                        channels);
}
