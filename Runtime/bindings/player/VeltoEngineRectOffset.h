#pragma once
// The internal calls of VeltoEngine.RectOffset.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterRectOffsetInternalCalls(InternalCallRegistrar registrar);
