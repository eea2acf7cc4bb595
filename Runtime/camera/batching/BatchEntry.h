#pragma once
// One collected renderer pass: what a renderer kind's batched draw gets for
// each member of a run.

#include "Runtime/core/math/Matrix4x4f.h"

class ChannelAssigns;
class RendererSceneClient;

struct BatchEntry
{
    Matrix4x4f matrix;
    /// The renderer as the cameras see it; the kind's batched draw knows the
    /// whole renderer behind it.
    RendererSceneClient* renderer = nullptr;
    /// The submesh (material slot after the subset table) to draw.
    int subsetIndex = 0;
    /// Bit 0 uniform scale, bit 1 non-uniform scale, bit 2 odd negative scale.
    int transformType = 0;
};

/// Draws a run of two or more entries of one renderer kind with the bindings
/// of the pass they share.
using BatchRunDrawFunction = void (*)(const BatchEntry* entries, size_t count, const ChannelAssigns& channels);
