#pragma once
// The native block behind a managed MaterialPropertyBlock (its m_Ptr): the
// overrides and a count of holders. The managed object holds one reference
// from its constructor to its finalizer; the finalizer thread only queues
// the release for the main thread, which owns the engine's memory labels
// and whoever reads the block.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/shaders/material/MaterialPropertyBlock.h"

#include <atomic>

struct ScriptPropertyBlock
{
    MaterialPropertyBlock block;
    std::atomic<int> references{1};
};

/// The managed object's block; null for a null object or one without block.
ScriptPropertyBlock* GetScriptPropertyBlock(MonoObject* managed);
/// Another holder of the block.
void RetainScriptPropertyBlock(ScriptPropertyBlock& block);
/// Drops one holder; the last frees the block. Main thread.
void ReleaseScriptPropertyBlock(ScriptPropertyBlock* block);
/// Blocks alive now (tests of the finalizer's release).
int GetLiveScriptPropertyBlockCount();
