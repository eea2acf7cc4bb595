#pragma once
// The internal calls of the managed VeltoEngine.GameObject: creation,
// primitives, component searches and adding, the shortcuts, layer, activity,
// tags, finding by tag and by path, and script messages.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterGameObjectInternalCalls(InternalCallRegistrar registrar);
