#pragma once
// The wheel's value records, laid out as scripts see them (the script API
// passes them by reference): the tire friction curve and the ground hit.

#include "Runtime/core/math/Vector3f.h"

/// A tire force curve: the force factor at the extremum and the asymptote
/// slips, all times the stiffness factor.
struct WheelFrictionCurve
{
    float extremumSlip = 1.0f;
    float extremumValue = 20000.0f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 10000.0f;
    float stiffnessFactor = 1.0f;

    bool operator==(const WheelFrictionCurve& other) const
    {
        return extremumSlip == other.extremumSlip && extremumValue == other.extremumValue &&
               asymptoteSlip == other.asymptoteSlip && asymptoteValue == other.asymptoteValue &&
               stiffnessFactor == other.stiffnessFactor;
    }
    bool operator!=(const WheelFrictionCurve& other) const { return !(*this == other); }

    static const char* GetTypeString() { return "WheelFrictionCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(extremumSlip, "extremumSlip");
        transfer.Transfer(extremumValue, "extremumValue");
        transfer.Transfer(asymptoteSlip, "asymptoteSlip");
        transfer.Transfer(asymptoteValue, "asymptoteValue");
        transfer.Transfer(stiffnessFactor, "stiffnessFactor");
    }
};

class Collider;

/// The wheel's ground contact as the engine reports it; the script record
/// has the same fifteen floats followed by the managed collider.
struct WheelHit
{
    Vector3f point;
    Vector3f normal;
    Vector3f forwardDir;
    Vector3f sidewaysDir;
    float force = 0.0f;
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;
};
