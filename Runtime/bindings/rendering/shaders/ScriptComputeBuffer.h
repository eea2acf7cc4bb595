#pragma once
// The device buffer behind a managed ComputeBuffer (its m_Ptr points to the
// engine's ComputeBuffer), as shaders and materials take it by handle.

#include "Runtime/Mono/runtime/MonoIncludes.h"

/// The buffer's device handle; 0 for a null managed object or one without buffer.
int ScriptingComputeBufferHandle(MonoObject* buffer);
/// Whether the managed object owns a buffer (false for null and released ones).
bool HasScriptingComputeBuffer(MonoObject* buffer);
/// Buffers made by scripts and not yet released (tests of the finalizer release).
int GetLiveScriptComputeBufferCount();
