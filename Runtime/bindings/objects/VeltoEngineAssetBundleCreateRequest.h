#pragma once
// The internal calls of the managed VeltoEngine.AssetBundleCreateRequest:
// the bundle a background opening made, and switching off its checks.

#include "Runtime/player/managers/InternalCallTable.h"

void RegisterAssetBundleCreateRequestInternalCalls(InternalCallRegistrar registrar);
