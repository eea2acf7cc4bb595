#pragma once
// The internal call of VeltoEngine.Cursor over the cursor state.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterCursorInternalCalls(InternalCallRegistrar registrar);
