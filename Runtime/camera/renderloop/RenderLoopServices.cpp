/*
 * Keeps one table of callbacks and wraps its quality and lightmap entries in plain functions with
 * fallbacks. The callbacks are asked on every use and nothing is cached here; an unset one yields
 * its default. QualityAllowsPass builds on AvailablePassOptions to compare a pass's needs with the
 * quality level.
 */
#include "Runtime/camera/renderloop/RenderLoopServices.h"

#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/shaders/runtime/RuntimeSubShader.h"

namespace
{
RenderLoopServices s_Services;
} // namespace

void SetRenderLoopServices(const RenderLoopServices* services)
{
    s_Services = services != nullptr ? *services : RenderLoopServices();
}

const RenderLoopServices& GetRenderLoopServices()
{
    return s_Services;
}

int QualityPixelLightCount()
{
    return s_Services.pixelLightCount != nullptr ? s_Services.pixelLightCount() : 0;
}

unsigned AvailablePassOptions()
{
    return s_Services.softVegetation != nullptr && s_Services.softVegetation() ? 1u : 0u;
}

// A shader without a runtime form, or a pass index past the end, counts as allowed; pass must not
// be negative, since only the upper bound is tested.
bool QualityAllowsPass(const Material& material, int pass)
{
    const Shader* shader = material.GetShader();
    const Tintora::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return true;
    const Tintora::RuntimeSubShader& sub = runtime->GetSubShader(runtime->defaultSubShader);
    if (pass >= static_cast<int>(sub.passes.size()))
        return true;
    // The pass works its option bits out while finding its light mode.
    Tintora::RuntimePass& runtimePass = *sub.passes[static_cast<size_t>(pass)];
    runtimePass.GetLightMode();
    const unsigned required = static_cast<unsigned>(runtimePass.GetLightModeBits()) & 0xFFFFu;
    // With soft vegetation required (1) but off (0), 1 & ~0 leaves 1 and the pass is refused;
    // switched on, 1 & ~1 leaves 0.
    return (required & ~AvailablePassOptions()) == 0;
}

int QualityShadows()
{
    return s_Services.shadows != nullptr ? s_Services.shadows() : 0;
}

float QualityShadowDistance()
{
    return s_Services.shadowDistance != nullptr ? s_Services.shadowDistance() : 0.0f;
}

int QualityShadowResolution()
{
    return s_Services.shadowResolution != nullptr ? s_Services.shadowResolution() : 0;
}

int QualityShadowProjection()
{
    return s_Services.shadowProjection != nullptr ? s_Services.shadowProjection() : 0;
}

int QualityShadowCascades()
{
    // Falls back to 1 rather than 0, because this is a count whose smallest value is 1.
    return s_Services.shadowCascades != nullptr ? s_Services.shadowCascades() : 1;
}

void SetupLoopRendererLightmap(int lightmapIndex, const Vector4f& tilingOffset, bool vertexLit)
{
    if (s_Services.setupRendererLightmap != nullptr)
        s_Services.setupRendererLightmap(lightmapIndex, tilingOffset, vertexLit);
}
