#pragma once
// A renderer that lives for one frame: one material at a fixed world matrix,
// with no game object behind it. Its transform data are set once, when it
// is made, and never refreshed.

#include "Runtime/renderers/base/BaseRenderer.h"

class IntermediateRenderer : public BaseRenderer
{
public:
    IntermediateRenderer() : BaseRenderer(kRendererIntermediate) {}
    ~IntermediateRenderer() override;

    /// Stores the settings and the transform data; a layer above 31 is 0.
    void Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Material> material, int layer,
                    bool castShadows, bool receiveShadows);

    void UpdateTransformInfo() override {}
    int GetLayer() const override { return m_Layer; }
    /// For a renderer kept from frame to frame; a layer outside 0..31 is 0.
    void SetLayer(int layer) { m_Layer = layer >= 0 && layer <= 31 ? layer : 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int) const override { return m_Material; }
    /// 0 for a layer of 32 or more.
    UInt32 GetLayerMask() const { return m_Layer < 32 ? 1u << m_Layer : 0u; }

private:
    PPtr<Material> m_Material;
    int m_Layer = 0;
};
