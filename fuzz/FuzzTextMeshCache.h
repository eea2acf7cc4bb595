#pragma once
// The text meshes a target's inputs lay out stay in the generator's cache
// across inputs, as they do across frames; the target frees them at exit.
// The cache is made before the handler is registered, so it still exists
// when the handler runs.

#include "Runtime/text/mesh/TextMeshGenerator.h"

#include <cstdlib>

inline void FreeCachedTextMeshesAtExit()
{
    TextMeshGenerator::GetCacheSize();
    std::atexit([] { TextMeshGenerator::FlushAll(); });
}
