#pragma once
// The device's record of one texture binding: which texture, how it is
// sampled and transformed. Programs carry these in their parameter buffers
// (80 bytes each, the layout below) and the device keeps one per built-in
// texture environment.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/gfxdevice/GfxDeviceTypes.h"

#include <cstdint>

struct TexEnvData
{
    TextureID textureID;
    /// Carried along; the device does not read it.
    uint32_t unused = 0;
    float mipBias = 0.0f;
    /// Bits 0-3 texture dimension, 4-7 texture-coordinate generation mode,
    /// bit 8 the matrix is the identity.
    uint16_t flags = kTextureDimensionAny | 0x100;
    uint16_t padding = 0;
    /// Column-major.
    Matrix4x4f matrix = Matrix4x4f::identity;

    int GetDimension() const { return flags & 0xF; }
    int GetTexGen() const { return (flags >> 4) & 0xF; }
    bool IsIdentityMatrix() const { return (flags & 0x100) != 0; }
    void SetFlags(int dimension, int texGen, bool identity)
    {
        flags = static_cast<uint16_t>((dimension & 0xF) | ((texGen & 0xF) << 4) | (identity ? 0x100 : 0));
    }
};
static_assert(sizeof(TexEnvData) == 80, "parameter buffers hold 80-byte texture records");
