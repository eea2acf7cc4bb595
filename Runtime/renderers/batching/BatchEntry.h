#pragma once
// One collected renderer pass: what a renderer kind's batched draw gets for
// each member of a run.

#include "Runtime/core/math/Matrix4x4f.h"

class Renderer;

struct BatchEntry
{
    Matrix4x4f matrix;
    Renderer* renderer = nullptr;
    /// The submesh (material slot after the subset table) to draw.
    int subsetIndex = 0;
    /// Bit 0 uniform scale, bit 1 non-uniform scale, bit 2 odd negative scale.
    int transformType = 0;
};
