#include "Runtime/bindings/platform/VeltoEngineNotificationServices.h"

#include "Runtime/core/threads/MainThread.h"

#include <cstdlib>

namespace
{
// An exception no script caught on the main thread leaves the game in no
// state to go on: the process ends at once. Other threads carry on.
void UnhandledExceptionHandler_NativeUnhandledExceptionHandler()
{
    if (CurrentThreadIsMainThread())
        std::_Exit(EXIT_FAILURE);
}
} // namespace

void RegisterUnhandledExceptionHandlerInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler",
              ToInternalCallFunction(&UnhandledExceptionHandler_NativeUnhandledExceptionHandler));
}
