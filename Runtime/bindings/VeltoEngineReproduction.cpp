/*
 * Binds the screenshot call to a function that takes no picture and raises an exception each time
 * it is called.
 */
#include "Runtime/bindings/VeltoEngineReproduction.h"

#include "Runtime/Mono/InternalCall.h"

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
