#pragma once
// Sends values of the shader-binding code to one program: vectors through
// the program's uniform cache, matrices directly, textures to the device.

#include "Runtime/gfxdevice/GfxDeviceTypes.h"

class GfxDevice;
class UniformCacheGLES;

class GLESValueApplier
{
public:
    GLESValueApplier(GfxDevice& device, UniformCacheGLES& cache) : m_Device(device), m_Cache(cache) {}

    /// components 1-4 floats.
    void SetValue(int location, int components, const float* value);
    void SetMatrix(int location, const float* matrix);
    /// The unit's mip bias stays as it was.
    void SetTexture(int stage, int unit, int samplerUnit, TextureID texture, int dimension);

private:
    GfxDevice& m_Device;
    UniformCacheGLES& m_Cache;
};
