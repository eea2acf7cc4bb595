#pragma once
// The vertex-lit loop draws both queue ranges of a vertex-lit camera: every
// object is lit per vertex by the lights chosen for it and drawn with the
// vertex, lightmapped-vertex and unlit passes of its shader's vertex-lit
// subshader; no shadows, no pixel lights. As in the forward loop, per-pass
// setup is done only when the draw state changes. Main thread.

#include "Runtime/camera/renderloop/RenderLoop.h"
#include "Runtime/core/utilities/BaseTypes.h"

enum VertexLitPassKeyBits : UInt32
{
    kVertexLitFirstPassBit = 1u << 16,
    kVertexLitSeveralPassesBit = 1u << 17,
};

/// The scene's lightmaps hold that index with its lightmap texture present.
bool HasVertexLitLightmap(int lightmapIndex);

/// The loop's two steps, for the driver's vertex-lit stage.
void RunVertexLitLoop(RenderLoop& loop, RenderQueue& entries, const RenderRangeSettings& settings);
