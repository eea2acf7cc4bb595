#pragma once
// The internal calls of the managed VeltoEngine.ScriptableObject: making
// script objects by type or class name, binding one made with `new`, and
// SetDirty.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterScriptableObjectInternalCalls(InternalCallRegistrar registrar);
