// Drawing a particle renderer: its particles (and those of the descendant
// systems it draws) gathered, sorted when asked, their colours, sizes and
// sheet positions evaluated, then turned into vertices. Quads are built in
// view space and drawn with an identity view; up to 5,333 particles of
// several renderers share one chunk and one draw.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/particles/render/DrawnSystems.h"
#include "Runtime/particles/render/ParticleGeometry.h"
#include "Runtime/particles/render/ParticleSort.h"
#include "Runtime/renderers/base/RendererPropertyBlock.h"

#include <algorithm>

namespace
{
constexpr size_t kMaxPerDraw = ParticleSystemRenderer::kMaxParticlesPerDraw;
// A 16-bit index reaches vertices 0 to 65,535, so a batch of exactly 65,536 vertices still fits.
constexpr UInt32 kMaxMeshBatchVertices = 65536;
constexpr UInt32 kMaxMeshBatchIndices = 32000;
constexpr UInt32 kNormalBit = 1u << kShaderChannelNormal;
constexpr UInt32 kTangentBit = 1u << kShaderChannelTangent;

// Returns false and leaves info untouched when there is no current camera; RenderParticles then
// draws nothing.
bool GetCameraInfo(ParticleCameraInfo& info)
{
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (camera == nullptr)
        return false;
    info.nearPlaneWorldWidth = camera->GetNearPlaneWorldWidth();
    info.nearClip = camera->GetNear();
    info.orthographic = camera->GetOrthographic();
    info.velocity = camera->GetVelocity();
    return true;
}

// Position and rotation only: the transform's scale is not part of this matrix. A system without a
// game object or transform gets the identity, so its particles are taken as they are.
Matrix4x4f SystemWorldMatrix(const ParticleSystem& system)
{
    Matrix4x4f matrix = Matrix4x4f::identity;
    const GameObject* gameObject = system.GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? const_cast<GameObject*>(gameObject)->GetTransformPtr() : nullptr;
    if (transform != nullptr)
    {
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        matrix.SetTR(position, rotation);
    }
    return matrix;
}

// A range test, so it relies on the four quad modes being numbered in a row from billboard to
// vertical. Mesh mode and unknown values fall outside it.
bool IsQuadMode(int mode)
{
    return mode >= kParticleRenderBillboard && mode <= kParticleRenderVertical;
}

/// The particles one draw reads, with their colours, sizes and sheet positions.
struct DrawParticles
{
    explicit DrawParticles() : combined(kMemTempAlloc), colors(kMemTempAlloc), sizes(kMemTempAlloc), sheet(kMemTempAlloc) {}

    // Filled only when several systems are gathered; a system drawn alone is read from its own
    // container.
    ParticleSystemParticles combined;
    dynamic_array<ColorRGBA32> colors;
    dynamic_array<float> sizes;
    // Empty means no sheet animation: RenderParticles then passes a null sheet and hasSheet false.
    dynamic_array<float> sheet;
    // Points at the system's own container or at combined above. In the second case a copy of this
    // struct would still point into the one it was copied from.
    const ParticleSystemParticles* particles = nullptr;
    // Takes particle positions to world space. It stays the identity for gathered particles, which
    // are moved there while they are copied.
    Matrix4x4f matrix = Matrix4x4f::identity;
    int tilesX = 1;
    int tilesY = 1;
};

/// The drawn systems' particles in one world-space container, their drawing
/// values at the same places.
void GatherParticles(const ParticleSystemRenderer& renderer, DrawParticles& draw, size_t total)
{
    // The axis flag is set before the copies because each copy, and the turning of the axes after
    // it, reads it from combined.
    ParticleSystemParticles& combined = draw.combined;
    if (renderer.GetRenderMode() == kParticleRenderMesh)
        combined.SetUsesAxisOfRotation();
    combined.array_resize(total);
    size_t offset = 0;
    VisitDrawnSystems(renderer, [&](ParticleSystem& system, bool) {
        const ParticleSystemParticles& own = system.GetParticles();
        // offset never passes total, so the unsigned subtraction cannot wrap; once the arrays are
        // full, count is 0 and further systems are skipped.
        const size_t count = std::min(own.array_size(), total - offset);
        if (count == 0)
            return;
        combined.CopyFromArrayAt(own, offset, combined.usesAxisOfRotation, false);
        if (system.GetReadOnlyState().moveWithTransform)
        {
            // Only systems that move with their transform hold local positions; the others are
            // copied as they stand. Positions take the whole matrix, while velocities and axes are
            // directions and must not pick up its translation.
            const Matrix4x4f world = SystemWorldMatrix(system);
            for (size_t i = offset; i < offset + count; ++i)
            {
                combined.position[i] = world.MultiplyPoint3(combined.position[i]);
                combined.velocity[i] = world.MultiplyVector3(combined.velocity[i]);
                combined.animatedVelocity[i] = world.MultiplyVector3(combined.animatedVelocity[i]);
                if (combined.usesAxisOfRotation)
                    combined.axisOfRotation[i] = world.MultiplyVector3(combined.axisOfRotation[i]);
            }
        }
        // The values are evaluated from the system's own particles but written at offset, so entry
        // i of colors and sizes belongs to entry i of combined. No sheet positions are asked for:
        // gathered particles are drawn without a sheet.
        system.UpdateModulesNonIncremental(own, draw.colors.data() + offset, draw.sizes.data() + offset, nullptr, 0,
                                           count);
        offset += count;
    });
}

/// Fills draw for the renderer: the system alone, or gathered with its descendants.
void PrepareDrawParticles(ParticleSystemRenderer& renderer, ParticleSystem& system, size_t total,
                          const Matrix4x4f& view, DrawParticles& draw)
{
    // Mesh particles are turned about an axis, so the systems must carry one before their
    // particles are read or copied below.
    if (renderer.GetRenderMode() == kParticleRenderMesh)
        renderer.SetUsesAxisOfRotationRec();
    // The contents start undefined; the module updates below must write each entry before the sort
    // or the vertex writers read it.
    draw.colors.resize_uninitialized(total);
    draw.sizes.resize_uninitialized(total);
    // Equal counts mean that the descendants add no particles, so the system's container can be
    // used directly, without the copy.
    const bool alone = total == system.GetParticles().array_size();
    const int sortMode = renderer.GetSortMode();
    if (alone)
    {
        ParticleSystemParticles& particles = system.GetParticles();
        if (system.GetReadOnlyState().moveWithTransform)
            draw.matrix = SystemWorldMatrix(system);
        float* sheet = nullptr;
        if (system.GetUVModule().GetEnabled())
        {
            draw.sheet.resize_uninitialized(total);
            sheet = draw.sheet.data();
            system.GetNumTiles(draw.tilesX, draw.tilesY);
        }
        // Sorts the system's own container in place, so the new order outlasts this draw. The
        // arrays are null because colours, sizes and sheet positions are evaluated only
        // afterwards, already in sorted order. The matrix includes draw.matrix since these
        // positions may still be local.
        if (sortMode != kParticleSortNone)
            SortParticles(view * draw.matrix, particles, sortMode, nullptr, nullptr, nullptr);
        system.UpdateModulesNonIncremental(particles, draw.colors.data(), draw.sizes.data(), sheet, 0, total);
        draw.particles = &particles;
        return;
    }
    GatherParticles(renderer, draw, total);
    // Here the values were evaluated while gathering, so colours and sizes must be reordered along
    // with the particles. The view alone is enough, as combined is in world space.
    if (sortMode != kParticleSortNone)
        SortParticles(view, draw.combined, sortMode, draw.colors.data(), draw.sizes.data(), nullptr);
    draw.particles = &draw.combined;
}

ParticleRendererSettings SettingsOf(const ParticleSystemRenderer& renderer)
{
    ParticleRendererSettings settings;
    settings.renderMode = renderer.GetRenderMode();
    settings.cameraVelocityScale = renderer.GetCameraVelocityScale();
    settings.velocityScale = renderer.GetVelocityScale();
    settings.lengthScale = renderer.GetLengthScale();
    settings.maxParticleSize = renderer.GetMaxParticleSize();
    settings.normalDirection = renderer.GetNormalDirection();
    return settings;
}

// The chunk must be filled and released first. The view is put back afterwards because the next
// renderer reads it from the device to build its own vertices; the world matrix is left as the
// identity.
void DrawQuadChunk(GfxDevice& device, DynamicVBO& vbo, const Matrix4x4f& view, const ChannelAssigns& channels)
{
    // The vertices are in view space already.
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);
    vbo.DrawChunk(channels);
    device.SetViewMatrix(view);
}

void RenderMeshParticles(const ParticleSystemRenderer& renderer, const DrawParticles& draw, const Matrix4x4f& view,
                         const ChannelAssigns& channels)
{
    MeshParticleSource sources[ParticleSystemRenderer::kMaxMeshes];
    int sourceCount = 0;
    // Stops at the first slot without indices, mesh or readable vertices, so sources stays packed
    // from 0. Slots after such a gap are not used, even when they hold a mesh.
    for (int slot = 0; slot < ParticleSystemRenderer::kMaxMeshes; ++slot)
    {
        const dynamic_array<UInt16>& indices = renderer.GetCachedMeshIndices(slot);
        const Mesh* mesh = renderer.GetCachedMesh(slot);
        if (indices.empty() || mesh == nullptr ||
            !MakeMeshParticleSource(*mesh, indices.data(), static_cast<UInt32>(indices.size()), sources[sourceCount]))
            break;
        ++sourceCount;
    }
    if (sourceCount == 0)
        return;
    const UInt32 wanted = channels.GetSourceMap();
    const bool tangents = (wanted & kTangentBit) != 0;
    // Tangents bring normals with them: a shader that asks for tangents alone still gets both, in
    // the mask as well as in the stride.
    const bool normals = tangents || (wanted & kNormalBit) != 0;
    const UInt32 mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0) |
                        (normals ? kNormalBit : 0u) | (tangents ? kTangentBit : 0u);
    // Must be worked out from the same two flags that WriteMeshParticle gets, or out would drift
    // from where the vertices really end.
    const size_t stride = static_cast<size_t>(MeshParticleVertexSize(normals, tangents));

    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const ParticleSystemParticles& particles = *draw.particles;
    const size_t count = particles.array_size();
    size_t start = 0;
    while (start < count)
    {
        // 16-bit indices: a batch closes before the particle that would pass the limits.
        UInt32 vertexTotal = 0;
        UInt32 indexTotal = 0;
        size_t end = start;
        // Counts how many particles fit. With a mesh of 1,000 vertices and 3,000 indices, ten
        // particles make 30,000 indices; the eleventh would make 33,000, so the batch ends at ten.
        for (; end < count; ++end)
        {
            const MeshParticleSource& source = sources[ChooseParticleMesh(particles.randomSeed[end], sourceCount)];
            const UInt32 vertices = vertexTotal + source.vertexCount;
            const UInt32 indices = indexTotal + source.indexCount;
            // The first particle is taken whatever its size; otherwise a mesh above a limit would
            // leave end at start and the outer loop would never advance. Such a mesh is alone in
            // its batch with base 0, so its indices are copied unchanged.
            if (end > start && (vertices > kMaxMeshBatchVertices || indices > kMaxMeshBatchIndices))
                break;
            vertexTotal = vertices;
            indexTotal = indices;
        }
        void* vertexMemory = nullptr;
        void* indexMemory = nullptr;
        if (!vbo.GetChunk(mask, vertexTotal, indexTotal, kDrawIndexedTriangles, &vertexMemory, &indexMemory))
            return;
        UInt8* out = static_cast<UInt8*>(vertexMemory);
        UInt16* outIndices = static_cast<UInt16*>(indexMemory);
        UInt32 base = 0;
        for (size_t i = start; i < end; ++i)
        {
            // The choice depends only on the seed and sourceCount, so this picks the same mesh as
            // the counting loop, and the chunk has the size that is written.
            const MeshParticleSource& source = sources[ChooseParticleMesh(particles.randomSeed[i], sourceCount)];
            Matrix4x4f tr, trs;
            MeshParticleMatrices(particles, i, draw.sizes[i], tr, trs);
            const UInt32 written = WriteMeshParticle(source, draw.colors[i], trs, tr, normals, tangents, out);
            out += stride * written;
            // Each copy's indices are moved past the vertices already written: after one mesh of
            // 24 vertices, index 5 of the next copy becomes 29.
            for (UInt32 k = 0; k < source.indexCount; ++k)
                *outIndices++ = static_cast<UInt16>(source.indices[k] + base);
            base += written;
        }
        vbo.ReleaseChunk(vertexTotal, indexTotal);
        // Unlike quads, these vertices are in the particles' own space, so the real view and the
        // draw's matrix are set on the device.
        device.SetViewMatrix(view);
        device.SetWorldMatrix(draw.matrix);
        vbo.DrawChunk(channels);
        start = end;
    }
}
// Works in two ways. With sharedVertices it only writes 4 × total vertices there, and the caller
// owns the chunk and the draw. With null, it opens, fills and draws its own chunks. Mesh particles
// ignore sharedVertices, so RenderBatch sends only quad modes here with it.
void RenderParticles(ParticleSystemRenderer& renderer, ParticleSystem& system, size_t total,
                     const ChannelAssigns& channels, ParticleVertex* sharedVertices)
{
    GfxDevice& device = GetGfxDevice();
    // Kept as a copy, since DrawQuadChunk replaces the device's view and needs this one to restore
    // it.
    const Matrix4x4f view = device.GetViewMatrix();
    ParticleCameraInfo camera;
    if (!GetCameraInfo(camera))
        return;
    DrawParticles draw;
    PrepareDrawParticles(renderer, system, total, view, draw);
    const ParticleRendererSettings settings = SettingsOf(renderer);
    if (settings.renderMode == kParticleRenderMesh)
    {
        RenderMeshParticles(renderer, draw, view, channels);
        return;
    }
    // A mode outside 0..4 draws nothing.
    if (!IsQuadMode(settings.renderMode))
        return;
    ParticleGeometryParams params;
    BuildParticleGeometryParams(params, settings, camera, view, draw.tilesX, draw.tilesY, !draw.sheet.empty());
    const Matrix4x4f modelview = view * draw.matrix;
    const float* sheet = draw.sheet.empty() ? nullptr : draw.sheet.data();
    const size_t count = draw.particles->array_size();
    if (sharedVertices != nullptr)
    {
        GenerateParticleGeometry(params, settings, modelview, *draw.particles, draw.colors.data(), draw.sizes.data(),
                                 sheet, sharedVertices, 0, count);
        return;
    }
    DynamicVBO& vbo = device.GetDynamicVBO();
    // With 5,333 per draw, 12,000 particles go out as runs of 5,333, 5,333 and 1,334. from selects
    // the particles, while each run writes from the start of its own chunk.
    for (size_t from = 0; from < count; from += kMaxPerDraw)
    {
        const size_t run = std::min(kMaxPerDraw, count - from);
        void* vertices = nullptr;
        void* indices = nullptr;
        const UInt32 vertexCount = static_cast<UInt32>(4 * run);
        if (!vbo.GetChunk(kParticleQuadChannels, vertexCount, 0, kDrawQuads, &vertices, &indices))
            return;
        GenerateParticleGeometry(params, settings, modelview, *draw.particles, draw.colors.data(), draw.sizes.data(),
                                 sheet, static_cast<ParticleVertex*>(vertices), from, run);
        vbo.ReleaseChunk(vertexCount, 0);
        DrawQuadChunk(device, vbo, view, channels);
    }
}

} // namespace

void ParticleSystemRenderer::Render(int, const ChannelAssigns& channels)
{
    // Comes before the particle count and the particles are read, so both belong to the same
    // finished state.
    ParticleSystem::SyncJobs();
    ParticleSystem* system = GetParticleSystem();
    if (system == nullptr || GetRenderManager().GetCurrentCamera() == nullptr)
        return;
    const size_t total = GetTotalParticleCount();
    if (total > 0)
        RenderParticles(*this, *system, total, channels, nullptr);
}

// Splits the entries into consecutive groups whose quads fit one chunk. Each group first draws its
// entries that cannot share, then writes the rest one after another into the chunk and draws it
// once.
void ParticleSystemRenderer::RenderBatch(const BatchEntry* entries, size_t count, const ChannelAssigns& channels)
{
    ParticleSystem::SyncJobs();
    if (GetRenderManager().GetCurrentCamera() == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const auto rendererOf = [&](size_t i) -> ParticleSystemRenderer& {
        return static_cast<ParticleSystemRenderer&>(*static_cast<Renderer*>(entries[i].renderer));
    };
    // Mesh particles and unknown modes do not share quads: they draw on their own.
    const auto quadCount = [&](size_t i) -> size_t {
        ParticleSystemRenderer& renderer = rendererOf(i);
        if (!IsQuadMode(renderer.GetRenderMode()) || renderer.GetParticleSystem() == nullptr)
            return 0;
        return renderer.GetTotalParticleCount();
    };

    size_t at = 0;
    while (at < count)
    {
        const size_t start = at;
        size_t total = 0;
        while (at < count)
        {
            const size_t n = quadCount(at);
            // Renderers of 3,000, 2,000 and 1,000 particles give a group of the first two (5,000);
            // the third would make 6,000 and starts the next group.
            if (at > start && total + n > kMaxPerDraw)
                break;
            total += n;
            ++at;
            // Reached only when the group's first entry is above the limit by itself, as a later
            // one would have stopped at the test above. A total over the limit therefore means a
            // group of one.
            if (total > kMaxPerDraw)
                break;
        }
        for (size_t i = start; i < at; ++i)
        {
            ParticleSystemRenderer& renderer = rendererOf(i);
            if (quadCount(i) == 0 && renderer.GetParticleSystem() != nullptr && !IsQuadMode(renderer.GetRenderMode()))
                renderer.Render(entries[i].subsetIndex, channels);
        }
        // at is already past the group, so continue goes on with the next one.
        if (total == 0)
            continue;
        if (total > kMaxPerDraw)
        {
            // One renderer above the limit draws alone, in its own chunks.
            rendererOf(start).Render(entries[start].subsetIndex, channels);
            continue;
        }
        // A group is one draw and takes one property block, that of its first entry.
        if (const RendererPropertyBlock* properties = rendererOf(start).GetCustomProperties())
            device.SetMaterialProperties(properties->GetDeviceData());
        void* vertices = nullptr;
        void* indices = nullptr;
        const UInt32 vertexCount = static_cast<UInt32>(4 * total);
        if (!vbo.GetChunk(kParticleQuadChannels, vertexCount, 0, kDrawQuads, &vertices, &indices))
            continue;
        ParticleVertex* out = static_cast<ParticleVertex*>(vertices);
        int batched = 0;
        for (size_t i = start; i < at; ++i)
        {
            const size_t n = quadCount(i);
            if (n == 0)
                continue;
            ParticleSystemRenderer& renderer = rendererOf(i);
            // Writes into the open chunk without drawing. n is the count the chunk was sized with,
            // so out ends exactly at 4 × total vertices.
            RenderParticles(renderer, *renderer.GetParticleSystem(), n, channels, out);
            out += 4 * n;
            ++batched;
        }
        vbo.ReleaseChunk(vertexCount, 0);
        const Matrix4x4f view = device.GetViewMatrix();
        DrawQuadChunk(device, vbo, view, channels);
        // Two triangles and four vertices per quad: 100 particles from three renderers report 200,
        // 400 and 3. A group with a single renderer saved no draw and is not counted.
        if (batched > 1)
            device.AddBatchingStats(static_cast<int>(2 * total), static_cast<int>(4 * total), batched);
    }
}
