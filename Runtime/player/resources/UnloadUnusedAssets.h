#pragma once
// Deletes every loaded object that nothing live references. Persistent
// assets keep their place in their file, so a later reference loads them
// again; afterwards the serialized files without loaded objects are closed.
// Main thread only.

#include "Runtime/core/memory/dynamic_array.h"

class Object;

/// What the pass needs of the scripting runtime, installed by the scripting
/// bridge. Both are empty by default: nothing but engine objects counts.
struct UnusedAssetScriptingHooks
{
    /// Appends the instance IDs that managed code reaches: static fields of
    /// loaded classes, script instances and their running coroutines, and the
    /// textures and fonts of GUI styles.
    void (*collectManagedReferences)(dynamic_array<int>& instanceIDs) = nullptr;
    /// A script behaviour about to be unloaded: its disable notifications.
    void (*callDisableForUnload)(Object& behaviour) = nullptr;
};

/// Replaces the hooks; a default-made value puts back the empty ones.
void SetUnusedAssetScriptingHooks(const UnusedAssetScriptingHooks& hooks);
const UnusedAssetScriptingHooks& GetUnusedAssetScriptingHooks();

/// One whole pass. With includeManaged, what managed code references counts
/// as used; every engine caller passes true. Returns the number of objects
/// that went away.
int UnloadUnusedAssetsImmediate(bool includeManaged);

/// The player loop's CollectUnusedAssets.
inline void CollectUnusedAssets(bool countScriptReferences)
{
    UnloadUnusedAssetsImmediate(countScriptReferences);
}
