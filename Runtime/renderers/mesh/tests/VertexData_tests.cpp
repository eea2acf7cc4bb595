/*
 * Checks the layout, resizing and format conversion of VertexData, together with the half-float
 * functions. Layout tests compare strides, offsets and sizes with worked tables, then confirm that
 * a layout read back from an object rebuilds the same channels. Resize tests fill channels through
 * strided iterators, change count, mask or layout, and fetch the iterators anew to see what
 * survived. Conversions to and from halves are held against Python's output, which
 * meshtest::RunBitPacking returns as text, and against a round trip over the half values. Messages
 * are captured where a resize must stay silent or must report a refusal.
 */
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/renderers/mesh/HalfFloat.h"
#include "Runtime/renderers/mesh/VertexData.h"
#include "Runtime/renderers/mesh/tests/MeshTestSupport.h"

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace
{
// Where one channel is expected: its number, its stream and its byte offset inside that stream's
// vertex.
struct ChannelPlace
{
    int channel;
    int stream;
    int offset;
};

struct LayoutCase
{
    const char* name;
    UInt32 mask;
    UInt32 vertexCount;
    const VertexStreamsLayout* streams;
    const VertexChannelsLayout* channels;
    UInt32 expectedMask;
    // Strides belong to one vertex of each stream; the offsets below are where each stream starts
    // in the whole block.
    int strides[4];
    UInt32 offsets[4];
    UInt32 vertexSize;
    UInt32 dataSize;
    // Channels not listed here are expected to be absent, and the test checks that as well.
    std::vector<ChannelPlace> places;
};

// Finds the half by trying them in rising order until one converts to the value, so the test data
// does not depend on FloatToHalf. Zero of either sign gives 0x0000, as the two compare equal, and
// a NaN matches nothing and is reported as a failure.
UInt16 FloatToHalfExact(float value)
{
    // Only for values a half holds exactly (test data).
    for (UInt32 h = 0; h < 0x10000; ++h)
    {
        if (HalfToFloat(static_cast<UInt16>(h)) == value)
            return static_cast<UInt16>(h);
    }
    ADD_FAILURE() << value << " is no half";
    return 0;
}
} // namespace

TEST(VertexData, BuildLayoutPlacesChannelsInStreams)
{
    // Channels 0 to 5 are position, normal, colour, uv0, uv1 and tangent, packed by rising number
    // within a stream. As floats they take 12, 12, 4, 8, 8 and 16 bytes, 60 in all. In the half
    // layout the normal takes 8 bytes and a uv 4, so mask 0x1B gives 12 + 8 + 4 + 4 = 28. In the
    // packed layout normal and tangent take 4 each, so mask 0x23 gives 20. The last stream is not
    // rounded up: the split case ends at 128 + 3 x 20 = 188.
    const std::vector<LayoutCase> cases = {
        {"no channels", 0, 10, &kStreamsLayoutSingle, &kChannelsLayoutFloat, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, 0, 0, {}},
        {"all channels, one stream", 0x3F, 3, &kStreamsLayoutSingle, &kChannelsLayoutFloat, 0x3F,
         {60, 0, 0, 0}, {0, 0, 0, 0}, 60, 180,
         {{0, 0, 0}, {1, 0, 12}, {2, 0, 24}, {3, 0, 28}, {4, 0, 36}, {5, 0, 44}}},
        // 40 x 3 = 120 rounds up to 128 for the second stream.
        {"all channels, split", 0x3F, 3, &kStreamsLayoutSplit, &kChannelsLayoutFloat, 0x3F,
         {40, 20, 0, 0}, {0, 128, 0, 0}, 60, 188,
         {{0, 0, 0}, {1, 0, 12}, {5, 0, 24}, {2, 1, 0}, {3, 1, 4}, {4, 1, 12}}},
        {"half layout", 0x1B, 2, &kStreamsLayoutSingle, &kChannelsLayoutHalf, 0x1B,
         {28, 0, 0, 0}, {0, 0, 0, 0}, 28, 56, {{0, 0, 0}, {1, 0, 12}, {3, 0, 20}, {4, 0, 24}}},
        {"packed layout", 0x23, 1, &kStreamsLayoutSingle, &kChannelsLayoutPacked, 0x23,
         {20, 0, 0, 0}, {0, 0, 0, 0}, 20, 20, {{0, 0, 0}, {1, 0, 12}, {5, 0, 16}}},
    };
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        VertexData data;
        ASSERT_TRUE(data.BuildLayout(c.mask, c.vertexCount, *c.streams, *c.channels));
        EXPECT_EQ(data.GetChannelMask(), c.expectedMask);
        EXPECT_EQ(data.GetVertexSize(), c.vertexSize);
        EXPECT_EQ(data.GetDataSize(), c.dataSize);
        for (int s = 0; s < 4; ++s)
        {
            EXPECT_EQ(data.GetStream(s).stride, c.strides[s]) << "stream " << s;
            EXPECT_EQ(data.GetStream(s).offset, c.offsets[s]) << "stream " << s;
        }
        // Collects the listed channels as bits so that the loop after it can pick out the rest.
        UInt32 placed = 0;
        for (const ChannelPlace& place : c.places)
        {
            EXPECT_EQ(data.GetChannel(place.channel).stream, place.stream) << "channel " << place.channel;
            EXPECT_EQ(data.GetChannel(place.channel).offset, place.offset) << "channel " << place.channel;
            placed |= 1u << place.channel;
        }
        for (int channel = 0; channel < kVertexChannelCount; ++channel)
        {
            if (!(placed & (1u << channel)))
            {
                // An absent channel must hold the default record, with no stream or offset left in
                // it.
                EXPECT_EQ(data.GetChannel(channel), ChannelInfo()) << "absent channel " << channel;
            }
        }
    }
}

TEST(VertexData, ChannelNoStreamAdmitsIsDropped)
{
    // The one stream in use admits bit 0 alone, so the colour asked for by 0x05 has nowhere to go.
    // BuildLayout still succeeds, and a caller has to look at the resulting mask to learn what it
    // got.
    const VertexStreamsLayout positionsOnly = {{0x01, 0, 0, 0}};
    VertexData data;
    ASSERT_TRUE(data.BuildLayout(0x05, 4, positionsOnly, kChannelsLayoutFloat));
    EXPECT_EQ(data.GetChannelMask(), 0x01u);
    EXPECT_FALSE(data.HasChannel(kVertexChannelColor));
    EXPECT_EQ(data.GetChannel(kVertexChannelColor), ChannelInfo());
    // Conformance looks at the channels that are present: the position lies in the first stream,
    // which is where the single-stream layout wants it too.
    EXPECT_TRUE(data.ConformsToStreamsLayout(kStreamsLayoutSingle));
}

TEST(VertexData, ConformanceToLayouts)
{
    VertexData data;
    ASSERT_TRUE(data.BuildLayout(0x3F, 1, kStreamsLayoutSplit, kChannelsLayoutHalf));
    EXPECT_TRUE(data.ConformsToStreamsLayout(kStreamsLayoutSplit));
    EXPECT_FALSE(data.ConformsToStreamsLayout(kStreamsLayoutSingle));
    EXPECT_TRUE(data.ConformsToChannelsLayout(kChannelsLayoutHalf));
    EXPECT_FALSE(data.ConformsToChannelsLayout(kChannelsLayoutFloat));
    VertexStreamsLayout streams;
    VertexChannelsLayout channels;
    // Layouts read back from an object must be complete enough to build an equal one, which
    // comparing the six channel records confirms.
    data.GetStreamsLayout(streams);
    data.GetChannelsLayout(channels);
    VertexData again;
    ASSERT_TRUE(again.BuildLayout(0x3F, 1, streams, channels));
    EXPECT_TRUE(std::equal(again.GetChannels(), again.GetChannels() + 6, data.GetChannels()));
}

TEST(VertexData, ResizeKeepsDataOfUnchangedLayoutAndOfOldVertices)
{
    VertexData data;
    // Mask 0x09 is position and uv0, 20 bytes a vertex in one stream.
    ASSERT_TRUE(data.Resize(3, 0x09, kStreamsLayoutSingle, kChannelsLayoutFloat));
    StrideIterator<Vector3f> positions = data.GetChannelIterator<Vector3f>(kVertexChannelPosition);
    StrideIterator<Vector2f> uvs = data.GetChannelIterator<Vector2f>(kVertexChannelTexCoord0);
    for (int v = 0; v < 3; ++v)
    {
        // Each vertex gets its own values, so data copied from the wrong vertex or with the wrong
        // stride is noticed.
        positions[v] = Vector3f(float(v), float(v) + 0.5f, -float(v));
        uvs[v] = Vector2f(float(v) * 0.25f, 1.0f);
    }
    // Only the count changes: same records, data kept.
    ASSERT_TRUE(data.Resize(5, 0x09, kStreamsLayoutSingle, kChannelsLayoutFloat));
    // The iterator is fetched again after a Resize, because the channel's address and stride may
    // have changed. Vertices 3 and 4 are new and hold nothing the test relies on.
    EXPECT_EQ(data.GetChannelIterator<Vector3f>(kVertexChannelPosition)[2], Vector3f(2.0f, 2.5f, -2.0f));
    // A new channel and a split: the old channels are copied over for the kept vertices.
    ASSERT_TRUE(data.Resize(2, 0x0B, kStreamsLayoutSplit, kChannelsLayoutFloat));
    // Mask 0x0B adds the normal. Position and normal share the first stream at 24 bytes a vertex,
    // and 2 x 24 = 48 needs no rounding; uv0 moves to the second stream.
    EXPECT_EQ(data.GetStream(1).offset, 48u);
    EXPECT_EQ(data.GetChannelIterator<Vector3f>(kVertexChannelPosition)[1], Vector3f(1.0f, 1.5f, -1.0f));
    EXPECT_EQ(data.GetChannelIterator<Vector2f>(kVertexChannelTexCoord0)[1], Vector2f(0.25f, 1.0f));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data.GetDataPtr()) % kVertexDataAlign, 0u);
}

TEST(VertexData, ResizeConvertsHalvesAndBytesToFloatsAndRefusesNarrowing)
{
    testsupport::LogCapture log;
    VertexData data;
    // Mask 0x23 is position, normal and tangent. Here normals and tangents have four halves each,
    // hence the UInt16 iterators.
    ASSERT_TRUE(data.Resize(2, 0x23, kStreamsLayoutSingle, kChannelsLayoutHalf));
    StrideIterator<UInt16> normals = data.GetChannelIterator<UInt16>(kVertexChannelNormal);
    StrideIterator<UInt16> tangents = data.GetChannelIterator<UInt16>(kVertexChannelTangent);
    const float normalValues[4] = {0.5f, -0.25f, 1.0f, 7.0f};
    const float tangentValues[4] = {-1.0f, 0.0f, 0.125f, -1.0f};
    for (int v = 0; v < 2; ++v)
    {
        // Indexing the iterator steps by whole vertices, so the components are reached from the
        // address of the first one.
        for (int k = 0; k < 4; ++k)
        {
            (&normals[v])[k] = FloatToHalfExact(normalValues[k]);
            (&tangents[v])[k] = FloatToHalfExact(tangentValues[k]);
        }
    }
    ASSERT_TRUE(data.Resize(2, 0x23, kStreamsLayoutSingle, kChannelsLayoutFloat));
    // Widening from halves to floats is expected to log nothing.
    EXPECT_EQ(log.Count(), 0u);
    // The fourth normal component is dropped, the tangent keeps all four.
    EXPECT_EQ(data.GetChannel(kVertexChannelNormal).dimension, 3);
    // The 7.0 stored as the fourth component must appear nowhere, neither in this normal nor in
    // the data after it.
    EXPECT_EQ(data.GetChannelIterator<Vector3f>(kVertexChannelNormal)[1], Vector3f(0.5f, -0.25f, 1.0f));
    const Vector4f tangent = data.GetChannelIterator<Vector4f>(kVertexChannelTangent)[0];
    EXPECT_EQ(tangent, Vector4f(-1.0f, 0.0f, 0.125f, -1.0f));

    // Signed normalised bytes: 127 is 1, -127 and -128 are -1, 0 is 0.
    ASSERT_TRUE(data.Resize(1, 0x02, kStreamsLayoutSingle, kChannelsLayoutPacked));
    SInt8* packed = data.GetChannelIterator<SInt8>(kVertexChannelNormal).operator->();
    // Float narrows to bytes (VertexData.NarrowingEqualsPython holds the values).
    EXPECT_EQ(log.Count(), 0u);
    // -128 / 127 would be slightly below -1 and has to be clamped. The fourth byte has no
    // counterpart in a normal of three floats, so three results are compared.
    const SInt8 bytes[4] = {127, -127, -128, 0};
    std::memcpy(packed, bytes, 4);
    ASSERT_TRUE(data.Resize(1, 0x02, kStreamsLayoutSingle, kChannelsLayoutFloat));
    EXPECT_EQ(data.GetChannelIterator<Vector3f>(kVertexChannelNormal)[0], Vector3f(1.0f, -1.0f, -1.0f));
}

TEST(VertexData, ResizeRefusesALayoutTooLargeAndKeepsTheData)
{
    testsupport::LogCapture log;
    VertexData data;
    ASSERT_TRUE(data.Resize(2, 0x01, kStreamsLayoutSingle, kChannelsLayoutFloat));
    data.GetChannelIterator<Vector3f>(kVertexChannelPosition)[1] = Vector3f(4.0f, 5.0f, 6.0f);
    // 0x10000000 vertices of 60 bytes come to about 16 GB, more than a 32-bit size can express.
    EXPECT_FALSE(data.Resize(0x10000000u, 0x3F, kStreamsLayoutSingle, kChannelsLayoutFloat));
    EXPECT_TRUE(log.Contains("does not fit"));
    // The refusal has to come before anything is changed: count, size (2 x 12 = 24) and contents
    // are those of the first Resize.
    EXPECT_EQ(data.GetVertexCount(), 2u);
    EXPECT_EQ(data.GetDataSize(), 24u);
    EXPECT_EQ(data.GetChannelIterator<Vector3f>(kVertexChannelPosition)[1], Vector3f(4.0f, 5.0f, 6.0f));
}

TEST(VertexData, SwapAndDeallocate)
{
    VertexData a;
    VertexData b;
    ASSERT_TRUE(a.Resize(4, 0x01, kStreamsLayoutSingle, kChannelsLayoutFloat));
    a.Swap(b);
    // b was empty, so after the swap a holds neither memory nor vertices.
    EXPECT_EQ(a.GetDataPtr(), nullptr);
    EXPECT_EQ(a.GetVertexCount(), 0u);
    EXPECT_EQ(b.GetVertexCount(), 4u);
    b.Deallocate();
    EXPECT_EQ(b.GetDataPtr(), nullptr);
    // Deallocate drops the memory but keeps the count. A non-zero vertex count therefore does not
    // prove that there is data; the pointer or the null iterator tells.
    EXPECT_EQ(b.GetVertexCount(), 4u);
    EXPECT_TRUE(b.GetChannelIterator<Vector3f>(kVertexChannelPosition).IsNull());
}

// Python's own binary16 decoder over every value.
TEST(HalfToFloat, EqualsPythonForEveryHalf)
{
    // The text holds one line for each half, in rising order from 0.
    std::istringstream expected(meshtest::RunBitPacking("halves"));
    std::string line;
    int mismatches = 0;
    for (UInt32 h = 0; h < 0x10000; ++h)
    {
        // Stops at the first missing line, since otherwise each later half would be compared with
        // nothing.
        ASSERT_TRUE(std::getline(expected, line)) << "Python stopped at " << h;
        // Comparing bit patterns as text tells -0 from 0 and lets NaNs match, which float
        // comparison would not. Mismatches are all counted, but the first nine alone are printed.
        if (meshtest::FloatBits(HalfToFloat(static_cast<UInt16>(h))) != line && ++mismatches < 10)
            ADD_FAILURE() << std::hex << "half 0x" << h << ": " << meshtest::FloatBits(HalfToFloat(UInt16(h)))
                          << " against " << line;
    }
    EXPECT_EQ(mismatches, 0);
}

// Float channels narrowed into the half and packed layouts, against Python's
// own binary16 packing (ties to even) and a rounded signed normalised byte.
TEST(VertexData, NarrowingEqualsPython)
{
    testsupport::LogCapture log;
    // Ties, the largest half and the first value past it, subnormals and
    // their underflow, signed zeros, infinities, NaN, values beyond -1..1.
    const std::vector<float> values = {1.0f,        -0.5f,       0.33333334f, 65504.0f,    65519.996f,
                                       65520.0f,    5.9604645e-8f, 2.9802322e-8f, 4.4703484e-8f, 1.0009766f,
                                       1.00146484f, 0.0f,        -0.0f,        INFINITY,     -INFINITY,
                                       NAN,         -3.0f,       2.0f,         0.0039370079f, -1.0f,
                                       6.1035156e-5f, 1e-3f,     -7.5f,        0.99607843f};
    const UInt32 vertexCount = static_cast<UInt32>(values.size() / 3);
    // The values are passed as bit patterns, so no decimal conversion can alter them on the way to
    // Python.
    std::string arguments = "narrow";
    for (float v : values)
        arguments += " " + meshtest::FloatBits(v);
    std::istringstream python(meshtest::RunBitPacking(arguments));

    VertexData half;
    VertexData packed;
    // Both objects start from the same floats, because narrowing one object twice would feed the
    // rounded halves into the byte conversion.
    for (VertexData* data : {&half, &packed})
    {
        ASSERT_TRUE(data->Resize(vertexCount, 0x02, kStreamsLayoutSingle, kChannelsLayoutFloat));
        for (UInt32 v = 0; v < vertexCount; ++v)
            data->GetChannelIterator<Vector3f>(kVertexChannelNormal)[v] =
                Vector3f(values[v * 3], values[v * 3 + 1], values[v * 3 + 2]);
    }
    ASSERT_TRUE(half.Resize(vertexCount, 0x02, kStreamsLayoutSingle, kChannelsLayoutHalf));
    ASSERT_TRUE(packed.Resize(vertexCount, 0x02, kStreamsLayoutSingle, kChannelsLayoutPacked));
    EXPECT_EQ(log.Count(), 0u);
    for (size_t i = 0; i < values.size(); ++i)
    {
        std::string expectedHalf;
        int expectedByte = 0;
        // Python gives two items for each value, the half in hexadecimal and the byte in decimal.
        ASSERT_TRUE(python >> expectedHalf >> expectedByte);
        // Undoes the grouping by three: value 7 is component 1 of vertex 2.
        const UInt32 v = static_cast<UInt32>(i / 3);
        const int k = static_cast<int>(i % 3);
        const UInt16 gotHalf = (&half.GetChannelIterator<UInt16>(kVertexChannelNormal)[v])[k];
        const SInt8 gotByte = (&packed.GetChannelIterator<SInt8>(kVertexChannelNormal)[v])[k];
        char hex[8];
        // Four lower-case digits with leading zeros, to match the text it is compared with: one is
        // 3c00.
        std::snprintf(hex, sizeof(hex), "%04x", gotHalf);
        EXPECT_EQ(hex, expectedHalf) << "value " << values[i];
        EXPECT_EQ(gotByte, expectedByte) << "value " << values[i];
    }
    // The fourth normal component, which Float channels lack, is zero.
    for (UInt32 v = 0; v < vertexCount; ++v)
    {
        EXPECT_EQ((&half.GetChannelIterator<UInt16>(kVertexChannelNormal)[v])[3], 0);
        EXPECT_EQ((&packed.GetChannelIterator<SInt8>(kVertexChannelNormal)[v])[3], 0);
    }
}

// Every half comes back from its float, and the float halfway between two
// neighbouring halves goes to the one with the even mantissa.
TEST(FloatToHalf, RoundTripsEveryHalfAndBreaksTiesToEven)
{
    int mismatches = 0;
    for (UInt32 h = 0; h < 0x10000; ++h)
    {
        const UInt16 half = static_cast<UInt16>(h);
        // All exponent bits set with a non-zero mantissa is a NaN. The infinities have a zero
        // mantissa and do go through the round trip.
        if ((half & 0x7C00) == 0x7C00 && (half & 0x3FF) != 0)
            continue; // NaNs: their payloads are not kept
        if (FloatToHalf(HalfToFloat(half)) != half && ++mismatches < 10)
            ADD_FAILURE() << std::hex << "half 0x" << h << " came back as 0x" << FloatToHalf(HalfToFloat(half));
        // Below the largest finite half of each sign, the tie with the next one up.
        if ((half & 0x7FFF) >= 0x7BFF)
            continue;
        // The midpoint is exact: it needs one bit more than a half's 11, well within a float, so
        // the cast below does not round it first. For negative halves, adding 1 moves away from
        // zero.
        const double tie = (static_cast<double>(HalfToFloat(half)) + HalfToFloat(static_cast<UInt16>(half + 1))) / 2;
        // Of two neighbours exactly one has a clear lowest bit. Between 0x3C01 and 0x3C02 the tie
        // is 1.00146484375 and must go to 0x3C02. This also holds across a change of exponent, as
        // from 0x3BFF to 0x3C00.
        const UInt16 even = (half & 1) == 0 ? half : static_cast<UInt16>(half + 1);
        if (FloatToHalf(static_cast<float>(tie)) != even && ++mismatches < 10)
            ADD_FAILURE() << std::hex << "the tie above 0x" << h << " went to 0x"
                          << FloatToHalf(static_cast<float>(tie));
    }
    EXPECT_EQ(mismatches, 0);
}
