#pragma once
// A property sheet of the tests: vectors and textures by property ID from
// maps (reported as the material's), matrices and arrays made up from the
// ID (reported as the global sheet's), anything else missing.

#include "Runtime/gfxdevice/programs/ShaderPropertyLookup.h"

#include <map>

namespace GfxDeviceTests
{
class FakePropertySheet : public ShaderPropertyLookup
{
public:
    std::map<int, Vector4f> vectors;
    std::map<int, TexEnvData> textures;

    float GetValueProp(int id, ShaderPropertySource& source, const void*& address) const override
    {
        return GetVectorProp(id, source, address).x;
    }
    Vector4f GetVectorProp(int id, ShaderPropertySource& source, const void*& address) const override
    {
        auto found = vectors.find(id);
        source = found != vectors.end() ? kPropertyFromMaterial : kPropertyMissing;
        address = found != vectors.end() ? &found->second : nullptr;
        return found != vectors.end() ? found->second : Vector4f(0, 0, 0, 0);
    }
    /// Element i of a matrix is (id % 100) + i.
    int GetArrayProp(int id, float* values, ShaderPropertySource& source, const void*& address) const override
    {
        source = kPropertyFromGlobal;
        address = this;
        for (int i = 0; i < 16; ++i)
            values[i] = static_cast<float>(id % 100 + i);
        return 16;
    }
    TexEnvData GetTexEnvProp(int id, int, ShaderPropertySource& source, const void*& address) const override
    {
        auto found = textures.find(id);
        source = found != textures.end() ? kPropertyFromMaterial : kPropertyMissing;
        address = nullptr;
        return found != textures.end() ? found->second : TexEnvData();
    }
    int GetBufferProp(int, ShaderPropertySource& source, const void*& address) const override
    {
        source = kPropertyMissing;
        address = nullptr;
        return 0;
    }
};
} // namespace GfxDeviceTests
