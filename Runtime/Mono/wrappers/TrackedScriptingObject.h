#pragma once
// Native records that are not engine objects but have a managed face (an
// animation state, say). The record begins with a TrackedScriptingRecord:
// a pinned handle to its managed object, whose first field holds the
// record's address.

#include "Runtime/Mono/runtime/MonoIncludes.h"

#include <cstdint>

struct TrackedScriptingRecord
{
    /// Pinned; 0 while the record has no managed object.
    std::uint32_t handle = 0;
};

/// The record's managed object, made (no constructor runs) when it has none
/// or the old one is gone; null for a null record or a class without a field
/// for the record's address.
MonoObject* GetOrCreateTrackedScriptingObject(TrackedScriptingRecord* record, MonoClass* klass);
/// Lets the managed object go (its address field is cleared first). For the
/// record's destruction.
void ReleaseTrackedScriptingObject(TrackedScriptingRecord* record);
