#pragma once
// A rotation curve stored small: key times in hundredths of a second as
// packed differences, rotations 32 bits each, slopes with 6 bits (the in
// slopes of all keys, then their out slopes).

#include "Runtime/core/math/AnimationCurve.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/renderers/mesh/PackedBitVector.h"

#include <string>

struct CompressedAnimationCurve
{
    static const char* GetTypeString() { return "CompressedAnimationCurve"; }

    std::string m_Path;
    PackedIntVector m_Times;
    PackedQuatVector m_Values;
    PackedFloatVector m_Slopes;
    int m_PreInfinity = 0;
    int m_PostInfinity = 0;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Path, "m_Path");
        transfer.Align();
        transfer.Transfer(m_Times, "m_Times");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Slopes, "m_Slopes");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    }
};

/// Key times before 0 come back shifted to start at 0.
void CompressRotationCurve(CompressedAnimationCurve& compressed, const TypedAnimationCurve<Quaternionf>& curve,
                           const std::string& path);
/// As many keys as the times hold (times of 0 bits: no more than the
/// rotations hold); rotations and slopes missing from damaged data read as
/// identity and flat.
void DecompressRotationCurve(const CompressedAnimationCurve& compressed, TypedAnimationCurve<Quaternionf>& curve,
                             std::string& path);
