#pragma once
// A module value that may vary: a constant, a curve, or a random choice
// between two constants or two curves, all times `scalar`. The fast forms
// (OptimizedPolynomialCurve) are rebuilt whenever the scalar, the state or
// the curves change, and the update loops evaluate those.
//
// Evaluate writes the animation curves' caches when the fast forms are not
// valid, so a curve is evaluated only by its own system's job or by the main
// thread after the jobs have been waited for.

#include "Runtime/core/math/AnimationCurve.h"
#include "Runtime/objects/serialize/TransferBase.h"
#include "Runtime/particles/curves/PolynomialCurve.h"

#include <utility>

enum MinMaxCurveState
{
    kMinMaxScalar = 0,
    kMinMaxCurve = 1,
    kMinMaxTwoCurves = 2,
    kMinMaxTwoScalars = 3,
};

class MinMaxCurve
{
public:
    /// Scalar 1, state 0, the maximum curve 1 over 0..1, the minimum 0.
    MinMaxCurve();

    /// t is a normalised time 0..1, r a random value 0..1.
    float Evaluate(float t, float r) const;
    /// The value ignoring the random choice (r = 1).
    float Evaluate(float t) const { return Evaluate(t, 1.0f); }

    /// Rebuilds both fast forms; their success becomes IsOptimized.
    void BuildCurves();
    /// The curve (and in states 2 and 3 also the minimum curve) fits the
    /// general fast form of up to eight segments.
    bool IsOptimizable() const;

    /// The smallest and largest value Evaluate can give: the scalar in state
    /// 0, the two constants in state 3, the curves' exact ranges times the
    /// scalar otherwise (an empty curve counting as 0). Always ordered.
    std::pair<float, float> FindMinMax() const;
    /// The ranges over 0..1 of the integral and double integral, over both fast forms.
    std::pair<float, float> FindMinMaxIntegrated() const;
    std::pair<float, float> FindMinMaxDoubleIntegrated() const;

    /// The two constants of state 3: the first keys of the curves (0 for an
    /// empty one), times the scalar.
    float GetMinConstant() const;
    float GetMaxConstant() const;

    float GetScalar() const { return m_Scalar; }
    /// Stores the scalar and rebuilds the fast forms.
    void SetScalar(float scalar);
    int GetState() const { return m_MinMaxState; }
    void SetState(int state);
    bool IsOptimized() const { return m_IsOptimized; }
    AnimationCurve& GetMaxCurve() { return m_MaxCurve; }
    const AnimationCurve& GetMaxCurve() const { return m_MaxCurve; }
    AnimationCurve& GetMinCurve() { return m_MinCurve; }
    const AnimationCurve& GetMinCurve() const { return m_MinCurve; }
    const OptimizedPolynomialCurve& GetPolyMax() const { return m_PolyMax; }
    const OptimizedPolynomialCurve& GetPolyMin() const { return m_PolyMin; }
    /// The general fast forms built from the curves with the scalar and state.
    void BuildPolynomialCurves(PolynomialCurve& maxForm, PolynomialCurve& minForm) const;
    /// Whether the minimum curve has its own fast form (states 2 and 3).
    bool UsesMinCurve() const { return m_MinMaxState == kMinMaxTwoCurves || m_MinMaxState == kMinMaxTwoScalars; }

    static const char* GetTypeString() { return "MinMaxCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    OptimizedPolynomialCurve m_PolyMax;
    OptimizedPolynomialCurve m_PolyMin;
    float m_Scalar;
    SInt16 m_MinMaxState;
    bool m_IsOptimized;
    AnimationCurve m_MaxCurve;
    AnimationCurve m_MinCurve;
};

template <class TransferFunction>
void MinMaxCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Scalar, "scalar");
    transfer.Transfer(m_MaxCurve, "maxCurve");
    transfer.Transfer(m_MinCurve, "minCurve");
    transfer.Transfer(m_MinMaxState, "minMaxState");
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        BuildCurves();
}
