#pragma once
// What a texture environment needs of the texture assigned to it: its device
// ID, dimension, sampling values and sizes, and a place in the texture's list
// of the environments that use it. The texture classes sit below this module
// and fill it; the texture calls the environments of its list back when its
// UV scale or mip bias changes (TexEnv::SetUVScale, SetMipBias) and when it
// drops its device resources (TexEnv::ForgetTexture).

#include "Runtime/gfxdevice/GfxDeviceTypes.h"

namespace Tintora
{
class TexEnv;

class TexEnvTexture
{
public:
    virtual TextureID GetTextureID() const = 0;
    /// 2 2D, 3 3D, 4 cube map.
    virtual int GetDimension() const = 0;
    /// Below 1 where the device padded the image to a larger size.
    virtual float GetUVScaleX() const = 0;
    virtual float GetUVScaleY() const = 0;
    virtual float GetMipBias() const = 0;
    virtual float GetTexelSizeX() const = 0;
    virtual float GetTexelSizeY() const = 0;
    /// The size of the image on the device, in pixels.
    virtual int GetDeviceWidth() const = 0;
    virtual int GetDeviceHeight() const = 0;
    /// Adds the environment to the list; the index it got there.
    virtual int AddTexEnvUser(TexEnv* env) = 0;
    /// Removes the environment at index (given by AddTexEnvUser).
    virtual void RemoveTexEnvUser(TexEnv* env, int index) = 0;

protected:
    ~TexEnvTexture() = default;
};
} // namespace Tintora
