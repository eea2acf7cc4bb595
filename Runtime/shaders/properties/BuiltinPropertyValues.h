#pragma once
// The values behind built-in property IDs, as the sheets read them: the
// device's built-in vectors and matrices, this module's environments of the
// device's built-in textures, and the device's default texture of each
// dimension. Before a device exists the built-in values are a zeroed record
// of this module, so lookups never fail.

#include "Runtime/gfxdevice/builtins/BuiltinShaderParamValues.h"
#include "Runtime/shaders/properties/ShaderPropertyID.h"

namespace Tintora
{
class TexEnv;

/// The current device's built-in values, else the module's own record.
BuiltinShaderParamValues& GetBuiltinPropertyValues();
/// The built-in vector of a built-in vector ID's index, or null when out of range.
const Vector4f* FindBuiltinVector(int index);
const Matrix4x4f* FindBuiltinMatrix(int index);
/// The environment of a built-in texture, or null when the index is out of range.
TexEnv* FindBuiltinTexEnv(int index);
/// Puts every built-in environment back to its new values.
void ResetBuiltinTexEnvs();

/// Who knows the default textures (the built-in textures, a module above
/// the device) installs this; until then every default is 0.
using DefaultTextureIDFunction = TextureID (*)(int dimension);
void SetDefaultTextureIDFunction(DefaultTextureIDFunction function);
/// The texture bound where a property of that dimension has none.
TextureID GetDefaultTextureID(int dimension);
} // namespace Tintora
