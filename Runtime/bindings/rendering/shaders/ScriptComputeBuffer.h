#pragma once
// The device buffer behind a managed ComputeBuffer (its m_Ptr points to the
// engine's ComputeBuffer), as shaders and materials take it by handle.

#include "Runtime/Mono/runtime/MonoIncludes.h"

/// The buffer's device handle; 0 for a null managed object or one without buffer.
int ScriptingComputeBufferHandle(MonoObject* buffer);
