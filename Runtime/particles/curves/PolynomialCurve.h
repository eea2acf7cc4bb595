#pragma once
// Fast forms of animation curves for the particle modules. An optimized curve
// holds at most two cubic segments (curves of up to three keys spanning 0..1)
// and is what the update loops evaluate; the general form holds up to eight
// segments and serves the closed-form (procedural) simulation and the bounds
// of curves too long for the optimized one. Both can be integrated once or
// twice in place: the coefficients are rescaled so that the antiderivative
// of a segment at x is x (or x²) times a cubic again.
//
// Segment polynomials are ((a·x + b)·x + c)·x + d with x measured from the
// segment's start. All arithmetic is single precision, in the order written,
// so an outside model can follow it bit for bit.

#include "Runtime/core/math/AnimationCurve.h"

#include <algorithm>
#include <utility>

/// Two cubic segments: [0, timeValue] and (timeValue, 1].
struct OptimizedPolynomialCurve
{
    float coeff0[4];
    float coeff1[4];
    float timeValue;
    float integrationCache;

    OptimizedPolynomialCurve();

    /// False (and the zero curve) for more than three keys, or when the first
    /// key is not within 0.0001 of time 0 or the last not within 0.0001 of 1.
    bool BuildOptimizedCurve(const AnimationCurve& curve, float scale);
    float Evaluate(float t) const
    {
        if (t <= timeValue)
            return Cubic(coeff0, t);
        return Cubic(coeff1, t - timeValue);
    }
    /// Rescales the coefficients so EvaluateIntegrated gives ∫₀ᵗ.
    void Integrate();
    /// Rescales them so EvaluateDoubleIntegrated gives the double integral.
    void DoubleIntegrate();
    float EvaluateIntegrated(float t) const
    {
        const float first = std::min(t, timeValue);
        const float second = std::max(t - timeValue, 0.0f);
        return first * Cubic(coeff0, first) + second * Cubic(coeff1, second);
    }
    float EvaluateDoubleIntegrated(float t) const
    {
        const float first = std::min(t, timeValue);
        const float second = std::max(t - timeValue, 0.0f);
        return first * first * Cubic(coeff0, first) + integrationCache * second + second * second * Cubic(coeff1, second);
    }

    /// The range over 0..1 of the integral of this (not yet integrated) curve.
    std::pair<float, float> FindMinMaxIntegrated() const;
    std::pair<float, float> FindMinMaxDoubleIntegrated() const;

    static float Cubic(const float* c, float x) { return ((c[0] * x + c[1]) * x + c[2]) * x + c[3]; }
};

/// Up to eight cubic segments, each measured from its own start time.
struct PolynomialCurve
{
    static constexpr int kMaxSegments = 8;
    float segments[kMaxSegments][4];
    float integrationCache[kMaxSegments];
    float doubleIntegrationCache[kMaxSegments];
    /// End time of each segment; the last one's is 1.01 so t = 1 falls inside.
    float times[kMaxSegments];
    int segmentCount;

    PolynomialCurve();

    /// Whether the curve fits: key count − 1, plus one each when the first key
    /// is not at exactly 0 or the last not at exactly 1, is at most eight.
    static bool IsValidCurve(const AnimationCurve& curve);
    /// False (and the zero curve) when the curve does not fit.
    bool BuildCurve(const AnimationCurve& curve, float scale);
    float Evaluate(float t) const;
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegrated(float t) const;
    float EvaluateDoubleIntegrated(float t) const;
    std::pair<float, float> FindMinMaxIntegrated() const;
    std::pair<float, float> FindMinMaxDoubleIntegrated() const;

private:
    float SegmentStart(int index) const { return index == 0 ? 0.0f : times[index - 1]; }
    /// The full integral of every segment into integrationCache, from the
    /// coefficients as they stand.
    void FillIntegrationCache();
    int FindSegment(float t) const;
};

/// The real roots of a·x³ + b·x² + c·x + d: Cardano's formula in double
/// precision (its trigonometric form for three real roots) when |a| ≥ 0.0001,
/// else the quadratic formula, else the linear root when |c| > 0.00001.
/// Returns how many roots it wrote.
int SolveCubic(float a, float b, float c, float d, float roots[3]);

/// The exact range of an animation curve: its key values and every segment's
/// cubic at the roots of its derivative inside the segment. (+∞, −∞) without keys.
std::pair<float, float> FindAnimationCurveMinMax(const AnimationCurve& curve);
