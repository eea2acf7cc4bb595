// Axis values of a node's local rotation: the limit maps, the rational
// half-angle tangent and the four decompositions, and the set-up of an axes
// record from a description and a global pose.

#include "Runtime/animation/sarvel/skeleton/Skeleton.h"

#include <cmath>

namespace sarvel
{
namespace
{
const float kDegreesToRadians = 0.0174532924f;

// The sign of a bound selects how its side is treated. A min below 0 or max above 0 scales the
// value so that -1 or 1 lands on the bound, a zero bound pins that side to 0, and a bound of the
// opposite sign means no limit. With min = -0.5, v = -1 gives -0.5; the Limit defaults (min 1, max
// -1) pass both sides through.
float LaneUnproject(float v, float min, float max)
{
    if (v < 0.0f)
        return min < 0.0f ? -min * v : (min > 0.0f ? v : 0.0f);
    return max > 0.0f ? max * v : (max < 0.0f ? v : 0.0f);
}

// Inverse of LaneUnproject, except on a side with a zero bound, where the angle is lost. With max
// = 0.5 an angle of 0.25 gives 0.25 * 2 = 0.5.
float LaneProject(float angle, float min, float max, float inverseMin, float inverseMax)
{
    if (angle < 0.0f)
        return min < 0.0f ? angle * inverseMin : (min > 0.0f ? angle : 0.0f);
    return max > 0.0f ? angle * inverseMax : (max < 0.0f ? angle : 0.0f);
}

const Axes* NodeAxes(const Skeleton* skeleton, int32_t node)
{
    const int32_t axesId = skeleton->m_Node[node].m_AxesId;
    return axesId == -1 ? nullptr : skeleton->m_AxesArray.Get() + axesId;
}

float4 Lanes(const float* values, float w) { return float4(values[0], values[1], values[2], w); }
} // namespace

float4 LimitUnproject(float4 values, float4 min, float4 max)
{
    return float4(LaneUnproject(values.x(), min.x(), max.x()), LaneUnproject(values.y(), min.y(), max.y()),
                  LaneUnproject(values.z(), min.z(), max.z()), LaneUnproject(values.w(), min.w(), max.w()));
}

float4 LimitProject(float4 angles, float4 min, float4 max)
{
    // A zero bound has no usable reciprocal, but LaneProject reads a reciprocal only where its
    // bound is strictly negative (min) or positive (max), so that lane is not affected.
    const float4 inverseMin = rcp(-min);
    const float4 inverseMax = rcp(max);
    float4 out;
    for (int i = 0; i < 4; ++i)
        out.Set(i, LaneProject(angles[i], min[i], max[i], inverseMin[i], inverseMax[i]));
    return out;
}

// Approximates tan(h) by a cubic over a quartic. For h = 0.7854 both come to about 0.739, giving
// 1. At a quarter turn the denominator has shrunk to about 0.0003, so h must be clamped to that
// range before the call.
float4 HalfTan(float4 h)
{
    const float4 h2 = h * h;
    const float4 numerator = h * (Splat(1.0f) + h2 * -0.09578230232f);
    const float4 denominator = Splat(1.0f) + h2 * -0.42911618948f + h2 * h2 * 0.00970993657f;
    return numerator * rcp(denominator);
}

float4 AxesToQuaternion(const Axes& axes, float4 values)
{
    float4 qa;
    if (axes.m_Type == kEulerAxes)
    {
        const float sx = std::sin(values.x() * 0.5f), cx = std::cos(values.x() * 0.5f);
        const float sy = std::sin(values.y() * 0.5f), cy = std::cos(values.y() * 0.5f);
        const float sz = std::sin(values.z() * 0.5f), cz = std::cos(values.z() * 0.5f);
        // The order z * y * x is the one QuaternionToAxes solves for; the two must change
        // together.
        qa = qmul(qmul(float4(0.0f, 0.0f, sz, cz), float4(0.0f, sy, 0.0f, cy)), float4(sx, 0.0f, 0.0f, cx));
    }
    else
    {
        const float4 angle = LimitUnproject(values, axes.m_Limit.m_Min, axes.m_Limit.m_Max);
        float4 h = angle * 0.5f;
        // Stops the full angle at about half a turn either way, where HalfTan is large but still
        // finite.
        h = float4(_mm_min_ps(_mm_max_ps(h.v, _mm_set1_ps(-1.5707954f)), _mm_set1_ps(1.5707973f)));
        const float4 t = sgn4(axes.m_Sgn) * HalfTan(h);
        const float tx = t.x(), ty = t.y(), tz = t.z();
        // The twist is (tx, 0, 0, 1) and the swing (0, ty, tz, 1). The cross terms come from their
        // unnormalised product, swing * twist here and twist * swing in the next case, which is
        // why only their signs differ.
        if (axes.m_Type == kSwingAfterTwist)
            qa = float4(tx, ty + tx * tz, tz - tx * ty, 1.0f);
        else if (axes.m_Type == kTwistAfterSwing)
            qa = float4(tx, ty - tx * tz, tz + tx * ty, 1.0f);
        else
            qa = float4(tx, ty, tz, 1.0f);
        qa = normalize4(qa);
    }
    return normalize4(qmul(qmul(axes.m_PreQ, qa), qconj(axes.m_PostQ)));
}

float4 QuaternionToAxes(const Axes& axes, float4 q)
{
    // Undoes the last line of AxesToQuaternion, leaving the rotation inside the axes frame.
    const float4 Q = normalize4(qmul(qmul(qconj(axes.m_PreQ), q), axes.m_PostQ));
    const float qx = Q.x(), qy = Q.y(), qz = Q.z(), qw = Q.w();
    float4 angle;
    if (axes.m_Type == kEulerAxes)
    {
        // For the z * y * x product s equals -sin(y) / 2. Near 0.5 or -0.5 the x and z turns share
        // one axis and only their combination is defined, so the two pole cases put all of it in
        // x, set z to 0 and give y the quarter turn whose sign is opposite to s.
        const float s = qx * qz - qy * qw;
        const float halfPi = 1.57079637f;
        if (s >= 0.49999899f)
            angle = float4(std::atan2(qx * qw - qy * qz, -(qx * qz + qy * qw)), -halfPi, 0.0f, 0.0f);
        else if (s <= -0.49999899f)
            angle = float4(std::atan2(qx * qy - qz * qw, qy * qy + qw * qw - 0.5f), halfPi, 0.0f, 0.0f);
        else
            angle = float4(std::atan2(qx * qw + qy * qz, qz * qz + qw * qw - 0.5f),
                           static_cast<float>(-std::asin(2.0 * static_cast<double>(s))),
                           std::atan2(qx * qy + qz * qw, qx * qx + qw * qw - 0.5f), 0.0f);
    }
    else
    {
        // A half turn has w = 0. The tiny divisor keeps the quotients finite: (1, 0, 0, 0) gives a
        // of about 1e6, which the arctangent turns into nearly pi. Dividing by w also makes q and
        // -q give the same values.
        const float w = qw == 0.0f ? 9.9999999748e-7f : qw;
        const float a = qx / w, b = qy / w, c = qz / w;
        float tx = a, ty = b, tz = c;
        if (axes.m_Type == kSwingAfterTwist)
        {
            // Solves b = ty + a * tz and c = tz - a * ty. With a = 1, b = 0.75, c = -0.25 this
            // yields ty = 0.5 and tz = 0.25. The divisor is at least 1.
            ty = (b - a * c) / (1.0f + a * a);
            tz = (c + a * b) / (1.0f + a * a);
        }
        else if (axes.m_Type == kTwistAfterSwing)
        {
            ty = (b + a * c) / (1.0f + a * a);
            tz = (c - a * b) / (1.0f + a * a);
        }
        const float4 sign = sgn4(axes.m_Sgn);
        angle = float4(2.0f * std::atan(sign.x() * tx), 2.0f * std::atan(sign.y() * ty),
                       2.0f * std::atan(sign.z() * tz), 0.0f);
    }
    float4 out = LimitProject(angle, axes.m_Limit.m_Min, axes.m_Limit.m_Max);
    out.Set(3, 0.0f);
    return out;
}

void SkeletonNodeToAxes(float4& out, const Skeleton* skeleton, const SkeletonPose* pose, int32_t node)
{
    const float4 q = pose->m_X[node].q;
    if (const Axes* axes = NodeAxes(skeleton, node))
    {
        out = QuaternionToAxes(*axes, q);
        return;
    }
    // Without axes the values are raw half-angle tangents, with no limits. (0.6, 0, 0, 0.8) gives
    // x = 0.75, and SkeletonNodeFromAxes gets the same rotation back by normalising (0.75, 0, 0,
    // 1).
    const float w = q.w() == 0.0f ? 9.9999999748e-7f : q.w();
    out = float4(q.x() / w, q.y() / w, q.z() / w, 0.0f);
}

void SkeletonNodeFromAxes(const Skeleton* skeleton, SkeletonPose* pose, float4 values, int32_t node)
{
    if (const Axes* axes = NodeAxes(skeleton, node))
        pose->m_X[node].q = AxesToQuaternion(*axes, values);
    else
        pose->m_X[node].q = normalize4(float4(values.x(), values.y(), values.z(), 1.0f));
}

void SkeletonAlignBoneAxis(const Skeleton* skeleton, float4 reference, float4& rotation, int32_t node)
{
    const Axes* axes = NodeAxes(skeleton, node);
    if (axes == nullptr)
        return;
    // A zero rotation has no bone axis; an axis opposite to the reference
    // has no shortest arc. Both leave the rotation as it is.
    if (dot4(reference, reference).x() == 0.0f || dot4(rotation, rotation).x() == 0.0f)
        return;
    const float4 boneAxis(1.0f, 0.0f, 0.0f, 0.0f);
    // The bone is the x axis of the axes frame: u is where the reference points it, v where the
    // current rotation does.
    const float4 u = qrotate(normalize4(qmul(reference, axes->m_PostQ)), boneAxis);
    const float4 v = qrotate(normalize4(qmul(rotation, axes->m_PostQ)), boneAxis);
    const float product = dot3(u, u).x() * dot3(v, v).x();
    const float k = product > 0.0f ? std::sqrt(product) : 0.0f;
    float4 arc = cross3(v, u);
    // The cross product with w = |v||u| + dot(v, u) is an unnormalised quaternion for the shortest
    // turn from v to u. For v along x and u along y it is (0, 0, 1, 1), a quarter turn about z.
    arc.Set(3, k + dot3(v, u).x());
    if (dot4(arc, arc).x() <= 1e-12f * (product > 0.0f ? product : 1.0f))
        return;
    rotation = normalize4(qmul(normalize4(arc), rotation));
}

bool SkeletonSetupAxes(Skeleton* skeleton, const SkeletonPose* globalPose, const AxesDescription& description,
                       int32_t node, int32_t child, int32_t keepSide, float lengthFactor)
{
    const int32_t axesId = skeleton->m_Node[node].m_AxesId;
    if (axesId == -1)
        return true;
    Axes& axes = skeleton->m_AxesArray[axesId];
    axes.m_Limit.m_Min = Lanes(description.m_Min, 0.0f) * float4(kDegreesToRadians, kDegreesToRadians,
                                                                   kDegreesToRadians, 1.0f);
    axes.m_Limit.m_Max = Lanes(description.m_Max, 0.0f) * float4(kDegreesToRadians, kDegreesToRadians,
                                                                   kDegreesToRadians, 1.0f);
    axes.m_Sgn = Lanes(description.m_Sgn, 1.0f);
    // A keepSide of 0 sets up the opposite side: the x and z signs flip here and the description's
    // pre rotation is inverted further down.
    if (keepSide == 0)
        axes.m_Sgn = axes.m_Sgn * float4(-1.0f, 1.0f, -1.0f, -1.0f);
    axes.m_Type = description.m_Type;

    const xform& self = globalPose->m_X[node];
    bool hasDirection = false;
    float4 direction;
    float length = 1.0f;
    // With no child the length stays 1, and a selector of 0 then gives no direction at all: the
    // frame remains identity and the result is still true.
    if (child >= 0)
    {
        const float4 toChild = globalPose->m_X[child].t - self.t;
        const float squared = dot3(toChild, toChild).x();
        length = squared == 0.0f ? 0.0f : std::sqrt(squared);
        if (description.m_Selector == 0)
        {
            direction = toChild * lengthFactor;
            hasDirection = true;
        }
    }
    if (description.m_Selector != 0)
    {
        const int32_t selector = description.m_Selector;
        // The selector is a signed, one-based axis of the global space: 2 is +y, -3 is -z. Beyond
        // 3 the direction stays zero, which ends in the identity frame and false.
        const int32_t lane = (selector < 0 ? -selector : selector) - 1;
        direction = float4(0.0f, 0.0f, 0.0f, 0.0f);
        if (lane >= 0 && lane < 3)
            direction.Set(lane, selector < 0 ? -1.0f : 1.0f);
        hasDirection = true;
    }
    axes.m_Length = std::fabs(lengthFactor) * length;

    bool sound = true;
    float4 frame = IdentityQuaternion();
    if (hasDirection)
    {
        const float directionSquared = dot3(direction, direction).x();
        const float4 mainAxis = Lanes(description.m_MainAxis, 0.0f);
        float4 X, Y, Z;
        if (directionSquared > 0.0f)
        {
            X = direction * (1.0f / std::sqrt(directionSquared));
            // Y is perpendicular to both the main axis and the bone, so the main axis lies in the
            // X-Z plane. A near-zero cross product means the two are parallel and Y is undefined.
            const float4 side = cross3(mainAxis, X);
            const float sideSquared = dot3(side, side).x();
            if (sideSquared > 1e-12f)
            {
                Y = side * (1.0f / std::sqrt(sideSquared));
                Z = cross3(X, Y);
            }
            else
                sound = false;
        }
        else
            sound = false;
        if (sound)
        {
            float4 f;
            // Converts the basis X, Y, Z to a quaternion. The sign tests pick the form whose
            // leading term, 1 plus or minus the diagonal entries, is at least 1, so normalising
            // never starts from a near-zero vector.
            if (Z.z() >= 0.0f)
            {
                if (X.x() + Y.y() >= 0.0f)
                    f = float4(Y.z() - Z.y(), Z.x() - X.z(), X.y() - Y.x(), 1.0f + X.x() + Y.y() + Z.z());
                else
                    f = float4(Z.x() + X.z(), Z.y() + Y.z(), 1.0f - X.x() - Y.y() + Z.z(), X.y() - Y.x());
            }
            else
            {
                if (X.x() - Y.y() >= 0.0f)
                    f = float4(1.0f + X.x() - Y.y() - Z.z(), Y.x() + X.y(), Z.x() + X.z(), Y.z() - Z.y());
                else
                    f = float4(Y.x() + X.y(), 1.0f - X.x() + Y.y() - Z.z(), Z.y() + Y.z(), Z.x() - X.z());
            }
            frame = normalize4(f);
        }
    }

    float4 pre = normalize4(Load(description.m_PreQ));
    // Negating w alone gives the inverse rotation, since (x, y, z, -w) and its negative, the
    // conjugate, are the same rotation.
    if (keepSide == 0)
        pre = pre * float4(1.0f, 1.0f, 1.0f, -1.0f);
    const int32_t parent = skeleton->m_Node[node].m_ParentId;
    const float4 preFrame = qmul(pre, frame);
    // The frame cancels between m_PreQ and m_PostQ when the axis values are zero. With an identity
    // description pre rotation, AxesToQuaternion then returns the node's local rotation in
    // globalPose, which makes that pose the zero position.
    axes.m_PreQ = parent == -1 ? preFrame : qmul(qconj(globalPose->m_X[parent].q), preFrame);
    axes.m_PostQ = qmul(qconj(self.q), frame);
    return sound;
}
} // namespace sarvel
