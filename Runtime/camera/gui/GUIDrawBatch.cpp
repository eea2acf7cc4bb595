#include "Runtime/camera/gui/GUIDrawBatch.h"

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"

#include <algorithm>

namespace
{
// A run's vertices are addressed by 16-bit indices.
constexpr uint32_t kRunVertexLimit = 65535;
constexpr int kMergeableMaterialRoom = 4;

struct Bounds
{
    float xMin, yMin, xMax, yMax;
};

struct Run
{
    Material* material;
    Texture* texture;
    Vector2f textureScale;
    Bounds bounds;
    uint32_t vertexCount;
    uint32_t indexCount;
};

/// One added piece of geometry: which run draws it, and where it waits.
struct Piece
{
    uint32_t run;
    uint32_t firstVertex, vertexCount;
    uint32_t firstIndex, indexCount;
};

struct Batch
{
    int openCount = 0;
    Material* mergeable[kMergeableMaterialRoom] = {};
    // Waiting runs share one viewport: a new one draws what waits first.
    int viewport[4] = {};
    // Kept from frame to frame, so that a steady repaint takes no memory.
    dynamic_array<Run> runs = dynamic_array<Run>(kMemGfxDevice);
    dynamic_array<Piece> pieces = dynamic_array<Piece>(kMemGfxDevice);
    dynamic_array<GUIBatchVertex> vertices = dynamic_array<GUIBatchVertex>(kMemGfxDevice);
    dynamic_array<uint16_t> indices = dynamic_array<uint16_t>(kMemGfxDevice);
};

Batch& TheBatch()
{
    static Batch batch;
    return batch;
}

/// Whether the projection keeps w: the GUI's projections are orthographic.
bool IsAffine(const Matrix4x4f& m)
{
    return m.Get(3, 0) == 0.0f && m.Get(3, 1) == 0.0f && m.Get(3, 2) == 0.0f && m.Get(3, 3) == 1.0f;
}

bool IsMergeable(const Batch& batch, const Material* material)
{
    return std::find(std::begin(batch.mergeable), std::end(batch.mergeable), material) != std::end(batch.mergeable);
}

// Touching counts: a shared edge's pixels belong to one of the two only by the fill rule.
bool Overlap(const Bounds& a, const Bounds& b)
{
    return a.xMin <= b.xMax && b.xMin <= a.xMax && a.yMin <= b.yMax && b.yMin <= a.yMax;
}

void Grow(Bounds& bounds, const Bounds& more)
{
    bounds.xMin = std::min(bounds.xMin, more.xMin);
    bounds.yMin = std::min(bounds.yMin, more.yMin);
    bounds.xMax = std::max(bounds.xMax, more.xMax);
    bounds.yMax = std::max(bounds.yMax, more.yMax);
}

/// Where new geometry goes: after what it overlaps of the waiting runs.
/// It joins the first run of its kind with room for it from the last run
/// it overlaps on (joined true: appended, so it still draws after that
/// run's pieces), else takes a run of its own right after that last one.
uint32_t PlaceFor(const Batch& batch, const Run& kind, bool& joined)
{
    size_t last = batch.runs.size();
    for (size_t i = batch.runs.size(); i-- > 0;)
    {
        if (Overlap(batch.runs[i].bounds, kind.bounds))
        {
            last = i;
            break;
        }
    }
    const size_t first = last == batch.runs.size() ? 0 : last;
    for (size_t i = first; i < batch.runs.size(); ++i)
    {
        const Run& run = batch.runs[i];
        joined = run.material == kind.material && run.texture == kind.texture &&
                 run.textureScale == kind.textureScale && run.vertexCount + kind.vertexCount <= kRunVertexLimit;
        if (joined)
            return static_cast<uint32_t>(i);
    }
    joined = false;
    return static_cast<uint32_t>(last == batch.runs.size() ? 0 : last + 1);
}

/// Draws vertexCount vertices and indexCount indices that `fill` writes,
/// once per pass of the material, with the texture as its main texture.
template <typename Fill>
void DrawWithMaterial(Material& material, Texture* texture, Vector2f textureScale, uint32_t vertexCount,
                      uint32_t indexCount, const Fill& fill)
{
    const ShaderPropertyID mainTex = Tintora::GetPropertyID("_MainTex");
    Texture* previous = material.GetTexture(mainTex);
    const Vector2f previousScale = material.GetTextureScale(mainTex);
    material.SetTexture(mainTex, texture);
    material.SetTextureScale(mainTex, textureScale);
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    // One chunk is drawn at most once, so each pass fills its own.
    for (int pass = 0; pass < material.GetPassCount(); ++pass)
    {
        const ChannelAssigns* channels = material.SetPass(pass);
        if (channels == nullptr)
            continue;
        void* vertices = nullptr;
        void* indices = nullptr;
        if (!vbo.GetChunk(kGUIBatchVertexChannels, vertexCount, indexCount, kDrawIndexedTriangles, &vertices,
                          &indices))
            break;
        fill(static_cast<GUIBatchVertex*>(vertices), static_cast<uint16_t*>(indices));
        vbo.ReleaseChunk(vertexCount, indexCount);
        vbo.DrawChunk(*channels);
    }
    material.SetTexture(mainTex, previous);
    material.SetTextureScale(mainTex, previousScale);
}

void DrawRun(const Batch& batch, uint32_t runIndex)
{
    const Run& run = batch.runs[runIndex];
    DrawWithMaterial(*run.material, run.texture, run.textureScale, run.vertexCount, run.indexCount,
                     [&](GUIBatchVertex* vertices, uint16_t* indices) {
                         uint32_t vertexCount = 0, indexCount = 0;
                         for (const Piece& piece : batch.pieces)
                         {
                             if (piece.run != runIndex)
                                 continue;
                             std::copy_n(batch.vertices.data() + piece.firstVertex, piece.vertexCount,
                                         vertices + vertexCount);
                             for (uint32_t i = 0; i < piece.indexCount; ++i)
                                 indices[indexCount + i] =
                                     static_cast<uint16_t>(batch.indices[piece.firstIndex + i] + vertexCount);
                             vertexCount += piece.vertexCount;
                             indexCount += piece.indexCount;
                         }
                     });
}

/// The vertex drawn at `drawn`, its clip coordinates those of its position in the GUI's space.
GUIBatchVertex BatchVertex(const ColoredTexturedVertex& source, const Vector3f& drawn, const Vector3f& inGUI,
                           const Matrix4x4f& clip)
{
    const Vector3f clipPosition = clip.MultiplyPoint3(inGUI);
    return {{drawn, source.color, source.u, source.v}, clipPosition.x, clipPosition.y};
}
} // namespace

void AllowGUIDrawBatchMerging(Material* material)
{
    Batch& batch = TheBatch();
    if (material == nullptr || IsMergeable(batch, material))
        return;
    // The GUI has a few materials of its own; the oldest gives way.
    std::rotate(std::begin(batch.mergeable), std::begin(batch.mergeable) + 1, std::end(batch.mergeable));
    batch.mergeable[kMergeableMaterialRoom - 1] = material;
}

void DisallowGUIDrawBatchMerging(Material* material)
{
    FlushGUIDrawBatch();
    Batch& batch = TheBatch();
    std::replace(std::begin(batch.mergeable), std::end(batch.mergeable), material, static_cast<Material*>(nullptr));
}

void BeginGUIDrawBatch()
{
    ++TheBatch().openCount;
}

void EndGUIDrawBatch()
{
    Batch& batch = TheBatch();
    if (batch.openCount > 0 && --batch.openCount == 0)
        FlushGUIDrawBatch();
}

void FlushGUIDrawBatch()
{
    Batch& batch = TheBatch();
    if (batch.runs.empty())
        return;
    if (IsGfxDeviceCreated())
    {
        // The positions wait projected already.
        GfxDevice& device = GetGfxDevice();
        const Matrix4x4f view = device.GetViewMatrix();
        const Matrix4x4f world = device.GetWorldMatrix();
        const Matrix4x4f projection = device.GetProjectionMatrix();
        device.SetProjectionMatrix(Matrix4x4f::identity);
        device.SetViewMatrix(Matrix4x4f::identity);
        device.SetWorldMatrix(Matrix4x4f::identity);
        for (uint32_t run = 0; run < batch.runs.size(); ++run)
            DrawRun(batch, run);
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(view);
        device.SetWorldMatrix(world);
    }
    batch.runs.clear();
    batch.pieces.clear();
    batch.vertices.clear();
    batch.indices.clear();
}

void AddGUIDrawBatchGeometry(Material& material, Texture* texture, Vector2f textureScale,
                             const Matrix4x4f& modelView, const ColoredTexturedVertex* vertices,
                             uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount)
{
    if (vertexCount == 0 || indexCount == 0 || vertexCount > kRunVertexLimit || !IsGfxDeviceCreated())
        return;
    Batch& batch = TheBatch();
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f& clip = device.GetBuiltinParamValues().GetMatrixParam(kGUIClipTextureMatrixParam);
    const Matrix4x4f& projection = device.GetProjectionMatrix();
    if (batch.openCount == 0 || !IsMergeable(batch, &material) || !IsAffine(projection))
    {
        // Drawn now, after what waits, in its own space under the device's matrices.
        FlushGUIDrawBatch();
        DrawWithMaterial(material, texture, textureScale, vertexCount, indexCount,
                         [&](GUIBatchVertex* out, uint16_t* outIndices) {
                             for (uint32_t i = 0; i < vertexCount; ++i)
                                 out[i] = BatchVertex(vertices[i], vertices[i].position,
                                                      modelView.MultiplyPoint3(vertices[i].position), clip);
                             std::copy_n(indices, indexCount, outIndices);
                         });
        return;
    }
    int viewport[4];
    device.GetViewport(viewport);
    if (!batch.runs.empty() && !std::equal(viewport, viewport + 4, batch.viewport))
        FlushGUIDrawBatch();
    std::copy_n(viewport, 4, batch.viewport);

    // Geometry under several projections and model-view matrices (the
    // clip stack's, a text's offset) waits projected.
    const Matrix4x4f toProjected = projection * modelView;
    const uint32_t firstVertex = static_cast<uint32_t>(batch.vertices.size());
    batch.vertices.resize_uninitialized(firstVertex + vertexCount);
    Run kind = {&material, texture, textureScale, Bounds{0, 0, 0, 0}, vertexCount, indexCount};
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        const Vector3f projected = toProjected.MultiplyPoint3(vertices[i].position);
        batch.vertices[firstVertex + i] =
            BatchVertex(vertices[i], projected, modelView.MultiplyPoint3(vertices[i].position), clip);
        const Bounds point = {projected.x, projected.y, projected.x, projected.y};
        if (i == 0)
            kind.bounds = point;
        else
            Grow(kind.bounds, point);
    }
    const uint32_t firstIndex = static_cast<uint32_t>(batch.indices.size());
    batch.indices.resize_uninitialized(firstIndex + indexCount);
    std::copy_n(indices, indexCount, batch.indices.data() + firstIndex);

    bool joined = false;
    const uint32_t run = PlaceFor(batch, kind, joined);
    if (joined)
    {
        Run& into = batch.runs[run];
        Grow(into.bounds, kind.bounds);
        into.vertexCount += vertexCount;
        into.indexCount += indexCount;
    }
    else
    {
        batch.runs.insert(batch.runs.begin() + run, kind);
        for (Piece& piece : batch.pieces)
            piece.run += piece.run >= run ? 1 : 0;
    }
    batch.pieces.push_back(Piece{run, firstVertex, vertexCount, firstIndex, indexCount});
}
