/*
 * Holds the process-wide anisotropy limits and sends a texture's sampler settings to the device
 * with its anisotropy brought within them.
 */
#include "Runtime/textures/base/GLTextureSettings.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"

#include <algorithm>

namespace
{
int g_UserMinAniso = 1;
int g_UserMaxAniso = 16;
} // namespace

void SetAnisotropyLimits(int minimum, int maximum)
{
    g_UserMinAniso = minimum;
    g_UserMaxAniso = maximum;
    if (minimum < 1)
        ErrorString("gUserMinAniso < 1");
    if (maximum > 16)
        ErrorString("gUserMaxAniso > 16");
}

void GetAnisotropyLimits(int& minimum, int& maximum)
{
    minimum = g_UserMinAniso;
    maximum = g_UserMaxAniso;
}

void GLTextureSettings::CheckConsistency()
{
    m_FilterMode = std::clamp(m_FilterMode, 0, 2);
    m_WrapMode = std::clamp(m_WrapMode, 0, 1);
}

int GLTextureSettings::GetEffectiveAniso() const
{
    if (m_Aniso == 0 || m_FilterMode == kTexFilterPoint)
        return 1;
    int aniso = m_Aniso;
    // Raised to the minimum first and capped last: under limits 9 and 16, level 2 becomes 9 and
    // level 20 becomes 16; if the limits cross, the maximum wins.
    if (aniso < g_UserMinAniso)
        aniso = g_UserMinAniso;
    if (aniso > g_UserMaxAniso)
        aniso = g_UserMaxAniso;
    return aniso;
}

void GLTextureSettings::Apply(TextureID texture, int dimension, bool hasMipMap) const
{
    if (!IsGfxDeviceCreated())
        return;
    GetGfxDevice().SetTextureParams(texture, dimension, m_FilterMode, m_WrapMode, GetEffectiveAniso(), hasMipMap);
}
