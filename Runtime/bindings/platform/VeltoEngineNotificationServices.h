#pragma once
// The internal calls of VeltoEngine.LocalNotification,
// VeltoEngine.RemoteNotification and VeltoEngine.NotificationServices over
// the engine's notification store and the platform's scheduling, and the
// native end of VeltoEngine.UnhandledExceptionHandler.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterLocalNotificationInternalCalls(InternalCallRegistrar registrar);
void RegisterRemoteNotificationInternalCalls(InternalCallRegistrar registrar);
void RegisterNotificationServicesInternalCalls(InternalCallRegistrar registrar);
/// The native end of VeltoEngine.UnhandledExceptionHandler: on the main
/// thread an uncaught exception ends the process with a failure status.
void RegisterUnhandledExceptionHandlerInternalCalls(InternalCallRegistrar registrar);
