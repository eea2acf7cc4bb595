#pragma once
// The internal calls of VeltoEngine.LayerMask: the names of the 32 layers.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterLayerMaskInternalCalls(InternalCallRegistrar registrar);
