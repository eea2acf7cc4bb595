/*
 * Answers the renderer scene's queries from cached transform data and copies per-renderer shader
 * values onto a material. Bounds and transform queries both go through GetWorldAABB, which runs
 * the subclass's UpdateTransformInfo while a dirty flag is set, so callers get current data
 * without asking for a refresh. The property hash does not follow the block by itself:
 * UpdatePropertyBlockHash has to run after the block or its values change.
 */
#include "Runtime/renderers/base/BaseRenderer.h"

#include "Runtime/core/memory/MurmurHash2A.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/renderers/base/RendererPropertyBlock.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"

#include <algorithm>

namespace
{
// One fixed seed, so equal float values hash alike on different renderers.
constexpr UInt32 kPropertyBlockHashSeed = 0x9747b28c;
} // namespace

// Both dirty flags start set, so the first query through GetWorldAABB fills m_TransformInfo before
// copying from it.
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
    // The box is thrown away; the call is made for its side effect of refreshing m_TransformInfo.
    // The returned reference also shows later refreshes.
    AABB bounds;
    GetWorldAABB(bounds);
    return m_TransformInfo;
}

void BaseRenderer::GetWorldAABB(AABB& result)
{
    if (m_TransformDirty || m_BoundsDirty)
    {
        UpdateTransformInfo();
        // Cleared only after the refresh, because an UpdateTransformInfo override may read the
        // flags to tell which part is stale.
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
    // The cast turns negatives into large values, so -2 fails the same test as 256. 255 passes,
    // but reads back as -1 because it equals kNoLightmapIndex.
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

void BaseRenderer::ApplyCustomPropertiesToMaterial(Material& material, Shader& shader, int subShaderIndex) const
{
    if (m_CustomProperties == nullptr || m_CustomProperties->IsEmpty())
        return;
    const Tintora::RuntimeShader* runtime = shader.GetRuntimeShader();
    if (runtime == nullptr || subShaderIndex < 0 || subShaderIndex >= runtime->GetSubShaderCount())
        return;
    const std::vector<ShaderPropertyID>& used = runtime->GetSubShader(subShaderIndex).stateProperties;
    if (used.empty())
        return;
    const dynamic_array<float>& values = m_CustomProperties->GetValues();
    for (const RendererPropertyRecord& record : m_CustomProperties->GetRecords())
    {
        // A texture entry holds a texture ID, not a number for the material.
        if (record.texDim != 0 || std::find(used.begin(), used.end(), record.nameID) == used.end())
            continue;
        const size_t count = static_cast<size_t>(record.rows) * record.cols;
        // The record's floats must lie wholly inside the shared array. With 8 values, a 1x4 record
        // at offset 4 ends at 8 and is used; at offset 5 it would end at 9 and is skipped.
        if (record.offset < 0 || static_cast<size_t>(record.offset) + count > values.size())
            continue;
        const float* value = values.data() + record.offset;
        if (record.rows == 1 && record.cols == 4)
            material.SetColor(record.nameID, ColorRGBAf(value[0], value[1], value[2], value[3]));
        else if (record.rows == 1 && record.cols == 1)
            material.SetFloat(record.nameID, value[0]);
        else if (record.rows == 4 && record.cols == 4)
            material.SetMatrix(record.nameID, value);
    }
}
