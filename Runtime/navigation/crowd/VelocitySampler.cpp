/*
 * Picks a velocity by scoring candidates against the circles and segments added beforehand. sample
 * has prepare turn each obstacle into the terms that scoring reads, lays out a pattern of
 * candidates, scores them four at a time and repeats around the lowest penalty with half the
 * radius. A penalty adds the distances from the desired and the current velocity, a term for the
 * side of passing and one that grows as the time of impact shrinks. The obstacles stay until
 * reset, and score reads what the last prepare left.
 */
#include "Runtime/navigation/crowd/VelocitySampler.h"

#include <emmintrin.h>

#include <cfloat>
#include <cmath>

#include "Runtime/navigation/core/NavGeometry.h"

#if !defined(__SSE2__)
#error "the velocity sampler needs SSE2"
#endif

// Four candidates are scored at once, each lane doing the operations one
// candidate's scalar score does, in the same order and rounding (no fused
// multiply-adds, no estimates), so every lane's penalty is the scalar one
// bit for bit and the crowd's frames do not depend on the lane a candidate
// takes.
namespace
{
using Lanes = __m128;

inline Lanes All(float v) { return _mm_set1_ps(v); }
inline Lanes Select(Lanes mask, Lanes a, Lanes b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
// Not of a less-than is true for NaN where a greater-or-equal would be false, so the two are not
// interchangeable below.
inline Lanes Not(Lanes mask) { return _mm_xor_ps(mask, _mm_castsi128_ps(_mm_set1_epi32(-1))); }
inline Lanes Dot(Lanes ax, Lanes az, Lanes bx, Lanes bz) { return _mm_add_ps(_mm_mul_ps(ax, bx), _mm_mul_ps(az, bz)); }
/// std::fmin's answer, NaN operands included: a when a < b or b is NaN.
inline Lanes Min(Lanes a, Lanes b) { return Select(_mm_or_ps(_mm_cmplt_ps(a, b), _mm_cmpunord_ps(b, b)), a, b); }
/// 0 below 0, 1 above 1, NaN kept.
inline Lanes Clamp01(Lanes v)
{
    return Select(_mm_cmplt_ps(v, All(0.0f)), All(0.0f), Select(_mm_cmpgt_ps(v, All(1.0f)), All(1.0f), v));
}
inline Lanes Abs(Lanes v) { return _mm_andnot_ps(All(-0.0f), v); }
} // namespace

void VelocitySampler::addCircle(const float* position, float radius, float weight, const float* velocity,
                                const float* desiredVelocity)
{
    // With eight circles held, further ones are dropped without notice, so the order of adding
    // decides which count.
    if (m_CircleCount >= kMaxCircles)
        return;
    Circle& circle = m_Circles[m_CircleCount++];
    NavCopy(circle.position, position);
    NavCopy(circle.velocity, velocity);
    NavCopy(circle.desiredVelocity, desiredVelocity);
    circle.radius = radius;
    circle.weight = weight;
}

void VelocitySampler::addSegment(const float* start, const float* end)
{
    if (m_SegmentCount >= kMaxSegments)
        return;
    Segment& segment = m_Segments[m_SegmentCount++];
    NavCopy(segment.start, start);
    NavCopy(segment.end, end);
    segment.touching = false;
}

void VelocitySampler::prepare(const float* position, float radius, const float* velocity,
                              const float* desiredVelocity, float speedLimit, const AvoidanceSettings& settings)
{
    for (int i = 0; i < m_CircleCount; ++i)
    {
        Circle& circle = m_Circles[i];
        float* dir = circle.direction;
        NavSub(dir, circle.position, position);
        // A circle at almost the same point would give a length near 0 to divide by; the x axis is
        // taken instead, so offset 0 gives direction 1, 0, 0.
        if (NavDot(dir, dir) < 1e-5f)
            dir[0] = 1.0f;
        const float length = std::sqrt(NavDot(dir, dir));
        for (int k = 0; k < 3; ++k)
            dir[k] /= length;
        float relative[3];
        NavSub(relative, circle.desiredVelocity, desiredVelocity);
        // The sign of this cross product picks one of the two perpendiculars. For direction +z,
        // equal desired velocities give 0 and the normal -x, while a relative velocity of 1 along
        // x gives 1 and the normal +x.
        const bool left = relative[0] * dir[2] - relative[2] * dir[0] < 0.01f;
        circle.sideNormal[0] = left ? -dir[2] : dir[2];
        circle.sideNormal[1] = 0.0f;
        circle.sideNormal[2] = left ? dir[0] : -dir[0];
        for (int k = 0; k < 2; ++k)
        {
            const int axis = 2 * k;
            circle.offset[k] = circle.position[axis] - position[axis];
            // Weight 1 measures candidates against the circle's own velocity, weight 0.5 against
            // the mean of both: with the member at 2 and the circle at 0, the base is 0 or 1.
            circle.base[k] = velocity[axis] + circle.weight * (circle.velocity[axis] - velocity[axis]);
        }
        const float r = circle.radius + radius;
        circle.separation = circle.offset[0] * circle.offset[0] + circle.offset[1] * circle.offset[1] - r * r;
    }
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        Segment& segment = m_Segments[i];
        float t;
        segment.touching = DistancePointSegmentSqr2D(position, segment.start, segment.end, &t) < 1e-4f;
        segment.edge[0] = segment.end[0] - segment.start[0];
        segment.edge[1] = segment.end[2] - segment.start[2];
        segment.fromStart[0] = position[0] - segment.start[0];
        segment.fromStart[1] = position[2] - segment.start[2];
        segment.crossing = segment.edge[1] * segment.fromStart[0] - segment.edge[0] * segment.fromStart[1];
    }
    m_Settings = settings;
    // Neither the horizon nor the limit may be 0; sample returns before this for a limit below
    // 1e-5.
    m_InverseHorizon = 1.0f / settings.horizonTime;
    m_InverseSpeedLimit = 1.0f / speedLimit;
    m_Velocity[0] = velocity[0];
    m_Velocity[1] = velocity[2];
    m_DesiredVelocity[0] = desiredVelocity[0];
    m_DesiredVelocity[1] = desiredVelocity[2];
}

void VelocitySampler::scoreFour(const float* xs, const float* zs, float* penalties) const
{
    const Lanes vx = _mm_loadu_ps(xs), vz = _mm_loadu_ps(zs);
    Lanes tmin = All(m_Settings.horizonTime);
    Lanes side = All(0.0f);
    for (int i = 0; i < m_CircleCount; ++i)
    {
        const Circle& circle = m_Circles[i];
        const Lanes vabx = _mm_sub_ps(vx, All(circle.base[0])), vabz = _mm_sub_ps(vz, All(circle.base[1]));
        const Lanes towards = Dot(All(circle.direction[0]), All(circle.direction[2]), vabx, vabz);
        const Lanes beside = Dot(All(circle.sideNormal[0]), All(circle.sideNormal[2]), vabx, vabz);
        // Counted before the skip below, so even circles a candidate misses add to the side term.
        // A closing speed of 1 with 0.25 along the side normal gives the smaller of 1 and 0.5, so
        // 0.5.
        side = _mm_add_ps(side, Clamp01(Min(_mm_add_ps(_mm_mul_ps(All(0.5f), towards), All(0.5f)),
                                            _mm_mul_ps(All(2.0f), beside))));
        // The contact times solve a t^2 - 2 b t + separation = 0. An offset of 5, a combined
        // radius of 1 and a relative speed of 4 straight at the circle give a 16, b 20, separation
        // 24 and d 16, so t0 is 1 and t1 is 1.5.
        const Lanes a = Dot(vabx, vabz, vabx, vabz);
        const Lanes b = Dot(vabx, vabz, All(circle.offset[0]), All(circle.offset[1]));
        const Lanes d = _mm_sub_ps(_mm_mul_ps(b, b), _mm_mul_ps(a, All(circle.separation)));
        // Candidates nearly at the circle's speed, or missing it, keep their time.
        const Lanes meets = Not(_mm_or_ps(_mm_cmplt_ps(a, All(1e-4f)), _mm_cmplt_ps(d, All(0.0f))));
        if (_mm_movemask_ps(meets) == 0)
            continue;
        const Lanes root = _mm_sqrt_ps(d);
        Lanes t0 = _mm_div_ps(_mm_sub_ps(b, root), a);
        const Lanes t1 = _mm_div_ps(_mm_add_ps(b, root), a);
        // Already overlapping: get out of it quickly.
        const Lanes inside = _mm_and_ps(_mm_cmplt_ps(t0, All(0.0f)), _mm_cmpgt_ps(t1, All(0.0f)));
        // At offset 0.5 with combined radius 1 and relative speed 1, heading in gives t0 -0.5 and
        // so 0.25, while heading out gives -1.5 and so 0.75, which is penalised less.
        t0 = Select(inside, _mm_mul_ps(All(-0.5f), t0), t0);
        const Lanes sooner = _mm_and_ps(meets, _mm_and_ps(_mm_cmpge_ps(t0, All(0.0f)), _mm_cmplt_ps(t0, tmin)));
        tmin = Select(sooner, t0, tmin);
    }
    if (m_CircleCount > 0)
        side = _mm_div_ps(side, All(float(m_CircleCount)));

    Lanes smin = All(m_Settings.horizonTime);
    // Lanes heading into a wall they touch have time 0, whatever follows.
    Lanes blocked = _mm_setzero_ps();
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        const Segment& segment = m_Segments[i];
        const Lanes ex = All(segment.edge[0]), ez = All(segment.edge[1]);
        if (segment.touching)
        {
            // The sign depends on the segment's direction from start to end. Motion along the
            // wall, and standing still, gives 0 and counts as heading into it.
            const Lanes into = _mm_cmple_ps(_mm_sub_ps(_mm_mul_ps(ez, vx), _mm_mul_ps(ex, vz)), All(0.0f));
            smin = Select(_mm_andnot_ps(blocked, into), All(0.0f), smin);
            blocked = _mm_or_ps(blocked, into);
            if (_mm_movemask_ps(blocked) == 0xF)
                break;
            continue;
        }
        // Solves position + t v = start + u edge. A wall from x -1 to 1 at z 3, with the member at
        // the origin moving 2 along z, gives den 4, u 0.5 and t 1.5.
        const Lanes den = _mm_sub_ps(_mm_mul_ps(ex, vz), _mm_mul_ps(ez, vx));
        const Lanes u = _mm_div_ps(
            _mm_sub_ps(_mm_mul_ps(All(segment.fromStart[0]), vz), _mm_mul_ps(All(segment.fromStart[1]), vx)), den);
        const Lanes t = _mm_div_ps(All(segment.crossing), den);
        const Lanes crosses = _mm_and_ps(Not(_mm_cmplt_ps(Abs(den), All(1e-6f))),
                                         _mm_and_ps(_mm_and_ps(_mm_cmpge_ps(u, All(0.0f)), _mm_cmple_ps(u, All(1.0f))),
                                                    _mm_cmpge_ps(t, All(0.0f))));
        smin = Select(_mm_andnot_ps(blocked, crosses), Min(smin, t), smin);
    }
    // Doubling the wall time makes a wall weigh less than a circle met at the same moment. With no
    // wall met it is twice the horizon and changes nothing.
    tmin = Min(tmin, _mm_mul_ps(All(2.0f), smin));

    const Lanes wantedX = _mm_sub_ps(vx, All(m_DesiredVelocity[0])), wantedZ = _mm_sub_ps(vz, All(m_DesiredVelocity[1]));
    const Lanes currentX = _mm_sub_ps(vx, All(m_Velocity[0])), currentZ = _mm_sub_ps(vz, All(m_Velocity[1]));
    const Lanes inverseSpeed = All(m_InverseSpeedLimit);
    const Lanes fromWanted = _mm_mul_ps(
        _mm_mul_ps(All(m_Settings.desiredVelocityWeight), _mm_sqrt_ps(Dot(wantedX, wantedZ, wantedX, wantedZ))),
        inverseSpeed);
    const Lanes fromCurrent = _mm_mul_ps(
        _mm_mul_ps(All(m_Settings.currentVelocityWeight), _mm_sqrt_ps(Dot(currentX, currentZ, currentX, currentZ))),
        inverseSpeed);
    // The 0.1 bounds the term: with weight 1, time 0 costs 10 and a full horizon about 0.91.
    const Lanes impact = _mm_div_ps(All(m_Settings.timeOfImpactWeight),
                                    _mm_add_ps(All(0.1f), _mm_mul_ps(tmin, All(m_InverseHorizon))));
    _mm_storeu_ps(penalties,
                  _mm_add_ps(_mm_add_ps(_mm_add_ps(fromWanted, fromCurrent), _mm_mul_ps(All(m_Settings.sideWeight), side)),
                             impact));
}

float VelocitySampler::score(const float* candidate) const
{
    const float xs[4] = {candidate[0], candidate[0], candidate[0], candidate[0]};
    const float zs[4] = {candidate[2], candidate[2], candidate[2], candidate[2]};
    float penalties[4];
    scoreFour(xs, zs, penalties);
    return penalties[0];
}

int VelocitySampler::sample(const float* position, float radius, float speedLimit, const float* velocity,
                            const float* desiredVelocity, float* outVelocity, const AvoidanceSettings& settings)
{
    // With nothing to avoid, the desired velocity is passed on as given, not cut to the speed
    // limit.
    if (m_CircleCount == 0 && m_SegmentCount == 0)
    {
        NavCopy(outVelocity, desiredVelocity);
        return 0;
    }
    // Written before prepare reads the inputs, so outVelocity must not share storage with velocity
    // or desiredVelocity.
    outVelocity[0] = outVelocity[1] = outVelocity[2] = 0.0f;
    if (speedLimit < 1e-5f)
        return 0;
    prepare(position, radius, velocity, desiredVelocity, speedLimit, settings);

    // The clamps keep the pattern within kMaxPatternPoints; the default 7 divisions and 3 rings
    // give 22 points.
    const int divisions = settings.divisions < 1 ? 1 : (settings.divisions > 32 ? 32 : settings.divisions);
    const int rings = settings.rings < 1 ? 1 : (settings.rings > 4 ? 4 : settings.rings);
    float pattern[2 * kMaxPatternPoints];
    int points = 0;
    pattern[points * 2] = 0.0f;
    pattern[points * 2 + 1] = 0.0f;
    ++points;
    const float pi = 3.14159265f;
    const float step = 2.0f * pi / float(divisions);
    const float a0 = std::atan2(desiredVelocity[2], desiredVelocity[0]);
    for (int j = 0; j < rings; ++j)
    {
        // Rings run from the outside in, with radii 1, 2/3 and 1/3 for three, and every second one
        // is turned half a step so its points fall between its neighbours'.
        const float ring = float(rings - j) / float(rings);
        const float offset = (j & 1) != 0 ? step * 0.5f : 0.0f;
        for (int i = 0; i < divisions; ++i)
        {
            const float angle = a0 + float(i) * step + offset;
            pattern[points * 2] = ring * std::cos(angle);
            pattern[points * 2 + 1] = ring * std::sin(angle);
            ++points;
        }
    }

    // The first pattern can reach the limit: desired speed 3, limit 3 and bias 0.7 put the centre
    // at 2.1 with radius 0.9.
    float res[3] = {desiredVelocity[0] * settings.velocityBias, 0.0f, desiredVelocity[2] * settings.velocityBias};
    float cr = speedLimit * (1.0f - settings.velocityBias);
    // The margin keeps candidates right at the limit from being lost to rounding.
    const float limitSqr = (speedLimit + 0.001f) * (speedLimit + 0.001f);
    int scored = 0;
    for (int level = 0; level < settings.depth; ++level)
    {
        // The candidates within the limit, in pattern order, padded to
        // whole fours with the last (its copies' scores are not read).
        float xs[kMaxPatternPoints + 3], zs[kMaxPatternPoints + 3];
        int count = 0;
        for (int i = 0; i < points; ++i)
        {
            const float x = res[0] + cr * pattern[i * 2], z = res[2] + cr * pattern[i * 2 + 1];
            if (x * x + z * z > limitSqr)
                continue;
            xs[count] = x;
            zs[count] = z;
            ++count;
        }
        // Stays zero, a standstill, when no candidate is within the limit.
        float best[3] = {0.0f, 0.0f, 0.0f};
        if (count > 0)
        {
            for (int i = count; (i & 3) != 0; ++i)
            {
                xs[i] = xs[count - 1];
                zs[i] = zs[count - 1];
            }
            float penalties[kMaxPatternPoints + 3];
            for (int i = 0; i < count; i += 4)
                scoreFour(xs + i, zs + i, penalties + i);
            float lowest = FLT_MAX;
            // The comparison is strict, so on a tie the earlier candidate in the pattern wins.
            for (int i = 0; i < count; ++i)
                if (penalties[i] < lowest)
                {
                    lowest = penalties[i];
                    best[0] = xs[i];
                    best[2] = zs[i];
                }
            scored += count;
        }
        NavCopy(res, best);
        cr *= 0.5f;
    }
    outVelocity[0] = res[0];
    outVelocity[1] = 0.0f;
    outVelocity[2] = res[2];
    return scored;
}
