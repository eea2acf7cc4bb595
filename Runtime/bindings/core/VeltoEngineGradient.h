#pragma once
// The internal calls of VeltoEngine.Gradient.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterGradientInternalCalls(InternalCallRegistrar registrar);
