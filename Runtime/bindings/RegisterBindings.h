#pragma once
// The bindings' registration: the internal calls of every managed class of
// VeltoEngine go to the bridge's one registration path, the social platform
// gets its managed answers and the UI module hands over its classes. Main
// thread, once, before the runtime and the class registration start.

#include "Runtime/player/managers/InternalCallTable.h"

void InitializeBindings();
void CleanupBindings();

/// Every binding's calls, one managed class after the other.
void RegisterBindingsInternalCalls(InternalCallRegistrar registrar);
