#pragma once
// The internal calls of the managed VeltoEngine.Component: its game object
// and Transform, the component shortcuts, searches by type, activity, tags
// and script messages, all through the component's game object.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterComponentInternalCalls(InternalCallRegistrar registrar);
