/*
 * Turns keyframed curves into scaled cubic segments that can be evaluated, integrated once or
 * twice, and searched for their range. Building resets the object and fills in the coefficients;
 * Integrate or DoubleIntegrate then overwrites them in place, so a built curve takes one of the
 * two, once, and afterwards only the matching evaluator fits its contents. The range finders
 * therefore integrate a copy and leave the curve itself untouched. For a single integral they
 * solve the original cubics, because an integral turns where its integrand is zero.
 */
#include "Runtime/particles/curves/PolynomialCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float kOptimizedKeyTimeTolerance = 0.0001f;
constexpr float kLastSegmentEnd = 1.01f;
constexpr int kDoubleIntegralSamples = 20;

void ScaleCoefficients(float* c, float a, float b, float cc, float d)
{
    c[0] *= a;
    c[1] *= b;
    c[2] *= cc;
    c[3] *= d;
}

/// ∫₀ᴸ of the cubic c, from its unscaled coefficients.
float FullIntegral(const float* c, float length)
{
    // The divided coefficients go into a local array, so the caller's stay unscaled. A constant 2
    // over length 0.5 gives 0.5·2 = 1.
    const float integrated[4] = {c[0] * 0.25f, c[1] * (1.0f / 3.0f), c[2] * 0.5f, c[3]};
    return length * OptimizedPolynomialCurve::Cubic(integrated, length);
}

void Include(std::pair<float, float>& range, float value)
{
    range.first = std::min(range.first, value);
    range.second = std::max(range.second, value);
}

/// The roots of the derivative 3a·x² + 2b·x + c of a segment's cubic.
int DerivativeRoots(const float* c, float roots[2])
{
    const float qa = 3.0f * c[0];
    const float qb = 2.0f * c[1];
    const float qc = c[2];
    // A nearly zero cubic term would make the quadratic formula divide by almost nothing, so the
    // derivative is then treated as a line, or as having no root when it is flat too.
    if (std::fabs(qa) < 0.00001f)
    {
        if (!(std::fabs(qb) > 0.00001f))
            return 0;
        roots[0] = -qc / qb;
        return 1;
    }
    const float discriminant = qb * qb - 4.0f * qa * qc;
    if (discriminant < 0.0f)
        return 0;
    const float root = std::sqrt(discriminant);
    // For −2x³ + 3x² the derivative has qa = −6, qb = 6 and qc = 0, which gives the roots 0 and 1.
    // A zero discriminant yields the same root twice, which does no harm when widening a range.
    roots[0] = (-qb + root) / (2.0f * qa);
    roots[1] = (-qb - root) / (2.0f * qa);
    return 2;
}

template <class Curve>
std::pair<float, float> DoubleIntegratedRange(const Curve& doubleIntegrated)
{
    // The double integral is 0 at t = 0, so that value seeds the range and sampling starts at k =
    // 1. Steps of 0.05 reach t = 1 at k = 20; the range is a sampled one, not exact.
    std::pair<float, float> range(0.0f, 0.0f);
    for (int k = 1; k <= kDoubleIntegralSamples; ++k)
        Include(range, doubleIntegrated.EvaluateDoubleIntegrated(0.05f * static_cast<float>(k)));
    return range;
}
} // namespace

int SolveCubic(float a, float b, float c, float d, float roots[3])
{
    if (std::fabs(a) >= 0.0001f)
    {
        // Dividing by a and substituting x = y + shift removes the square term and leaves y³ + p·y
        // + q, whose discriminant tells how many distinct real roots there are.
        const double B = static_cast<double>(b) / a;
        const double C = static_cast<double>(c) / a;
        const double D = static_cast<double>(d) / a;
        const double p = C - B * B / 3.0;
        const double q = 2.0 * B * B * B / 27.0 - B * C / 3.0 + D;
        const double shift = -B / 3.0;
        const double discriminant = q * q / 4.0 + p * p * p / 27.0;
        if (discriminant > 0.0)
        {
            const double s = std::sqrt(discriminant);
            roots[0] = static_cast<float>(std::cbrt(-q / 2.0 + s) + std::cbrt(-q / 2.0 - s) + shift);
            return 1;
        }
        if (discriminant == 0.0)
        {
            // A repeated root: 2u is the simple one and −u the double one. For a triple root u is
            // 0 and both entries are equal.
            const double u = std::cbrt(-q / 2.0);
            roots[0] = static_cast<float>(2.0 * u + shift);
            roots[1] = static_cast<float>(-u + shift);
            return 2;
        }
        // Three real roots: the trigonometric form (p < 0 here).
        const double radius = 2.0 * std::sqrt(-p / 3.0);
        // Rounding can push the ratio just past ±1, where acos would return NaN. For x³ − 6x² +
        // 11x − 6, p = −1, q = 0 and shift = 2, so the angle is 30° and the loop writes 3, 2 and
        // 1.
        const double angle = std::acos(std::clamp(3.0 * q / (p * radius), -1.0, 1.0)) / 3.0;
        const double kThird = 2.0943951023931957;
        for (int k = 0; k < 3; ++k)
            roots[k] = static_cast<float>(radius * std::cos(angle - kThird * k) + shift);
        return 3;
    }
    if (std::fabs(b) > 0.00001f)
    {
        const double discriminant = static_cast<double>(c) * c - 4.0 * b * d;
        if (discriminant < 0.0)
            return 0;
        const double s = std::sqrt(discriminant);
        roots[0] = static_cast<float>((-c + s) / (2.0 * b));
        roots[1] = static_cast<float>((-c - s) / (2.0 * b));
        return 2;
    }
    if (std::fabs(c) > 0.00001f)
    {
        roots[0] = -d / c;
        return 1;
    }
    return 0;
}

std::pair<float, float> FindAnimationCurveMinMax(const AnimationCurve& curve)
{
    // The inverted infinite range lets the first key set both ends.
    std::pair<float, float> range(std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity());
    const int count = curve.GetKeyCount();
    for (int i = 0; i < count; ++i)
        Include(range, curve.GetKey(i).value);
    for (int i = 0; i + 1 < count; ++i)
    {
        float c[4];
        curve.GetSegmentCoefficients(i, i + 1, c);
        const float length = curve.GetKey(i + 1).time - curve.GetKey(i).time;
        float roots[2];
        const int found = DerivativeRoots(c, roots);
        for (int r = 0; r < found; ++r)
        {
            // Roots count from the segment's start, and those outside it belong to a part of the
            // cubic that is not used. The segment's end is left out because its key value is
            // already included.
            if (roots[r] >= 0.0f && roots[r] < length)
                Include(range, OptimizedPolynomialCurve::Cubic(c, roots[r]));
        }
    }
    return range;
}

// ---- OptimizedPolynomialCurve ----

OptimizedPolynomialCurve::OptimizedPolynomialCurve()
{
    std::fill(coeff0, coeff0 + 4, 0.0f);
    std::fill(coeff1, coeff1 + 4, 0.0f);
    timeValue = 1.0f;
    integrationCache = 0.0f;
}

bool OptimizedPolynomialCurve::BuildOptimizedCurve(const AnimationCurve& curve, float scale)
{
    *this = OptimizedPolynomialCurve();
    const int count = curve.GetKeyCount();
    if (count > 3)
        return false;
    // One or no keys skip the time test: a single key is constant over time, and an empty curve
    // succeeds with all coefficients zero.
    if (count >= 2 && (std::fabs(curve.GetKey(0).time) > kOptimizedKeyTimeTolerance ||
                       std::fabs(curve.GetKey(count - 1).time - 1.0f) > kOptimizedKeyTimeTolerance))
        return false;
    if (count == 1)
    {
        coeff0[3] = coeff1[3] = curve.GetKey(0).value;
    }
    else if (count >= 2)
    {
        curve.GetSegmentCoefficients(0, 1, coeff0);
        // With three keys the middle one divides the segments. With two, timeValue stays 1 and the
        // second segment is a copy that has no length within 0..1.
        if (count == 3)
        {
            curve.GetSegmentCoefficients(1, 2, coeff1);
            timeValue = curve.GetKey(1).time;
        }
        else
            std::copy(coeff0, coeff0 + 4, coeff1);
    }
    // Each coefficient is multiplied by the scale, which scales the whole cubic, so evaluation
    // needs no extra multiplication.
    for (int i = 0; i < 4; ++i)
    {
        coeff0[i] *= scale;
        coeff1[i] *= scale;
    }
    return true;
}

void OptimizedPolynomialCurve::Integrate()
{
    // The integral of a·x³ + b·x² + c·x + d is x·(a/4·x³ + b/3·x² + c/2·x + d); the evaluator
    // supplies the outer x.
    ScaleCoefficients(coeff0, 0.25f, 1.0f / 3.0f, 0.5f, 1.0f);
    ScaleCoefficients(coeff1, 0.25f, 1.0f / 3.0f, 0.5f, 1.0f);
}

void OptimizedPolynomialCurve::DoubleIntegrate()
{
    // Must come before the rescaling, since FullIntegral expects the original coefficients. It is
    // the first integral's value at timeValue, which the double integral carries on linearly
    // through the second segment.
    integrationCache = FullIntegral(coeff0, timeValue);
    // Integrating x³, x², x and 1 twice gives x⁵/20, x⁴/12, x³/6 and x²/2; the evaluator supplies
    // the x² taken out.
    ScaleCoefficients(coeff0, 1.0f / 20.0f, 1.0f / 12.0f, 1.0f / 6.0f, 0.5f);
    ScaleCoefficients(coeff1, 1.0f / 20.0f, 1.0f / 12.0f, 1.0f / 6.0f, 0.5f);
}

std::pair<float, float> OptimizedPolynomialCurve::FindMinMaxIntegrated() const
{
    OptimizedPolynomialCurve integrated = *this;
    integrated.Integrate();
    std::pair<float, float> range(0.0f, 0.0f);
    const float starts[2] = {0.0f, timeValue};
    const float lengths[2] = {timeValue, 1.0f - timeValue};
    // These point at this curve's own coefficients, not the rescaled copy's, because the roots
    // wanted are those of the integrand.
    const float* segments[2] = {coeff0, coeff1};
    for (int s = 0; s < 2; ++s)
    {
        float roots[3];
        const int found = SolveCubic(segments[s][0], segments[s][1], segments[s][2], segments[s][3], roots);
        for (int r = 0; r < found; ++r)
        {
            if (roots[r] > 0.0f && roots[r] < lengths[s])
                Include(range, integrated.EvaluateIntegrated(starts[s] + roots[r]));
        }
        // The segment's end can be an extreme without being a root, as with a curve that stays
        // positive.
        Include(range, integrated.EvaluateIntegrated(starts[s] + lengths[s]));
    }
    return range;
}

std::pair<float, float> OptimizedPolynomialCurve::FindMinMaxDoubleIntegrated() const
{
    OptimizedPolynomialCurve doubleIntegrated = *this;
    doubleIntegrated.DoubleIntegrate();
    return DoubleIntegratedRange(doubleIntegrated);
}

// ---- PolynomialCurve ----

PolynomialCurve::PolynomialCurve()
{
    for (int i = 0; i < kMaxSegments; ++i)
    {
        std::fill(segments[i], segments[i] + 4, 0.0f);
        integrationCache[i] = 0.0f;
        doubleIntegrationCache[i] = 0.0f;
        times[i] = 0.0f;
    }
    // The default is one zero segment covering 0..1, which BuildCurve relies on for empty and
    // single-key curves.
    times[0] = kLastSegmentEnd;
    segmentCount = 1;
}

bool PolynomialCurve::IsValidCurve(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count <= 1)
        return true;
    // Keys at 0.2, 0.5 and 0.8 need 2 + 1 + 1 = 4 segments. The exact comparisons match those in
    // BuildCurve, so the count agrees with what it writes and the arrays are not overrun.
    int segmentsNeeded = count - 1;
    if (curve.GetKey(0).time != 0.0f)
        ++segmentsNeeded;
    if (curve.GetKey(count - 1).time != 1.0f)
        ++segmentsNeeded;
    return segmentsNeeded <= kMaxSegments;
}

bool PolynomialCurve::BuildCurve(const AnimationCurve& curve, float scale)
{
    *this = PolynomialCurve();
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    if (count == 1)
    {
        segments[0][3] = scale * curve.GetKey(0).value;
        return true;
    }
    if (!IsValidCurve(curve))
        return false;
    int at = 0;
    // Before the first key the curve holds that key's value, as a constant segment from 0 up to
    // the key.
    if (curve.GetKey(0).time != 0.0f)
    {
        segments[at][3] = curve.GetKey(0).value;
        times[at] = curve.GetKey(0).time;
        ++at;
    }
    for (int i = 0; i + 1 < count; ++i, ++at)
    {
        curve.GetSegmentCoefficients(i, i + 1, segments[at]);
        times[at] = curve.GetKey(i + 1).time;
    }
    if (curve.GetKey(count - 1).time != 1.0f)
    {
        segments[at][3] = curve.GetKey(count - 1).value;
        ++at;
    }
    segmentCount = at;
    // Replaces the last end time, whether it came from a key or from the trailing constant
    // segment. Keys at 0.2, 0.5 and 0.8 end up with the times 0.2, 0.5, 0.8 and 1.01.
    times[segmentCount - 1] = kLastSegmentEnd;
    for (int i = 0; i < segmentCount; ++i)
        for (int k = 0; k < 4; ++k)
            segments[i][k] *= scale;
    return true;
}

int PolynomialCurve::FindSegment(float t) const
{
    for (int i = 0; i < segmentCount; ++i)
    {
        // A time exactly on a boundary belongs to the segment that ends there. The scan relies on
        // end times that do not decrease.
        if (times[i] >= t)
            return i;
    }
    return -1;
}

float PolynomialCurve::Evaluate(float t) const
{
    int i = FindSegment(t);
    // Past the last end time the last cubic is extended.
    if (i < 0)
        i = segmentCount - 1;
    return OptimizedPolynomialCurve::Cubic(segments[i], t - SegmentStart(i));
}

void PolynomialCurve::FillIntegrationCache()
{
    // Entry i holds the integral from 0 to the start of segment i, a running sum over the earlier
    // segments.
    integrationCache[0] = 0.0f;
    for (int i = 1; i < segmentCount; ++i)
        integrationCache[i] =
            integrationCache[i - 1] + FullIntegral(segments[i - 1], times[i - 1] - SegmentStart(i - 1));
}

void PolynomialCurve::Integrate()
{
    // The cache needs the unscaled coefficients, so it is filled before they are changed.
    FillIntegrationCache();
    for (int i = 0; i < segmentCount; ++i)
        ScaleCoefficients(segments[i], 0.25f, 1.0f / 3.0f, 0.5f, 1.0f);
}

void PolynomialCurve::DoubleIntegrate()
{
    FillIntegrationCache();
    for (int i = 0; i < segmentCount; ++i)
        ScaleCoefficients(segments[i], 1.0f / 20.0f, 1.0f / 12.0f, 1.0f / 6.0f, 0.5f);
    // This sum needs the rescaled coefficients, unlike the first cache. For a constant 2 split at
    // 0.5, integrationCache[1] is 1 and doubleIntegrationCache[1] is 0 + 0·0.5 + 0.25·1 = 0.25.
    doubleIntegrationCache[0] = 0.0f;
    for (int i = 1; i < segmentCount; ++i)
    {
        const float length = times[i - 1] - SegmentStart(i - 1);
        doubleIntegrationCache[i] = doubleIntegrationCache[i - 1] + integrationCache[i - 1] * length +
                                    length * length * OptimizedPolynomialCurve::Cubic(segments[i - 1], length);
    }
}

float PolynomialCurve::EvaluateIntegrated(float t) const
{
    const int i = FindSegment(t);
    if (i < 0)
        return 1.0f;
    const float x = t - SegmentStart(i);
    return integrationCache[i] + x * OptimizedPolynomialCurve::Cubic(segments[i], x);
}

float PolynomialCurve::EvaluateDoubleIntegrated(float t) const
{
    const int i = FindSegment(t);
    if (i < 0)
        return 1.0f;
    const float x = t - SegmentStart(i);
    // Sums the double integral up to the segment, the carried first integral growing linearly, and
    // the segment's own part. In the example from DoubleIntegrate, t = 1 gives 0.25 + 0.5·1 +
    // 0.25·1 = 1.
    return doubleIntegrationCache[i] + x * integrationCache[i] + x * x * OptimizedPolynomialCurve::Cubic(segments[i], x);
}

std::pair<float, float> PolynomialCurve::FindMinMaxIntegrated() const
{
    PolynomialCurve integrated = *this;
    integrated.Integrate();
    std::pair<float, float> range(0.0f, 0.0f);
    for (int i = 0; i < segmentCount; ++i)
    {
        const float start = SegmentStart(i);
        // The last segment's stored end is 1.01, so it is cut back to keep the range within 0..1.
        const float end = std::min(times[i], 1.0f);
        const float* c = segments[i];
        float roots[3];
        const int found = SolveCubic(c[0], c[1], c[2], c[3], roots);
        for (int r = 0; r < found; ++r)
        {
            if (roots[r] > 0.0f && start + roots[r] < end)
                Include(range, integrated.EvaluateIntegrated(start + roots[r]));
        }
        Include(range, integrated.EvaluateIntegrated(end));
    }
    return range;
}

std::pair<float, float> PolynomialCurve::FindMinMaxDoubleIntegrated() const
{
    PolynomialCurve doubleIntegrated = *this;
    doubleIntegrated.DoubleIntegrate();
    return DoubleIntegratedRange(doubleIntegrated);
}
