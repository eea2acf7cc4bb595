/*
 * Answers script queries about the device, its system and its graphics abilities. The graphics
 * getters read the shared GraphicsCaps, while the others ask the platform services, and nothing is
 * cached here. Whatever depends on render textures is also gated by AreRenderTexturesUsable, so a
 * capability can be present in the caps and still be reported as missing. Only
 * SupportsRenderTextureFormat can raise an exception, and so it is registered in a different way
 * from the rest.
 */
#include "Runtime/bindings/player/VeltoEngineSystemInfo.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/core/os/PlatformServices.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/objects/streaming/PlayerPlatform.h"
#include "Runtime/platform/ios/device/DeviceIdentification.h"
#include "Runtime/platform/ios/input/SensorShellServices.h"
#include "Runtime/platform/ios/device/SystemInformation.h"

#include <string>

namespace
{
// Fetched again on each query, so the getters see the caps as they stand at that moment.
const GraphicsCaps& Caps()
{
    return GetGraphicsCaps();
}

// Shadow maps need depth render textures of any size and cube maps for point lights.
bool DeviceSupportsShadows(const GraphicsCaps& caps)
{
    // All the conditions must hold: a device with shaderCaps 30 and depth textures still reports
    // no shadows if npotRT is kNPOTNone.
    return caps.shaderCaps >= 20 && caps.hasRenderToTexture && caps.supportsRenderTextureFormat[kRTFormatDepth] &&
           caps.hasRenderToCubemap && caps.npotRT != kNPOTNone;
}

MonoString* SystemInfo_get_operatingSystem()
{
    // The platform call fills a string passed by reference, so an empty one is made first.
    std::string text;
    GetOperatingSystem(text);
    return CreateScriptingStringFromStdString(text);
}

MonoString* SystemInfo_get_processorType()
{
    std::string text;
    GetProcessorType(text);
    return CreateScriptingStringFromStdString(text);
}

int SystemInfo_get_processorCount()
{
    return GetProcessorCount();
}

int SystemInfo_get_systemMemorySize()
{
    return GetPhysicalMemoryMB();
}

int SystemInfo_get_graphicsMemorySize()
{
    // The caps value is narrowed to int because the managed property is a signed 32-bit number.
    return static_cast<int>(Caps().videoMemoryMB);
}

MonoString* SystemInfo_get_graphicsDeviceName()
{
    return CreateScriptingStringFromStdString(Caps().rendererString);
}

MonoString* SystemInfo_get_graphicsDeviceVendor()
{
    return CreateScriptingStringFromStdString(Caps().vendorString);
}

int SystemInfo_get_graphicsDeviceID()
{
    return Caps().rendererID;
}

int SystemInfo_get_graphicsDeviceVendorID()
{
    return Caps().vendorID;
}

MonoString* SystemInfo_get_graphicsDeviceVersion()
{
    return CreateScriptingStringFromStdString(Caps().versionString);
}

int SystemInfo_get_graphicsShaderLevel()
{
    return Caps().shaderCaps;
}

int SystemInfo_get_graphicsPixelFillrate()
{
    // A constant: no fill rate is measured, and scripts get the same negative value on every
    // device.
    return -1;
}

MonoBoolean SystemInfo_get_supportsShadows()
{
    // The usability test comes first and short-circuits, so the caps are not consulted when render
    // textures cannot be used.
    return AreRenderTexturesUsable() && DeviceSupportsShadows(Caps());
}

MonoBoolean SystemInfo_get_supportsRenderTextures()
{
    return AreRenderTexturesUsable();
}

MonoBoolean SystemInfo_get_supportsRenderToCubemap()
{
    return AreRenderTexturesUsable() && Caps().hasRenderToCubemap;
}

MonoBoolean SystemInfo_get_supportsImageEffects()
{
    // Relies on the enum order: anything ranked above kNPOTNone counts as enough, so partial
    // support for odd-sized render targets passes too.
    return AreRenderTexturesUsable() && Caps().npotRT > kNPOTNone;
}

MonoBoolean SystemInfo_get_supports3DTextures()
{
    return Caps().has3DTexture;
}

MonoBoolean SystemInfo_get_supportsComputeShaders()
{
    return Caps().hasComputeShaders;
}

MonoBoolean SystemInfo_get_supportsInstancing()
{
    return Caps().hasInstancing;
}

MonoBoolean SystemInfo_get_supportsSparseTextures()
{
    return Caps().hasSparseTextures;
}

int SystemInfo_get_supportedRenderTargetCount()
{
    // Without usable render textures the count is 0, whatever maxMRTs says.
    return AreRenderTexturesUsable() ? Caps().maxMRTs : 0;
}

// Returns int, not MonoBoolean like its neighbours, so the flag is turned into exactly 1 or 0.
int SystemInfo_get_supportsStencil()
{
    return Caps().hasStencil ? 1 : 0;
}

MonoBoolean SystemInfo_get_supportsVertexPrograms()
{
    // Does not look at the caps; the answer is the same on every device.
    return true;
}

MonoBoolean SystemInfo_SupportsRenderTextureFormat(ScriptingRaise& raise, int format)
{
    // The unsigned cast catches both ends with one comparison: -1 becomes 4294967295 and is
    // refused like a value past the last format. It must stay ahead of the array access below,
    // which uses format as an index.
    if (static_cast<unsigned>(format) >= static_cast<unsigned>(kRTFormatCount))
    {
        RaiseArgumentException(raise, "Failed SupportsRenderTextureFormat; format is not a valid RenderTextureFormat");
        // Raising does not leave the function, so this return is what keeps the bad index from
        // being used.
        return false;
    }
    return AreRenderTexturesUsable() && Caps().supportsRenderTextureFormat[format];
}

int SystemInfo_get_npotSupport()
{
    // Concerns ordinary textures; the render-target counterpart is npotRT, which the shadow and
    // image-effect answers use.
    return Caps().npot;
}

MonoString* SystemInfo_get_deviceUniqueIdentifier()
{
    return CreateScriptingString(GetDeviceUniqueIdentifier());
}

MonoString* SystemInfo_get_deviceName()
{
    return CreateScriptingString(GetDeviceName());
}

MonoString* SystemInfo_get_deviceModel()
{
    return CreateScriptingString(GetDeviceModel());
}

MonoBoolean SystemInfo_get_supportsAccelerometer()
{
    return SupportsAccelerometer();
}

MonoBoolean SystemInfo_get_supportsGyroscope()
{
    return VeltoGyroIsPresent();
}

MonoBoolean SystemInfo_get_supportsLocationService()
{
    return SupportsLocationService();
}

MonoBoolean SystemInfo_get_supportsVibration()
{
    return SupportsVibration();
}

int SystemInfo_get_deviceType()
{
    return GetDeviceType();
}

int SystemInfo_get_maxTextureSize()
{
    return Caps().maxTextureSize;
}
} // namespace

void RegisterSystemInfoInternalCalls(InternalCallRegistrar registrar)
{
// Builds the managed name and the function name from one token, as in get_npotSupport and
// SystemInfo_get_npotSupport. It passes the plain function address, so it suits only functions
// without a ScriptingRaise parameter.
#define SYSTEM_INFO_CALL(member)                                                                                       \
    registrar("VeltoEngine.SystemInfo::" #member, ToInternalCallFunction(&SystemInfo_##member))
    SYSTEM_INFO_CALL(get_operatingSystem);
    SYSTEM_INFO_CALL(get_processorType);
    SYSTEM_INFO_CALL(get_processorCount);
    SYSTEM_INFO_CALL(get_systemMemorySize);
    SYSTEM_INFO_CALL(get_graphicsMemorySize);
    SYSTEM_INFO_CALL(get_graphicsDeviceName);
    SYSTEM_INFO_CALL(get_graphicsDeviceVendor);
    SYSTEM_INFO_CALL(get_graphicsDeviceID);
    SYSTEM_INFO_CALL(get_graphicsDeviceVendorID);
    SYSTEM_INFO_CALL(get_graphicsDeviceVersion);
    SYSTEM_INFO_CALL(get_graphicsShaderLevel);
    SYSTEM_INFO_CALL(get_graphicsPixelFillrate);
    SYSTEM_INFO_CALL(get_supportsShadows);
    SYSTEM_INFO_CALL(get_supportsRenderTextures);
    SYSTEM_INFO_CALL(get_supportsRenderToCubemap);
    SYSTEM_INFO_CALL(get_supportsImageEffects);
    SYSTEM_INFO_CALL(get_supports3DTextures);
    SYSTEM_INFO_CALL(get_supportsComputeShaders);
    SYSTEM_INFO_CALL(get_supportsInstancing);
    SYSTEM_INFO_CALL(get_supportsSparseTextures);
    SYSTEM_INFO_CALL(get_supportedRenderTargetCount);
    SYSTEM_INFO_CALL(get_supportsStencil);
    SYSTEM_INFO_CALL(get_supportsVertexPrograms);
    SYSTEM_INFO_CALL(get_npotSupport);
    SYSTEM_INFO_CALL(get_deviceUniqueIdentifier);
    SYSTEM_INFO_CALL(get_deviceName);
    SYSTEM_INFO_CALL(get_deviceModel);
    SYSTEM_INFO_CALL(get_supportsAccelerometer);
    SYSTEM_INFO_CALL(get_supportsGyroscope);
    SYSTEM_INFO_CALL(get_supportsLocationService);
    SYSTEM_INFO_CALL(get_supportsVibration);
    SYSTEM_INFO_CALL(get_deviceType);
    SYSTEM_INFO_CALL(get_maxTextureSize);
#undef SYSTEM_INFO_CALL
    // Goes through InternalCall because the function takes a ScriptingRaise, which is not among
    // the arguments the managed method passes.
    registrar("VeltoEngine.SystemInfo::SupportsRenderTextureFormat",
              InternalCall<&SystemInfo_SupportsRenderTextureFormat>());
}
