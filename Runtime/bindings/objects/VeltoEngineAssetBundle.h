#pragma once
// The internal calls of the managed VeltoEngine.AssetBundle: opening a
// bundle from bytes or a file, and finding, loading and unloading its assets
// by name and managed type.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterAssetBundleInternalCalls(InternalCallRegistrar registrar);
