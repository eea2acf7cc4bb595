/*
 * Fills in all that a one-frame renderer is drawn from in a single call, and pairs the visible
 * notice given there with the invisible one in the destructor.
 */
#include "Runtime/renderers/intermediate/IntermediateRenderer.h"

IntermediateRenderer::~IntermediateRenderer()
{
    BaseRenderer::RendererBecameInvisible();
}

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localBounds, PPtr<Material> material,
                                      int layer, bool castShadows, bool receiveShadows)
{
    m_Material = material;
    // Negative layers too: the mask shift must stay defined.
    m_Layer = layer >= 0 && layer <= 31 ? layer : 0;
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows;
    RendererTransformInfo& info = GetWritableTransformInfo();
    info.worldMatrix = matrix;
    float scale = 1.0f;
    info.transformType = ComputeMatrixScaleType(matrix, scale, 1e-5f);
    // A uniform scale of 2 gives 0.5 here; 1.000005 is within the tolerance and counts as
    // unscaled.
    info.invScale = 1.0f / scale;
    info.localAABB = localBounds;
    TransformAABBByMatrix(localBounds, matrix, info.worldAABB);
    BaseRenderer::RendererBecameVisible();
    // UpdateTransformInfo is empty in this class, so no later pass would work the data out: they
    // are complete now.
    ClearTransformDirtyFlags();
}

void IntermediateRenderer::SetWorldMatrix(const Matrix4x4f& matrix, int transformType)
{
    RendererTransformInfo& info = GetWritableTransformInfo();
    info.worldMatrix = matrix;
    info.transformType = transformType;
    info.invScale = 1.0f;
}
