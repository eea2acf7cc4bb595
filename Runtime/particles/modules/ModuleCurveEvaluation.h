#pragma once
// How the module loops evaluate their curves: one rule chosen per call for
// the whole particle range, so the common cases (constants, one polynomial)
// run without curve lookups.
//   scalar:          minMaxState 0, the scalar
//   random poly:     optimized, state 2 or 3: r·polyMax(t) + (1 − r)·polyMin(t)
//   poly:            optimized otherwise: polyMax(t)
//   curve:           maxCurve(t)·scalar, mixed with minCurve(t)·scalar by r in state 2
// The three-curve modules choose one rule for x, y and z together.

#include "Runtime/particles/curves/MinMaxCurve.h"

enum CurveEvaluationRule
{
    kCurveRuleScalar = 0,
    kCurveRuleRandomPolynomial = 1,
    kCurveRulePolynomial = 2,
    kCurveRuleCurve = 3,
};

inline CurveEvaluationRule ChooseCurveRule(const MinMaxCurve& curve)
{
    if (curve.GetState() == kMinMaxScalar)
        return kCurveRuleScalar;
    if (curve.IsOptimized())
        return curve.UsesMinCurve() ? kCurveRuleRandomPolynomial : kCurveRulePolynomial;
    return kCurveRuleCurve;
}

inline CurveEvaluationRule ChooseCurveRule(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z)
{
    if (x.GetState() == kMinMaxScalar && y.GetState() == kMinMaxScalar && z.GetState() == kMinMaxScalar)
        return kCurveRuleScalar;
    if (x.IsOptimized() && y.IsOptimized() && z.IsOptimized())
    {
        if (x.UsesMinCurve() && y.UsesMinCurve() && z.UsesMinCurve())
            return kCurveRuleRandomPolynomial;
        return kCurveRulePolynomial;
    }
    return kCurveRuleCurve;
}

template <CurveEvaluationRule Rule>
inline float EvaluateCurveRule(const MinMaxCurve& curve, float t, float r)
{
    if constexpr (Rule == kCurveRuleScalar)
        return curve.GetScalar();
    else if constexpr (Rule == kCurveRuleRandomPolynomial)
        return r * curve.GetPolyMax().Evaluate(t) + (1.0f - r) * curve.GetPolyMin().Evaluate(t);
    else if constexpr (Rule == kCurveRulePolynomial)
        return curve.GetPolyMax().Evaluate(t);
    else
    {
        const float v = curve.GetMaxCurve().Evaluate(t) * curve.GetScalar();
        if (curve.GetState() != kMinMaxTwoCurves)
            return v;
        return r * v + (1.0f - r) * curve.GetMinCurve().Evaluate(t) * curve.GetScalar();
    }
}

/// Calls body.template operator()<Rule>() with the rule as a constant.
template <class Body>
inline void DispatchCurveRule(CurveEvaluationRule rule, Body&& body)
{
    switch (rule)
    {
        case kCurveRuleScalar:
            body.template operator()<kCurveRuleScalar>();
            break;
        case kCurveRuleRandomPolynomial:
            body.template operator()<kCurveRuleRandomPolynomial>();
            break;
        case kCurveRulePolynomial:
            body.template operator()<kCurveRulePolynomial>();
            break;
        default:
            body.template operator()<kCurveRuleCurve>();
            break;
    }
}
