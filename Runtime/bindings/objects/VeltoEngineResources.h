#pragma once
// The internal calls of the managed VeltoEngine.Resources: the assets of the
// build's resource folders by path and type, the built-in resources, the
// search over every loaded object, and unloading.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterResourcesInternalCalls(InternalCallRegistrar registrar);
