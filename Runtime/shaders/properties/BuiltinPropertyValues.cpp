/*
 * Turns the index part of a built-in property ID into a pointer to live storage. Vectors and
 * matrices come from whichever value record is current, texture environments from a static array
 * filled on demand, and an index out of range gives null before any storage is touched.
 */
#include "Runtime/shaders/properties/BuiltinPropertyValues.h"

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/shaders/properties/TexEnv.h"

#include <optional>

namespace Tintora
{
namespace
{
BuiltinShaderParamValues& ModuleValues()
{
    static BuiltinShaderParamValues values;
    return values;
}

std::optional<TexEnv>* BuiltinTexEnvs()
{
    static std::optional<TexEnv> envs[kBuiltinTexEnvCount];
    return envs;
}

DefaultTextureIDFunction s_DefaultTextureID = nullptr;
} // namespace

// The choice is made on each call, so a reference taken before the device exists goes on naming
// the module's record afterwards.
BuiltinShaderParamValues& GetBuiltinPropertyValues()
{
    return IsGfxDeviceCreated() ? GetGfxDevice().GetBuiltinParamValues() : ModuleValues();
}

const Vector4f* FindBuiltinVector(int index)
{
    if (index < 0 || index >= kBuiltinVectorCount)
        return nullptr;
    return &GetBuiltinPropertyValues().GetVectorParam(index);
}

const Matrix4x4f* FindBuiltinMatrix(int index)
{
    if (index < 0 || index >= kBuiltinMatrixCount)
        return nullptr;
    return &GetBuiltinPropertyValues().GetMatrixParam(index);
}

TexEnv* FindBuiltinTexEnv(int index)
{
    if (index < 0 || index >= kBuiltinTexEnvCount)
        return nullptr;
    std::optional<TexEnv>& env = BuiltinTexEnvs()[index];
    // Built on first request and destroyed by ResetBuiltinTexEnvs, so a pointer to it must not be
    // kept across a reset.
    if (!env)
        env.emplace();
    return &*env;
}

void ResetBuiltinTexEnvs()
{
    for (int i = 0; i < kBuiltinTexEnvCount; ++i)
        BuiltinTexEnvs()[i].reset();
}

void SetDefaultTextureIDFunction(DefaultTextureIDFunction function)
{
    s_DefaultTextureID = function;
}

TextureID GetDefaultTextureID(int dimension)
{
    return s_DefaultTextureID != nullptr ? s_DefaultTextureID(dimension) : TextureID();
}
} // namespace Tintora
