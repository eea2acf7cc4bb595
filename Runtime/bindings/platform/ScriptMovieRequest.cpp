/*
 * Turns a script's movie call into one call on the shell's playMovie entry, after converting the
 * background to bytes and the path to a std::string.
 */
#include "Runtime/bindings/platform/ScriptMovieRequest.h"

#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/platform/ScriptDeviceServices.h"

bool RequestScriptMovie(MonoString* path, const ColorRGBAf* background, int controlMode, int scalingMode)
{
    // A null background means opaque black.
    const ColorRGBA32 colour =
        background != nullptr ? background->ToColorRGBA32() : ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f).ToColorRGBA32();
    const ScriptDeviceServices& services = GetScriptDeviceServices();
    if (services.playMovie == nullptr)
        return true;
    return services.playMovie(ScriptingStringToStdString(path), colour, controlMode, scalingMode);
}
