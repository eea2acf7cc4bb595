/*
 * Forwards the module's start-up and shutdown to the built-in shader parameter names.
 */
#include "Runtime/gfxdevice/RegisterGfxDeviceModule.h"

#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"

void InitializeGfxDeviceModule()
{
    BuiltinShaderParamNames::Init();
}

void CleanupGfxDeviceModule()
{
    BuiltinShaderParamNames::Cleanup();
}
