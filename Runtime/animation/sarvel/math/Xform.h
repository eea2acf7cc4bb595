#pragma once
// Transforms of the animation runtime: translation, rotation and per-axis
// scale, composed without shear.

#include "Runtime/animation/sarvel/math/Float4.h"

namespace sarvel
{
struct alignas(16) xform
{
    float4 t;
    float4 q;
    float4 s;

    xform() : t(0.0f, 0.0f, 0.0f, 0.0f), q(0.0f, 0.0f, 0.0f, 1.0f), s(1.0f, 1.0f, 1.0f, 1.0f) {}
    xform(float4 translation, float4 rotation, float4 scale) : t(translation), q(rotation), s(scale) {}
};

static_assert(sizeof(xform) == 48, "xform is three float4");

/// a * b: b applied in the frame of a.
SARVEL_INLINE xform xformMul(const xform& a, const xform& b)
{
    return xform(a.t + qrotate(a.q, a.s * b.t), normalize4(qmul(a.q, b.q)), a.s * b.s);
}

/// inverse(a) * b.
SARVEL_INLINE xform xformInvMul(const xform& a, const xform& b)
{
    const float4 inverseScale = rcp(a.s);
    const float4 conjugate = qconj(a.q);
    return xform(inverseScale * qrotate(conjugate, b.t - a.t), normalize4(qmul(conjugate, b.q)),
                 b.s * inverseScale);
}

/// a * inverse(b); the inverse carries b's reciprocal scale, so a
/// non-uniform scale of b is undone in b's own frame.
SARVEL_INLINE xform xformMulInv(const xform& a, const xform& b)
{
    const float4 inverseScale = rcp(b.s);
    const float4 conjugate = qconj(b.q);
    return xformMul(a, xform(inverseScale * qrotate(conjugate, -b.t), conjugate, inverseScale));
}
} // namespace sarvel
