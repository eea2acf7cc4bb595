#pragma once
// The internal calls of VeltoEngine.Gyroscope, VeltoEngine.LocationService
// and VeltoEngine.Compass over the shell's sensors and the engine's sensor
// and location stores. There is one gyroscope: its index is not looked at.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterGyroscopeInternalCalls(InternalCallRegistrar registrar);
void RegisterLocationServiceInternalCalls(InternalCallRegistrar registrar);
void RegisterCompassInternalCalls(InternalCallRegistrar registrar);
