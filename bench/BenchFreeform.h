/*
 * Copies a blend's child and child-pair tables into flat arrays once, then computes weights from
 * them without allocating. Each call overwrites the shared angle and radial arrays in a first pass
 * and reads them in a second, so one object must not serve two threads at once.
 */
#pragma once
// A freeform directional blend's weights over plain arrays, for the
// benchmarks' bare baselines: each child's angle to the input and radial
// offset, then the smallest band weight against every other child, then
// the normalisation (the runtime's formula, without its records).

#include "Runtime/animation/sarvel/blendtree/BlendTree.h"

#include <cmath>
#include <cstdint>
#include <vector>

class BareFreeformDirectional
{
public:
    explicit BareFreeformDirectional(const sarvel::Blend2dDataConstant& data)
        : n(data.m_ChildCount), px(n), py(n), magnitude(n), wx(n * n), wy(n * n), avg(n * n), angle(n), radial(n)
    {
        for (uint32_t i = 0; i < n; ++i)
        {
            px[i] = data.m_ChildPositionArray[i].x;
            py[i] = data.m_ChildPositionArray[i].y;
            magnitude[i] = data.m_ChildMagnitudeArray[i];
        }
        for (uint32_t k = 0; k < n * n; ++k)
        {
            wx[k] = data.m_ChildPairVectorArray[k].x;
            wy[k] = data.m_ChildPairVectorArray[k].y;
            avg[k] = data.m_ChildPairAvgMagInvArray[k];
        }
    }

    uint32_t Count() const { return n; }

    /// The children's weights at (x, y), summing to 1 (or all 0).
    void Weights(float x, float y, float* weights)
    {
        const float length = std::sqrt(x * x + y * y);
        const bool inputAtOrigin = x == 0.0f && y == 0.0f;
        for (uint32_t i = 0; i < n; ++i)
        {
            float a = 0.0f;
            if (!inputAtOrigin && !(px[i] == 0.0f && py[i] == 0.0f))
            {
                // The cross product gives the side: child (1, 0) with input (0, 1) has cross 1 and
                // dot 0, so +pi/2; input (0, -1) gives -pi/2.
                const float cross = px[i] * y - py[i] * x;
                a = std::atan2(std::fabs(cross), px[i] * x + py[i] * y);
                a = cross < 0.0f ? -a : a;
            }
            angle[i] = a;
            radial[i] = length - magnitude[i];
        }
        float sum = 0.0f;
        for (uint32_t i = 0; i < n; ++i)
        {
            // Starts from the angle alone: 90 degrees off gives 0.5, directly opposite about 0.
            // The pairs can only lower it, so the loop ends once it reaches 0.
            float h = 1.0f - std::fabs(angle[i]) / 3.14159265f;
            for (uint32_t j = 0; j < n && h > 0.0f; ++j)
            {
                if (j == i)
                    continue;
                const uint32_t k = i + j * n;
                float w0 = wx[k], angleI = angle[i];
                // A child at the origin has no direction, so the stored pair angle is replaced by
                // one measured from the input. In the last case angleI equals w0, which makes the
                // angular term w0 squared.
                if (px[i] == 0.0f && py[i] == 0.0f)
                    w0 = angle[j];
                else if (px[j] == 0.0f && py[j] == 0.0f)
                    w0 = angle[i];
                else if (w0 == 0.0f || inputAtOrigin)
                    angleI = w0;
                // One minus the input's projection on the pair vector: with w0 = 1, wy = 0 and
                // angleI = 0.25 the band is 0.75.
                const float band = 1.0f - (w0 * angleI + wy[k] * avg[k] * radial[i]) / (w0 * w0 + wy[k] * wy[k]);
                // A pair vector of zero length makes band NaN, which fails both comparisons and
                // leaves h as it was; reordering them could change that.
                h = band <= 0.0f ? 0.0f : (band < h ? band : h);
            }
            weights[i] = h;
            sum += h;
        }
        const float inverse = sum > 0.0f ? 1.0f / sum : 0.0f;
        for (uint32_t i = 0; i < n; ++i)
            weights[i] *= inverse;
    }

private:
    // Must stay the first member: members initialise in declaration order, and the arrays take
    // their sizes from it.
    uint32_t n;
    std::vector<float> px, py, magnitude, wx, wy, avg, angle, radial;
};
