#pragma once
// Where the two fields of VeltoEngine.Object (the instance ID and the cached
// pointer) lie in every wrapper. Every internal call reads them from its
// receiver, so the offsets are read from the runtime once, when the scripting
// manager finds its classes, and kept until those classes change. Until then
// (no manager, or an engine module that failed to load) each wrapper's own
// class is asked.

#include "Runtime/Mono/runtime/MonoIncludes.h"

/// The class whose field offsets every wrapper uses from now on; null forgets
/// them. The scripting manager calls it whenever its common classes change.
/// Main thread; readers on other threads see either the old or the new pair.
void SetScriptingWrapperLayoutClass(MonoClass* engineObject);
