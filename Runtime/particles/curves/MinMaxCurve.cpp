/*
 * Evaluates a scaled value that is constant, follows a curve or blends two by a random number, and
 * finds the ranges of that value and its integrals. BuildCurves bakes the scalar into two
 * polynomial forms and records whether both succeeded; Evaluate and the integral ranges use them
 * if so, and otherwise go back to the keyed curves or to temporary general forms. The constructor
 * and setters rebuild at once, but a curve edited through its non-const getter needs a BuildCurves
 * call afterwards, or the old forms stay in use.
 */
#include "Runtime/particles/curves/MinMaxCurve.h"

#include <algorithm>

namespace
{
void SetConstantCurve(AnimationCurve& curve, float value)
{
    // Keys at exactly 0 and 1 meet the end-time test in BuildOptimizedCurve, so a constant curve
    // gets a fast form.
    const Keyframe keys[2] = {Keyframe(0.0f, value, 0.0f, 0.0f), Keyframe(1.0f, value, 0.0f, 0.0f)};
    curve.Assign(keys, keys + 2);
}

float FirstKeyValue(const AnimationCurve& curve)
{
    return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
}

/// The curve's exact range, (0, 0) for a curve without keys.
std::pair<float, float> CurveRange(const AnimationCurve& curve)
{
    // FindAnimationCurveMinMax gives infinities without keys, and infinity times a zero scalar
    // would be NaN.
    if (curve.GetKeyCount() == 0)
        return {0.0f, 0.0f};
    return FindAnimationCurveMinMax(curve);
}

std::pair<float, float> Ordered(float a, float b)
{
    return a <= b ? std::pair<float, float>(a, b) : std::pair<float, float>(b, a);
}

std::pair<float, float> Combine(std::pair<float, float> a, std::pair<float, float> b)
{
    return {std::min(a.first, b.first), std::max(a.second, b.second)};
}
} // namespace

MinMaxCurve::MinMaxCurve() : m_Scalar(1.0f), m_MinMaxState(kMinMaxScalar), m_IsOptimized(false)
{
    SetConstantCurve(m_MaxCurve, 1.0f);
    SetConstantCurve(m_MinCurve, 0.0f);
    BuildCurves();
}

float MinMaxCurve::Evaluate(float t, float r) const
{
    switch (m_MinMaxState)
    {
        case kMinMaxScalar:
            return m_Scalar;
        case kMinMaxTwoScalars:
            // Time plays no part here: scalar 2, first keys 1 and 3 and r = 0.25 give 0.75·2·1 +
            // 0.25·2·3 = 3.
            return (1.0f - r) * m_Scalar * FirstKeyValue(m_MinCurve) + r * m_Scalar * FirstKeyValue(m_MaxCurve);
        default:
            break;
    }
    // The scalar is already in the polynomial coefficients and must not be applied again. With a
    // single curve both forms come from the maximum curve, so r cancels out apart from rounding.
    if (m_IsOptimized)
        return (1.0f - r) * m_PolyMin.Evaluate(t) + r * m_PolyMax.Evaluate(t);
    const float v = m_MaxCurve.Evaluate(t) * m_Scalar;
    if (m_MinMaxState != kMinMaxTwoCurves)
        return v;
    return r * v + (1.0f - r) * m_MinCurve.Evaluate(t) * m_Scalar;
}

void MinMaxCurve::BuildCurves()
{
    const bool maxBuilt = m_PolyMax.BuildOptimizedCurve(m_MaxCurve, m_Scalar);
    const bool minBuilt = m_PolyMin.BuildOptimizedCurve(UsesMinCurve() ? m_MinCurve : m_MaxCurve, m_Scalar);
    m_IsOptimized = maxBuilt && minBuilt;
}

bool MinMaxCurve::IsOptimizable() const
{
    if (!PolynomialCurve::IsValidCurve(m_MaxCurve))
        return false;
    return !UsesMinCurve() || PolynomialCurve::IsValidCurve(m_MinCurve);
}

float MinMaxCurve::GetMinConstant() const
{
    return m_Scalar * FirstKeyValue(m_MinCurve);
}

float MinMaxCurve::GetMaxConstant() const
{
    return m_Scalar * FirstKeyValue(m_MaxCurve);
}

std::pair<float, float> MinMaxCurve::FindMinMax() const
{
    switch (m_MinMaxState)
    {
        case kMinMaxScalar:
            return {m_Scalar, m_Scalar};
        case kMinMaxTwoScalars:
            return Ordered(GetMinConstant(), GetMaxConstant());
        default:
            break;
    }
    std::pair<float, float> range = CurveRange(m_MaxCurve);
    if (m_MinMaxState == kMinMaxTwoCurves)
        range = Combine(range, CurveRange(m_MinCurve));
    // A negative scalar swaps the ends: (1, 3) times −2 is (−2, −6), returned as (−6, −2).
    return Ordered(range.first * m_Scalar, range.second * m_Scalar);
}

void MinMaxCurve::BuildPolynomialCurves(PolynomialCurve& maxForm, PolynomialCurve& minForm) const
{
    maxForm.BuildCurve(m_MaxCurve, m_Scalar);
    minForm.BuildCurve(UsesMinCurve() ? m_MinCurve : m_MaxCurve, m_Scalar);
}

std::pair<float, float> MinMaxCurve::FindMinMaxIntegrated() const
{
    if (m_IsOptimized)
        return Combine(m_PolyMax.FindMinMaxIntegrated(), m_PolyMin.FindMinMaxIntegrated());
    PolynomialCurve maxForm, minForm;
    BuildPolynomialCurves(maxForm, minForm);
    return Combine(maxForm.FindMinMaxIntegrated(), minForm.FindMinMaxIntegrated());
}

std::pair<float, float> MinMaxCurve::FindMinMaxDoubleIntegrated() const
{
    if (m_IsOptimized)
        return Combine(m_PolyMax.FindMinMaxDoubleIntegrated(), m_PolyMin.FindMinMaxDoubleIntegrated());
    PolynomialCurve maxForm, minForm;
    BuildPolynomialCurves(maxForm, minForm);
    return Combine(maxForm.FindMinMaxDoubleIntegrated(), minForm.FindMinMaxDoubleIntegrated());
}

void MinMaxCurve::SetScalar(float scalar)
{
    m_Scalar = scalar;
    BuildCurves();
}

void MinMaxCurve::SetState(int state)
{
    m_MinMaxState = static_cast<SInt16>(state);
    // The state decides which curve feeds the minimum form, so it is stored before the rebuild.
    BuildCurves();
}
