#include "Runtime/renderers/base/BaseRenderer.h"

#include "Runtime/core/memory/MurmurHash2A.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/renderers/base/RendererPropertyBlock.h"
#include "Runtime/shaders/material/Material.h"

namespace
{
constexpr UInt32 kPropertyBlockHashSeed = 0x9747b28c;
} // namespace

BaseRenderer::BaseRenderer(RendererType type)
    : m_LightmapTilingOffset(1.0f, 1.0f, 0.0f, 0.0f),
      m_RendererType(static_cast<UInt8>(type)),
      m_LightmapIndex(kNoLightmapIndex),
      m_CastShadows(true),
      m_ReceiveShadows(true),
      m_IsVisibleInScene(false),
      m_TransformDirty(true),
      m_BoundsDirty(true),
      m_CustomProperties(nullptr),
      m_CustomPropertiesHash(0),
      m_SortingKey(0)
{
}

Material* BaseRenderer::GetRenderMaterial(int index) const
{
    // A slot may hold a reference to an object of another class after a bad load.
    Object* object = DerefInstanceID(GetMaterial(index).GetInstanceID());
    return object != nullptr && object->IsDerivedFromClassID(ClassID(Material)) ? static_cast<Material*>(object)
                                                                                 : nullptr;
}

AABB BaseRenderer::GetSceneWorldBounds()
{
    AABB bounds;
    GetWorldAABB(bounds);
    return bounds;
}

const RendererTransformInfo& BaseRenderer::GetSceneTransformInfo()
{
    AABB bounds;
    GetWorldAABB(bounds);
    return m_TransformInfo;
}

void BaseRenderer::GetWorldAABB(AABB& result)
{
    if (m_TransformDirty || m_BoundsDirty)
    {
        UpdateTransformInfo();
        m_TransformDirty = m_BoundsDirty = false;
    }
    result = m_TransformInfo.worldAABB;
}

void BaseRenderer::SetLightmapIndex(int index)
{
    if (index == -1)
    {
        m_LightmapIndex = kNoLightmapIndex;
        return;
    }
    if (static_cast<unsigned>(index) >= 256u)
    {
        m_LightmapIndex = kNoLightmapIndex;
        ErrorString("Lightmap index must be less than 256");
        return;
    }
    m_LightmapIndex = static_cast<UInt8>(index);
}

void BaseRenderer::UpdatePropertyBlockHash()
{
    if (m_CustomProperties == nullptr)
    {
        m_CustomPropertiesHash = 0;
        return;
    }
    const dynamic_array<float>& values = m_CustomProperties->GetValues();
    m_CustomPropertiesHash = MurmurHash2A(values.data(), values.size() * sizeof(float), kPropertyBlockHashSeed);
}
