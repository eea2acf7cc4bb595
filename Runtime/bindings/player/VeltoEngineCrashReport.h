#pragma once
// The internal calls of VeltoEngine.CrashReport over the crash reports that
// earlier runs left (Runtime/platform/ios/app/CrashReports.h).

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterCrashReportInternalCalls(InternalCallRegistrar registrar);
