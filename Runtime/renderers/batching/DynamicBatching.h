#pragma once
// Whether small meshes may be merged into one dynamic batch: a build
// setting, read through a query the layer that owns the build settings
// fills. Main thread.

/// True until the player's settings say otherwise through SetDynamicBatchingQuery.
bool IsDynamicBatchingEnabled();
/// Null answers true.
void SetDynamicBatchingQuery(bool (*query)());
