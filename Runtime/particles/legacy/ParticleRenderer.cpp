/*
 * Keeps the renderer's visibility switch, bounds and texture tiles in step with the
 * ParticleEmitter beside it and with its own settings. UpdateRenderer reads the particle count and
 * marks the scene entry dirty; UpdateTransformInfo turns the emitter's shared bounds into a local
 * and a world box. RebuildUVTiles derives m_UVRects from the tile counts, and
 * ParticleRenderer::Render reads that list, taking an empty one as the whole texture. The list is
 * not serialized, so code that changes xTile or yTile has to call RebuildUVTiles afterwards.
 */
#include "Runtime/particles/legacy/ParticleRenderer.h"

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/particles/legacy/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS(ParticleRenderer)
IMPLEMENT_OBJECT_SERIALIZE(ParticleRenderer)

namespace
{
// A squared speed, so the cut-off is about 0.0032. The quad builder tests against the same value;
// change both together, or the box and the drawn tails disagree.
constexpr float kLegacyMinStretchSpeedSqr = 0.00001f;
/// Half a unit square's diagonal: how far a particle of size 1 reaches.
constexpr float kLegacySizeReach = 0.70710677f;
/// 1024 by 1024 tiles: past that a tile is smaller than four texels of the
/// largest texture, so no sheet has them, and the list would cost a
/// gigabyte and seconds to build.
constexpr long long kMaxUVRects = 1 << 20;
} // namespace

ParticleRenderer::ParticleRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererParticle, label, mode), m_RenderMode(kLegacyRenderBillboard), m_LengthScale(2.0f),
      m_VelocityScale(0.0f), m_MaxParticleSize(0.25f), m_CameraVelocityScale(0.0f), m_UVRects(kMemParticles)
{
    // Invisible until a refresh finds particles.
    SetRenderable(false);
}

void ParticleRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeAfterLoad(mode);
    // Only the tile counts are loaded, so the rectangles are derived once those are in place;
    // rectangles set by a script do not survive this call.
    RebuildUVTiles();
}

void ParticleRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    // Written as a comparison so that NaN, for which it is false, also becomes 0.
    m_MaxParticleSize = m_MaxParticleSize > 0.0f ? m_MaxParticleSize : 0.0f;
    m_UVAnimation.xTile = std::max(1, m_UVAnimation.xTile);
    m_UVAnimation.yTile = std::max(1, m_UVAnimation.yTile);
    m_UVAnimation.cycles = m_UVAnimation.cycles > 0.0f ? m_UVAnimation.cycles : 0.0f;
}

void ParticleRenderer::ResetToDefaults()
{
    Renderer::ResetToDefaults();
    m_RenderMode = kLegacyRenderBillboard;
    m_LengthScale = 2.0f;
    m_VelocityScale = 0.0f;
    m_MaxParticleSize = 0.25f;
    m_CameraVelocityScale = 0.0f;
    m_UVAnimation = LegacyUVAnimation();
}

// Looked up on each call instead of being cached, so the renderer holds no pointer that could
// outlive the emitter. Callers must handle null.
ParticleEmitter* ParticleRenderer::GetEmitter() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleEmitter>() : nullptr;
}

void ParticleRenderer::UpdateRenderer()
{
    if (ParticleEmitter* emitter = GetEmitter())
    {
        // In the scene exactly in the frames whose emitter holds particles.
        const bool hasParticles = emitter->GetParticleCount() > 0;
        if (hasParticles != IsRenderable())
            SetRenderable(hasParticles);
        if (hasParticles)
            SetDirtyInScene();
    }
    else
        SetInUpdateList(false);
    Renderer::UpdateRenderer();
}

void ParticleRenderer::UpdateLocalAABB()
{
    UpdateTransformInfo();
}

void ParticleRenderer::UpdateTransformInfo()
{
    RendererTransformInfo& info = GetWritableTransformInfo();
    Transform& transform = GetTransformForRendering();
    info.transformType = transform.GetLocalToWorldMatrixAndType(info.worldMatrix);
    info.invScale = 1.0f;
    const ParticleEmitter* emitter = GetEmitter();
    const AABB zero(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    if (emitter == nullptr)
    {
        info.localAABB = info.worldAABB = zero;
        return;
    }
    const EmitterSharedState& state = emitter->GetSharedState();
    Vector3f minimum = state.boundsMin;
    Vector3f maximum = state.boundsMax;
    if (m_RenderMode == kLegacyRenderStretchedByMotion)
    {
        // The tails of the stretched quads.
        for (const LegacyParticle& particle : emitter->GetParticles())
        {
            const float speedSqr = SqrMagnitude(particle.velocity);
            if (!(speedSqr > kLegacyMinStretchSpeedSqr))
                continue;
            // The speed cancels out of the length term: with velocity scale 0, length scale 2,
            // size 0.5 and speed 2 the factor is 0.5, and the tail lies 2 × 0.5 = 1 unit behind
            // the particle, which is length scale times size.
            const Vector3f tail =
                particle.position -
                particle.velocity * (m_VelocityScale + m_LengthScale * particle.size / std::sqrt(speedSqr));
            minimum = Min(minimum, tail);
            maximum = Max(maximum, tail);
        }
    }
    // An emitter whose box was never grown has no bounds to pad.
    if (!(minimum.x <= maximum.x && minimum.y <= maximum.y && minimum.z <= maximum.z))
    {
        info.localAABB = info.worldAABB = zero;
        return;
    }
    // Half the diagonal covers a square turned to any angle: a largest size of 2 pads each side by
    // about 1.41.
    const float pad = emitter->GetSharedState().maxParticleSize * kLegacySizeReach;
    minimum -= Vector3f(pad, pad, pad);
    maximum += Vector3f(pad, pad, pad);
    const AABB box((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    // The emitter's box is in the space it simulates in; the other box follows from position and
    // rotation alone, as the draw also leaves scale out.
    if (state.useWorldSpace == 0)
    {
        info.localAABB = box;
        TransformAABBByRotation(box, position, rotation, info.worldAABB);
    }
    else
    {
        info.worldAABB = box;
        InverseTransformAABBByRotation(box, position, rotation, info.localAABB);
    }
}

void ParticleRenderer::RebuildUVTiles()
{
    m_UVAnimation.xTile = std::max(1, m_UVAnimation.xTile);
    m_UVAnimation.yTile = std::max(1, m_UVAnimation.yTile);
    // Widened before multiplying, since 65536 by 65536 tiles would overflow an int before the
    // limit below could reject them.
    const long long count = static_cast<long long>(m_UVAnimation.xTile) * m_UVAnimation.yTile;
    m_UVRects.clear();
    if (count <= 1)
        return;
    if (count > kMaxUVRects)
    {
        WarningStringObject(FormatString("The particle renderer's UV animation of %d by %d tiles has more than %lld "
                                         "tiles; it is drawn without tiles.",
                                         m_UVAnimation.xTile, m_UVAnimation.yTile, kMaxUVRects),
                            GetInstanceID());
        return;
    }
    m_UVRects.resize_uninitialized(static_cast<size_t>(count));
    const float width = 1.0f / static_cast<float>(m_UVAnimation.xTile);
    const float height = 1.0f / static_cast<float>(m_UVAnimation.yTile);
    for (long long i = 0; i < count; ++i)
    {
        const int column = static_cast<int>(i % m_UVAnimation.xTile);
        const int row = static_cast<int>(i / m_UVAnimation.xTile);
        // Rows count down from the top edge at 1. With 4 by 2 tiles, i = 5 is column 1, row 1,
        // giving x 0.25, y 1 - 0.5 - 0.5 = 0, width 0.25 and height 0.5.
        m_UVRects[static_cast<size_t>(i)] =
            Rectf(static_cast<float>(column) * width, 1.0f - height - static_cast<float>(row) * height, width, height);
    }
}

void ParticleRenderer::SetXTile(int tiles)
{
    tiles = tiles > 0 ? tiles : 1;
    // An unchanged count returns early and so leaves rectangles set by SetUVRects in place.
    if (tiles == m_UVAnimation.xTile)
        return;
    m_UVAnimation.xTile = tiles;
    RebuildUVTiles();
}

void ParticleRenderer::SetYTile(int tiles)
{
    tiles = tiles > 0 ? tiles : 1;
    if (tiles == m_UVAnimation.yTile)
        return;
    m_UVAnimation.yTile = tiles;
    RebuildUVTiles();
}

void ParticleRenderer::SetCycles(float cycles)
{
    cycles = std::max(0.0f, cycles);
    if (cycles != m_UVAnimation.cycles)
        m_UVAnimation.cycles = cycles;
}

void ParticleRenderer::SetUVRects(const Rectf* rects, int count)
{
    // Cleared before the checks, so a rejected call falls back to the whole texture instead of
    // keeping the old rectangles.
    m_UVRects.clear();
    if (count <= 0 || count > kMaxUVRects || rects == nullptr)
        return;
    m_UVRects.assign(rects, rects + count);
}
