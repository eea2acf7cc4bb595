#pragma once
// A renderer that lives for one frame: one material at a fixed world matrix,
// with no game object behind it. Its transform data are set when it is
// made; one kept from frame to frame may be given a new matrix, never
// refreshed from anything else.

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
    /// For a renderer kept from frame to frame: drawn with a new world
    /// matrix of that transform type (inverse scale 1); its bounds stay.
    void SetWorldMatrix(const Matrix4x4f& matrix, int transformType);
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
