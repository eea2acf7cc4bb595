#include "Runtime/animation/sarvel/skeleton/LimbSolver.h"

#include <algorithm>
#include <cmath>

namespace sarvel
{
namespace
{
// |x| over all four lanes, in every lane; exactly 0 for a zero vector.
float4 Length4(float4 x)
{
    const float4 d = dot4(x, x);
    return d.x() == 0.0f ? float4(0.0f) : d * rsqrt(d);
}

float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

// q flipped into the hemisphere of reference, so a blend of the two takes
// the short way.
float4 SameHemisphere(float4 q, float4 reference)
{
    return dot4(q, reference).x() < 0.0f ? -q : q;
}

// The z axis of the node's axes frame in world space: the hinge of a limb
// held exactly straight, whose bending plane the segments cannot give.
float4 HingeAxis(const Skeleton* skeleton, const SkeletonPose* global, int32_t node)
{
    const int32_t axesId = skeleton->m_Node[node].m_AxesId;
    const float4 postQ = axesId >= 0 ? skeleton->m_AxesArray[axesId].m_PostQ : IdentityQuaternion();
    return qrotate(normalize4(qmul(global->m_X[node].q, postQ)), float4(0.0f, 0.0f, 1.0f, 0.0f));
}
} // namespace

void SkeletonLimbStretch(const Skeleton* /*skeleton*/, int32_t top, int32_t mid, int32_t end, float4 goal,
                         float4 stretch, SkeletonPose* local, const SkeletonPose* global)
{
    const float s = stretch.x();
    // The ramp divides by the stretch; none (or a negative one) keeps the
    // limb at its length.
    if (!(s > 0.0f))
        return;
    const float4 a = global->m_X[top].t, b = global->m_X[mid].t, c = global->m_X[end].t;
    const float4 length = Length4(b - a) + Length4(c - b);
    const float r = (Length4(goal - a) * rcp(length)).x();
    if (!(r > 1.0f - s))
        return;
    const float f = Clamp((r - (1.0f - s)) / (2.0f * s), 0.0f, 1.0f);
    const float4 k(1.0f + s * f * f);
    local->m_X[mid].t = local->m_X[mid].t * k;
    local->m_X[end].t = local->m_X[end].t * k;
}

void SkeletonTwoBoneIK(const Skeleton* skeleton, int32_t top, int32_t mid, int32_t end, float4 goal, float weight,
                       SkeletonPose* local, SkeletonPose* global)
{
    const float4 qTop = local->m_X[top].q;
    const float4 qMid = local->m_X[mid].q;

    // Start from a straighter middle node: its second axis value dropped,
    // its third reduced by a tenth.
    float4 values;
    SkeletonNodeToAxes(values, skeleton, local, mid);
    SkeletonNodeFromAxes(skeleton, local, values * float4(1.0f, 0.0f, 0.9f, 0.0f), mid);
    SkeletonPoseComputeGlobalChain(skeleton, local, global, end, mid);

    // Bend the middle node from its current inner angle to the one that
    // puts the end at the goal's distance from the top.
    {
        const float4 a = global->m_X[top].t, b = global->m_X[mid].t, c = global->m_X[end].t;
        const float lengthA = Length4(a - b).x(), lengthB = Length4(c - b).x();
        const float lengthD = Length4(a - goal).x();
        const float k = rcp(float4(lengthA * lengthB)).x();
        const float sides = lengthA * lengthA + lengthB * lengthB;
        const float wanted = std::acos(Clamp((sides - lengthD * lengthD) * k * 0.5f, -1.0f, 1.0f));
        const float4 lower = c - b, upper = a - b;
        float4 n = cross3(lower, upper);
        const float crossSquared = dot3(n, n).x();
        // The current angle from its sine and cosine: acos of the side
        // lengths loses half the digits near a straight limb, enough to
        // miss the goal by several tenths of a millimetre per metre.
        const float current = std::atan2(std::sqrt(crossSquared), dot3(lower, upper).x());
        const float scale = dot3(lower, lower).x() * dot3(upper, upper).x();
        n = crossSquared > 1e-12f * scale && crossSquared > 0.0f ? normalize4(n) : HingeAxis(skeleton, global, mid);
        const float h = 0.5f * (current - wanted);
        const float sinH = std::sin(h);
        const float4 bend(n.x() * sinH, n.y() * sinH, n.z() * sinH, std::cos(h));
        global->m_X[mid].q = normalize4(qmul(bend, global->m_X[mid].q));
    }
    SkeletonPoseComputeLocalChain(skeleton, global, local, mid, mid);
    const float4 solvedMid = SameHemisphere(local->m_X[mid].q, qMid);
    local->m_X[mid].q = normalize4(qMid * (1.0f - weight) + solvedMid * weight);
    SkeletonPoseComputeGlobalChain(skeleton, local, global, end, mid);

    // Turn the top node along the shortest arc from the end's direction to
    // the goal's. Directions that are zero or opposite give no arc; the top
    // node then keeps its rotation.
    {
        const float4 a = global->m_X[top].t;
        const float4 u = global->m_X[end].t - a, v = goal - a;
        const float product = dot3(u, u).x() * dot3(v, v).x();
        const float m = product == 0.0f ? 0.0f : std::sqrt(product);
        float4 arc = cross3(u, v);
        arc.Set(3, m + dot3(u, v).x());
        const float arcSquared = dot4(arc, arc).x();
        if (arcSquared > 1e-12f * product && arcSquared > 0.0f)
            global->m_X[top].q = normalize4(qmul(normalize4(arc), global->m_X[top].q));
    }
    SkeletonPoseComputeLocalChain(skeleton, global, local, top, top);
    const float p = std::pow(1.0f - weight, 4.0f);
    const float4 incomingTop = SameHemisphere(qTop, local->m_X[top].q);
    local->m_X[top].q = normalize4(local->m_X[top].q * (1.0f - p) + incomingTop * p);
}
} // namespace sarvel
