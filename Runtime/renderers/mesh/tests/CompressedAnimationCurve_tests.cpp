/*
 * Checks that rotation curves survive compression and decompression within the precision of the
 * packed form. MakeCurve builds curves with constant rotations and slopes that grow with the key
 * number, and the tests inspect the packed vectors or decode them again. Some tests alter those
 * vectors between the two steps, to cover input with fewer slopes, missing bytes or impossible
 * counts.
 */
#include "Runtime/renderers/mesh/CompressedAnimationCurve.h"

#include <gtest/gtest.h>

namespace
{
using Curve = TypedAnimationCurve<Quaternionf>;

Curve MakeCurve(const std::vector<float>& times, bool differentOutSlope)
{
    std::vector<Curve::KeyframeType> keys;
    for (size_t i = 0; i < times.size(); ++i)
    {
        // Key i has slopes of 0.1 * i in x and the negative in y, so a key decoded from the wrong
        // place shows up.
        const float s = 0.1f * static_cast<float>(i);
        Curve::KeyframeType key(times[i], Quaternionf(0, 0, 0, 1), Quaternionf(s, -s, 0, 0.5f),
                                Quaternionf(s, -s, 0, 0.5f));
        // Only key 1 differs, and only in z, where the in slope is 0.
        if (differentOutSlope && i == 1)
            key.outSlope.z = 0.3f;
        keys.push_back(key);
    }
    Curve curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    curve.SetPreInfinity(Curve::kWrapLoop);
    curve.SetPostInfinity(Curve::kWrapPingPong);
    return curve;
}
} // namespace

TEST(CompressedAnimationCurve, TimesAsHundredthsAndBothSlopesOfEveryKey)
{
    CompressedAnimationCurve compressed;
    CompressRotationCurve(compressed, MakeCurve({0.0f, 0.5f, 1.25f}, false), "Body/Arm");
    std::vector<UInt32> differences(compressed.m_Times.GetStoredItemCount());
    compressed.m_Times.UnpackInts(differences.data());
    // Times are stored as differences from the previous key: 0, then 50 hundredths, then 125 - 50
    // = 75.
    EXPECT_EQ(differences, (std::vector<UInt32>{0, 50, 75}));
    // Three keys with four components and two slopes each make 3 * 4 * 2 = 24.
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 24u) << "in slopes, then out slopes, even when they are equal";
    EXPECT_EQ(compressed.m_Slopes.m_BitSize, 6);
    EXPECT_EQ(compressed.m_PreInfinity, Curve::kInternalRepeat);

    Curve back;
    std::string path;
    DecompressRotationCurve(compressed, back, path);
    EXPECT_EQ(path, "Body/Arm");
    ASSERT_EQ(back.GetKeyCount(), 3);
    EXPECT_FLOAT_EQ(back.GetKey(2).time, 1.25f);
    EXPECT_FLOAT_EQ(back.GetKey(1).time, 0.5f);
    // Six bits per component lose precision, hence the tolerance. The out slope can be compared
    // exactly with the in slope, as both were packed from equal values.
    EXPECT_NEAR(back.GetKey(2).inSlope.x, 0.2f, 0.02f);
    EXPECT_EQ(back.GetKey(2).outSlope, back.GetKey(2).inSlope);
    EXPECT_EQ(back.GetPreInfinity(), Curve::kWrapLoop);
    EXPECT_EQ(back.GetPostInfinity(), Curve::kWrapPingPong);
}

TEST(CompressedAnimationCurve, OneDifferingKeyStoresOutSlopes)
{
    CompressedAnimationCurve compressed;
    CompressRotationCurve(compressed, MakeCurve({0.0f, 1.0f}, true), "");
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 16u);
    Curve back;
    std::string path;
    DecompressRotationCurve(compressed, back, path);
    ASSERT_EQ(back.GetKeyCount(), 2);
    EXPECT_NEAR(back.GetKey(1).outSlope.z, 0.3f, 0.02f);
    EXPECT_NEAR(back.GetKey(1).inSlope.z, 0.0f, 0.02f);
}

TEST(CompressedAnimationCurve, InSlopesAloneServeAsOutSlopesToo)
{
    // Other writers may store only the in slopes (4 per key).
    CompressedAnimationCurve compressed;
    const Curve curve = MakeCurve({0.0f, 1.0f}, false);
    CompressRotationCurve(compressed, curve, "");
    std::vector<float> slopes;
    for (int i = 0; i < 2; ++i)
    {
        const Quaternionf& s = curve.GetKey(i).inSlope;
        slopes.insert(slopes.end(), {s.x, s.y, s.z, s.w});
    }
    // Replaces the 16 packed slopes with 8, four for each of the two keys, so the decoder has to
    // use the in slopes twice.
    compressed.m_Slopes.PackFloats(slopes.data(), 1, sizeof(float), 8, 6, false);
    Curve back;
    std::string path;
    DecompressRotationCurve(compressed, back, path);
    ASSERT_EQ(back.GetKeyCount(), 2);
    EXPECT_EQ(back.GetKey(1).outSlope, back.GetKey(1).inSlope);
    EXPECT_NEAR(back.GetKey(1).inSlope.x, 0.1f, 0.02f);
}

TEST(CompressedAnimationCurve, DamagedVectorsDecodeWithoutReadingPastThem)
{
    CompressedAnimationCurve compressed;
    CompressRotationCurve(compressed, MakeCurve({0.0f, 1.0f, 2.0f}, false), "");
    // The item counts stay as they were while the bytes shrink, so the counts now promise more
    // than the data holds. All three keys still come back, with the identity rotation and zero
    // slopes where no data is left.
    compressed.m_Values.m_Data.resize(4);
    compressed.m_Slopes.m_Data.clear();
    Curve back;
    std::string path;
    DecompressRotationCurve(compressed, back, path);
    ASSERT_EQ(back.GetKeyCount(), 3);
    EXPECT_EQ(back.GetKey(2).value, Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(back.GetKey(2).inSlope, Quaternionf(0, 0, 0, 0));
}

TEST(CompressedAnimationCurve, ZeroBitTimesAndSlopesAreBoundedByTheRotations)
{
    CompressedAnimationCurve compressed;
    // Equal times make every difference 0, which packs into zero bits. An item count then has no
    // data size to be checked against.
    CompressRotationCurve(compressed, MakeCurve({0.0f, 0.0f}, false), "");
    ASSERT_EQ(compressed.m_Times.m_BitSize, 0);
    // Counts a damaged file may claim in no bytes.
    compressed.m_Times.m_NumItems = 0xFFFFFFF0u;
    compressed.m_Slopes.m_BitSize = 0;
    compressed.m_Slopes.m_Data.clear();
    compressed.m_Slopes.m_NumItems = 0xFFFFFFF0u;
    Curve back;
    std::string path;
    DecompressRotationCurve(compressed, back, path);
    // The key count follows the two stored rotations and not the huge counts claimed for times and
    // slopes.
    ASSERT_EQ(back.GetKeyCount(), 2);
    EXPECT_EQ(back.GetKey(1).time, 0.0f);
}
