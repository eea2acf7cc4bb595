#pragma once
// The internal calls of VeltoEngine.AnimationCurve.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterAnimationCurveInternalCalls(InternalCallRegistrar registrar);
