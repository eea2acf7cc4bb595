#pragma once
// The internal calls of VeltoEngine.Input over the input manager (keys,
// axes, buttons, the mouse, the typed text), the touch table and the
// sensor store. Before the input manager exists its queries read as
// nothing pressed and its setters change nothing.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterInputInternalCalls(InternalCallRegistrar registrar);
