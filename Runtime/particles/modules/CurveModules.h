#pragma once
// What several modules share: one curve read at each particle's normalised
// age (size, rotation), the same with a speed range (size and rotation by
// speed), and three curves for x, y and z in the local or world space (the
// velocity, force and limit modules). Each module still writes its own
// fields in its own order; these give the members, their accessors and the
// transfer of the curves.

#include "Runtime/core/math/Vector2f.h"
#include "Runtime/particles/curves/MinMaxCurve.h"
#include "Runtime/particles/modules/ParticleSystemModule.h"
#include "Runtime/particles/modules/SpeedRange.h"

class CurveModule : public ParticleSystemModule
{
public:
    CurveModule() : ParticleSystemModule(false) {}

    MinMaxCurve& GetCurve() { return m_Curve; }
    const MinMaxCurve& GetCurve() const { return m_Curve; }

    /// The enabled flag and the curve.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(m_Curve, "curve");
    }

protected:
    MinMaxCurve m_Curve;
};

class SpeedCurveModule : public CurveModule
{
public:
    SpeedCurveModule() : m_Range(0.0f, 1.0f) {}

    const Vector2f& GetRange() const { return m_Range; }
    void SetRange(const Vector2f& range) { m_Range = range; }

    /// The enabled flag, the curve and the range.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        CurveModule::Transfer(transfer);
        transfer.Transfer(m_Range, "range", kSpeedRangeMetaFlags);
    }

protected:
    Vector2f m_Range;
};

class AxisCurvesModule : public ParticleSystemModule
{
public:
    AxisCurvesModule() : ParticleSystemModule(false), m_InWorldSpace(false) {}

    MinMaxCurve& GetX() { return m_X; }
    MinMaxCurve& GetY() { return m_Y; }
    MinMaxCurve& GetZ() { return m_Z; }
    const MinMaxCurve& GetX() const { return m_X; }
    const MinMaxCurve& GetY() const { return m_Y; }
    const MinMaxCurve& GetZ() const { return m_Z; }
    bool GetInWorldSpace() const { return m_InWorldSpace; }
    void SetInWorldSpace(bool world) { m_InWorldSpace = world; }

protected:
    /// The enabled flag and the three curves.
    template <class TransferFunction>
    void TransferAxes(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(m_X, "x");
        transfer.Transfer(m_Y, "y");
        transfer.Transfer(m_Z, "z");
    }

    MinMaxCurve m_X, m_Y, m_Z;
    bool m_InWorldSpace;
};
