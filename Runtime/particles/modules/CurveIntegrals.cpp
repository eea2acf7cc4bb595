/*
 * Integrates a curve's maximum and minimum forms once, in the constructor, so that evaluation per
 * particle just reads polynomials. m_Optimized decides which pair of forms is filled and m_Double
 * which integral it holds; EvaluateForm has to select by the same two flags.
 */
#include "Runtime/particles/modules/CurveIntegrals.h"

IntegratedMinMaxCurve::IntegratedMinMaxCurve(const MinMaxCurve& curve, bool doubleIntegrate)
    : m_Optimized(curve.IsOptimized()), m_Double(doubleIntegrate)
{
    if (m_Optimized)
    {
        // Integration changes a form in place, so it works on these member copies and leaves the
        // module's curve as it was.
        m_OptimizedMax = curve.GetPolyMax();
        m_OptimizedMin = curve.GetPolyMin();
        if (doubleIntegrate)
        {
            m_OptimizedMax.DoubleIntegrate();
            m_OptimizedMin.DoubleIntegrate();
        }
        else
        {
            m_OptimizedMax.Integrate();
            m_OptimizedMin.Integrate();
        }
        return;
    }
    curve.BuildPolynomialCurves(m_GeneralMax, m_GeneralMin);
    if (doubleIntegrate)
    {
        m_GeneralMax.DoubleIntegrate();
        m_GeneralMin.DoubleIntegrate();
    }
    else
    {
        m_GeneralMax.Integrate();
        m_GeneralMin.Integrate();
    }
}

float IntegratedMinMaxCurve::EvaluateForm(bool maximum, float t) const
{
    if (m_Optimized)
    {
        const OptimizedPolynomialCurve& form = maximum ? m_OptimizedMax : m_OptimizedMin;
        return m_Double ? form.EvaluateDoubleIntegrated(t) : form.EvaluateIntegrated(t);
    }
    const PolynomialCurve& form = maximum ? m_GeneralMax : m_GeneralMin;
    return m_Double ? form.EvaluateDoubleIntegrated(t) : form.EvaluateIntegrated(t);
}
