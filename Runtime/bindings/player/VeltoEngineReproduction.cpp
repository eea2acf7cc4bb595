/*
 * Registers a screenshot call that does no capture and raises a Velto exception telling the script
 * it needs an internal development build.
 */
#include "Runtime/bindings/player/VeltoEngineReproduction.h"

#include "Runtime/Mono/runtime/InternalCall.h"

namespace
{
void Reproduction_CaptureScreenshot(ScriptingRaise& raise)
{
    RaiseVeltoException(raise, "This method only works with internal development builds.");
}
} // namespace

void RegisterReproductionInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngineInternal.Reproduction::CaptureScreenshot", InternalCall<&Reproduction_CaptureScreenshot>());
}
