#pragma once
// Blending root-motion records: the weighted blend of one layer's clips,
// and layers over (override) or onto (additive) the result. Which parts
// take part follows the masked copy: root and target with a generic root
// or a human body root, motion with a generic root, the previous root and
// feet with a human whose mask holds the legs.

#include "Runtime/animation/sarvel/avatar/Avatar.h"

namespace sarvel
{
void MotionOutputBlend(MotionOutput* out, const MotionOutput* const* records, const float* weights, uint32_t count,
                       bool generic, bool human, HumanPoseMask mask);
void MotionOutputOverride(MotionOutput* out, const MotionOutput* source, float weight, bool generic, bool human,
                          HumanPoseMask mask);
void MotionOutputAdditive(MotionOutput* out, const MotionOutput* source, float weight, bool generic, bool human,
                          HumanPoseMask mask);
} // namespace sarvel
