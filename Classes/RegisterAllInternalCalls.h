#pragma once
// The registration of every internal call with the scripting runtime, run
// by the runtime's initialisation after the root domain exists and before
// the first managed assembly loads.

/// The shell has no internal calls of its own: each engine module registers
/// its calls with the runtime itself, after this list.
void RegisterAllInternalCalls();
