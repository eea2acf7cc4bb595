// The ES devices' immediate-mode batch: which parts a vertex stores, and that
// every stored vertex keeps the values it was given when a part comes into
// use later in the batch.

#include "Runtime/gfxdevice/gles20/ImmediateBufferGLES20.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace
{
using Buffer = ImmediateBufferGLES20;

/// The floats of a part of vertex i, read at the offset the buffer gives.
std::vector<float> PartOf(const Buffer& buffer, size_t i, uint32_t part)
{
    const int offset = buffer.GetPartOffset(part);
    if (offset < 0)
        return {};
    std::vector<float> value(3);
    std::memcpy(value.data(), buffer.GetData() + i * buffer.GetStride() + offset, 12);
    return value;
}

std::vector<float> PositionOf(const Buffer& buffer, size_t i)
{
    std::vector<float> value(3);
    std::memcpy(value.data(), buffer.GetData() + i * buffer.GetStride(), 12);
    return value;
}

uint32_t ColorOf(const Buffer& buffer, size_t i)
{
    uint32_t color = 0;
    std::memcpy(&color, buffer.GetData() + i * buffer.GetStride() + 12, 4);
    return color;
}
} // namespace

TEST(ImmediateBuffer, AVertexStoresPositionAndColourAloneUntilAnotherPartHoldsAValue)
{
    Buffer buffer;
    buffer.SetColor(0x11223344u);
    buffer.SetTexCoord(3, 0.0f, 0.0f, 0.0f);
    buffer.SetNormal(0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(buffer.AppendVertex(1, 2, 3));
    EXPECT_EQ(buffer.GetStride(), 16u);
    EXPECT_EQ(buffer.GetParts(), 0u);
    EXPECT_EQ(PositionOf(buffer, 0), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(ColorOf(buffer, 0), 0x11223344u);
    EXPECT_EQ(buffer.GetPartOffset(Buffer::kNormalPart), -1);
}

// Vertex 0 before any part, vertex 1 after the normal, vertex 2 after set 5
// and set 1: the earlier vertices get zeros for the later parts, and the
// parts sit in bit order (normal, set 1, set 5) behind position and colour.
TEST(ImmediateBuffer, PartsThatComeIntoUseMidBatchWidenTheVerticesStoredSoFar)
{
    Buffer buffer;
    buffer.SetColor(1);
    buffer.AppendVertex(0, 0, 0);
    buffer.SetNormal(0, 0, -1);
    buffer.SetColor(2);
    buffer.AppendVertex(1, 0, 0);
    buffer.SetTexCoord(5, 0.5f, 0.25f, 0);
    buffer.SetTexCoord(1, 1, 1, 1);
    buffer.AppendVertex(2, 0, 0);

    ASSERT_EQ(buffer.GetCount(), 3u);
    EXPECT_EQ(buffer.GetStride(), 16u + 3 * 12);
    EXPECT_EQ(buffer.GetPartOffset(Buffer::kNormalPart), 16);
    EXPECT_EQ(buffer.GetPartOffset(Buffer::TexCoordPart(1)), 28);
    EXPECT_EQ(buffer.GetPartOffset(Buffer::TexCoordPart(5)), 40);
    EXPECT_EQ(buffer.GetPartOffset(Buffer::TexCoordPart(0)), -1);

    const std::vector<float> zero{0, 0, 0};
    struct Expected
    {
        float x;
        uint32_t color;
        std::vector<float> normal, set1, set5;
    };
    const Expected rows[] = {
        {0, 1, zero, zero, zero},
        {1, 2, {0, 0, -1}, zero, zero},
        {2, 2, {0, 0, -1}, {1, 1, 1}, {0.5f, 0.25f, 0}},
    };
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(PositionOf(buffer, i), (std::vector<float>{rows[i].x, 0, 0}));
        EXPECT_EQ(ColorOf(buffer, i), rows[i].color);
        EXPECT_EQ(PartOf(buffer, i, Buffer::kNormalPart), rows[i].normal);
        EXPECT_EQ(PartOf(buffer, i, Buffer::TexCoordPart(1)), rows[i].set1);
        EXPECT_EQ(PartOf(buffer, i, Buffer::TexCoordPart(5)), rows[i].set5);
    }
}

TEST(ImmediateBuffer, ClearingKeepsTheCurrentVertexAndStoresOnlyThePartsItHolds)
{
    Buffer buffer;
    buffer.SetTexCoord(0, 1, 0, 0);
    buffer.SetNormal(0, 1, 0);
    buffer.AppendVertex(0, 0, 0);
    buffer.SetTexCoord(0, 0, 0, 0);
    buffer.Clear();
    EXPECT_EQ(buffer.GetCount(), 0u);
    EXPECT_EQ(buffer.GetParts(), Buffer::kNormalPart) << "set 0 went back to zero";
    buffer.AppendVertex(4, 5, 6);
    EXPECT_EQ(PartOf(buffer, 0, Buffer::kNormalPart), (std::vector<float>{0, 1, 0}));
}

// A stored float would give the shader -0.0 or NaN: they are values, not zero.
TEST(ImmediateBuffer, NegativeZeroAndNaNAreStored)
{
    const float values[] = {-0.0f, std::numeric_limits<float>::quiet_NaN()};
    for (float value : values)
    {
        Buffer buffer;
        buffer.SetTexCoord(2, 0, value, 0);
        EXPECT_EQ(buffer.GetParts(), Buffer::TexCoordPart(2)) << value;
    }
}

// The storage grows with the batch: a sky's few vertices take little room,
// and every vertex keeps its values through each growth, whether stored by
// the inline append or the full one, and through a widening after them.
TEST(ImmediateBuffer, TheStorageGrowsWithTheBatchAndKeepsEveryVertex)
{
    Buffer buffer;
    auto append = [&](int i) {
        buffer.SetColor(static_cast<uint32_t>(i) * 7u);
        if (!buffer.AppendPositionColor(static_cast<float>(i), 1, 2))
        {
            ASSERT_TRUE(buffer.AppendVertex(static_cast<float>(i), 1, 2));
        }
    };
    EXPECT_FALSE(buffer.AppendPositionColor(0, 1, 2)) << "no room before the first full append";
    for (int i = 0; i < 24; ++i)
        append(i);
    EXPECT_LE(buffer.GetCapacity(), 1024u);
    for (int i = 24; i < 1500; ++i)
        append(i);
    buffer.SetNormal(0, 1, 0);
    ASSERT_TRUE(buffer.AppendVertex(1500, 1, 2));
    ASSERT_EQ(buffer.GetCount(), 1501u);
    EXPECT_GE(buffer.GetCapacity(), buffer.GetByteSize());
    EXPECT_LE(buffer.GetCapacity(), static_cast<size_t>(Buffer::kMaxVertices) * Buffer::kMaxStride);
    int wrong = 0;
    for (size_t i = 0; i < 1500; ++i)
    {
        if (PositionOf(buffer, i) != std::vector<float>{static_cast<float>(i), 1, 2} ||
            ColorOf(buffer, i) != static_cast<uint32_t>(i) * 7u ||
            PartOf(buffer, i, Buffer::kNormalPart) != std::vector<float>{0, 0, 0})
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(PartOf(buffer, 1500, Buffer::kNormalPart), (std::vector<float>{0, 1, 0}));
}

TEST(ImmediateBuffer, AFullBatchRefusesTheNextVertex)
{
    Buffer buffer;
    for (int i = 0; i < Buffer::kMaxVertices; ++i)
        ASSERT_TRUE(buffer.AppendVertex(static_cast<float>(i), 0, 0));
    buffer.SetTexCoord(7, 1, 2, 3);
    EXPECT_FALSE(buffer.AppendVertex(0, 0, 0));
    EXPECT_EQ(buffer.GetCount(), static_cast<size_t>(Buffer::kMaxVertices));
    const size_t last = Buffer::kMaxVertices - 1;
    EXPECT_EQ(PositionOf(buffer, last), (std::vector<float>{static_cast<float>(last), 0, 0}));
    EXPECT_EQ(PartOf(buffer, last, Buffer::TexCoordPart(7)), (std::vector<float>{0, 0, 0}));
}

namespace
{
/// One step of a batch: a value for every set, for one set, a vertex, or a clear.
struct BatchStep
{
    enum Kind
    {
        kAll,
        kOne,
        kVertex,
        kClear
    } kind;
    int argument = 0; // the set count of kAll, the set of kOne
    float value = 0;
};

/// Zero stays all zero, the value a set is not stored for.
std::vector<float> ValueOf(float value)
{
    if (value == 0)
        return {0, 0, 0};
    return {value, value + 0.5f, -value};
}

/// Runs the steps on a buffer and on a plain copy of all eight sets per
/// vertex, and compares what the draw reads for every set of every vertex
/// (zeros for a set not stored).
void ExpectSetsAsGiven(const std::vector<BatchStep>& steps)
{
    Buffer buffer;
    std::vector<std::vector<float>> current(Buffer::kTexCoordSets, std::vector<float>(3, 0.0f));
    std::vector<std::vector<std::vector<float>>> vertices;
    for (const BatchStep& step : steps)
    {
        const std::vector<float> value = ValueOf(step.value);
        switch (step.kind)
        {
        case BatchStep::kAll:
            buffer.SetTexCoordAll(step.argument, value[0], value[1], value[2]);
            for (int set = 0; set < step.argument; ++set)
                current[set] = value;
            break;
        case BatchStep::kOne:
            buffer.SetTexCoord(step.argument, value[0], value[1], value[2]);
            current[step.argument] = value;
            break;
        case BatchStep::kVertex:
            ASSERT_TRUE(buffer.AppendVertex(static_cast<float>(vertices.size()), 0, 0));
            vertices.push_back(current);
            break;
        case BatchStep::kClear:
            buffer.Clear();
            vertices.clear();
            break;
        }
    }
    ASSERT_EQ(buffer.GetCount(), vertices.size());
    EXPECT_EQ(buffer.GetParts() & buffer.GetSharedParts(), 0u);
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        EXPECT_EQ(PositionOf(buffer, i), (std::vector<float>{static_cast<float>(i), 0, 0}));
        for (int set = 0; set < Buffer::kTexCoordSets; ++set)
        {
            std::vector<float> drawn = PartOf(buffer, i, Buffer::TexCoordPart(set));
            if (drawn.empty())
                drawn.assign(3, 0.0f);
            EXPECT_EQ(drawn, vertices[i][set]) << "vertex " << i << " set " << set;
        }
    }
}

BatchStep All(int count, float value)
{
    return {BatchStep::kAll, count, value};
}
BatchStep One(int set, float value)
{
    return {BatchStep::kOne, set, value};
}
const BatchStep V{BatchStep::kVertex};
const BatchStep C{BatchStep::kClear};
} // namespace

TEST(ImmediateBuffer, EverySetGivenOneValueIsStoredOnce)
{
    Buffer buffer;
    buffer.Clear();
    buffer.SetTexCoordAll(Buffer::kTexCoordSets, 0.25f, 0.5f, 0);
    buffer.AppendVertex(0, 0, 0);
    buffer.SetTexCoordAll(Buffer::kTexCoordSets, 0.75f, 1, 0);
    buffer.AppendVertex(1, 0, 0);
    EXPECT_EQ(buffer.GetStride(), 16u + 12) << "not 16 + 8 x 12";
    for (int set = 0; set < Buffer::kTexCoordSets; ++set)
    {
        SCOPED_TRACE(set);
        EXPECT_EQ(buffer.GetPartOffset(Buffer::TexCoordPart(set)), 16);
        EXPECT_EQ(PartOf(buffer, 1, Buffer::TexCoordPart(set)), (std::vector<float>{0.75f, 1, 0}));
    }
    // The next batch starts from the same current vertex, still sharing.
    buffer.Clear();
    buffer.AppendVertex(2, 0, 0);
    EXPECT_EQ(buffer.GetStride(), 16u + 12);
    EXPECT_EQ(PartOf(buffer, 0, Buffer::TexCoordPart(7)), (std::vector<float>{0.75f, 1, 0}));
}

// Shared sets that part ways mid-batch keep every earlier vertex's values.
TEST(ImmediateBuffer, SetsLeavingTheSharedPlaceKeepEveryVertexsValues)
{
    const struct
    {
        const char* what;
        std::vector<BatchStep> steps;
    } cases[] = {
        {"one set its own value", {All(8, 1), V, One(3, 2), V, All(8, 4), V}},
        {"set 0 its own value", {All(8, 1), V, V, One(0, 5), V}},
        {"fewer sets than before", {All(8, 1), V, All(4, 2), V}},
        {"all after vertices without any", {V, All(8, 3), V, One(6, 0), V}},
        {"all after set 0 alone", {One(0, 1), V, All(8, 2), V}},
        {"all after set 5 alone", {One(5, 1), V, All(8, 2), V, All(8, 0), V}},
        {"zero then a value", {All(8, 0), V, All(8, 1), V}},
        {"across a clear", {All(8, 1), V, C, V, One(2, 3), V, C, All(3, 6), V}},
        {"set 0 back to zero", {All(8, 1), V, One(0, 0), V, All(2, 0), V}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ExpectSetsAsGiven(c.steps);
    }
}

TEST(ImmediateBuffer, RandomMixesOfSharedAndOwnSetsKeepEveryVertexsValues)
{
    for (unsigned seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE(seed);
        unsigned state = seed;
        auto next = [&state](unsigned range) {
            state = state * 1103515245u + 12345u;
            return (state >> 16) % range;
        };
        std::vector<BatchStep> steps;
        for (int i = 0; i < 60; ++i)
        {
            // Few distinct values, zero among them, so sets often agree.
            const float value = static_cast<float>(next(3));
            switch (next(7))
            {
            case 0:
            case 1: steps.push_back(All(1 + static_cast<int>(next(8)), value)); break;
            case 2: steps.push_back(One(static_cast<int>(next(8)), value)); break;
            case 3: steps.push_back(next(4) == 0 ? C : V); break;
            default: steps.push_back(V); break;
            }
        }
        ExpectSetsAsGiven(steps);
    }
}
