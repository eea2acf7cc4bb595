/*
 * Lets scripts play a full movie request or vibrate the device through the managed iPhoneUtils
 * class, each by one forwarding call.
 */
#include "Runtime/bindings/platform/VeltoEngineDevice.h"

#include "Runtime/bindings/platform/ScriptMovieRequest.h"
#include "Runtime/platform/ios/device/DeviceControls.h"

namespace
{
// All four arguments go on unchanged, so a null path or background has to be dealt with by
// RequestScriptMovie.
void iPhoneUtils_INTERNAL_CALL_PlayMovie(MonoString* path, const ColorRGBAf* background, int controlMode,
                                         int scalingMode)
{
    RequestScriptMovie(path, background, controlMode, scalingMode);
}

void iPhoneUtils_Vibrate()
{
    VibrateDevice();
}
} // namespace

void RegisteriPhoneUtilsInternalCalls(InternalCallRegistrar registrar)
{
    // The movie player tells a URL from a path itself: both names are one call.
    registrar("VeltoEngine.iPhoneUtils::INTERNAL_CALL_PlayMovie",
              ToInternalCallFunction(&iPhoneUtils_INTERNAL_CALL_PlayMovie));
    // Both names share one function pointer, so a change of its parameters must be matched in both
    // managed declarations.
    registrar("VeltoEngine.iPhoneUtils::INTERNAL_CALL_PlayMovieURL",
              ToInternalCallFunction(&iPhoneUtils_INTERNAL_CALL_PlayMovie));
    registrar("VeltoEngine.iPhoneUtils::Vibrate", ToInternalCallFunction(&iPhoneUtils_Vibrate));
}
