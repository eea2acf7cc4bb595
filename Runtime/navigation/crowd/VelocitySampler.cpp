#include "Runtime/navigation/crowd/VelocitySampler.h"

#include <cfloat>
#include <cmath>

#include "Runtime/navigation/core/NavGeometry.h"

namespace
{
float Dot2D(const float* a, const float* b) { return a[0] * b[0] + a[2] * b[2]; }
float Length2D(float x, float z) { return std::sqrt(x * x + z * z); }
float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
} // namespace

void VelocitySampler::addCircle(const float* position, float radius, float weight, const float* velocity,
                                const float* desiredVelocity)
{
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

void VelocitySampler::prepare(const float* position, const float* desiredVelocity, float speedLimit,
                              const AvoidanceSettings& settings)
{
    for (int i = 0; i < m_CircleCount; ++i)
    {
        Circle& circle = m_Circles[i];
        float* dir = circle.direction;
        NavSub(dir, circle.position, position);
        if (NavDot(dir, dir) < 1e-5f)
            dir[0] = 1.0f;
        const float length = std::sqrt(NavDot(dir, dir));
        for (int k = 0; k < 3; ++k)
            dir[k] /= length;
        float relative[3];
        NavSub(relative, circle.desiredVelocity, desiredVelocity);
        const bool left = relative[0] * dir[2] - relative[2] * dir[0] < 0.01f;
        circle.sideNormal[0] = left ? -dir[2] : dir[2];
        circle.sideNormal[1] = 0.0f;
        circle.sideNormal[2] = left ? dir[0] : -dir[0];
    }
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        float t;
        m_Segments[i].touching =
            DistancePointSegmentSqr2D(position, m_Segments[i].start, m_Segments[i].end, &t) < 1e-4f;
    }
    m_Settings = settings;
    m_InverseHorizon = 1.0f / settings.horizonTime;
    m_InverseSpeedLimit = 1.0f / speedLimit;
}

float VelocitySampler::score(const float* v, const float* position, float radius, const float* velocity,
                             const float* desiredVelocity) const
{
    float tmin = m_Settings.horizonTime;
    float side = 0.0f;
    for (int i = 0; i < m_CircleCount; ++i)
    {
        const Circle& circle = m_Circles[i];
        float vab[3];
        for (int k = 0; k < 3; ++k)
            vab[k] = v[k] - (velocity[k] + circle.weight * (circle.velocity[k] - velocity[k]));
        side += Clamp01(std::fmin(0.5f * Dot2D(circle.direction, vab) + 0.5f, 2.0f * Dot2D(circle.sideNormal, vab)));
        const float a = Dot2D(vab, vab);
        if (a < 1e-4f)
            continue;
        float s[3];
        NavSub(s, circle.position, position);
        const float r = circle.radius + radius;
        const float b = Dot2D(vab, s);
        const float c = Dot2D(s, s) - r * r;
        const float d = b * b - a * c;
        if (d < 0.0f)
            continue;
        const float root = std::sqrt(d);
        float t0 = (b - root) / a;
        const float t1 = (b + root) / a;
        // Already overlapping: get out of it quickly.
        if (t0 < 0.0f && t1 > 0.0f)
            t0 = -0.5f * t0;
        if (t0 >= 0.0f && t0 < tmin)
            tmin = t0;
    }
    if (m_CircleCount > 0)
        side /= float(m_CircleCount);

    float smin = m_Settings.horizonTime;
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        const Segment& segment = m_Segments[i];
        const float ex = segment.end[0] - segment.start[0], ez = segment.end[2] - segment.start[2];
        if (segment.touching)
        {
            if (ez * v[0] - ex * v[2] <= 0.0f)
            {
                smin = 0.0f;
                break;
            }
            continue;
        }
        const float wx = position[0] - segment.start[0], wz = position[2] - segment.start[2];
        const float den = ex * v[2] - ez * v[0];
        if (std::fabs(den) < 1e-6f)
            continue;
        const float t = (ez * wx - ex * wz) / den;
        const float u = (wx * v[2] - wz * v[0]) / den;
        if (t >= 0.0f && u >= 0.0f && u <= 1.0f)
            smin = std::fmin(smin, t);
    }
    tmin = std::fmin(tmin, 2.0f * smin);

    return m_Settings.desiredVelocityWeight * Length2D(v[0] - desiredVelocity[0], v[2] - desiredVelocity[2]) *
               m_InverseSpeedLimit +
           m_Settings.currentVelocityWeight * Length2D(v[0] - velocity[0], v[2] - velocity[2]) * m_InverseSpeedLimit +
           m_Settings.sideWeight * side + m_Settings.timeOfImpactWeight / (0.1f + tmin * m_InverseHorizon);
}

int VelocitySampler::sample(const float* position, float radius, float speedLimit, const float* velocity,
                            const float* desiredVelocity, float* outVelocity, const AvoidanceSettings& settings)
{
    if (m_CircleCount == 0 && m_SegmentCount == 0)
    {
        NavCopy(outVelocity, desiredVelocity);
        return 0;
    }
    outVelocity[0] = outVelocity[1] = outVelocity[2] = 0.0f;
    if (speedLimit < 1e-5f)
        return 0;
    prepare(position, desiredVelocity, speedLimit, settings);

    const int divisions = settings.divisions < 1 ? 1 : (settings.divisions > 32 ? 32 : settings.divisions);
    const int rings = settings.rings < 1 ? 1 : (settings.rings > 4 ? 4 : settings.rings);
    float pattern[2 * (1 + 4 * 32)];
    int points = 0;
    pattern[points * 2] = 0.0f;
    pattern[points * 2 + 1] = 0.0f;
    ++points;
    const float pi = 3.14159265f;
    const float step = 2.0f * pi / float(divisions);
    const float a0 = std::atan2(desiredVelocity[2], desiredVelocity[0]);
    for (int j = 0; j < rings; ++j)
    {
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

    float res[3] = {desiredVelocity[0] * settings.velocityBias, 0.0f, desiredVelocity[2] * settings.velocityBias};
    float cr = speedLimit * (1.0f - settings.velocityBias);
    const float limitSqr = (speedLimit + 0.001f) * (speedLimit + 0.001f);
    int scored = 0;
    for (int level = 0; level < settings.depth; ++level)
    {
        float best[3] = {0.0f, 0.0f, 0.0f};
        float lowest = FLT_MAX;
        for (int i = 0; i < points; ++i)
        {
            const float candidate[3] = {res[0] + cr * pattern[i * 2], 0.0f, res[2] + cr * pattern[i * 2 + 1]};
            if (candidate[0] * candidate[0] + candidate[2] * candidate[2] > limitSqr)
                continue;
            const float penalty = score(candidate, position, radius, velocity, desiredVelocity);
            ++scored;
            if (penalty < lowest)
            {
                lowest = penalty;
                NavCopy(best, candidate);
            }
        }
        NavCopy(res, best);
        cr *= 0.5f;
    }
    outVelocity[0] = res[0];
    outVelocity[1] = 0.0f;
    outVelocity[2] = res[2];
    return scored;
}
