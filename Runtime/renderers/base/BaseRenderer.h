#pragma once
// What culling, the render queues and the shadow code see of anything that
// draws geometry: scene components (Renderer) and renderers queued for one
// frame (IntermediateRenderer). It keeps the cached world matrix and bounds
// behind two dirty flags, the lightmap settings and the per-renderer shader
// values.

#include "Runtime/camera/culling/RendererTransformInfo.h"
#include "Runtime/camera/scene/RendererSceneClient.h"
#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/shaders/material/Material.h"

class RendererPropertyBlock;
class ChannelAssigns;

enum RendererType
{
    kRendererUnknown = 0,
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererCloth = 3,
    kRendererSprite = 4,
    kRendererParticle = 5,
    kRendererTrail = 6,
    kRendererLine = 7,
    kRendererParticleSystem = 8,
    kRendererIntermediate = 9,
};
static_assert(int{kRendererSprite} == int{kSceneRendererSprite} &&
                  int{kRendererIntermediate} == int{kSceneRendererMeshIntermediate} &&
                  int{kRendererParticleSystem} == int{kSceneRendererParticleSystem},
              "the camera side reads the renderer type by number");

enum
{
    /// The stored lightmap index of "no lightmap".
    kNoLightmapIndex = 255,
    /// Indices from here up are not lightmapped.
    kFirstNonLightmappedIndex = 254,
};

class BaseRenderer : public RendererSceneClient
{
public:
    explicit BaseRenderer(RendererType type);
    ~BaseRenderer() override = default;

    /// Draws one subset with the given channel bindings.
    virtual void Render(int subsetIndex, const ChannelAssigns& channels) = 0;
    /// Brings the cached transform data up to date.
    virtual void UpdateTransformInfo() = 0;
    virtual int GetLayer() const = 0;
    int GetMaterialCount() const override = 0;
    virtual PPtr<Material> GetMaterial(int index) const = 0;
    virtual int GetMeshID() const { return 0; }

    // What the renderer scene calls.
    AABB GetSceneWorldBounds() override;
    int GetSceneLayer() const override { return GetLayer(); }
    Material* GetRenderMaterial(int index) const override;
    int GetRenderMaterialID(int index) const override { return GetMaterial(index).GetInstanceID(); }
    UInt32 GetRenderSortingKey() const override { return m_SortingKey; }
    UInt8 GetRenderLightmapIndex() const override { return m_LightmapIndex; }
    int GetRenderMeshID() const override { return GetMeshID(); }
    const RendererTransformInfo& GetSceneTransformInfo() override;
    void SetSceneHandle(int) override {}
    void RendererBecameVisible() override { m_IsVisibleInScene = true; }
    void RendererBecameInvisible() override { m_IsVisibleInScene = false; }
    void RenderSubset(int subsetIndex, const ChannelAssigns& channels) override { Render(subsetIndex, channels); }
    bool GetRenderCastShadows() const override { return m_CastShadows; }
    bool GetRenderReceiveShadows() const override { return m_ReceiveShadows; }
    Vector4f GetRenderLightmapTilingOffset() const override { return m_LightmapTilingOffset; }
    UInt32 GetRenderPropertyBlockHash() const override { return m_CustomPropertiesHash; }
    void ApplyRenderCustomProperties(Material& material, Shader* shader, int subShaderIndex) override
    {
        ApplyCustomPropertiesToMaterial(material, shader, subShaderIndex);
    }

    /// Refreshes the cached data when either flag is set, then clears both.
    void GetWorldAABB(AABB& result);
    const RendererTransformInfo& GetTransformInfo() const { return m_TransformInfo; }
    RendererTransformInfo& GetWritableTransformInfo() { return m_TransformInfo; }
    void SetTransformDirty() { m_TransformDirty = true; }
    void SetBoundsDirty() { m_BoundsDirty = true; }
    bool IsTransformDirty() const { return m_TransformDirty; }
    bool IsBoundsDirty() const { return m_BoundsDirty; }
    void ClearTransformDirtyFlags() { m_TransformDirty = m_BoundsDirty = false; }

    RendererType GetRendererType() const { return static_cast<RendererType>(m_RendererType); }
    int GetSceneRendererType() const override { return m_RendererType; }
    bool IsVisibleInScene() const { return m_IsVisibleInScene; }

    /// -1 for none.
    int GetLightmapIndex() const { return m_LightmapIndex == kNoLightmapIndex ? -1 : m_LightmapIndex; }
    /// -1 is none; a value not below 256 (as unsigned) is none too, and reported.
    void SetLightmapIndex(int index);
    bool IsLightmapped() const { return m_LightmapIndex < kFirstNonLightmappedIndex; }
    bool IsSceneLightmapped() const override { return IsLightmapped(); }
    bool HasLightmapIndex() const { return m_LightmapIndex != kNoLightmapIndex; }
    const Vector4f& GetLightmapTilingOffset() const { return m_LightmapTilingOffset; }

    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool cast) { m_CastShadows = cast; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }

    /// Not owned; null without per-renderer values.
    const RendererPropertyBlock* GetCustomProperties() const { return m_CustomProperties; }
    UInt32 GetCustomPropertiesHash() const { return m_CustomPropertiesHash; }
    /// Rehashes the block's float values; 0 without a block.
    void UpdatePropertyBlockHash();
    /// Each value of the block that the subshader reads goes to the material:
    /// a vector as a colour, a float, a matrix; other shapes are skipped.
    void ApplyCustomPropertiesToMaterial(Material& material, Shader* shader, int subShaderIndex) const;

    /// Sorting layer value (signed) in the low 16 bits, sorting order in the high 16.
    UInt32 GetSortingKey() const { return m_SortingKey; }

protected:
    void SetCustomPropertiesPointer(const RendererPropertyBlock* block) { m_CustomProperties = block; }
    void SetSortingKey(UInt32 key) { m_SortingKey = key; }

    Vector4f m_LightmapTilingOffset;
    UInt8 m_RendererType;
    UInt8 m_LightmapIndex;
    bool m_CastShadows;
    bool m_ReceiveShadows;

private:
    bool m_IsVisibleInScene;
    bool m_TransformDirty;
    bool m_BoundsDirty;
    RendererTransformInfo m_TransformInfo;
    const RendererPropertyBlock* m_CustomProperties;
    UInt32 m_CustomPropertiesHash;
    UInt32 m_SortingKey;
};

/// The key of a sorting layer value and a sorting order, both as signed 16 bits.
inline UInt32 MakeRendererSortingKey(int layerValue, int sortingOrder)
{
    return (static_cast<UInt32>(static_cast<UInt16>(sortingOrder)) << 16) | static_cast<UInt16>(layerValue);
}
