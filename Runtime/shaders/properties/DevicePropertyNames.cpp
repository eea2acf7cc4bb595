#include "Runtime/shaders/properties/DevicePropertyNames.h"

#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/gfxdevice/programs/ShaderPropertyIDs.h"
#include "Runtime/shaders/properties/BuiltinPropertyNames.h"
#include "Runtime/shaders/properties/PropertyNames.h"

namespace Tintora
{
namespace
{
// The device module builds and frees its tables itself (its lookups rebuild
// them on demand), so the map only asks for them to be built.
const BuiltinPropertyNameTables kDeviceTables = {
    BuiltinShaderParamNames::Init,
    nullptr,
    BuiltinShaderParamNames::FindVector,
    BuiltinShaderParamNames::FindMatrix,
    BuiltinShaderParamNames::FindTexEnv,
    GetVectorName,
    GetMatrixName,
    GetTexEnvName,
};

const ShaderPropertyIDSource kMapSource = {
    [](const char* name) -> int { return GetPropertyID(name); },
    [](int id) { return GetPropertyName(id); },
};
} // namespace

void ConnectDevicePropertyNames()
{
    SetBuiltinPropertyNameTables(&kDeviceTables);
    SetShaderPropertyIDSource(&kMapSource);
}
} // namespace Tintora
