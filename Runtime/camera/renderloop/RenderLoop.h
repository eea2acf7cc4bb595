#pragma once
// Every camera owns one RenderLoop. After the cull, DoRenderLoop turns the
// visible renderers' material slots into render-queue entries, splits them
// into an opaque and a transparent queue at 2500, and runs the stages in a
// fixed order: the opaque range with the rendering path's loop, the skybox,
// the image filters on opaque geometry, the transparent range, and on the
// pre-pass path the completion of the depth textures. The loops of the
// paths are stages the camera module installs as they are built; a stage
// not installed draws nothing. Main thread only; the queues keep their storage between renders
// so a steady scene allocates nothing per frame.

#include "Runtime/camera/renderloop/RenderQueueEntry.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Rectf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/memory/dynamic_array.h"

#include <memory>

class Camera;
class Material;
class RendererSceneClient;
class RenderTexture;
class Shader;
struct CullingOutput;
struct RenderLoopObjects;

enum RenderingPath
{
    kRenderPathVertexLit = 0,
    kRenderPathForward = 1,
    kRenderPathPrePass = 2,
};

using RenderQueue = dynamic_array<RenderQueueEntry>;

class RenderLoop;

/// How one queue range is drawn.
struct RenderRangeSettings
{
    int rangeFirst = kOpaqueRangeFirst;
    int rangeEnd = kOpaqueRangeEnd;
    bool opaque = true;
    /// The camera's clear comes first.
    bool clearCamera = false;
    /// Linear colour space: sRGB writes while drawing to sRGB targets.
    bool linear = false;
    /// Batching only of statically batched objects (the pre-pass leftovers).
    bool restrictBatching = false;
    /// The main light's screen-space shadows, when a pass made them.
    RenderTexture* screenShadowTexture = nullptr;
};

/// What the pre-pass loop hands back to the driver.
struct PrePassOutput
{
    /// Copies of the entries with no pre-pass subshader, in the loop's order.
    RenderQueue leftovers;
    RenderTexture* depthTexture = nullptr;
    RenderTexture* depthNormalsTexture = nullptr;
    RenderTexture* screenShadowTexture = nullptr;
    bool depthIsSeparateTexture = false;
};

/// The stages DoRenderLoop runs; the camera module installs them as the
/// loops exist. Each may be null.
struct RenderLoopStages
{
    void (*forward)(RenderLoop& loop, RenderQueue& queue, const RenderRangeSettings& settings) = nullptr;
    void (*vertexLit)(RenderLoop& loop, RenderQueue& queue, const RenderRangeSettings& settings) = nullptr;
    void (*prePass)(RenderLoop& loop, RenderQueue& opaque, bool linear, PrePassOutput& output) = nullptr;
    /// afterOpaque: the opaque or the transparent range's entries.
    void (*depthTexturesForEntries)(RenderLoop& loop, RenderQueue& entries, bool afterOpaque,
                                    const PrePassOutput& prePass) = nullptr;
    void (*skybox)(Camera& camera) = nullptr;
    /// Draws the visible renderers with a replacement shader chosen per slot
    /// by the tag's value (the camera's depth textures).
    void (*renderNodesWithReplacement)(const CullingOutput& culling, Shader* shader, const char* tag) = nullptr;
};

/// Row 2 of the world-to-camera matrix applied to the point: its view-space z.
float ViewSpaceZ(const Matrix4x4f& worldToCamera, const Vector3f& point);
/// The slot's material, else the default material (found once per caller
/// through defaultMaterial); null when there is neither.
Material* ResolveSlotMaterial(const RendererSceneClient& renderer, int slot, Material*& defaultMaterial);

/// Replaces the stages; returns the ones before, for tests to put back.
RenderLoopStages SetRenderLoopStages(const RenderLoopStages& stages);
const RenderLoopStages& GetRenderLoopStages();

class RenderLoop
{
public:
    explicit RenderLoop(Camera& camera);
    ~RenderLoop();
    RenderLoop(const RenderLoop&) = delete;
    RenderLoop& operator=(const RenderLoop&) = delete;

    Camera& GetCamera() const { return m_Camera; }
    /// Null outside DoRenderLoop.
    const CullingOutput* GetCullingOutput() const { return m_CullingOutput; }
    const Matrix4x4f& GetWorldToCameraMatrix() const { return m_WorldToCamera; }
    const Rectf& GetRenderRect() const { return m_RenderRect; }
    const Vector3f& GetCameraPosition() const { return m_CameraPosition; }
    bool GetSortByViewDepth() const { return m_SortByViewDepth; }
    bool HasReplacementShader() const { return m_HasReplacementShader; }
    int GetQueueRangeFirst() const { return m_QueueRangeFirst; }
    int GetQueueRangeEnd() const { return m_QueueRangeEnd; }
    void SetQueueRange(int first, int end)
    {
        m_QueueRangeFirst = first;
        m_QueueRangeEnd = end;
    }
    /// [0] render queue up to 2500, [1] above.
    RenderQueue& GetRenderQueue(int index) { return m_RenderQueues[index]; }
    /// The forward and vertex-lit loops' working storage, kept between renders.
    RenderLoopObjects& GetLoopObjects() { return *m_LoopObjects; }

    /// The per-render state: matrices, sort mode, empty queues.
    void Prepare(bool hasReplacementShader);
    /// The visible renderers of the output into the two queues.
    void BuildRenderQueues(const CullingOutput& culling);

    /// A temporary render texture handed back with the others at the end of
    /// the camera's render; at most kMaxTempTextures.
    void AddTempTexture(RenderTexture* texture);
    /// Hands every recorded texture back to the pool, then the grab passes'
    /// ones and those of a filter chain left unfinished.
    void ReleaseTempTextures();
    int GetTempTextureCount() const { return m_TempTextureCount; }
    /// The camera's image filters towards target: at the opaque-geometry
    /// point (opaqueOnly) or at the end of the render.
    void RenderImageFilters(RenderTexture* target, bool opaqueOnly);

    static constexpr int kMaxTempTextures = 8;

private:
    friend void DoRenderLoop(RenderLoop& loop, int renderingPath, CullingOutput& culling);

    Camera& m_Camera;
    const CullingOutput* m_CullingOutput = nullptr;
    Matrix4x4f m_WorldToCamera = Matrix4x4f::identity;
    Rectf m_RenderRect;
    Vector3f m_CameraPosition = Vector3f(0, 0, 0);
    bool m_SortByViewDepth = false;
    bool m_HasReplacementShader = false;
    /// Set once this camera's pre-pass render has told that it left opaque Renderables undrawn.
    bool m_ReportedUndrawnRenderables = false;
    int m_QueueRangeFirst = kOpaqueRangeFirst;
    int m_QueueRangeEnd = kOpaqueRangeEnd;
    RenderQueue m_RenderQueues[2];
    std::unique_ptr<RenderLoopObjects> m_LoopObjects;
    RenderTexture* m_TempTextures[kMaxTempTextures] = {};
    int m_TempTextureCount = 0;
};

RenderLoop* CreateRenderLoop(Camera& camera);
/// Null is accepted.
void DeleteRenderLoop(RenderLoop* loop);

/// Draws the culled camera along the rendering path (0 vertex lit, 1
/// forward, 2 pre-pass; any other value draws vertex lit).
void DoRenderLoop(RenderLoop& loop, int renderingPath, CullingOutput& culling);
