#pragma once
// What the renderer scene needs of a renderer; the renderer base fills it.

#include "Runtime/camera/batching/BatchEntry.h"
#include "Runtime/camera/culling/RendererTransformInfo.h"
#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/core/utilities/BaseTypes.h"

struct MessageDescriptor;

class ChannelAssigns;
class Material;
class RendererSceneClient;
class Shader;

/// The renderer kind reported to the camera side; the renderer base numbers them.
enum SceneRendererType
{
    kSceneRendererUnknown = 0,
    kSceneRendererMesh = 1,
    kSceneRendererSprite = 4,
    kSceneRendererParticleSystem = 8,
    kSceneRendererMeshIntermediate = 9,
};

/// What a renderer needs of the LOD group it belongs to; the group fills it.
class RendererLODGroupLink
{
public:
    virtual ~RendererLODGroupLink() = default;
    /// The node's group index and level bits for this renderer.
    virtual void GetRendererLODInfo(const RendererSceneClient& renderer, UInt32& groupIndex, UInt8& mask) const = 0;
    /// The renderer is going away.
    virtual void ForgetRenderer(RendererSceneClient& renderer) = 0;
};

class RendererSceneClient
{
public:
    virtual ~RendererSceneClient() = default;
    /// World bounds, refreshing the renderer's cached transform data.
    virtual AABB GetSceneWorldBounds() = 0;
    virtual int GetSceneLayer() const = 0;
    /// The cached transform data, refreshed first when marked dirty.
    virtual const RendererTransformInfo& GetSceneTransformInfo() = 0;
    /// "OnWillRenderObject" to the renderer's game object; nothing without one.
    virtual void SendWillRenderObject() {}
    /// The node the renderer knows as its own; -1 outside the scene.
    virtual int GetSceneHandle() const { return -1; }
    /// The renderer's node moved (or -1: it left the scene).
    virtual void SetSceneHandle(int handle) = 0;
    /// "OnBecameVisible" and "OnBecameInvisible" to the renderer's game object.
    virtual void RendererBecameVisible() = 0;
    virtual void RendererBecameInvisible() = 0;
    /// A renderer queued for one frame ends here when its list is emptied;
    /// scene renderers are components and are never released by a list.
    virtual void ReleaseQueuedRenderer() {}
    /// The LOD group a scene renderer is bound to; queued renderers have none.
    virtual RendererLODGroupLink* GetLODGroupLink() const { return nullptr; }
    virtual void SetLODGroupLink(RendererLODGroupLink*) {}
    /// A SceneRendererType value.
    virtual int GetSceneRendererType() const { return kSceneRendererUnknown; }
    /// The renderer draws with a lightmap.
    virtual bool IsSceneLightmapped() const { return false; }
    /// The renderer takes its baked light from the light probes.
    virtual bool GetSceneUseLightProbes() const { return false; }
    /// Where its light probe is looked up: its anchor's position, else fallback.
    virtual Vector3f GetSceneLightProbeAnchorPosition(const Vector3f& fallback) const { return fallback; }
    /// The tetrahedron the last probe lookup ended in; null when the renderer keeps none.
    virtual int* GetSceneLightProbeSearchHint() { return nullptr; }

    // What the render queues read of a visible renderer.

    virtual int GetMaterialCount() const { return 0; }
    /// The slot's material, or null when it does not resolve (the queues
    /// then draw the default material).
    virtual Material* GetRenderMaterial(int) const { return nullptr; }
    /// The instance ID the slot refers to (0: none, or not told), so that a
    /// material many renderers share is resolved once for the queues.
    virtual int GetRenderMaterialID(int) const { return 0; }
    /// The submesh a material slot draws.
    virtual int GetSubsetIndex(int index) const { return index; }
    /// Subtracted from the camera distance when the queues are sorted.
    virtual float GetSortingFudge() const { return 0.0f; }
    /// Non-zero while part of a static batch.
    virtual int GetStaticBatchIndex() const { return 0; }
    /// Sorting layer value (signed) in the low 16 bits, sorting order in the high 16.
    virtual UInt32 GetRenderSortingKey() const { return 0; }
    /// Equal for renderers drawing the same mesh; 0 without one.
    virtual int GetRenderMeshID() const { return 0; }
    /// The stored lightmap index byte; 255 is none.
    virtual UInt8 GetRenderLightmapIndex() const { return 255; }

    // What the render loops draw with.

    /// Draws one subset with the channel bindings of the pass just set.
    virtual void RenderSubset(int, const ChannelAssigns&) {}
    /// What draws a collected run of renderers of this one's kind at once;
    /// null draws each member alone.
    virtual BatchRunDrawFunction GetBatchRunDraw() const { return nullptr; }
    virtual bool GetRenderCastShadows() const { return false; }
    virtual bool GetRenderReceiveShadows() const { return false; }
    /// Scale x, y and offset x, y of the renderer's part of its lightmap.
    virtual Vector4f GetRenderLightmapTilingOffset() const { return Vector4f(1.0f, 1.0f, 0.0f, 0.0f); }
    /// Equal for renderers whose own shader values are equal; 0 without any.
    virtual UInt32 GetRenderPropertyBlockHash() const { return 0; }
    /// The renderer's own shader values onto the material, for the values
    /// that subshader of the shader reads, before it is drawn.
    virtual void ApplyRenderCustomProperties(Material&, Shader*, int) {}
};
