/*
 * Combines root-motion records in three ways that share one selection of parts. Selection turns
 * the generic flag, the human flag and the mask into four switches, and ForSelected runs a small
 * function on each chosen pair of transforms. The blend rebuilds its output from nothing, while
 * override and additive change a result that must already be there. Gravity weight is handled
 * separately and follows the root switch.
 */
#include "Runtime/animation/sarvel/avatar/MotionBlending.h"

#include "Runtime/animation/sarvel/human/HumanPoseAlgebra.h"

#include <algorithm>

namespace sarvel
{
namespace
{
struct Selection
{
    bool root, motion, previous, target;
    Selection(bool generic, bool human, HumanPoseMask mask)
        : root(generic || (human && mask.Test(0))), motion(generic),
          previous(human && HumanPoseMaskHasLegs(mask)), target(human && mask.Test(0))
    {
    }
};

// Calls f(out transform, source transform) for every selected transform.
template <class Out, class Source, class F>
void ForSelected(Out* out, Source* source, const Selection& s, F f)
{
    if (s.root)
        f(out->m_DX, source->m_DX);
    if (s.motion)
    {
        f(out->m_MotionX, source->m_MotionX);
        f(out->m_MotionStartX, source->m_MotionStartX);
        f(out->m_MotionStopX, source->m_MotionStopX);
    }
    if (s.previous)
    {
        f(out->m_PrevRootX, source->m_PrevRootX);
        f(out->m_PrevLeftFootX, source->m_PrevLeftFootX);
        f(out->m_PrevRightFootX, source->m_PrevRightFootX);
    }
    if (s.target)
        f(out->m_TargetX, source->m_TargetX);
}
} // namespace

void MotionOutputBlend(MotionOutput* out, const MotionOutput* const* records, const float* weights, uint32_t count,
                       bool generic, bool human, HumanPoseMask mask)
{
    // The rotation starts at zero, not identity, because it is a running sum. Parts that are not
    // selected keep these cleared values.
    const xform cleared(float4(0.0f), float4(0.0f), float4(1.0f));
    for (xform* x : {&out->m_DX, &out->m_MotionX, &out->m_MotionStartX, &out->m_MotionStopX, &out->m_PrevRootX,
                     &out->m_PrevLeftFootX, &out->m_PrevRightFootX, &out->m_TargetX})
        *x = cleared;
    out->m_GravityWeight = 0.0f;
    const Selection selection(generic, human, mask);
    float sum = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float w = weights[i];
        sum += w;
        ForSelected(out, records[i], selection, [w](xform& a, const xform& b) {
            a.t = a.t + b.t * w;
            // q and -q are the same rotation, so a record on the opposite side is subtracted;
            // adding it would cancel the sum.
            a.q = dot4(a.q, b.q).x() < 0.0f ? a.q - b.q * w : a.q + b.q * w;
        });
        if (selection.root)
            out->m_GravityWeight += w * records[i]->m_GravityWeight;
    }
    // Missing weight counts as no motion. Weights of 0.25 and 0.25 leave 0.5 of identity in the
    // rotation, and the translation is likewise not scaled up. With no weight at all the rotation
    // becomes identity.
    const float rest = std::min(std::max(1.0f - sum, 0.0f), 1.0f);
    ForSelected(out, out, selection,
                [rest](xform& a, const xform&) { a.q = normalize4(a.q + float4(0.0f, 0.0f, 0.0f, rest)); });
    // Unlike the transforms, gravity is a true average: two records of 1 at weight 0.25 sum to 0.5
    // and give 1.
    if (selection.root && sum > 0.0f)
        out->m_GravityWeight /= sum;
}

void MotionOutputOverride(MotionOutput* out, const MotionOutput* source, float weight, bool generic, bool human,
                          HumanPoseMask mask)
{
    // Full weight copies the selected parts exactly instead of blending.
    if (weight >= 1.0f)
    {
        MotionOutputCopy(out, source, generic, human, mask);
        return;
    }
    const Selection selection(generic, human, mask);
    ForSelected(out, source, selection, [weight](xform& a, const xform& b) { a = XformBlendTowards(a, b, weight); });
    if (selection.root)
        out->m_GravityWeight += weight * (source->m_GravityWeight - out->m_GravityWeight);
}

void MotionOutputAdditive(MotionOutput* out, const MotionOutput* source, float weight, bool generic, bool human,
                          HumanPoseMask mask)
{
    const Selection selection(generic, human, mask);
    // The weighted source is composed after the current transform, so earlier layers stay in place
    // beneath it.
    ForSelected(out, source, selection,
                [weight](xform& a, const xform& b) { a = xformMul(a, XformWeight(b, weight)); });
    if (selection.root)
        out->m_GravityWeight += weight * source->m_GravityWeight;
}
} // namespace sarvel
