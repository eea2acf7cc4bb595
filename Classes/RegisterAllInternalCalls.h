#pragma once
// The registration of every internal call with the scripting runtime, run
// by the runtime's initialisation after the root domain exists and before
// the first managed assembly loads.

/// Empty until the scripting runtime and its bindings exist.
void RegisterAllInternalCalls();
