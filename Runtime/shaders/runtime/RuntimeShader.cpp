/*
 * Chooses which subshader serves by default and for each rendering path, and answers queue and tag
 * questions from that choice. UpdateSubShaderSelection first refreshes the subshaders' flags, then
 * picks by LOD limit and path bits, and finally reads the queue and projector tags of the default
 * subshader. The results are stored, so they stay as they were until it runs again, for instance
 * after the subshader list or the global LOD limit changes.
 */
#include "Runtime/shaders/runtime/RuntimeShader.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/shaders/passes/LightModes.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/runtime/TintoraRuntime.h"
#include "Runtime/shaders/tags/ShaderTagRegistry.h"

namespace Tintora
{
namespace
{
void DeleteSubShader(RuntimeSubShader* subShader)
{
    // The subshader comes from VELTO_NEW, so the unique_ptr needs this deleter with the same label
    // instead of plain delete.
    VELTO_DELETE(subShader, kMemShader);
}
} // namespace

std::unique_ptr<RuntimeSubShader, void (*)(RuntimeSubShader*)> OwnSubShader(RuntimeSubShader* subShader)
{
    return {subShader, &DeleteSubShader};
}

RuntimeShader::RuntimeShader() : defaultProperties(VELTO_NEW(PropertySheet, kMemShader)())
{
}

RuntimeShader::~RuntimeShader()
{
    // Gives back the constructor's reference, under the label the sheet was allocated with.
    defaultProperties->Release(kMemShader);
    subShaders.clear();
}

void RuntimeShader::UpdateSubShaderSelection()
{
    // The path search below reads renderPaths, so the flags must be recomputed first.
    for (auto& subShader : subShaders)
        subShader->UpdateFlags();

    const int limit = maximumLOD == -1 ? GetGlobalMaximumLOD() : maximumLOD;
    defaultSubShader = -1;
    for (int path = 0; path < kPathCount; ++path)
    {
        pathSubShader[path] = -1;
        for (int i = 0; i < GetSubShaderCount(); ++i)
        {
            const RuntimeSubShader& subShader = *subShaders[i];
            if (subShader.lod > limit)
                continue;
            // Taken before the path test, so the default is the first subshader within the limit
            // even if it serves no path.
            if (defaultSubShader < 0)
                defaultSubShader = i;
            // RenderPathBits holds one bit per RenderPath: kPathForward is 2, and 1 << 2 is
            // kRenderPathForward, 4.
            if ((subShader.renderPaths & (1 << path)) != 0)
            {
                pathSubShader[path] = i;
                break;
            }
        }
    }
    // Forward and deferred lighting give way to an earlier path served by a
    // subshader that comes before theirs.
    for (int path = kPathForward; path < kPathCount; ++path)
    {
        if (pathSubShader[path] < 0)
            continue;
        for (int earlier = 0; earlier < path; ++earlier)
        {
            // With vertex lighting served by subshader 0 and forward by subshader 1, forward is
            // cleared to -1. If one subshader serves both, the indices are equal and both stay.
            if (pathSubShader[earlier] >= 0 && pathSubShader[earlier] < pathSubShader[path])
            {
                pathSubShader[path] = -1;
                break;
            }
        }
    }
    // When the limit excludes them all, the first subshader still serves. With an empty list index
    // 0 is invalid, hence the return below before it is used.
    if (defaultSubShader < 0)
        defaultSubShader = 0;

    const ShaderTagIDs& ids = GetShaderTagIDs();
    queue = 2000;
    ignoreProjector = false;
    if (subShaders.empty())
        return;
    const RuntimeSubShader& chosen = *subShaders[defaultSubShader];
    const int queueValue = chosen.GetTagValue(ids.queue);
    if (queueValue != -1)
    {
        const std::string text = GetShaderTagName(queueValue);
        // A failed parse leaves the queue at 2000.
        if (!ParseQueueName(text, &queue))
            ErrorString("Undefined Queue: '" + text + "'");
    }
    ignoreProjector = chosen.GetTagValue(ids.ignoreProjector) == ids.trueValue;
}

void RuntimeShader::SetMaximumLOD(int lod)
{
    if (lod == maximumLOD)
        return;
    maximumLOD = lod;
    UpdateSubShaderSelection();
}

int RuntimeShader::GetTag(int tagNameID, bool defaultOnly) const
{
    if (defaultOnly)
    {
        if (defaultSubShader < 0 || defaultSubShader >= GetSubShaderCount())
            return -1;
        return subShaders[defaultSubShader]->GetTagValue(tagNameID);
    }
    for (const auto& subShader : subShaders)
    {
        const int value = subShader->GetTagValue(tagNameID);
        if (value != -1)
            return value;
    }
    return -1;
}

int RuntimeShader::GetSubShaderQueue(int index) const
{
    const int own = subShaders[index]->queue;
    return own == -1 ? queue : own;
}

const std::string* RuntimeShader::FindDependency(const std::string& name) const
{
    for (const auto& dependency : dependencies)
    {
        if (dependency.first == name)
            return &dependency.second;
    }
    return nullptr;
}

PropertySheet* RuntimeShader::CreateMaterialProperties() const
{
    return VELTO_NEW(PropertySheet, kMemShader)(*defaultProperties);
}

void RuntimeShader::ReleaseResources()
{
    for (auto& subShader : subShaders)
        subShader->ReleaseResources();
}

void RuntimeShader::ResolvePassStates(uint32_t key, const PropertySheet& sheet)
{
    // Passes beyond passCount are listed but not drawn, so they get no state objects.
    for (auto& subShader : subShaders)
    {
        for (int i = 0; i < subShader->passCount; ++i)
            subShader->passes[i]->GetState().GetOrCreateStateBlock(key, sheet);
    }
}
} // namespace Tintora
