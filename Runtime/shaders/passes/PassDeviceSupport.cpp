#include "Runtime/shaders/passes/PassDeviceSupport.h"

#include "Runtime/gfxdevice/GraphicsCaps.h"

namespace Tintora
{
namespace
{
const PassDeviceSupport* s_Override = nullptr;
} // namespace

PassDeviceSupport GetPassDeviceSupport()
{
    if (s_Override != nullptr)
        return *s_Override;
    // Both OpenGL ES devices generate programs for fixed-function passes and
    // blend with every factor, separate alpha and subtraction; min and max
    // come with ES 3 or an extension, logical operations never.
    const GraphicsCaps& caps = GetGraphicsCaps();
    PassDeviceSupport support;
    support.blendMinMax = caps.gles.hasBlendMinMax;
    support.npotRenderTextures = caps.npotRT != kNPOTNone;
    support.renderTextures = caps.hasRenderToTexture;
    return support;
}

void SetPassDeviceSupportOverride(const PassDeviceSupport* support)
{
    s_Override = support;
}
} // namespace Tintora
