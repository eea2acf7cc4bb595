#pragma once
// The integrals of a module curve from 0 to a normalised age, for the
// closed-form simulation: the random mix of the integrals of its two fast
// forms (the optimized ones when valid, else general ones built for the call).

#include "Runtime/particles/curves/MinMaxCurve.h"

class IntegratedMinMaxCurve
{
public:
    /// doubleIntegrate: the double integral instead of the single one.
    IntegratedMinMaxCurve(const MinMaxCurve& curve, bool doubleIntegrate);

    /// r × ∫ max + (1 − r) × ∫ min, from 0 to t.
    float Evaluate(float t, float r) const
    {
        // The common case (an optimized curve, integrated once) inline.
        if (m_Optimized && !m_Double)
            return r * m_OptimizedMax.EvaluateIntegrated(t) + (1.0f - r) * m_OptimizedMin.EvaluateIntegrated(t);
        return r * EvaluateForm(true, t) + (1.0f - r) * EvaluateForm(false, t);
    }

private:
    float EvaluateForm(bool maximum, float t) const;

    bool m_Optimized;
    bool m_Double;
    OptimizedPolynomialCurve m_OptimizedMax, m_OptimizedMin;
    PolynomialCurve m_GeneralMax, m_GeneralMin;
};
