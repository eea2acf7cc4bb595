/*
 * Packs a rotation curve into bit vectors and rebuilds it. Compression turns key times into
 * differences between whole hundredths of a second, then hands rotations and slopes to their
 * packers. Decompression sums the differences again, fills gaps in the data with defaults and
 * gives the finished keys to the curve in one call. Both directions share one slope layout, four
 * floats per key with the in slopes first, so a change to it must be made on both sides.
 */
#include "Runtime/renderers/mesh/CompressedAnimationCurve.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace
{
using Curve = TypedAnimationCurve<Quaternionf>;

// Compression stores the curve's internal infinity values, while the setters are given script wrap
// modes, so they are mapped back here. A value that is neither repeat nor clamp becomes ping-pong.
int ScriptWrapMode(int internalMode)
{
    if (internalMode == Curve::kInternalRepeat)
        return Curve::kWrapLoop;
    if (internalMode == Curve::kInternalClamp)
        return Curve::kWrapClampForever;
    return Curve::kWrapPingPong;
}

void PutQuaternion(float* out, const Quaternionf& q)
{
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
    out[3] = q.w;
}

Quaternionf GetQuaternion(const float* in)
{
    return Quaternionf(in[0], in[1], in[2], in[3]);
}
} // namespace

void CompressRotationCurve(CompressedAnimationCurve& compressed, const Curve& curve, const std::string& path)
{
    const size_t keys = static_cast<size_t>(curve.GetKeyCount());
    // Starting from 0 means that only negative times shift the curve. Keys at -0.5 and 1 are
    // stored as 0 and 150 hundredths, while keys at 2 and 3 keep their late start.
    float earliest = 0.0f;
    for (size_t i = 0; i < keys; ++i)
        earliest = std::min(earliest, curve.GetKey(static_cast<int>(i)).time);

    std::vector<UInt32> differences(keys);
    std::vector<Quaternionf> rotations(keys);
    std::vector<float> slopes(keys * 8);
    UInt32 previous = 0;
    for (size_t i = 0; i < keys; ++i)
    {
        const Curve::KeyframeType& key = curve.GetKey(static_cast<int>(i));
        // The cast drops fractions of a hundredth. Differences are taken between these whole
        // numbers, so the loss does not add up from key to key: 0.25 and 1.0 give 25 and 75.
        const UInt32 hundredths = static_cast<UInt32>((key.time - earliest) * 100.0f);
        differences[i] = hundredths - previous;
        previous = hundredths;
        rotations[i] = key.value;
        PutQuaternion(&slopes[i * 4], key.inSlope);
        PutQuaternion(&slopes[(i + keys) * 4], key.outSlope);
    }
    compressed.m_Times.PackInts(differences.data(), keys);
    compressed.m_Values.PackQuats(rotations.data(), keys);
    // In and out slopes both, always: a stepped key's infinite out slope
    // must not be dropped for its in slope (readers also take 4 per key).
    compressed.m_Slopes.PackFloats(slopes.data(), 1, sizeof(float), static_cast<int>(keys * 8), 6, false);
    compressed.m_PreInfinity = curve.GetPreInfinityInternal();
    compressed.m_PostInfinity = curve.GetPostInfinityInternal();
    compressed.m_Path = path;
}

void DecompressRotationCurve(const CompressedAnimationCurve& compressed, Curve& curve, std::string& path)
{
    // Times of 0 bits (every key at one time) store any count in no bytes;
    // then the rotations, which always take their bytes, bound the keys.
    size_t keys = compressed.m_Times.GetStoredItemCount();
    if (compressed.m_Times.m_BitSize == 0)
        keys = std::min(keys, compressed.m_Values.GetStoredItemCount());
    std::vector<UInt32> differences(keys);
    compressed.m_Times.UnpackInts(differences.data(), keys);

    // UnpackQuats is given no count, so there must be room for each stored rotation even when the
    // times hold fewer keys.
    std::vector<Quaternionf> rotations(std::max(keys, compressed.m_Values.GetStoredItemCount()),
                                       Quaternionf(0.0f, 0.0f, 0.0f, 1.0f));
    compressed.m_Values.UnpackQuats(rotations.data());

    // Slopes of 0 bits store any count too: only those the keys use are read.
    const size_t slopeCount = compressed.m_Slopes.GetStoredItemCount();
    std::vector<float> slopes(keys * 8, 0.0f);
    compressed.m_Slopes.UnpackFloats(slopes.data(), 1, sizeof(float), 0,
                                     static_cast<int>(std::min<size_t>(slopes.size(), INT_MAX)));
    // Any other slope count means the out slopes are not complete, and each key then uses its in
    // slope on both sides.
    const bool separateOutSlopes = slopeCount == keys * 8;

    std::vector<Curve::KeyframeType> frames(keys);
    UInt32 hundredths = 0;
    for (size_t i = 0; i < keys; ++i)
    {
        hundredths += differences[i];
        Curve::KeyframeType& key = frames[i];
        key.time = static_cast<float>(hundredths) * 0.01f;
        key.value = rotations[i];
        key.inSlope = GetQuaternion(&slopes[i * 4]);
        key.outSlope = separateOutSlopes ? GetQuaternion(&slopes[(i + keys) * 4]) : key.inSlope;
    }
    curve.Assign(frames.data(), frames.data() + frames.size());
    curve.SetPreInfinity(ScriptWrapMode(compressed.m_PreInfinity));
    curve.SetPostInfinity(ScriptWrapMode(compressed.m_PostInfinity));
    path = compressed.m_Path;
}
