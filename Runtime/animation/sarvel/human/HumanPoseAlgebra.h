#pragma once
// Combining human poses in muscle space: root and goal transforms as
// transforms, muscles and finger muscles as numbers. Look-at fields, goal
// weights and the hands' grab and settings stay as the output had them.

#include "Runtime/animation/sarvel/human/Human.h"

namespace sarvel
{
/// x^w: w t, the rotation's vector part scaled by w and renormalised, and
/// each scale lane's magnitude raised to w with its sign kept.
xform XformWeight(const xform& x, float w);

/// a moved towards b by w: t and q linearly (b.q taken in a.q's
/// hemisphere, renormalised), scale magnitudes geometrically with the sign
/// of a up to w = 0.5 and of b above.
xform XformBlendTowards(const xform& a, const xform& b, float w);

/// out = a + b; out may be a.
void HumanPoseAdd(HumanPose& out, const HumanPose& a, const HumanPose& b);
/// out = a - b: HumanPoseAdd(b, out) gives back a for unit scales.
void HumanPoseSub(HumanPose& out, const HumanPose& a, const HumanPose& b);
void HumanPoseWeight(HumanPose& out, const HumanPose& in, float w);
/// Left for right across the x = 0 plane, in place; twice is the identity.
void HumanPoseMirror(HumanPose& pose);
/// The weighted sum of count poses; the identity rotation takes the weight
/// the weights leave below 1.
void HumanPoseBlend(HumanPose& out, const HumanPose* const* poses, const float* weights, uint32_t count);
/// out moved towards in by w on the masked parts.
void HumanPoseBlendOverride(HumanPose& out, const HumanPose& in, float w, HumanPoseMask mask);
/// in, weighted by w, added onto out on the masked parts.
void HumanPoseBlendAdditive(HumanPose& out, const HumanPose& in, float w, HumanPoseMask mask);
} // namespace sarvel
