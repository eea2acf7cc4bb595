#include "Runtime/camera/renderloop/RenderLoopServices.h"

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
    return s_Services.shadowCascades != nullptr ? s_Services.shadowCascades() : 1;
}

void SetupLoopRendererLightmap(int lightmapIndex, const Vector4f& tilingOffset, bool vertexLit)
{
    if (s_Services.setupRendererLightmap != nullptr)
        s_Services.setupRendererLightmap(lightmapIndex, tilingOffset, vertexLit);
}
