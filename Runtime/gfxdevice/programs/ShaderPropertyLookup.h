#pragma once
// What a program's parameter list asks of a property sheet while it writes a
// parameter buffer. The shaders module's property sheets implement it (a
// sheet, then the global sheet, with built-in IDs read from the device's
// built-in values); the device only reads through it.

#include "Runtime/core/math/Vector4f.h"
#include "Runtime/gfxdevice/TexEnvData.h"

/// Where a value came from.
enum ShaderPropertySource
{
    kPropertyFromMaterial = 0,
    kPropertyFromGlobal = 1,
    kPropertyFromBuiltin = 2,
    kPropertyMissing = 3,
};

class ShaderPropertyLookup
{
public:
    virtual ~ShaderPropertyLookup() = default;

    /// Each gives the value (a default when missing) and where it came from;
    /// sourceAddress receives the address the value was read from (null for
    /// built-in values and defaults).
    virtual float GetValueProp(int propertyID, ShaderPropertySource& source, const void*& sourceAddress) const = 0;
    virtual Vector4f GetVectorProp(int propertyID, ShaderPropertySource& source,
                                   const void*& sourceAddress) const = 0;
    /// Up to 16 floats of a matrix or an array into values; the count written.
    virtual int GetArrayProp(int propertyID, float* values, ShaderPropertySource& source,
                             const void*& sourceAddress) const = 0;
    virtual TexEnvData GetTexEnvProp(int propertyID, int dimension, ShaderPropertySource& source,
                                     const void*& sourceAddress) const = 0;
    /// Compute buffers have no built-in values.
    virtual int GetBufferProp(int propertyID, ShaderPropertySource& source, const void*& sourceAddress) const = 0;
};
