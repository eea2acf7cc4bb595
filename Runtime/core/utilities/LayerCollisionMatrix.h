#pragma once
// The layer collision matrix the physics modules keep: one row of 32 bits
// per layer, symmetric.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"

/// Sets (collide) or clears the pair's bit in both layers' rows.
inline void SetLayerPairCollides(dynamic_array<UInt32>& rows, int layer1, int layer2, bool collide)
{
    if (collide)
    {
        rows[layer1] |= 1u << layer2;
        rows[layer2] |= 1u << layer1;
    }
    else
    {
        rows[layer1] &= ~(1u << layer2);
        rows[layer2] &= ~(1u << layer1);
    }
}
