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

void SetupLoopRendererLightmap(int lightmapIndex, const Vector4f& tilingOffset, bool vertexLit)
{
    if (s_Services.setupRendererLightmap != nullptr)
        s_Services.setupRendererLightmap(lightmapIndex, tilingOffset, vertexLit);
}
