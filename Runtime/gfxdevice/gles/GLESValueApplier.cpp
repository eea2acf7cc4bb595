/*
 * Passes values on to the uniform cache and the device it holds by reference, so both must outlive
 * it.
 */
#include "Runtime/gfxdevice/gles/GLESValueApplier.h"

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/gles/GLESIncludes.h"
#include "Runtime/gfxdevice/gles/UniformCacheGLES.h"

#include <limits>

void GLESValueApplier::SetValue(int location, int components, const float* value)
{
    m_Cache.Set(false, location, value, components);
}

void GLESValueApplier::SetMatrix(int location, const float* matrix)
{
    m_Cache.SetMatrix(location, 4, matrix);
}

void GLESValueApplier::SetTexture(int stage, int unit, int samplerUnit, TextureID texture, int dimension)
{
    // The infinite bias asks the device to leave the unit's mip bias alone.
    m_Device.SetTexture(stage, unit, samplerUnit, texture, dimension, std::numeric_limits<float>::infinity());
}
