#pragma once
// The classes code has used, the only ones whose static fields can hold
// anything: the runtime makes a class's static data with its vtable, when
// the class is first used, and until then every static of it is zero. The
// liveness walk reads the statics of these alone; asking every class of
// every assembly for its vtable made one, static data and all, for hundreds
// of classes no script ever used.

#include "Runtime/Mono/runtime/MonoIncludes.h"

#include <vector>

/// Records every vtable the runtime makes from now on; called before the
/// runtime starts, so that none is missed. Once per process; later calls do
/// nothing.
void StartRecordingClassesInUse();
bool IsRecordingClassesInUse();
/// The classes outside the core library with a vtable in the domain, in the
/// order their vtables were made. Any thread may make vtables meanwhile.
std::vector<MonoClass*> GetClassesInUse(MonoDomain* domain);
