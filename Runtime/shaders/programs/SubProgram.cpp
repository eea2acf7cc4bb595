/*
 * Keeps a variant's GPU program with four fog slots of parameter lists, which share one list until
 * MakeParameterLists splits them. A draw finds its slot with GetDrawFogIndex, and
 * GetReadyParameters fills that slot's list from the GPU program if it is not ready. The
 * destructor has to cope with both layouts.
 */
#include "Runtime/shaders/programs/SubProgram.h"

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/programs/GpuProgram.h"
#include "Runtime/gfxdevice/programs/GpuProgramParameters.h"

#include <algorithm>

namespace Tintora
{
SubProgram::SubProgram()
{
    m_Parameters[0] = new GpuProgramParameters();
    for (int i = 1; i < kFogModes; ++i)
        m_Parameters[i] = m_Parameters[0];
}

SubProgram::~SubProgram()
{
    if (m_GpuProgram != nullptr)
    {
        if (IsGfxDeviceCreated())
            GetMainGfxDevice().DestroyGpuProgram(m_GpuProgram);
        else
            delete m_GpuProgram;
    }
    for (int i = 0; i < kFogModes; ++i)
    {
        // Unsplit slots repeat slot 0's pointer: slots 1 to 3 find it at j = 0 and are skipped,
        // which avoids a double delete.
        bool seen = false;
        for (int j = 0; j < i; ++j)
            seen = seen || m_Parameters[j] == m_Parameters[i];
        if (!seen)
            delete m_Parameters[i];
    }
}

void SubProgram::MakeParameterLists(bool fogVariants)
{
    for (int i = 1; i < kFogModes; ++i)
    {
        // A slot split earlier keeps its list, so a second call neither leaks nor empties it.
        if (fogVariants && m_Parameters[i] == m_Parameters[0])
            m_Parameters[i] = new GpuProgramParameters();
    }
}

GpuProgramParameters& SubProgram::GetReadyParameters(int fogMode)
{
    GpuProgramParameters& list = GetParameters(fogMode);
    // Without a GPU program or device the list may come back unready.
    if (list.GetStatus() == GpuProgramParameters::kStatusReady || m_GpuProgram == nullptr || !IsGfxDeviceCreated())
        return list;
    // Only the threadable devices' programs read lists per fog mode.
    GfxDevice& device = GetGfxDevice();
    if (device.IsThreadable())
        static_cast<GfxThreadableDevice&>(device).CreateShaderParameters(m_GpuProgram, fogMode & 3, list);
    return list;
}

bool SubProgram::IsSupported() const
{
    return m_GpuProgram != nullptr && m_GpuProgram->IsSupported() && !m_MarkedUnsupported;
}

int GetDrawFogIndex(const GfxDevice& device)
{
    const int renderer = device.GetRenderer();
    if (renderer == 0 || renderer == kGfxRendererOpenGLES20 || renderer == 10 || renderer == kGfxRendererOpenGLES30)
        return std::clamp(device.GetFogParams().mode, 0, kFogModeCount - 1);
    return 0;
}
} // namespace Tintora
